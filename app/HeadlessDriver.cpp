/*
 * Runs a text script against the client, one command per line, and answers each command with one
 * JSON line. A line goes from run() to execute(), which splits off the first word; runCommand()
 * looks that word up and calls its handler with the unparsed remainder. Handlers find nodes by
 * path below the running scene, act through the Director, and report failure by throwing
 * CommandError, which execute() turns into an answer with "ok" false. Most handlers call settle(),
 * so that pending web answers, queued work and scene swaps are applied before a result is judged
 * or the next command runs. The driver also holds the log sink for its lifetime, which is what
 * log-expect searches.
 */
#include "app/HeadlessDriver.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <istream>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>

#include "engine/2d/Label.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/base/MainQueue.h"
#include "engine/network/HttpClient.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/Offscreen.h"
#include "engine/text/Codecs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace app {

using nlohmann::json;

namespace {

// Deliberately not derived from std::exception: execute() catches it separately, so a command's
// own failure keeps its plain message while other exceptions are reported as "internal error".
struct CommandError {
    std::string message;
};

[[noreturn]] void fail(const std::string& message) {
    throw CommandError{message};
}

// Accepts the word only as a whole: from_chars stops at the first character it cannot use, so
// "12px" leaves p short of the end and yields nothing. It also skips no leading blanks and takes
// no plus sign. "inf" and "nan" do parse, hence the isfinite test.
std::optional<double> parseNumber(const std::string& s) {
    if (s.empty()) return std::nullopt;
    double v = 0;
    const auto* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A stretch of virtual time. The clock cuts it into frames, so a huge one
// would never end and one past the precision of the clock would not move it.
double parseSeconds(const std::string& word, const std::string& usage) {
    if (word.empty()) fail("usage: " + usage);
    double v = 0;
    const auto* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, v);
    // An out-of-range word such as "1e999" is still a well-formed number, so it is let through
    // here to get the more exact message below. from_chars leaves v at 0 in that case, so without
    // the ec test below it would pass as zero seconds.
    if (p != end || (ec != std::errc() && ec != std::errc::result_out_of_range))
        fail("usage: " + usage + " (\"" + word + "\" is not a number)");
    if (ec == std::errc::result_out_of_range || !std::isfinite(v))
        fail("\"" + word + "\" is not a finite number of seconds");
    if (v < 0) fail("usage: " + usage + " (seconds cannot be negative)");
    if (v > HeadlessDriver::kMaxSeconds)
        fail("\"" + word + "\" seconds is more than a day of virtual time (at most " +
             std::to_string(static_cast<long>(HeadlessDriver::kMaxSeconds)) + ")");
    return v;
}

// A world coordinate; one that no float holds is no place on the screen.
std::optional<float> parseCoordinate(const std::string& s) {
    auto v = parseNumber(s);
    // The range is tested before the cast because converting a double beyond the float range is
    // undefined behaviour.
    if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*v);
}

// Splits at the first run of blanks and drops that run, but keeps everything after it as it
// stands. "  type  a/b  x y " gives "type" and "a/b  x y ", trailing blank included, which lets
// text arguments keep their inner blanks. A blank line gives two empty strings.
std::pair<std::string, std::string> splitWord(const std::string& s) {
    const auto start = s.find_first_not_of(" \t");
    if (start == std::string::npos) return {"", ""};
    const auto end = s.find_first_of(" \t", start);
    if (end == std::string::npos) return {s.substr(start), ""};
    const auto next = s.find_first_not_of(" \t", end);
    return {s.substr(start, end - start), next == std::string::npos ? "" : s.substr(next)};
}

// A command takes its words and no more: a stray word is most likely a
// mistyped line that would otherwise do something else than meant.
void noMore(const std::string& rest, const std::string& usage) {
    const std::string extra = splitWord(rest).first;
    if (!extra.empty()) fail("usage: " + usage + " (\"" + extra + "\" is one word too many)");
}

// Starts at the children so that `from` itself cannot match: the path "a/a" needs a second node
// "a" inside the first. The first hit in child order wins.
std::shared_ptr<engine::Node> seekBelow(engine::Node& from, const std::string& name) {
    for (const auto& c : from.getChildren())
        if (auto hit = c->seekByName(name)) return hit;
    return nullptr;
}

