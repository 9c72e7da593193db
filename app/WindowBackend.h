#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace app {

class HeadlessDriver;

// The backend choice: a window when one can open (a display is there and
// --headless was not given), headless otherwise.
bool chooseWindowBackend(bool headlessForced);

// What the window backend needs before start-up: the layout metric of the
// font it draws with, so that what layouts measure is what the user sees.
void prepareWindowBackend();

// Runs the client in a window until the user closes it. Script commands
// run one per frame; with a screenshot file, the picture is taken once the
// script is done and the window closes. Answers the exit code.
int runInWindow(HeadlessDriver& driver, std::istream* script, const std::optional<std::string>& screenshot,
                std::ostream& err);

// The headless picture of the running scene (no display needed).
bool saveHeadlessScreenshot(const std::string& file, std::string* error);

}  // namespace app
