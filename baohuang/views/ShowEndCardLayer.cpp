/*
 * Shows every seat's remaining cards when a round's result arrives and hides them again at the
 * next start or on request. The rows are created once, stored by view and afterwards only filled,
 * shown or hidden. Cards come from the client by chair, so each chair is translated to its view
 * first.
 */
#include "baohuang/views/ShowEndCardLayer.h"

#include <string>

#include "baohuang/models/GameCore.h"
#include "baohuang/models/GameEventEnum.h"
#include "baohuang/models/ViewManager.h"
#include "baohuang/models/pkui/OutCardView.h"
#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"

namespace baohuang {

void ShowEndCardLayer::onMemberAsigned() {
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    for (int v = 0; v < 5; ++v) {
        auto anchor = findWidget<engine::Node>("node_card_" + std::to_string(v));
        auto row = createTableRow(endCardRowSetup(v, width));
        // A row that could not be made leaves its slot null, which is why the loops below test
        // each row.
        if (!row) continue;
        if (anchor) row->setPosition(anchor->getPosition());
        // The own row is drawn above the other four.
        addChild(row, v == 0 ? 1 : 0);
        _rows[v] = row;
    }
}

void ShowEndCardLayer::onNodeLoaded() {
    hideRows();
}

void ShowEndCardLayer::registEvent() {
    ViewManager::getInstance()->setView(ViewKey::GAME_ENDCARD, shared_from_this());
    // The view entry is renewed on each call, but listeners are added once; adding them again
    // would run every handler twice.
    if (_eventsAdded) return;
    _eventsAdded = true;
    using L = ShowEndCardLayer;
    addEvent(GameEvents::E_GAME_RESULT, this, &L::onGameResult);
    addEvent(GameEvents::E_GAME_START, this, &L::onHide);
    addEvent(GameEvents::E_HIDE_END_CARD, this, &L::onHide);
}

void ShowEndCardLayer::unregistEvent() {
    auto views = ViewManager::getInstance();
    // Clears the entry only if it is still this layer's, so a successor that has already
    // registered keeps its place.
    if (views->getView(ViewKey::GAME_ENDCARD).get() == this) views->setView(ViewKey::GAME_ENDCARD, nullptr);
}

void ShowEndCardLayer::hideRows() {
    for (auto& r : _rows)
        if (r) r->setVisible(false);
}

void ShowEndCardLayer::onGameResult(engine::EventCustom*) {
    for (auto& r : _rows)
        if (r) r->setVisible(true);
    auto client = GameCore::getInstance()->getClient();
    if (!client) return;
    for (int chair = 0; chair < 5; ++chair) {
        const int v = client->chairToView(chair);
        if (v < 0 || !_rows[v]) continue;
        _rows[v]->setCardsValue(client->GetHandCards(chair));
    }
}

void ShowEndCardLayer::onHide(engine::EventCustom*) {
    hideRows();
}

}  // namespace baohuang

VESK_REGISTER_MODULE("baohuang.views.ShowEndCardLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return baohuang::ShowEndCardLayer::create(); });