json vec(float x, float y) {
    return json::array({x, y});
}

engine::Director* director() {
    return engine::Director::getInstance();
}

// An edit box must be visible and enabled to take text, and a false return makes the type command
// fail. A text field has its string set directly, without those two conditions.
bool typeInto(engine::Node& node, const std::string& text) {
    if (auto* eb = dynamic_cast<engine::ui::EditBox*>(&node)) {
        if (!eb->isVisibleInTree() || !eb->isEnabled()) return false;
        eb->typeText(text);
        return true;
    }
    if (auto* tf = dynamic_cast<engine::ui::TextField*>(&node)) {
        tf->setString(text);
        return true;
    }
    return false;
}

// One frame of no time: scene swaps and main-queue work that input caused.
// Web requests in flight are waited for first (in real time, bounded by
// their own time-out), so a script sees their answers on the next frame
// however fast the frames run.
void settle() {
    engine::HttpClient::getInstance().waitIdle(engine::HttpRequest{}.timeoutSeconds);
    engine::MainQueue::instance().drain();
    director()->step(0);
}

// The length of one frame of the clock.
double frameInterval() {
    const double frame = director()->getAnimationInterval();
    // stepsIn() divides by this value, so an interval that is zero or negative is replaced by a
    // sixtieth of a second.
    return frame > 0 ? frame : 1.0 / 60;
}

// How many steps of `step` seconds cover `span`: counted once, so a walk
// over them ends where it should however the clock rounds its frames.
uint64_t stepsIn(double span, double step) {
    // Written as a negated comparison so that NaN counts as no steps too, along with zero and
    // negative spans.
    if (!(span > 0)) return 0;
    // Rounds up so that a partial last step is counted: 0.11 s in frames of 1/60 s is 6.6, so 7
    // steps, and the caller shortens the last one to 0.01 s. The small subtraction absorbs
    // division error: a quotient of 300.0000000001 stays 300 and adds no nearly empty step.
    return static_cast<uint64_t>(std::ceil(span / step - 1e-9));
}

}  // namespace

// Only the help texts live here; the dispatch table is in runCommand(), so a new command needs an
// entry in both. The order of this list is the order shown to the user.
const std::vector<HeadlessDriver::CommandHelp>& HeadlessDriver::commandHelp() {
    static const std::vector<CommandHelp> commands = {
        {"tap PATH", "touches the middle of the node at PATH, through the real touch dispatch"},
        {"touch X Y", "touches the world point X Y"},
        {"key back", "presses the platform's back key"},
        {"type PATH TEXT", "types TEXT into the edit box or text field at PATH"},
        {"advance SECONDS", "moves the virtual clock on, applying web answers as they come (at most a day: 86400)"},
        {"wait-for PATH [SECONDS]", "advances frame by frame until PATH is shown; fails after SECONDS (default 5)"},
        {"expect PATH text TEXT", "fails unless the node at PATH shows exactly TEXT (the text a dump prints)"},
        {"expect PATH STATE", "fails unless the node at PATH is visible, hidden, enabled, disabled, selected or unselected"},
        {"expect-absent PATH", "fails while a node at PATH is shown (absent or hidden passes)"},
        {"log-expect TEXT", "fails unless a log line since the start contains TEXT"},
        {"open MODULE", "makes the registered screen MODULE: a scene replaces the running one, a node is added on top"},
        {"dump [PATH]", "prints the node at PATH (default: the running scene) and its subtree as JSON"},
        {"screenshot FILE", "saves the running scene as a PNG (the window's picture, else drawn offscreen)"},
        {"help", "lists these commands"},
    };
    return commands;
}

HeadlessDriver::HeadlessDriver(std::ostream& out) : _out(out) {
    // The sink captures `this`, so the driver must stay at its address while installed. The
    // previous sink is called after the line is stored, and standard error takes the line when
    // there was none.
    _previousSink = engine::setLogSink([this](const std::string& line) {
        _log.push_back(line);
        if (_log.size() > kLogKept) _log.pop_front();
        if (_previousSink) {
            _previousSink(line);
        } else {
            std::cerr << line << '\n';
        }
    });
}

