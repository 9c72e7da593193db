/*
 * Shows the hall's list of match rooms, with a row per room for its fee, date, start condition,
 * player count and sign-up button, plus the player's balance. The layout is built at creation, and
 * the rows appear when a tree node is handed over: its rooms become daemons in the shared hall
 * data, which is sorted and drawn. While the scene is entered, hall events update the balance and
 * single rows, found by room id. A tap goes through the room's daemon to sign up, or opens a
 * download dialog if the game's update check fails. Going back hands the scene to the hall's
 * transition, which brings the hall's panels in again.
 */
#include "hall/uibehave_3/ui/match/MatchScene.h"

#include <algorithm>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/VeskClientLogic.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/mgrs/MatchRoomDaemon.h"
#include "hall/uibehave_3/ui/lobby/HallScene.h"
#include "hall/uibehave_3/ui/lobby/HeadInfoLayer.h"
#include "hall/uibehave_3/ui/match/MatchRules.h"
#include "native/AnalyticsMgr.h"
#include "native/ConfigMgr.h"
#include "native/Defines.h"
#include "native/Myself.h"
#include "native/ObjectMgr.h"
#include "native/PlazaController.h"
#include "native/PlazaSession.h"
#include "native/Records.h"
#include "native/RoomSession.h"
#include "native/Runtime.h"
#include "native/Types.h"

namespace hall {

namespace {
namespace GD = native::GameDefine;
namespace HC = HallConstants;
using RoomPtr = std::shared_ptr<native::RoomInfo>;

std::shared_ptr<HallScene> runningHall() {
    return std::dynamic_pointer_cast<HallScene>(engine::Director::getInstance()->getRunningScene());
}

// Native times arrive here as text. Empty, "0" and unparsable text all become 0, which the match
// rules read as "no time set".
int64_t epochOf(native::NativeTime t) {
    const std::string text = native::thePlazaController().formatTimeToString(t);
    if (text.empty() || text == "0") return 0;
    try {
        return std::stoll(text);
    } catch (const std::exception&) {
        return 0;
    }
}

// The pointer form of any_cast gives null on a type mismatch instead of throwing. The event must
// therefore carry exactly a RoomPtr as its first value; otherwise the handlers get null and skip
// it.
RoomPtr roomArg(const HallEventArgs& a) {
    const auto* room = a.has(0) ? std::any_cast<RoomPtr>(&a.values()[0]) : nullptr;
    return room ? *room : nullptr;
}

// Finds a named part inside one row. Callers test the result before use, so a row template may
// leave a part out.
template <typename T>
std::shared_ptr<T> child(const std::shared_ptr<engine::ui::Widget>& row, const char* name) {
    return GameClientLibUtil::seekChildByName<T>(row.get(), name);
}

constexpr const char* kRechargeModule = "hall.uibehave_3.ui.RechargeScene";
}  // namespace

// Building is kept out of the constructor because build() calls shared_from_this(), which works
// only once a shared_ptr owns the object.
std::shared_ptr<MatchScene> MatchScene::create() {
    auto layer = std::make_shared<MatchScene>();
    layer->init();
    layer->build();
    return layer;
}

void MatchScene::build() {
    // Callbacks hold the scene weakly throughout this code: a strong pointer stored in the scene's
    // own widgets would form a cycle and keep it alive.
    std::weak_ptr<MatchScene> weak = std::static_pointer_cast<MatchScene>(shared_from_this());
    GameClientLibUtil::registerKeyBackEvent(shared_from_this(), [weak](engine::Event* e) {
        if (auto self = weak.lock()) self->onKeyBack(e);
    });
    auto root = _kit.loadFullWindowLayout("ui/ui_3/match_layer.csb");

    _backBtn = _kit.require<engine::ui::Button>("back_btn");
    _kit.wire(_backBtn, &MatchScene::onBackBtnClick);
    _wanImg = _kit.require<engine::ui::ImageView>("wan_img");
    _yiImg = _kit.require<engine::ui::ImageView>("yi_img");
    _wealthAtlas = _kit.require<engine::ui::TextAtlas>("wealth_atlas");
    _addWealthBtn = _kit.require<engine::ui::Button>("add_wealth_btn");
    _kit.wire(_addWealthBtn, &MatchScene::onAddWealthBtnClick);
    _addWealthBtn->setVisible(native::Runtime::current() &&
                              native::theConfigMgr().GetBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_RECHARGE));
    _matchList = _kit.require<engine::ui::ListView>("match_list");
    // The layout's first list item serves as the template for rows. It is cloned before the list
    // is emptied; with no item there is no template, and setTreeNodeInfo then draws no rows.
    if (auto first = _matchList->getItem(0)) _rowModel = first->cloneWidget();
    _matchList->removeAllItems();
    _matchList->setScrollBarEnabled(false);
}

