/*
 * Lays the player's table theme over the background. Once the layout is loaded, updateTheme
 * gathers the user's items, the current time and two callbacks, and leaves the choice to
 * TableLayerRules::chooseTheme. applyTheme then swaps the chosen layout in under layout_theme, the
 * node found in onMemberAsigned.
 */
#include "baohuang/views/GameBgLayer.h"

#include <charconv>

#include "baohuang/models/GameCore.h"
#include "baohuang/models/GameEventEnum.h"
#include "baohuang/views/GameItems.h"
#include "baohuang/views/TableLayerRules.h"
#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/cocostudio/ActionTimeline.h"
#include "engine/cocostudio/CSLoader.h"
#include "engine/ui/Helper.h"
#include "native/AppDelegateBase.h"
#include "native/PlazaController.h"
#include "native/Runtime.h"

namespace baohuang {

void GameBgLayer::onMemberAsigned() {
    _layoutTheme = findWidget<engine::Node>("layout_theme");
}

void GameBgLayer::onNodeLoaded() {
    updateTheme();
}

void GameBgLayer::registEvent() {
    addEvent(GameEvents::E_EVENT_REINIT, this, [](engine::EventCustom*) {});
}

// Can be called again at any time. Without a client, a user of my own or a native runtime it does
// nothing, and when no theme is chosen the one on show stays.
void GameBgLayer::updateTheme() {
    auto client = GameCore::getInstance()->getClient();
    if (!client || !client->GetMyself() || !native::Runtime::current()) return;
    const auto expiry = [](const native::UserItem& item) -> int64_t {
        const std::string text = native::thePlazaController().formatTimeToString(item.timeExpired);
        int64_t seconds = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        // The whole text must be one decimal number. from_chars stops at the first character that
        // does not fit, so "12:30" would pass as 12 without the check on end. Empty text and
        // overflow are caught by ec.
        if (ec != std::errc{} || end != text.data() + text.size()) {
            engine::cclog("GameBgLayer: item " + std::to_string(item.itemId) + " has an unreadable expiry");
            return 1;  // long past
        }
        return seconds;
    };
    const auto equipped = [](int itemId, int slotId) {
        return native::theAppDelegateBase().isItemEquiped(itemId, slotId);
    };
    // The room's clock where it is known: the device's may be set anywhere.
    const auto now = static_cast<int64_t>(GameItems::now(*client));
    if (const auto layout = TableLayerRules::chooseTheme(GameItems::getUserItems(), now, expiry, equipped))
        applyTheme(*layout);
}

void GameBgLayer::applyTheme(const std::string& layout) {
    if (!_layoutTheme) return;
    // The old theme goes first, so the tag never stands for two children.
    _layoutTheme->removeChildByTag(TAG_THEME);
    auto node = engine::CSLoader::createNode(layout);
    if (!node) return;
    if (auto timeline = engine::CSLoader::createTimeline(layout)) {
        node->runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
    }
    node->setTag(TAG_THEME);
    // The size must be set before doLayout, which arranges the children by the node's current
    // size.
    node->setContentSize(engine::Director::getInstance()->getWinSize());
    engine::ui::Helper::doLayout(node.get());
    _layoutTheme->addChild(node);
    _theme = layout;
}

}  // namespace baohuang

VESK_REGISTER_MODULE("baohuang.views.GameBgLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return baohuang::GameBgLayer::create(); });