// The installed sink points into this object and must not outlive it. Drivers whose lifetimes
// overlap have to be destroyed in reverse order of creation, or a sink of a destroyed one would be
// put back.
HeadlessDriver::~HeadlessDriver() { engine::setLogSink(std::move(_previousSink)); }

// A non-null stream does more than show the prompt: it also makes helpCommand() print plain text
// and run() finish its last line. The stream is kept by pointer and must live as long as it is set
// here.
void HeadlessDriver::setPrompt(std::ostream* out, std::string prompt) {
    _promptOut = out;
    _prompt = std::move(prompt);
}

// Walks the path one name at a time and commits to the first match of each, without backtracking:
// if the first "list" holds no "ok", then "list/ok" fails even when a later "list" has one.
// `error` may be null, and names the path up to the missing part, so "a/b/c" without b reports
// "a/b".
std::shared_ptr<engine::Node> HeadlessDriver::findPath(const std::string& path, std::string* error) {
    auto scene = director()->getRunningScene();
    if (!scene) {
        if (error) *error = "no running scene";
        return nullptr;
    }
    std::shared_ptr<engine::Node> node = scene;
    std::stringstream ss(path);
    std::string part;
    std::string walked;
    while (std::getline(ss, part, '/')) {
        // Empty parts are skipped, so "/a//b" equals "a/b", and an empty path or "/" gives the
        // scene itself.
        if (part.empty()) continue;
        auto next = seekBelow(*node, part);
        walked += (walked.empty() ? "" : "/") + part;
        if (!next) {
            if (error) *error = "no node \"" + walked + "\"";
            return nullptr;
        }
        node = next;
    }
    return node;
}

// The order of the tests decides the answer for a node that matches several: widgets name
// themselves first, and LayerColor is tried before Layer so that the narrower name wins.
std::string HeadlessDriver::typeName(const engine::Node& node) {
    if (const auto* w = dynamic_cast<const engine::ui::Widget*>(&node)) return w->getDescription();
    if (dynamic_cast<const engine::Scene*>(&node)) return "Scene";
    if (dynamic_cast<const engine::Sprite*>(&node)) return "Sprite";
    if (dynamic_cast<const engine::Label*>(&node)) return "Label";
    if (dynamic_cast<const engine::LabelAtlas*>(&node)) return "LabelAtlas";
    if (dynamic_cast<const engine::LayerColor*>(&node)) return "LayerColor";
    if (dynamic_cast<const engine::Layer*>(&node)) return "Layer";
    return "Node";
}

// Builds the JSON recursively, children in their own order. typeCommand() and expectCommand() read
// their values from here, so renaming or dropping a key changes what scripts can check.
json HeadlessDriver::dump(const engine::Node& node) {
    json j;
    j["type"] = typeName(node);
    j["name"] = node.getName();
    j["visible"] = node.isVisible();
    const auto* w = dynamic_cast<const engine::ui::Widget*>(&node);
    // Nodes that are not widgets have no such state and count as enabled, so "expect PATH enabled"
    // holds for them.
    j["enabled"] = w ? w->isEnabled() : true;
    if (const auto* t = dynamic_cast<const engine::ui::Text*>(&node)) j["text"] = t->getString();
    if (const auto* t = dynamic_cast<const engine::ui::TextAtlas*>(&node)) j["text"] = t->getString();
    if (const auto* t = dynamic_cast<const engine::ui::TextBMFont*>(&node)) j["text"] = t->getString();
    // A password field shows one star per character as utf8Length() counts them, not per byte, so
    // the dump never prints what was typed there.
    if (const auto* t = dynamic_cast<const engine::ui::TextField*>(&node))
        j["text"] = t->isPasswordEnabled() ? std::string(engine::utf8Length(t->getString()), '*') : t->getString();
    if (const auto* b = dynamic_cast<const engine::ui::Button*>(&node)) j["text"] = b->getTitleText();
    if (const auto* e = dynamic_cast<const engine::ui::EditBox*>(&node)) j["text"] = e->getDisplayedText();
    if (const auto* r = dynamic_cast<const engine::ui::RichText*>(&node)) j["text"] = r->getPlainText();
    if (const auto* l = dynamic_cast<const engine::Label*>(&node)) j["text"] = l->getString();
    if (const auto* l = dynamic_cast<const engine::LabelAtlas*>(&node)) j["text"] = l->getString();
    // The key exists for check boxes alone; expectCommand() takes its absence to mean that the
    // node cannot be selected.
    if (const auto* c = dynamic_cast<const engine::ui::CheckBox*>(&node)) j["selected"] = c->isSelected();
    if (const auto* s = dynamic_cast<const engine::ui::Slider*>(&node)) j["percent"] = s->getPercent();
    j["position"] = vec(node.getPositionX(), node.getPositionY());
    j["size"] = vec(node.getContentSize().width, node.getContentSize().height);
    if (node.getTag() != engine::Node::INVALID_TAG) j["tag"] = node.getTag();
    json children = json::array();
    for (const auto& c : node.getChildren()) children.push_back(dump(*c));
    j["children"] = std::move(children);
    return j;
}