// Gives null without a hall context, for an unknown room, or when the stored daemon is of another
// type, so callers have to check.
std::shared_ptr<MatchRoomDaemon> MatchScene::daemonOf(int64_t roomId) const {
    if (!HallContext::current()) return nullptr;
    const auto& map = theHallDataMgr().matchRoomDaemonMap;
    const auto it = map.find(roomId);
    return it == map.end() ? nullptr : std::dynamic_pointer_cast<MatchRoomDaemon>(it->second);
}

std::shared_ptr<engine::ui::Widget> MatchScene::rowOf(int64_t roomId) const {
    const auto it = _rows.find(roomId);
    return it == _rows.end() ? nullptr : it->second;
}

// Rebuilds the whole list. A null or childless node returns early and leaves the rows already
// drawn in place.
void MatchScene::setTreeNodeInfo(NodePtr node) {
    _treeNode = std::move(node);
    if (!_treeNode || _treeNode->GetChildCount() == 0 || !native::Runtime::current() || !HallContext::current()) return;
    auto& data = theHallDataMgr();
    for (size_t i = 0; i < _treeNode->GetChildCount(); ++i) {
        auto node = _treeNode->GetChild(i);
        if (!node || node->GetType() != GD::GTI_ROOM) continue;
        data.addMatchRoomDaemon(native::theScriptMgr().GetRoomInfoPtr(node), node);
    }
    // An entry that is not a MatchRoomDaemon gets the default key, with sort 0. It still takes
    // part in the sort, and the row loop skips it later.
    auto keyOf = [](const std::shared_ptr<MatchRoomDaemonBase>& base) {
        MatchRules::SortKey key;
        auto d = std::dynamic_pointer_cast<MatchRoomDaemon>(base);
        if (!d) return key;
        key.sort = d->getSort();
        if (const auto room = d->geRoomInfo()) {
            key.matchers = room->GetMatchSignMode() == HC::MATCH_SIGN_MODE_MATCHERS;
            key.validTime = epochOf(room->GetValidTime());
        }
        return key;
    };
    // Sorts the shared list itself, not a copy, so other users of the hall data see this order
    // too. Stability keeps rooms with equal keys in their previous order.
    std::stable_sort(data.matchRoomDaemonList.begin(), data.matchRoomDaemonList.end(),
                     [&](const auto& a, const auto& b) { return MatchRules::sortsBefore(keyOf(a), keyOf(b)); });

    _matchList->removeAllItems();
    _rows.clear();
    if (!_rowModel) return;
    std::weak_ptr<MatchScene> weak = std::static_pointer_cast<MatchScene>(shared_from_this());
    // Rows come from the whole shared list, which can also hold rooms added earlier, not just this
    // node's children. A daemon without room info or a session gets no row.
    for (const auto& base : data.matchRoomDaemonList) {
        auto daemon = std::dynamic_pointer_cast<MatchRoomDaemon>(base);
        if (!daemon) continue;
        const auto room = daemon->geRoomInfo();
        if (!room || !daemon->getRoomSession()) continue;
        const int64_t roomId = room->GetId();
        auto row = _rowModel->cloneWidget();
        row->setName(_rowModel->getName() + "_" + std::to_string(roomId));
        row->setTag(static_cast<int>(roomId));
        row->setTouchEnabled(true);
        // A tap finds its daemon by the row's room, whatever the order then.
        auto tap = [weak, roomId](engine::ui::Widget*) {
            if (auto self = weak.lock()) self->onSignBtnClickEvent(roomId);
        };
        // Both the row and its button get the same handler, so a tap on either signs up.
        row->addClickEventListener(tap);
        if (auto sign = child<engine::ui::Button>(row, "sign_btn")) sign->addClickEventListener(tap);
        // The first non-empty name wins: the room's match name, then the one the daemon already
        // has, then the room's name. The choice is written back to the daemon, which keeps it for
        // later use.
        std::string title = room->GetMatchName();
        if (title.empty()) title = daemon->getMatchName();
        if (title.empty()) title = room->GetName();
        daemon->setMatchName(title);
        if (auto t = child<engine::ui::Text>(row, "match_title")) t->setString(title);
        const std::string logo = "images/addin/match/logo/" + std::to_string(roomId) + ".png";
        // A room without its own logo file keeps the template's picture.
        if (auto icon = child<engine::ui::ImageView>(row, "game_icon");
            icon && engine::FileUtils::getInstance().isFileExist(logo)) {
            icon->loadTexture(logo);
        }
        if (auto count = child<engine::ui::Text>(row, "mather_count_text"))
            count->setString(std::to_string(daemon->getMatcherCount()));
        _matchList->pushBackCustomItem(row);
        // Must come before fillRow: that sets the sign picture through rowOf(), which would not
        // find this row yet and would leave the template's picture.
        _rows[roomId] = row;
        fillRow(row, *room);
    }
}

