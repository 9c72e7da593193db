// Random bytes as a layout file: the JSON is built into a node tree, its
// timeline is read and played, and the tree is copied and laid out, so a
// value that a broken file let through shows up here.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/cocostudio/CSLoader.h"
#include "engine/text/Codecs.h"
#include "engine/ui/Helper.h"
#include "engine/ui/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;
    quiet.clear();
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto* director = engine::Director::getInstance();
    if (!director->getRunningScene()) director->runWithScene(engine::Scene::create());
    if (auto doc = engine::parseJson(text)) {
        std::string error;
        if (auto root = engine::CSLoader::createNodeFromJson(*doc, "fuzz", &error)) {
            director->getRunningScene()->addChild(root);
            root->setContentSize(engine::Size(1024, 768));
            engine::ui::Helper::doLayout(root.get());
            auto copy = root->clone();
            if (doc->is_object() && doc->contains("timeline")) {
                if (auto t = engine::cocostudio::timeline::ActionTimeline::fromJson((*doc)["timeline"], &error)) {
                    root->runAction(t);
                    t->gotoFrameAndPlay(0, true);
                    director->step(0.5);
                }
            }
            root->removeFromParent();
        }
    }
    engine::ui::RichText::createWithXML(text);
    return 0;
}
