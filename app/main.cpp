#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/HallMain.h"
#include "engine/base/Director.h"
#include "engine/base/MainQueue.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const int rc = app::runHall(args, std::cin, std::cout, std::cerr, ::isatty(STDIN_FILENO) == 1);
    // The last scene leaves the stage while the engine's services (audio,
    // files) still exist: a layer that stops its sounds on exit must not
    // meet an audio engine that static destruction has already taken down.
    engine::Director::destroyInstance();
    engine::MainQueue::instance().drain();
    return rc;
}
