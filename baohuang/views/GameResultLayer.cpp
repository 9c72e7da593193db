/*
 * Shows the result of a four-seat round one second after its event arrives. The handler fills the
 * panels at once, and a delayed task then makes the layer visible. If a box total is waiting by
 * that time, the task also starts a countdown, and either its expiry or a touch asks for the
 * total. Two flags carry state between events: one for the waiting total, one for an agreed
 * dismissal.
 */
#include "baohuang/views/GameResultLayer.h"

#include "baohuang/models/GameCore.h"
#include "baohuang/models/GameEventEnum.h"
#include "baohuang/models/ViewManager.h"
#include "baohuang/models/utility.h"
#include "baohuang/views/GameClockNode.h"
#include "baohuang/views/TableLayerRules.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Event.h"
#include "engine/ui/Text.h"

namespace baohuang {

namespace {
const engine::Color3B kMySide{251, 227, 61};
const engine::Color3B kRow{90, 218, 246};
constexpr const char* kShowKey = "show_result";
}  // namespace

// The widgets looked up here are not stored; the handlers find them again by name when they need
// them.
void GameResultLayer::onMemberAsigned() {
    for (const auto* name : {"Panel_win", "Panel_lose", "Panel_result", "text_winlv", "Panel_score", "Panel_result_1",
                             "Panel_touch", "gang_bg", "text_continue"})
        findWidget<engine::Node>(name);
    _clock = GameClockNode::create();
    _clock->setVisible(false);
    _clock->setBgVisible(false);
    _clock->setWhiteTextVisible(true);
    // The clock is a child of this layer and not of the loaded layout, which is why its position
    // has to be converted before it is shown.
    addChild(_clock, 999);
}

void GameResultLayer::onLinkBtnCallBack() {
    // The listener is kept by a widget inside this layer, so a strong pointer in it would form a
    // cycle and keep the layer alive.
    std::weak_ptr<GameResultLayer> weak = std::static_pointer_cast<GameResultLayer>(shared_from_this());
    if (auto touch = findWidget<engine::ui::Widget>("Panel_touch")) {
        touch->setTouchEnabled(true);
        touch->addTouchEventListener([weak](engine::ui::Widget*, engine::ui::Widget::TouchEventType t) {
            if (t != engine::ui::Widget::TouchEventType::ENDED) return;
            auto s = weak.lock();
            auto client = GameCore::getInstance()->getClient();
            // A touch counts only at a box table with a total waiting. showTotal clears that flag,
            // so a second touch does nothing.
            if (!s || !client || !client->GetBoxMode() || !s->_isShowTotalResult) return;
            // The countdown is closed first because its expiry would call showTotal as well.
            s->_clock->closeTimer(true);
            s->showTotal();
        });
    }
}

void GameResultLayer::onNodeLoaded() {
    setVisible(false);
    for (int i = 0; i < 4; ++i)
        if (auto gold = m_rootNode ? m_rootNode->seekByName("gold_" + std::to_string(i)) : nullptr)
            gold->setVisible(false);
    if (auto gang = findWidget<engine::ui::Widget>("gang_bg")) {
        gang->setVisible(false);
        gang->setTouchEnabled(false);
    }
}

void GameResultLayer::registEvent() {
    addEvent(GameEvents::E_GAME_RESULT, this, &GameResultLayer::onEventGameEnd);
    addEvent(GameEvents::E_GAME_START, this, &GameResultLayer::onGameStart);
    addEvent(GameEvents::E_BOX_RESULT, this, [this](engine::EventCustom*) {
        _isShowTotalResult = true;
        if (auto t = m_rootNode ? m_rootNode->seekByName("text_continue") : nullptr) t->setVisible(true);
    });
    // A dismissal asks for the box total straight away. The flag then keeps the round result
    // hidden if its delayed task is still to run, and the next game start clears it.
    addEvent(GameEvents::E_FLAG_BOX_DISMISS, this, [this](engine::EventCustom*) {
        postEvent(GameEvents::E_TOUCH_SHOW_BOX_RESULT);
        _isAllUserAgreeDismissBox = true;
    });
    addEvent(GameEvents::E_HIDE_RESULT, this, [this](engine::EventCustom*) { setVisible(false); });
    // Nothing needs refreshing on a reinit, because the client is fetched from the game core at
    // each use.
    addEvent(GameEvents::E_EVENT_REINIT, this, [](engine::EventCustom*) {});
}

void GameResultLayer::onEnter() {
    CCSLayerLoaderBase::onEnter();
    ViewManager::getInstance()->setView(ViewKey::GAME_RESULT, shared_from_this());
}

void GameResultLayer::onExit() {
    CCSLayerLoaderBase::onExit();
    ViewManager::getInstance()->setView(ViewKey::GAME_RESULT, nullptr);
}

void GameResultLayer::showTotal() {
    postEvent(GameEvents::E_TOUCH_SHOW_BOX_RESULT);
    _isShowTotalResult = false;
}

// Undoes the tint the last result gave to the local side; those rows depend on finishing rank, so
// they can differ next round. Name widgets count from 0 and place numbers from 1, so i = 0 covers
// text_name0 and no.1.
void GameResultLayer::onGameStart(engine::EventCustom*) {
    if (!m_rootNode) return;
    for (int i = 0; i < 4; ++i) {
        if (auto n = m_rootNode->seekByName("text_name" + std::to_string(i))) n->setColor(kRow);
        if (auto n = m_rootNode->seekByName("no." + std::to_string(i + 1))) n->setColor(kRow);
    }
    for (const auto* name : {"gang_bg", "text_continue"})
        if (auto n = m_rootNode->seekByName(name)) n->setVisible(false);
    _isAllUserAgreeDismissBox = false;
}

void GameResultLayer::onEventGameEnd(engine::EventCustom* e) {
    const auto* p = e->getUserDataAs<GameResultPayload>();
    auto client = GameCore::getInstance()->getClient();
    if (!p || !client || !m_rootNode) return;
    client->SendTuoGuan(false);

    std::weak_ptr<GameResultLayer> weak = std::static_pointer_cast<GameResultLayer>(shared_from_this());
    // Only the reveal is delayed: the rest of this method runs on at once and fills the panels
    // before the task fires.
    scheduleOnce(
        [weak](float) {
            auto s = weak.lock();
            if (!s) return;
            s->setVisible(true);
            // The dismissal flag is read here and not when the event arrives, since it can be set
            // during the one-second wait.
            if (s->_isAllUserAgreeDismissBox) s->setVisible(false);
            if (!s->_isShowTotalResult) return;
            engine::Vec2 at;
            if (auto t = s->m_rootNode->seekByName("text_continue")) {
                // The label's position is relative to its own parent, so it goes through world
                // space into this layer's space, where the clock lives. A label at (400, 60) in
                // layer space puts the clock at (520, 55).
                const auto p = t->getParent()->convertToWorldSpace(t->getPosition());
                at = s->convertToNodeSpace(p);
            }
            s->_clock->setPosition({at.x + 120, at.y - 5});
            s->_clock->setVisible(true);
            s->_clock->startTimer(kTotalClockSeconds, [weak] {
                if (auto l = weak.lock()) l->showTotal();
            });
        },
        1.0f, kShowKey);

    const int me = client->myChair();
    // Seats two apart are partners: chair 1 gives 3, and chair 3 gives (3 + 2) % 4 = 1.
    const int partner = GetFriendChairIdByMyChairId(me);
    // Yields 0 for a chair outside the score list, so neither an unseated player nor a short list
    // reads out of bounds.
    const auto score = [&](int chair) -> int64_t {
        return chair >= 0 && static_cast<size_t>(chair) < p->scores.size() ? p->scores[chair] : 0;
    };
    // Only a positive score wins; 0 brings up Panel_lose and the losing sound.
    const bool won = score(me) > 0;
    if (auto n = m_rootNode->seekByName("Panel_win")) n->setVisible(won);
    if (auto n = m_rootNode->seekByName("Panel_lose")) n->setVisible(!won);
    engine::AudioEngine::getInstance().playEffect(won ? "sound/victory.mp3" : "sound/lose.mp3");

    // The rule takes the sum of both partners' ranks, so ranks 1 and 3 pass in 4. When it yields
    // no text the label is left alone.
    if (const auto up = TableLayerRules::levelUpText(client->GetUserRank(me) + client->GetUserRank(partner)))
        if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(m_rootNode->seekByName("text_winlv")))
            t->setString(*up);

