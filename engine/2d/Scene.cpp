/*
 * Builds scene nodes sized to the director's window, or to a size the caller gives. Both ways end
 * in initWithSize, so a subclass overriding it covers both.
 */
#include "engine/2d/Scene.h"

#include "engine/base/Director.h"

namespace engine {

std::shared_ptr<Scene> Scene::create() {
    auto s = std::make_shared<Scene>();
    return s->init() ? s : nullptr;
}

std::shared_ptr<Scene> Scene::createWithSize(const Size& size) {
    auto s = std::make_shared<Scene>();
    return s->initWithSize(size) ? s : nullptr;
}

bool Scene::init() {
    return initWithSize(Director::getInstance()->getWinSize());
}

bool Scene::initWithSize(const Size& size) {
    // Set together with the middle anchor, so that the anchor does not shift the scene's position.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(size);
    return true;
}

}  // namespace engine
