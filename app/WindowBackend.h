#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace app {

class HeadlessDriver;

// The backend choice: a window when one can open (a display is there and
// --headless was not given), headless otherwise.
bool chooseWindowBackend(bool headlessForced);

// While it lives, layouts measure text with the font the window draws with,
// so that what a layout measures is what the user sees. Made before
// start-up; its end brings the fixed metric back.
class WindowBackendScope {
public:
    WindowBackendScope();
    ~WindowBackendScope();
    WindowBackendScope(const WindowBackendScope&) = delete;
    WindowBackendScope& operator=(const WindowBackendScope&) = delete;
};

// Runs the client in a window until the user closes it or, with a script,
// until the script ends. Script commands run one per frame; with a
// screenshot file, the picture is taken once the script is done. Answers the
// exit code.
int runInWindow(HeadlessDriver& driver, std::istream* script, const std::optional<std::string>& screenshot,
                std::ostream& err);

// The headless picture of the running scene (no display needed).
bool saveHeadlessScreenshot(const std::string& file, std::string* error);

}  // namespace app