    const auto table = client->GetTable();
    for (int chair = 0; chair < 4; ++chair) {
        const auto user = table ? table->GetChair(chair) : nullptr;
        const int r = client->GetUserRank(chair);
        // Ranks run from 1 to 4 and choose the row, so rank 1 fills text_name0 and colours no.1. A
        // chair with another rank gets no row.
        if (r <= 0 || r > 4) continue;
        auto name = std::dynamic_pointer_cast<engine::ui::Text>(m_rootNode->seekByName("text_name" + std::to_string(r - 1)));
        if (!name) continue;
        if (user) name->setString(utility::GetShortName(user->GetNickName()));
        if (chair == me || chair == partner) {
            name->setColor(kMySide);
            if (auto no = m_rootNode->seekByName("no." + std::to_string(r))) no->setColor(kMySide);
        }
    }
    // Unlike the names, the scores are placed by view position and not by finishing rank, hence
    // the chairToView mapping.
    for (int chair = 0; chair < 4; ++chair) {
        const int v = client->chairToView(chair);
        auto plus = std::dynamic_pointer_cast<engine::ui::TextAtlas>(m_rootNode->seekByName("gold_plus_" + std::to_string(v)));
        auto minus = std::dynamic_pointer_cast<engine::ui::TextAtlas>(m_rootNode->seekByName("gold_min_" + std::to_string(v)));
        if (!plus || !minus) continue;
        const auto label = TableLayerRules::legacyScoreLabel(score(chair));
        // Each position has one widget per sign. Both are set every time, so the sign of an
        // earlier round does not stay on screen.
        plus->setVisible(label.plus);
        minus->setVisible(!label.plus);
        (label.plus ? plus : minus)->setString(label.text);
    }
}

}  // namespace baohuang

VESK_REGISTER_MODULE("baohuang.views.GameResultLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return baohuang::GameResultLayer::create(); });