void MatchScene::fillRow(const std::shared_ptr<engine::ui::Widget>& row, const native::RoomInfo& room) {
    if (auto fee = child<engine::ui::Text>(row, "fee_text")) {
        std::optional<std::string> itemName;
        if (room.GetMatchFeeType() == HC::MATCH_FEE_TYPE_ITEM) {
            // For an item fee, the fee value is the item's prototype id. If the prototype is
            // unknown the name stays empty, and feeText then leaves the text unchanged.
            if (const auto* proto = native::theObjectMgr().FindItemPrototype(room.GetMatchFeeValue()))
                itemName = proto->name;
        }
        if (auto text = MatchRules::feeText(room.GetMatchFeeType(), room.GetMatchFeeValue(), room.GetMatchFeeCount(),
                                            itemName))
            fee->setString(*text);
    }
    const int64_t valid = epochOf(room.GetValidTime());
    const int64_t invalid = epochOf(room.GetInvalidTime());
    // Prefers the server's time once one has arrived, so a wrong device clock does not decide
    // which match is shown as today's.
    const int64_t today = _serverTime.value_or(static_cast<int64_t>(std::time(nullptr)));
    if (auto date = child<engine::ui::Text>(row, "data_text")) {
        if (auto text = MatchRules::dateText(valid, invalid, room.GetMatchStage(), room.GetMatchMode(), today))
            date->setString(*text);
    }
    if (auto cond = child<engine::ui::Text>(row, "condition_text"))
        cond->setString(MatchRules::conditionText(room.GetMatchSignMode(), room.GetMatchSignValue(), valid));
    const auto daemon = daemonOf(room.GetId());
    // A player whose match is over is no longer signed up, though the room
    // keeps her instance until it closes.
    const bool signedUp = daemon && daemon->isSignedMatch() && !daemon->isFinishedMatch();
    setSignPicture(room.GetId(), MatchRules::signPicturePath(
                                     MatchRules::signPicture(room.GetMatchStage(), room.GetMatchMode(), signedUp)));
}

