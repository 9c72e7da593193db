#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Node;
}

namespace app {

// Drives the client without a window: one command per line, one JSON line of
// result per command. Commands:
//   tap PATH            began and ended at the node's world centre, through
//                       the real touch dispatch
//   touch X Y           began and ended at a world point
//   key back            the platform's back key
//   type PATH TEXT      text into an edit box or text field
//   advance SECONDS     the virtual clock
//   wait-for PATH [S]   advances frame by frame until PATH is shown (default 5 s)
//   dump [PATH]         the subtree as JSON
//   screenshot FILE     the running scene as a PNG (the window's picture
//                       when there is a window, else drawn offscreen)
// PATH is node names joined by '/', each found depth-first below the one
// before, starting at the running scene.
class HeadlessDriver {
public:
    explicit HeadlessDriver(std::ostream& out);

    // Takes the picture for `screenshot`; false and the reason on failure.
    using Screenshotter = std::function<bool(const std::string& file, std::string* error)>;
    // nullptr: drawn offscreen, without a display.
    void setScreenshotter(Screenshotter fn) { _screenshotter = std::move(fn); }

    // Runs one command and prints its line; false when it failed.
    bool execute(const std::string& line);
    // Every line of the stream; 0 when every command succeeded, 1 otherwise.
    int run(std::istream& in);

    // The node at PATH below the running scene; nullptr and a reason otherwise.
    static std::shared_ptr<engine::Node> findPath(const std::string& path, std::string* error);
    static nlohmann::json dump(const engine::Node& node);
    // The kind a dump prints ("Button", "Scene", ...).
    static std::string typeName(const engine::Node& node);

private:
    nlohmann::json runCommand(const std::string& cmd, const std::string& rest);
    std::ostream& _out;
    Screenshotter _screenshotter;
};

}  // namespace app
