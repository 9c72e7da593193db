#include "app/WindowBackend.h"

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
    while (window->pumpEvents() && !director->isEnded()) {
        window->stepClock();
        window->drawFrame();
        if (!scriptDone) {
            std::string line;
            if (std::getline(*script, line)) {
                if (!driver.execute(line)) allOk = false;
            } else {
                scriptDone = true;
            }
        }
        if (scriptDone && screenshot) {
            if (!window->saveScreenshot(*screenshot, &error)) {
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
