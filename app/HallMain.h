#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// The whole run of vesk-hall, with its arguments (without the program name)
// and streams: start-up, then driver commands from the script or `in` until
// their end. Answers the exit code: 0 when all went well, 1 when a command
// failed or the start-up could not run, 2 for bad arguments.
int runHall(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace app