// ---- The commands, one handler each ----

std::string HeadlessDriver::noSceneNote() const {
    // The leading blank lets callers append the note straight to their message; without a recorded
    // reason it adds nothing.
    return _noSceneReason.empty() ? "" : " (no first scene: " + _noSceneReason + ")";
}

std::shared_ptr<engine::Node> HeadlessDriver::need(const std::string& path) const {
    // findPath() would answer an empty path with the scene, so a forgotten PATH is refused here
    // rather than acting on the whole scene. The result of this method is never null.
    if (path.empty()) fail("missing PATH");
    std::string error;
    auto node = findPath(path, &error);
    if (!node) fail(error + noSceneNote());
    return node;
}

// Press and release follow each other with no frame between them, so no virtual time passes while
// the touch is down. The answer is built after settle(), when the effects of the touch have been
// applied.
json HeadlessDriver::touchAt(const engine::Vec2& p) {
    auto* dispatcher = director()->getEventDispatcher();
    dispatcher->dispatchTouch(engine::EventTouch::EventCode::BEGAN, p);
    dispatcher->dispatchTouch(engine::EventTouch::EventCode::ENDED, p);
    settle();
    return {{"at", vec(p.x, p.y)}};
}

// The whole remainder is the path, not just its first word, so node names containing blanks can be
// tapped. A stray word therefore shows up as a missing node.
json HeadlessDriver::tapCommand(const std::string& rest) {
    auto node = need(rest);
    if (!node->isVisibleInTree()) fail("\"" + rest + "\" is not visible");
    const engine::Size s = node->getContentSize();
    // The middle is taken in the node's own space and then converted: a 200 by 60 node is touched
    // at its local point (100, 30). The dispatcher is given only the point, not the node, so what
    // reacts is decided by the dispatch.
    return touchAt(node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2)));
}

json HeadlessDriver::touchCommand(const std::string& rest) {
    auto [xs, ys] = splitWord(rest);
    // For "touch 10 20 x" the second split gives "20" and "x", and the "x" is then refused. A
    // missing number is an empty word, which parseCoordinate() rejects.
    auto [yw, more] = splitWord(ys);
    auto x = parseCoordinate(xs), y = parseCoordinate(yw);
    if (!x || !y) fail("usage: touch X Y");
    noMore(more, "touch X Y");
    return touchAt(engine::Vec2(*x, *y));
}

json HeadlessDriver::keyCommand(const std::string& rest) {
    if (splitWord(rest).first != "back") fail("usage: key back");
    noMore(splitWord(rest).second, "key back");
    director()->getEventDispatcher()->dispatchBackKey();
    settle();
    return {};
}

json HeadlessDriver::typeCommand(const std::string& rest) {
    // Everything after the path is the text, inner and trailing blanks included; with nothing
    // after it, an empty text is passed on.
    auto [path, text] = splitWord(rest);
    auto node = need(path);
    if (!typeInto(*node, text)) fail("\"" + path + "\" takes no text");
    settle();
    // What the box shows, not what was typed: password boxes stay masked.
    return {{"text", dump(*node).value("text", std::string())}};
}

