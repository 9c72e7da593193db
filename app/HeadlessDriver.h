#pragma once

#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class Node;
struct Vec2;
}

namespace app {

// Drives the client without a window: one command per line, one JSON line of
// result per command. The commands and what they do are in commandHelp();
// PATH is node names joined by '/', each found depth-first below the one
// before, starting at the running scene.
class HeadlessDriver {
public:
    // The longest stretch of virtual time one advance or wait-for may cover:
    // a day, which is far past any time-out of the client, while the clock's
    // frames still add up exactly.
    static constexpr double kMaxSeconds = 86400;
    // advance applies what arrived (web answers, main-queue work) before
    // each frame of its first kFineSeconds, then before each further
    // kCoarseStepSeconds of the clock.
    static constexpr double kFineSeconds = 10;
    static constexpr double kCoarseStepSeconds = 1;

    struct CommandHelp {
        const char* usage;  // "tap PATH"
        const char* what;   // one line
    };
    // Every command, in the order `help` and --help list them.
    static const std::vector<CommandHelp>& commandHelp();

    explicit HeadlessDriver(std::ostream& out);
    // Gives the log sink back to whoever had it before.
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    // Shows `prompt` before each command read by run() (for a terminal).
    void setPrompt(std::ostream* out, std::string prompt = "vesk> ");
    // Why the start-up showed no scene; added to the reason of a command
    // that found no node, since that is most likely why.
    void setNoSceneReason(std::string reason) { _noSceneReason = std::move(reason); }
    // Takes the picture for `screenshot`; false and the reason on failure.
    using Screenshotter = std::function<bool(const std::string& file, std::string* error)>;
    // nullptr: drawn offscreen, without a display.
    void setScreenshotter(Screenshotter fn) { _screenshotter = std::move(fn); }

    // Runs one command and prints its line; false when it failed. Lines are
    // counted from 1, comments and blank lines too, and a failed command's
    // answer names its line.
    bool execute(const std::string& line);
    // Every line of the stream; 0 when every command succeeded, 1 otherwise.
    int run(std::istream& in);

    // The node at PATH below the running scene; nullptr and a reason otherwise.
    static std::shared_ptr<engine::Node> findPath(const std::string& path, std::string* error);
    static nlohmann::json dump(const engine::Node& node);
    // The kind a dump prints ("Button", "Scene", ...).
    static std::string typeName(const engine::Node& node);

private:
    // The command's handler from the table of commands; each throws the
    // reason a command fails.
    nlohmann::json runCommand(const std::string& cmd, const std::string& rest);
    nlohmann::json tapCommand(const std::string& rest);
    nlohmann::json touchCommand(const std::string& rest);
    nlohmann::json keyCommand(const std::string& rest);
    nlohmann::json typeCommand(const std::string& rest);
    nlohmann::json advanceCommand(const std::string& rest);
    nlohmann::json waitForCommand(const std::string& rest);
    nlohmann::json expectCommand(const std::string& rest);
    nlohmann::json expectAbsentCommand(const std::string& rest);
    nlohmann::json logExpectCommand(const std::string& rest);
    nlohmann::json openCommand(const std::string& rest);
    nlohmann::json helpCommand(const std::string& rest);
    nlohmann::json dumpCommand(const std::string& rest);
    nlohmann::json screenshotCommand(const std::string& rest);
    // The node at PATH, or the command fails with the reason.
    std::shared_ptr<engine::Node> need(const std::string& path) const;
    // A tap at a point of the screen; answers where.
    nlohmann::json touchAt(const engine::Vec2& p);
    // Why a path may be missing: the start-up showed no scene.
    std::string noSceneNote() const;
    std::ostream& _out;
    std::ostream* _promptOut = nullptr;
    std::string _prompt;
    std::string _noSceneReason;
    size_t _lineNumber = 0;
    Screenshotter _screenshotter;
    // The client's log lines since the driver started (the newest
    // kLogKept), for log-expect; every line still reaches the old sink.
    static constexpr size_t kLogKept = 20000;
    std::deque<std::string> _log;
    std::function<void(const std::string&)> _previousSink;
};

}  // namespace app