void MatchScene::setSignPicture(int64_t roomId, const char* path) {
    auto row = rowOf(roomId);
    if (!row) return;
    if (auto sign = child<engine::ui::Button>(row, "sign_btn")) sign->loadTextureNormal(path);
}

// The balance is shortened to a value and a unit: unit 0 shows one unit picture, unit 1 the other,
// and any other unit hides both.
void MatchScene::showBalance() {
    if (!native::Runtime::current()) return;
    const auto w = GameClientLibUtil::wealthConvertion(native::theMyself().GetWealth());
    _wealthAtlas->setString(w.value);
    _wanImg->setVisible(w.unit == 0);
    _yiImg->setVisible(w.unit == 1);
}

// Registers the handlers under this scene as owner, which is what onExit uses to remove them as a
// group. The two must stay paired, or a second entry would register them again.
void MatchScene::onEnter() {
    engine::Layer::onEnter();
    if (!HallContext::current()) return;
    auto& bus = theHallEventMgr();
    bus.send(HallEventType::EVENT_ROOM_BACK_HALL, int64_t(2));
    auto s = std::static_pointer_cast<MatchScene>(shared_from_this());
    std::weak_ptr<MatchScene> weak = s;
    bus.registerUiHandler(HallEventType::EVENT_USER_UPDATE, s, [weak](const HallEventArgs&) {
        auto t = weak.lock();
        // The user update event covers many fields; the balance is redrawn just for a change of
        // wealth.
        if (t && native::Runtime::current() && native::theMyself().IsFieldUpdate(native::UpdateDefine::USER_FIELD_WEALTH))
            t->showBalance();
    });
    bus.registerUiHandler(HallEventType::EVENT_SERVER_TIME, s, [weak](const HallEventArgs& a) {
        auto t = weak.lock();
        const auto* time = a.has(0) ? std::any_cast<native::NativeTime>(&a.values()[0]) : nullptr;
        if (!t || !time) return;
        // Stored for later calls of fillRow, which compare match dates with it.
        t->_serverTime = epochOf(*time);
    });
    bus.registerUiHandler(HallEventType::EVENT_MATCH_LOGIN_SUCCESS, s, [weak](const HallEventArgs& a) {
        if (auto t = weak.lock()) t->onMatchLoginSuccess(roomArg(a));
    });
    bus.registerUiHandler(HallEventType::EVENT_MATCHER_COUNT_CHANGED, s, [weak](const HallEventArgs& a) {
        auto t = weak.lock();
        // The count must be sent as int64_t. A plain int in the event would fail the cast and the
        // change would be ignored.
        const auto* count = a.has(1) ? std::any_cast<int64_t>(&a.values()[1]) : nullptr;
        if (t && count) t->onMatcherCountChanged(roomArg(a), *count);
    });
    bus.registerUiHandler(HallEventType::EVENT_MATCH_SIGN_SUCCESS, s, [weak](const HallEventArgs& a) {
        if (auto t = weak.lock()) t->onMatchSignSuccess(roomArg(a));
    });
    // Leaving a match and losing the connection both put the button back to "sign".
    for (int id : {HallEventType::EVENT_MATCH_QUIT_SUCCESS, HallEventType::EVENT_CONNECT_CLOSED}) {
        bus.registerUiHandler(id, s, [weak](const HallEventArgs& a) {
            auto t = weak.lock();
            const auto room = roomArg(a);
            if (t && room) t->setSignPicture(room->GetId(), "images/Match3/sign_btn.png");
        });
    }
    bus.registerUiHandler(HallEventType::EVENT_ROOM_INFO_UPDATED_HAS_ROOMINFO, s, [weak](const HallEventArgs& a) {
        if (auto t = weak.lock()) t->onRoomInfoUpdated(roomArg(a));
    });
    showBalance();
    // The sync request goes out last, when the handlers above are already in place.
    if (native::Runtime::current()) native::thePlazaSession().SendSysSync();
}