json HeadlessDriver::advanceCommand(const std::string& rest) {
    const double s = parseSeconds(splitWord(rest).first, "advance SECONDS");
    noMore(splitWord(rest).second, "advance SECONDS");
    // What arrives while the clock runs is applied as it would be on a
    // device: web answers come in real time, so each step first waits for
    // the requests in flight. The first seconds go a frame at a time; past
    // them a step is kCoarseStepSeconds (still cut into frames by the
    // clock), so a day costs tens of thousands of waits, not millions.
    const double frame = frameInterval();
    // For 12.5 s at 60 frames a second, the fine part is 10 s in 600 steps and the remaining 2.5 s
    // take coarse steps of 1, 1 and 0.5 s.
    const double fine = std::min(s, kFineSeconds);
    // A coarse step is never shorter than a frame, which matters when the animation interval is
    // more than a second.
    const double coarse = std::max(frame, kCoarseStepSeconds);
    const auto fineSteps = stepsIn(fine, frame);
    for (uint64_t n = 0; n < fineSteps; ++n) {
        settle();
        // What remains is computed from n instead of being summed up, so rounding errors do not
        // pile up, and the last step is cut to end on the requested span.
        director()->step(std::min(frame, fine - frame * static_cast<double>(n)));
    }
    const double after = s - fine;
    const auto coarseSteps = stepsIn(after, coarse);
    for (uint64_t n = 0; n < coarseSteps; ++n) {
        settle();
        director()->step(std::min(coarse, after - coarse * static_cast<double>(n)));
    }
    // Applies what the last step set off; for "advance 0" this is the only work done.
    settle();
    return {{"time", director()->getTotalTime()}};
}

json HeadlessDriver::waitForCommand(const std::string& rest) {
    auto [path, secs] = splitWord(rest);
    if (path.empty()) fail("usage: wait-for PATH [SECONDS]");
    const double limit = secs.empty() ? 5.0 : parseSeconds(splitWord(secs).first, "wait-for PATH [SECONDS]");
    noMore(splitWord(secs).second, "wait-for PATH [SECONDS]");
    const double start = director()->getTotalTime();
    const double frame = frameInterval();
    // Frames are counted, not the clock read, so the wait ends at its
    // time-out however far the clock has run.
    const auto frames = stepsIn(limit, frame);
    // Looks before it steps, so a node already shown gives a wait of 0, and a limit of 0 still
    // looks once. With 5 s at 60 frames a second there are 300 steps and up to 301 looks, the last
    // after the full time.
    for (uint64_t n = 0;; ++n) {
        settle();
        // The path is walked afresh each time because the scene may have been replaced meanwhile.
        // Having no running scene yet is no error here, just a reason to keep waiting.
        auto node = findPath(path, nullptr);
        if (node && node->isVisibleInTree()) break;
        if (n >= frames) fail("\"" + path + "\" not shown within " + json(limit).dump() + " s" + noSceneNote());
        director()->step(std::min(frame, limit - frame * static_cast<double>(n)));
    }
    return {{"waited", director()->getTotalTime() - start}};
}

json HeadlessDriver::expectCommand(const std::string& rest) {
    auto [path, what] = splitWord(rest);
    auto [kind, text] = splitWord(what);
    if (path.empty() || kind.empty()) fail("usage: expect PATH text TEXT | expect PATH STATE");
    auto node = need(path);
    settle();
    // Taken after settle(), so the text and states compared below include work that was still
    // pending when the command was read.
    const json d = dump(*node);
    json r = {{"path", path}};
    if (kind == "text") {
        // The rest of the line is the text, inner blanks included.
        const std::string shown = d.value("text", std::string());
        r["text"] = shown;
        // The comparison is exact, trailing blanks included. A node without any text counts as
        // showing an empty one, and "expect PATH text" with nothing after it asks for just that.
        if (shown != text) fail("\"" + path + "\" shows " + json(shown).dump() + ", not " + json(text).dump());
        return r;
    }
    bool holds = false;
    // Visibility here takes the ancestors into account, whereas "visible" in a dump is the node's
    // own flag; a node in a hidden parent can dump as visible and still fail this.
    if (kind == "visible") holds = node->isVisibleInTree();
    else if (kind == "hidden") holds = !node->isVisibleInTree();
    else if (kind == "enabled") holds = d.value("enabled", true);
    else if (kind == "disabled") holds = !d.value("enabled", true);
    else if (kind == "selected" || kind == "unselected") {
        if (!d.contains("selected")) fail("\"" + path + "\" is no check box");
        holds = d["selected"].get<bool>() == (kind == "selected");
    } else {
        fail("usage: expect PATH text TEXT | expect PATH visible|hidden|enabled|disabled|selected|unselected");
    }
    if (!holds) fail("\"" + path + "\" is not " + kind);
    return r;
}

