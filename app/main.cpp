#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "app/HallStartup.h"
#include "app/HeadlessDriver.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"

int main(int argc, char** argv) {
    bool headless = false;
    std::string script = "-";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("usage: vesk-hall [--headless --script FILE|-] [--api URL] [--data-dir DIR]\n");
            return 0;
        }
        if (arg == "--headless") headless = true;
        if (arg == "--script" && i + 1 < argc) script = argv[++i];
    }
    engine::cclog("vesk-hall: start");
    app::StartupResult started = app::runHallStartup(app::defaultSearchPaths());
    int rc = 0;
    if (headless) {
        auto* director = engine::Director::getInstance();
        // The driver always has a scene to dump, even when start-up showed none.
        if (!director->getRunningScene() && !director->getNextScene()) director->runWithScene(engine::Scene::create());
        director->step(0);
        app::HeadlessDriver driver(std::cout);
        if (script == "-") {
            rc = driver.run(std::cin);
        } else {
            std::ifstream in(script);
            if (!in) {
                std::fprintf(stderr, "vesk-hall: cannot read script %s\n", script.c_str());
                return 2;
            }
            rc = driver.run(in);
        }
    }
    engine::MainQueue::instance().drain();
    return rc;
}