// Handlers are removed before the event is sent, so this scene no longer reacts to what follows.
// The value 1 here is the counterpart of the 2 sent in onEnter.
void MatchScene::onExit() {
    if (HallContext::current()) {
        theHallEventMgr().removeUiHandler(shared_from_this());
        theHallEventMgr().send(HallEventType::EVENT_ROOM_BACK_HALL, int64_t(1));
    }
    engine::Layer::onExit();
}

void MatchScene::onMatchLoginSuccess(const RoomPtr& room) {
    if (!room || !rowOf(room->GetId())) return;
    auto daemon = daemonOf(room->GetId());
    // The daemon's stage is preferred, and the room's own value serves when there is no daemon.
    const int stage = daemon ? daemon->getMatchStage() : room->GetMatchStage();
    const bool loop = room->GetMatchMode() == HC::MATCH_MODE_LOOP;
    if (stage == HC::MATCH_STATUS_STAGE_ACCEPTSIGN || (loop && stage == HC::MATCH_STATUS_STAGE_MATCHING)) {
        // While sign-up is open, a player already signed up, or one whose daemon has the restart
        // flag set, goes straight on to confirm entry. Anyone else just gets the sign button.
        if (daemon && (daemon->isSignedMatch() || daemon->_isRestartApp)) {
            setSignPicture(room->GetId(), "images/Match3/signed_btn.png");
            daemon->confirmEntryMatch();
        } else {
            setSignPicture(room->GetId(), "images/Match3/sign_btn.png");
        }
    } else if (stage == HC::MATCH_STATUS_STAGE_MATCHING) {
        setSignPicture(room->GetId(), "images/Match3/matched_btn.png");
    } else {
        setSignPicture(room->GetId(), "images/Match3/sign_btn.png");
    }
}

// A match that starts when full is marked as signed but not confirmed here; for the other modes
// entry is confirmed at once.
void MatchScene::onMatchSignSuccess(const RoomPtr& room) {
    if (!room || !rowOf(room->GetId())) return;
    setSignPicture(room->GetId(), "images/Match3/signed_btn.png");
    if (room->GetMatchSignMode() != HC::MATCH_SIGN_MODE_MATCHERS) {
        if (auto daemon = daemonOf(room->GetId())) daemon->confirmEntryMatch();
    }
}

void MatchScene::onRoomInfoUpdated(const RoomPtr& room) {
    if (!room) return;
    auto row = rowOf(room->GetId());
    if (!row) return;
    if (auto count = child<engine::ui::Text>(row, "mather_count_text")) {
        const auto daemon = daemonOf(room->GetId());
        count->setString(std::to_string(daemon ? daemon->getMatcherCount() : room->GetMatcherCount()));
    }
    // Redraws the fee, date and condition and works out the sign picture again, so it replaces a
    // picture set by an earlier event.
    fillRow(row, *room);
}

// Uses the count carried by the event and does not ask the daemon, unlike onRoomInfoUpdated.
void MatchScene::onMatcherCountChanged(const RoomPtr& room, int64_t count) {
    if (!room) return;
    auto row = rowOf(room->GetId());
    if (!row) return;
    if (auto text = child<engine::ui::Text>(row, "mather_count_text")) text->setString(std::to_string(count));
}