json HeadlessDriver::expectAbsentCommand(const std::string& rest) {
    const std::string path = splitWord(rest).first;
    if (path.empty()) fail("usage: expect-absent PATH");
    noMore(splitWord(rest).second, "expect-absent PATH");
    settle();
    // Having no running scene passes as well, since then nothing is shown at the path.
    auto node = findPath(path, nullptr);
    if (node && node->isVisibleInTree()) fail("\"" + path + "\" is shown");
    return {};
}

json HeadlessDriver::logExpectCommand(const std::string& rest) {
    const auto first = rest.find_first_not_of(" \t");
    const std::string text = first == std::string::npos ? "" : rest.substr(first);
    if (text.empty()) fail("usage: log-expect TEXT");
    settle();
    bool seen = false;
    // Searches all lines still kept, not only those since the last command, and uses none of them
    // up: the same text can be expected again. Case and trailing blanks in TEXT matter.
    for (const auto& line : _log) seen = seen || line.find(text) != std::string::npos;
    if (!seen) fail("no log line contains " + json(text).dump());
    return {};
}

json HeadlessDriver::openCommand(const std::string& rest) {
    const std::string name = splitWord(rest).first;
    if (name.empty()) fail("usage: open MODULE");
    noMore(splitWord(rest).second, "open MODULE");
    auto& registry = engine::ModuleRegistry::instance();
    const auto type = registry.typeOf(name);
    if (!type) fail("no module \"" + name + "\" is registered");
    // The registered type must be exactly Scene or Node; a module registered under a derived class
    // is refused as no screen. The exact match is also what justifies the static cast of the raw
    // object.
    if (*type == std::type_index(typeid(engine::Scene))) {
        auto scene = std::static_pointer_cast<engine::Scene>(registry.createRaw(name, *type, {}));
        if (!scene) fail("module \"" + name + "\" made no scene");
        director()->replaceScene(scene);
    } else if (*type == std::type_index(typeid(engine::Node))) {
        auto running = director()->getRunningScene();
        // Checked before the module is made, so that nothing is created that has no scene to go
        // into.
        if (!running) fail("no running scene");
        auto node = std::static_pointer_cast<engine::Node>(registry.createRaw(name, *type, {}));
        if (!node) fail("module \"" + name + "\" made no node");
        running->addChild(node, 1000);
    } else {
        fail("module \"" + name + "\" is no screen");
    }
    // A replaced scene takes over on a frame, so this makes the new screen reachable for the next
    // command.
    settle();
    return {{"module", name}};
}

json HeadlessDriver::helpCommand(const std::string& rest) {
    noMore(rest, "help");
    // At a terminal the list is read, not parsed: shown once, as text.
    if (!_promptOut) {
        json list = json::array();
        for (const auto& c : commandHelp()) list.push_back(std::string(c.usage) + "  " + c.what);
        return {{"commands", std::move(list)}};
    }
    for (const auto& c : commandHelp()) {
        // Pads the usage to a column of 26 characters: "help" gets 22 blanks, and a usage of 25 or
        // more characters gets a single one.
        const std::string usage = c.usage;
        *_promptOut << "  " << usage << std::string(usage.size() < 25 ? 26 - usage.size() : 1, ' ') << c.what << "\n";
    }
    // The empty answer still becomes a JSON line with "ok" and "cmd" in execute(), printed after
    // the text.
    return {};
}

json HeadlessDriver::dumpCommand(const std::string& rest) {
    const std::string path = splitWord(rest).first;
    noMore(splitWord(rest).second, "dump [PATH]");
    std::shared_ptr<engine::Node> node;
    // No settle() comes first here, unlike in the expect commands: the dump shows the tree as the
    // previous command left it.
    if (path.empty()) {
        node = director()->getRunningScene();
        if (!node) fail("no running scene");
    } else {
        node = need(path);
    }
    return {{"result", dump(*node)}};
}

