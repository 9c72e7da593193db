/*
 * Plays the effects of special card plays over the table. init loads one layout per effect code,
 * hides it and stores node and timeline in _effects at code - 1. showAniForType then only has to
 * reveal the stored node, restart its timeline and play the sounds. showAniFromFile shares none of
 * that state: it makes a new sprite for each call, which removes itself when its actions end.
 */
#include "baohuang/views/GameAniLayer.h"

#include "engine/2d/Sprite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/cocostudio/ActionTimeline.h"
#include "engine/cocostudio/CSLoader.h"
#include "engine/platform/FileUtils.h"

namespace baohuang {

namespace {
constexpr const char* kBomb = "sound/m_bomb.mp3";
constexpr const char* kBombBang = "sound/bomb.mp3";
}  // namespace

// Entry i must hold code i + 1, because lookups index by code - 1: code 7 reads k[6]. A new entry
// also needs its code in creationOrder and larger arrays and range checks.
const std::array<GameAniLayer::Kind, 10>& GameAniLayer::kinds() {
    // The file and folder names stand as the effects were delivered
    // ("ganban.csb", "sandaidui.csb", "ani_superbom").
    static const std::array<Kind, 10> k{{
        {1, "animation/ani_gangban/ganban.csb", "sound/m_gangban.mp3", nullptr},
        {2, "animation/ani_tonghuashun/tonghuashun.csb", "sound/m_cardths.mp3", nullptr},
        {3, "animation/ani_huangjiaths/huangjiaths.csb", "sound/card_hjths.mp3", nullptr},
        {4, "animation/ani_sandaier/sandaier.csb", "sound/m_card32.mp3", nullptr},
        {5, "animation/ani_sanliandui/sandaidui.csb", "sound/m_card222.mp3", nullptr},
        {6, "animation/ani_shunzi/shunzi.csb", "sound/m_cardsz.mp3", nullptr},
        {7, "animation/ani_superbom/superbomb.csb", kBomb, kBombBang},
        {8, "animation/ani_zhadan/zhadan.csb", kBomb, kBombBang},
        {9, "animation/ani_tianzha/tianzha.csb", "sound/m_card4king.mp3", "sound/ef_card4king.mp3"},
        {10, "animation/ani_fanbei/fanbei.csb", nullptr, nullptr},
    }};
    return k;
}

// Must name each code from 1 to 10 once. A code left out would leave its _effects slot empty, and
// one outside the range would index past the tables. Code 7 comes first, so the other effects are
// drawn over it.
const std::array<int, 10>& GameAniLayer::creationOrder() {
    static const std::array<int, 10> order{7, 1, 3, 4, 5, 6, 2, 8, 9, 10};
    return order;
}

std::shared_ptr<GameAniLayer> GameAniLayer::create() {
    auto layer = std::make_shared<GameAniLayer>();
    if (!layer->init()) return nullptr;
    return layer;
}

// The window's centre with 80 added to y: a 1280 x 720 window gives (640, 440).
engine::Vec2 GameAniLayer::defaultPoint() const {
    const auto win = engine::Director::getInstance()->getWinSize();
    return {win.width / 2, win.height / 2 + 80};
}

// Succeeds even if some layouts fail to load. Their slots stay empty, and the methods that read
// _effects check for that.
bool GameAniLayer::init() {
    if (!engine::Layer::init()) return false;
    for (int code : creationOrder()) {
        const Kind& kind = kinds()[static_cast<size_t>(code - 1)];
        auto node = engine::CSLoader::createNode(kind.layout);
        if (!node) continue;  // the loader logged why
        auto timeline = engine::CSLoader::createTimeline(kind.layout);
        node->setAnchorPoint({0.5f, 0.5f});
        node->setPosition(defaultPoint());
        node->setVisible(false);
        addChild(node);
        // The timeline has to run as an action on its node to be advanced each frame. A layout
        // without one is still stored and is shown as a still picture.
        if (timeline) node->runAction(timeline);
        _effects[static_cast<size_t>(code - 1)] = {node, timeline};
    }
    return true;
}

std::shared_ptr<engine::Node> GameAniLayer::aniNode(int kind) const {
    if (kind < 1 || kind > 10) return nullptr;
    return _effects[static_cast<size_t>(kind - 1)].node;
}

// A code outside 1..10 is ignored. The sounds do not depend on the node, so a kind whose layout
// failed to load is still heard.
void GameAniLayer::showAniForType(int kind, std::optional<engine::Vec2> point) {
    if (kind < 1 || kind > 10) return;
    const Effect& effect = _effects[static_cast<size_t>(kind - 1)];
    const Kind& info = kinds()[static_cast<size_t>(kind - 1)];
    if (effect.node) {
        effect.node->setVisible(true);
        effect.node->setPosition(point.value_or(defaultPoint()));
        // Starts again from frame 0 without looping, so a repeated call restarts an effect that is
        // still playing.
        if (effect.timeline) effect.timeline->gotoFrameAndPlay(0, kLastFrame, false);
    }
    auto& audio = engine::AudioEngine::getInstance();
    if (info.sound) audio.playEffect(info.sound);
    if (info.secondSound) {
        // Copied into a string that the callback owns, so the callback needs neither this layer
        // nor the table entry.
        const std::string second = info.secondSound;
        // One timer per kind: a kind played again within the half second
        // still sounds its second part once.
        scheduleOnce([second](float) { engine::AudioEngine::getInstance().playEffect(second); }, kSecondSoundDelay,
                     "second_sound_" + std::to_string(kind));
    }
}

// Pops up an image at point, or at defaultPoint when none is given. Calls close together each get
// their own sprite, so pop-ups can overlap.
void GameAniLayer::showAniFromFile(const std::string& path, std::optional<engine::Vec2> point) {
    if (!engine::FileUtils::getInstance().isFileExist(path)) {
        engine::cclog("file is not exist");
        return;
    }
    auto sprite = engine::Sprite::create(path);
    // The file may exist and still not load as an image.
    if (!sprite) return;
    sprite->setPosition(point.value_or(defaultPoint()));
    sprite->setScale(3);
    addChild(sprite);
    // Shrinks from 3 to 1 in 0.3 s, holds for 1 s, fades in 0.5 s and then removes the sprite, 1.8
    // s in all. RemoveSelf must stay last, as it takes the node running the sequence out of the
    // tree.
    sprite->runAction(engine::Sequence::create(engine::EaseBackInOut::create(engine::ScaleTo::create(0.3f, 1)),
                                               engine::DelayTime::create(1), engine::FadeOut::create(0.5f),
                                               engine::RemoveSelf::create()));
}

}  // namespace baohuang

VESK_REGISTER_MODULE("baohuang.views.GameAniLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return baohuang::GameAniLayer::create(); });
