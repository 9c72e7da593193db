#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "baohuang/views/CCSLayerLoaderBase.h"
#include "baohuang/views/SeatRules.h"
#include "engine/base/Types.h"

namespace engine {
class EventCustom;
class Sprite;
namespace ui {
class Button;
class ImageView;
class Text;
class Widget;
}  // namespace ui
}  // namespace engine

namespace native {
class GameTable;
class TableUser;
}  // namespace native

namespace baohuang {

class CardView;
class GameClient;
class GameClockNode;

// The five seats around the table (module "baohuang.views.PlayerInfoLayer"):
// faces, names, amounts and the marks of each seat's state, the own
// auto-play cover, the panel the play layer lays the hand out in, and the
// role phase of a round (the choice panels, the role clock, the waiting
// text and the big role flash). It only shows the table state; every choice
// goes out through the protocol client, which refuses one the table does
// not allow.
class PlayerInfoLayer : public CCSLayerLoaderBase {
public:
    using LoaderParent = CCSLayerLoaderBase;
    static constexpr const char* RESOURCE_FILENAME = "baohuang/ui/PlayerInfoLayer.csb";
    static constexpr const char* kButtonSound = "sound/button.mp3";
    static constexpr const char* kHandPanel = "Panel_HandCard";
    static constexpr float kAscendDelay = 4.2f;
    static constexpr float kClockDelay = 1.0f;

    static std::shared_ptr<PlayerInfoLayer> create() { return CCSLayerLoaderBase::create<PlayerInfoLayer>(); }
    const char* getTypeName() const override { return "PlayerInfoLayer"; }

    // The panel the play layer places the own hand and the played rows in.
    std::shared_ptr<engine::Node> getHandCardPanel() const;
    GameClockNode* roleClock() const { return _clock.get(); }

    void updataPlayersInfo();
    void updataCardCount();
    void onEventUserRank();
    void updateDelegate();
    void updateAvatarHead();
    void handleFrameInitComplete();
    void updateGameScene();

    void showClock(int seconds, const engine::Vec2& position);
    void hideClock();

protected:
    PlayerInfoLayer() = default;
    friend class CCSLayerLoaderBase;

    void onInit() override;
    void onMemberAsigned() override;
    void onLinkBtnCallBack() override;
    void onNodeLoaded() override;
    void registEvent() override;
    void unregistEvent() override;

private:
    struct Seat {
        std::shared_ptr<engine::Node> panel;
        std::shared_ptr<engine::Node> ready;
        std::shared_ptr<engine::Sprite> rank;
        std::shared_ptr<engine::Node> headMove;
        std::shared_ptr<engine::ui::ImageView> face;
        std::shared_ptr<engine::ui::Widget> head;
        std::shared_ptr<engine::ui::Text> name;
        std::shared_ptr<engine::ui::Text> score;
        std::shared_ptr<engine::Node> gold;
        std::shared_ptr<engine::Node> jifen;
        std::shared_ptr<engine::ui::ImageView> portrait;
        std::shared_ptr<engine::ui::ImageView> caption;
        std::shared_ptr<engine::ui::ImageView> state;
        std::shared_ptr<engine::Node> offline;
        std::shared_ptr<engine::Node> delegate;
        std::shared_ptr<engine::Node> avatar;
        std::shared_ptr<engine::Node> exchange;
        std::shared_ptr<engine::Node> remain;
        std::shared_ptr<engine::ui::Text> number;
        std::shared_ptr<CardView> row;
    };
    struct ChoicePanel {
        std::shared_ptr<engine::Node> node;
        std::shared_ptr<engine::ui::Button> yes;
        std::shared_ptr<engine::ui::Button> no;
    };

    GameClient* client() const { return _client.get(); }
    std::shared_ptr<native::GameTable> table() const;
    int myChair() const;
    int viewOf(int chair) const;
    bool holdsGuardCard() const;

    // Events.
    void onReinit(engine::EventCustom*);
    void onGameInit(engine::EventCustom*);
    void onUserCome(engine::EventCustom*);
    void onUserLeft(engine::EventCustom*);
    void onUserReady(engine::EventCustom*);
    void onGameStart(engine::EventCustom*);
    void onOutCard(engine::EventCustom*);
    void onUserRank(engine::EventCustom*);
    void onTuoGuan(engine::EventCustom*);
    void onGameResult(engine::EventCustom*);
    void onBoxResult(engine::EventCustom*);
    void onSeatChanged(engine::EventCustom*);
    void onHideEndCard(engine::EventCustom*);
    void onAllUseTools(engine::EventCustom*);
    void onResultClosed(engine::EventCustom*);
    void onGameSceneDengJi(engine::EventCustom*);
    void onRevoltSingle(engine::EventCustom*);
    void onProtectRevoltSingle(engine::EventCustom*);
    void onGameSceneProtectRevolt(engine::EventCustom*);
    void onKick(engine::EventCustom*);
    void onGuard(engine::EventCustom*);
    void onGamePlay(engine::EventCustom*);

    // Role phase.
    void startAscendStep();
    void showAscended();
    void showKickStep(bool guardProtectsOpenly, bool commonersRevolt);
    void applyStep(const seat::RoleStep& step, int scene);
    void setTip(seat::Tip tip);
    void flash(seat::Role role);
    void showPanel(seat::Panel panel);
    void hidePanel(seat::Panel panel);
    void hideChoicePanels();
    void onChoice(seat::Panel panel, bool yes);
    void setMarks(int view, const seat::RoleMarks& marks);
    void showPortrait(int view, seat::Role role, bool withCaption);
    void showBadge(int view, seat::Badge badge);
    // A delayed step of the role phase; it does nothing once the phase has
    // moved on or the table is in another scene.
    void later(float delay, int scene, std::function<void()> fn);
    void nextRoleStep() { ++_roleStep; }

    void hideRankBadges();
    void hideRemainBadges();
    void hideCardRows();
    void hideReadyMarks();
    void hideRoleMarks(int view);
    void addHeadFrame(int view, int eid);

    std::shared_ptr<GameClient> _client;
    std::shared_ptr<native::TableUser> _myself;
    std::array<Seat, 5> _seats;
    std::array<ChoicePanel, 6> _panels;  // by seat::Panel
    std::shared_ptr<engine::Node> _handPanel;
    std::shared_ptr<engine::ui::Widget> _delegateBg;
    std::shared_ptr<engine::ui::Text> _tip;
    std::shared_ptr<engine::Node> _bigRole;
    std::shared_ptr<engine::ui::ImageView> _bigRoleImage;
    std::shared_ptr<GameClockNode> _clock;
    uint64_t _roleStep = 0;
    bool _eventsAdded = false;
};

}  // namespace baohuang