json HeadlessDriver::screenshotCommand(const std::string& rest) {
    // The rest of the line is the file, inner blanks included.
    const auto first = rest.find_first_not_of(" \t");
    // Blanks are trimmed at both ends: for "  my shot.png  " the name runs from position 2 to 12,
    // which is 11 characters. All-blank input is caught first, since the length could not be
    // computed from it.
    const std::string file =
        first == std::string::npos ? "" : rest.substr(first, rest.find_last_not_of(" \t") - first + 1);
    if (file.empty()) fail("usage: screenshot FILE");
    settle();
    std::string error;
    const bool ok =
        _screenshotter ? _screenshotter(file, &error) : engine::saveSceneScreenshot(*director(), file, &error);
    if (!ok) fail(error);
    // The size reported is the frame size of the view, not one read back from the saved file.
    const auto frame = director()->getOpenGLView()->getFrameSize();
    return {{"file", file}, {"size", vec(frame.width, frame.height)}};
}

json HeadlessDriver::runCommand(const std::string& cmd, const std::string& rest) {
    using Handler = json (HeadlessDriver::*)(const std::string&);
    // Built once, on the first command. Names must match exactly, and each handler receives the
    // rest of the line unparsed and checks its own words.
    static const std::map<std::string, Handler, std::less<>> handlers{
        {"tap", &HeadlessDriver::tapCommand},
        {"touch", &HeadlessDriver::touchCommand},
        {"key", &HeadlessDriver::keyCommand},
        {"type", &HeadlessDriver::typeCommand},
        {"advance", &HeadlessDriver::advanceCommand},
        {"wait-for", &HeadlessDriver::waitForCommand},
        {"expect", &HeadlessDriver::expectCommand},
        {"expect-absent", &HeadlessDriver::expectAbsentCommand},
        {"log-expect", &HeadlessDriver::logExpectCommand},
        {"open", &HeadlessDriver::openCommand},
        {"help", &HeadlessDriver::helpCommand},
        {"dump", &HeadlessDriver::dumpCommand},
        {"screenshot", &HeadlessDriver::screenshotCommand},
    };
    const auto it = handlers.find(cmd);
    if (it == handlers.end()) fail("unknown command \"" + cmd + "\"");
    return (this->*(it->second))(rest);
}

bool HeadlessDriver::execute(const std::string& rawLine) {
    // Counted before anything can return, so that blank and comment lines keep the number in step
    // with the script file.
    ++_lineNumber;
    std::string line = rawLine;
    // Lets scripts with CRLF line ends work; the carriage return would otherwise stick to the last
    // word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto [cmd, rest] = splitWord(line);
    // A '#' starts a comment only as the first non-blank character; later in a line it belongs to
    // the arguments. Skipped lines print no answer and count as success.
    if (cmd.empty() || cmd[0] == '#') return true;
    json r;
    bool ok = true;
    try {
        r = runCommand(cmd, rest);
        // A handler with nothing to tell returns a null value, which this assignment turns into an
        // object.
        r["ok"] = true;
    } catch (const CommandError& e) {
        r = json::object();
        r["ok"] = false;
        r["error"] = e.message;
        r["line"] = _lineNumber;
        ok = false;
    } catch (const std::exception& e) {
        r = json::object();
        r["ok"] = false;
        r["error"] = std::string("internal error: ") + e.what();
        r["line"] = _lineNumber;
        ok = false;
    }
    r["cmd"] = cmd;
    // Runs outside the try block, so invalid UTF-8 in a text or file name is replaced instead of
    // making dump() throw. The indent of -1 keeps the answer on one line.
    _out << r.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    // Flushed per command, so a program reading through a pipe gets each answer before it sends
    // the next line.
    _out.flush();
    return ok;
}

// A failed command does not stop the script; it only makes the final result 1. Reading stops at
// the end of the input or once a command has ended the director.
int HeadlessDriver::run(std::istream& in) {
    bool allOk = true;
    std::string line;
    while (true) {
        if (_promptOut) *_promptOut << _prompt << std::flush;
        if (!std::getline(in, line)) break;
        if (!execute(line)) allOk = false;
        if (director()->isEnded()) break;
    }
    // The line after the last prompt, so that the shell's prompt starts afresh.
    if (_promptOut && !director()->isEnded()) *_promptOut << "\n";
    return allOk ? 0 : 1;
}

}  // namespace app
