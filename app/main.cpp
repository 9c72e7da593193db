#include "engine/base/Log.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("usage: vesk-hall [--headless --script FILE|-] [--api URL] [--data-dir DIR]\n");
            return 0;
        }
    }
    engine::cclog("vesk-hall: start");
    return 0;
}
