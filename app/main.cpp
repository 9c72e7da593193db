#include <cstdio>
#include <iostream>
#include <string>

#include "app/HallStartup.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"

int main(int argc, char** argv) {
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("usage: vesk-hall [--headless --script FILE|-] [--api URL] [--data-dir DIR]\n");
            return 0;
        }
        if (arg == "--headless") headless = true;
    }
    engine::cclog("vesk-hall: start");
    app::StartupResult started = app::runHallStartup(app::defaultSearchPaths());
    if (headless) {
        // Until the headless driver exists, keep the main loop turning until input ends.
        std::string line;
        while (std::getline(std::cin, line)) engine::MainQueue::instance().drain();
    }
    engine::MainQueue::instance().drain();
    return 0;
}
