#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/HallMain.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return app::runHall(args, std::cin, std::cout, std::cerr, ::isatty(STDIN_FILENO) == 1);
}
