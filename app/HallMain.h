#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// The whole run of vesk-hall, with its arguments (without the program name)
// and streams: start-up, then driver commands from the script or `in` until
// their end. `inIsTerminal` says a person types the commands: they get a
// prompt. Answers the exit code: 0 when all went well, 1 when a command
// failed or the start-up could not run, 2 for bad arguments.
int runHall(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
            bool inIsTerminal = false);

// The text of --help: every option, the driver's commands, the environment
// and the exit codes.
std::string helpText();

}  // namespace app