void MatchScene::onSignBtnClickEvent(int64_t roomId) {
    auto daemon = daemonOf(roomId);
    if (!daemon || !native::Runtime::current()) return;
    // Sent before the update check, so it goes out even when the tap ends in a download.
    if (auto session = daemon->getRoomSession()) session->SendSysSync();
    const auto room = daemon->geRoomInfo();
    const int gameId = room ? room->GetGameId() : 0;
    // When the check passes, the reconnect flag is cleared before signing, so signMatch() runs
    // with it false. Otherwise the download dialog for the same game id is opened, and the player
    // has to tap again to sign up. Without room info the id is 0.
    if (theVeskClientLogic().checkUpdateGame(gameId)) {
        daemon->_isReConnect = false;
        daemon->signMatch();
        return;
    }
    const std::string module = std::string(UIBehave) + ".ui.DownloadProgressLayer";
    auto& registry = engine::ModuleRegistry::instance();
    auto scene = engine::Director::getInstance()->getRunningScene();
    // The dialog is looked up by name at run time. If that module is not registered or no scene is
    // running, the tap ends here.
    if (!registry.exists(module) || !scene) return;
    // Added to the running scene instead of this layer, so the dialog is not a child of the match
    // list and does not go away with it.
    if (auto dialog = registry.create<engine::Node>(module, engine::Color4B(0, 0, 0, 0), gameId)) scene->addChild(dialog);
}

void MatchScene::onAddWealthBtnClick() {
    if (native::Runtime::current())
        native::theAnalyticsMgr().LogEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_RECHARGE, "match_scene", 0);
    auto& registry = engine::ModuleRegistry::instance();
    // The tap is logged before this check, so it counts even if the shop module is absent; that
    // case is reported and opens nothing.
    if (!registry.exists(kRechargeModule)) {
        GameClientLibUtil::reportUnavailableScreen(std::string("MatchScene: ") + kRechargeModule + " is not part of this build; no shop opens");
        return;
    }
    if (auto recharge = registry.create<engine::Node>(kRechargeModule)) addChild(recharge);
}

void MatchScene::onKeyBack(engine::Event*) {
    // The flag lets the first back request through and drops later ones, since the close is
    // finished in a later frame and a second key press could start another transition.
    if (_closing) return;
    _closing = true;
    _backBtn->setEnabled(false);
    std::weak_ptr<MatchScene> weak = std::static_pointer_cast<MatchScene>(shared_from_this());
    // The hall is held weakly as well and checked again in the callback, because the running scene
    // may have changed by then.
    std::weak_ptr<HallScene> weakHall = runningHall();
    // The hall's transition runs on the next frame.
    scheduleOnce(
        [weak, weakHall](float) {
            auto self = weak.lock();
            if (!self) return;
            auto hall = weakHall.lock();
            // Without a hall there is no transition to run, so the scene simply takes itself out.
            if (!hall) {
                self->removeFromParent();
                return;
            }
            auto done = [weak] {
                // The parent check covers a scene that has already been detached by the time the
                // transition ends.
                if (auto s = weak.lock(); s && s->getParent()) s->removeFromParent();
            };
            // A missing depth or depth 0 means the hall is at its top level: the head panel
            // returns, and the room-only scene fades in if there is one, else the game panel.
            // Deeper in the tree the back button takes the head panel's place and the game panel
            // fades in.
            if (!hall->_treeDeep || *hall->_treeDeep == 0) {
                auto fadeIn = hall->_onlyroomScene ? hall->_onlyroomScene : hall->_gamePanel;
                HallScene::NodeList show{hall->_belowPanel, hall->_headPanel, hall->_upperPanel, hall->_gamePanel,
                                         hall->_trumpetPanel};
                hall->runUpDownAniAndAddChild(show, {}, self, fadeIn, done);
            } else {
                HallScene::NodeList show{hall->_belowPanel, hall->_backBtn, hall->_upperPanel, hall->_gamePanel,
                                         hall->_trumpetPanel};
                hall->runUpDownAniAndAddChild(show, {}, self, hall->_gamePanel, done);
            }
        },
        0.0f, "match_scene_close");
}

// Lets other screens create this one by name without including its header. Arguments are ignored,
// and the list stays empty until setTreeNodeInfo is called.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.MatchScene", engine::Node,
                     [](const engine::ModuleArgs&) { return MatchScene::create(); });

}  // namespace hall
