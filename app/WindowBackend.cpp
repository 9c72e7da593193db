#include "app/WindowBackend.h"

#include <poll.h>
#include <unistd.h>

#include <iostream>
#include <istream>
#include <ostream>

#include "app/HeadlessDriver.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerDevice.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/render/Fonts.h"
#include "engine/render/GameWindow.h"
#include "engine/render/Offscreen.h"

namespace app {

bool chooseWindowBackend(bool headlessForced) {
    return !headlessForced && engine::displayAvailable();
}

WindowBackendScope::WindowBackendScope() {
    engine::ui::setTextMeasurer(std::make_shared<engine::TtfTextMeasurer>());
}

WindowBackendScope::~WindowBackendScope() {
    engine::ui::setTextMeasurer(nullptr);
}

bool saveHeadlessScreenshot(const std::string& file, std::string* error) {
    return engine::saveSceneScreenshot(*engine::Director::getInstance(), file, error);
}

int runInWindow(HeadlessDriver& driver, std::istream* script, const std::optional<std::string>& screenshot,
                std::ostream& err) {
    std::string error;
    const auto frame = engine::Director::getInstance()->getOpenGLView()->getFrameSize();
    auto window =
        engine::GameWindow::open("vesk-hall", static_cast<int>(frame.width), static_cast<int>(frame.height), &error);
    if (!window) {
        err << "vesk-hall: " << error << "\n";
        return 1;
    }
    if (auto sound = engine::SdlMixerDevice::open(&error))
        engine::AudioEngine::getInstance().setDevice(std::move(sound));
    else
        engine::cclog("vesk-hall: " + error + "; sound is recorded only");

    driver.setScreenshotter(
        [&window](const std::string& file, std::string* why) { return window->saveScreenshot(file, why); });
    bool allOk = true;
    bool scriptDone = script == nullptr;
    auto* director = engine::Director::getInstance();
    // Standard input may hold no line yet: the window keeps drawing until one
    // comes, where a file's lines are always there to read.
    auto lineWaiting = [script] {
        if (script != &std::cin) return true;
        if (std::cin.rdbuf()->in_avail() > 0) return true;
        pollfd p{STDIN_FILENO, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    };
    while (window->pumpEvents() && !director->isEnded()) {
        window->stepClock();
        window->drawFrame();
        if (!scriptDone && lineWaiting()) {
            std::string line;
            if (std::getline(*script, line)) {
                if (!driver.execute(line)) allOk = false;
            } else {
                scriptDone = true;
            }
        }
        // The end of the script ends the run, as it does without a window;
        // without a script the window stays until it is closed.
        if (scriptDone && (screenshot || script)) {
            if (screenshot && !window->saveScreenshot(*screenshot, &error)) {
                err << "vesk-hall: " << error << "\n";
                allOk = false;
            }
            break;
        }
    }
    driver.setScreenshotter(nullptr);
    // Sound stops with the window; the record stays.
    engine::AudioEngine::getInstance().setDevice(nullptr);
    return allOk ? 0 : 1;
}

}  // namespace app
