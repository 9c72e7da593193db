/*
 * Runs the lottery wheel dialog: it loads prizes and layout, asks for recent winners, the price
 * and the chances left, and turns a draw into a wheel motion that ends on the prize the server
 * chose. A draw goes from Idle to Waiting to Stopping and back: startDraw spins and asks,
 * handleLotteryMessage reads the answer, stopOn brings the wheel to rest and endDraw frees the
 * buttons. An index into the sorted _prizes stands for the wheel cell, the stop angle and the
 * reward alike. _type decides which balance, rule text and right-top screen apply. Answers arrive
 * through the event bus, so registerEvents runs before the first request.
 */
#include "hall/uibehave_3/ui/rewards/LotteryLayer.h"

#include <any>
#include <cmath>

#include "engine/2d/Scene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/cocostudio/ActionTimeline.h"
#include "engine/text/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/LotteryModules.h"
#include "hall/uibehave_3/core/ScreenContracts.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/core/WebAnswerArgs.h"
#include "hall/uibehave_3/mgrs/AudioMgr.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/rewards/ReceiveRewardsLayer.h"
#include "hall/uibehave_3/ui/shop/RechargeScene.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/MessageBoxLayer.h"
#include "native/Runtime.h"

namespace hall {

using nlohmann::json;
namespace R = LotteryRules;

namespace {

// The waiting spin and the stopping motion carry separate tags, so stopActionByTag can end the
// spin without touching another action on the wheel.
constexpr int kSpinTag = 0x107a;
constexpr int kStopTag = 0x107b;
// Timer keys of the winners' list: the first fills it, the second scrolls it. The same keys serve
// to schedule, to unschedule and to ask whether a phase is running.
constexpr const char* kWinRowsKey = "lottery_win_rows";
constexpr const char* kWinScrollKey = "lottery_win_scroll";
constexpr const char* kNoRule = "no this rule";

// Fee types of the price answer and the icon each shows.
const char* feeIcon(int64_t feeType) {
    switch (feeType) {
        case 0: return "images/Lottery3/lucky_bag_img.png";
        case 1: return "images/Misc3/wealth_img.png";
        case 2: return "images/Misc3/diamond_img.png";
        case 3: return "images/Misc3/ticket_img.png";
        default: return nullptr;
    }
}

// Strict on the type: IsSuccess has to be the boolean true. A missing field, a 1 or the text
// "true" counts as a refusal.
bool succeeded(const json& answer) {
    return answer.is_object() && answer.value("IsSuccess", json(false)) == json(true);
}

std::string messageOf(const json& answer) {
    if (!answer.is_object()) return {};
    auto it = answer.find("Message");
    return it != answer.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Gives nothing unless the field holds a JSON integer: 12 is taken, while 12.0, "12", null and a
// missing key are not. Callers rely on the difference between nothing and 0, for instance for the
// lottery id and the chances left.
std::optional<int64_t> wholeNumber(const json& o, const char* key) {
    if (!o.is_object()) return std::nullopt;
    auto it = o.find(key);
    if (it == o.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int64_t>();
}

std::string textOf(const json& o, const char* key) {
    if (!o.is_object()) return {};
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A refusal toasts its Message, or the fixed failure text.
void toastRefusal(const json& answer) {
    const std::string msg = messageOf(answer);
    ToastLayer::show(msg.empty() ? ClientString::get("STRING_FAILED_TO_GET_DATA") : msg);
}
}  // namespace

std::shared_ptr<LotteryLayer> LotteryLayer::self() {
    return std::static_pointer_cast<LotteryLayer>(shared_from_this());
}

// The wheel plays no click sound.
template <typename T>
void LotteryLayer::bind(const std::shared_ptr<engine::ui::Widget>& control, void (T::*handler)()) {
    std::weak_ptr<T> weak = std::static_pointer_cast<T>(shared_from_this());
    control->addClickEventListener([weak, handler](engine::ui::Widget*) {
        if (auto s = weak.lock()) ((*s).*handler)();
    });
}

// ---- creation ----

void LotteryLayer::onCreate(int type) {
    _type = type;
    loadConfig();
    loadUI();
}

// Resets all that depends on the lottery kind. It has to run before loadUI, which reads _config
// for pictures and _prizes for the wheel. Without a hall context the members keep their initial
// values and the wheel gets no prizes from here.
void LotteryLayer::loadConfig() {
    if (!HallContext::current()) return;
    auto& cfg = theConfigMgr();
    _config = _type == kCollection ? cfg.getCollectionLotteryJson() : cfg.getLotteryJson();
    // A config that is not an object becomes an empty one, so the lookups below find no fields
    // instead of failing: no id, and a MaxCount of 0.
    if (!_config.is_object()) _config = json::object();
    _prizes = R::sortedPrizes(_config);
    _lotteryId = wholeNumber(_config, "LotteryId");
    _notHitItem = wholeNumber(_config, "NotHitItem");
    _maxCount = static_cast<int>(wholeNumber(_config, "MaxCount").value_or(0));
    theHallDataMgr().lotteryId = _lotteryId;
    _lotteryCount = 0;
    _winRecords = json::array();
}

// Finds the controls, takes the row templates out of the layout and sets the first state. If the
// layout fails it returns early and leaves _winList null, which registerEvents takes as the sign
// not to listen.
void LotteryLayer::loadUI() {
    _rootNode = loadLayout(kLayout);
    if (_kit.errorCount() > 0) {
        engine::cclog(" LotteryLayer::init: rootNode is nil.");
        return;
    }
    _kit.addFullWindow(_rootNode);

    _bg = require<engine::ui::Widget>("lottery_bg");
    _closeBtn = require<engine::ui::Button>("close_btn");
    bind(_closeBtn, &LotteryLayer::onCloseBtnClick);
    _lotteryBtn = require<engine::ui::Button>("lottery_btn");
    bind(_lotteryBtn, &LotteryLayer::onLotteryBtnClick);
    _ruleBtn = require<engine::ui::Button>("rule_btn");
    bind(_ruleBtn, &LotteryLayer::onActivityRuleBtnClick);
    _rightTopBtn = require<engine::ui::Button>("right_top_btn");
    bind(_rightTopBtn, &LotteryLayer::onRightTopBtnClick);

    _rulePanel = require<engine::ui::Widget>("rule_panel");
    _rulePanel->setVisible(false);
    _rulePanel->setLocalZOrder(kOverlayZ);
    _ruleScrollView = require<engine::ui::ScrollView>("rule_scrollView");
    _ruleScrollView->setScrollBarEnabled(false);
    _ruleText = require<engine::ui::Text>("rule_text");
    bind(require<engine::ui::Button>("rule_close_btn"), &LotteryLayer::onRuleCloseBtnClick);

    _approachPanel = require<engine::ui::Widget>("approach_panel");
    _approachPanel->setVisible(false);
    _approachPanel->setLocalZOrder(kOverlayZ);
    _approachScrollView = require<engine::ui::ScrollView>("approach_scrollView");
    _approachScrollView->setScrollBarEnabled(false);
    auto item = require<engine::ui::Widget>("example_item");
    // The sample row is copied before it is removed; iniApproachLayer clones this copy for each
    // way and also measures by it.
    _approachItem = item->cloneWidget();
    item->removeFromParent();
    bind(require<engine::ui::Button>("approach_close_btn"), &LotteryLayer::onApproachCloseBtnClick);
    // The collection lottery opens the shop from the right-top button, so its approach panel
    // leaves the tree. The member still holds the widget, which keeps the pointer valid.
    if (_type == kCollection) _approachPanel->removeFromParent();

    require<engine::ui::Widget>("win_list_bg");
    _winList = require<engine::ui::ListView>("win_list");
    _winList->setScrollBarEnabled(false);
    _winList->setTouchEnabled(false);
    _winList->setClippingEnabled(true);
    // The first item of the list is the row template and must be cloned before removeAllItems
    // below. Without one an empty widget takes its place, so that onWinListUpdate can still clone
    // something.
    if (auto first = _winList->getItem(0)) {
        _winExample = first->cloneWidget();
    } else {
        engine::cclog(std::string("LotteryLayer: ") + kLayout + " has no row template in win_list");
        _winExample = engine::ui::Widget::create();
    }
    _winList->removeAllItems();

    _wheel = require<engine::Node>("lottery_items");
    fillWheel();

    _wanImg = require<engine::ui::Widget>("wan_img");
    _yiImg = require<engine::ui::Widget>("yi_img");
    _wanImg->setVisible(false);
    _yiImg->setVisible(false);
    _countText = require<engine::ui::Text>("lottery_total_num");
    // Looked up with seekChildByName and tested for null, unlike the required controls: a layout
    // without this title still works.
    _countTitle = GameClientLibUtil::seekChildByName<engine::ui::Text>(_rootNode.get(), "count_title");
    if (_countTitle) _countTitle->setString(_type == kCollection ? "我的金蛋：" : "我的抽奖次数：");
    _luckybagImg = require<engine::ui::ImageView>("luckybag_img");
    _costImg = require<engine::ui::ImageView>("cost_img");
    _costNum = require<engine::ui::TextAtlas>("cost_num");

    auto title = require<engine::ui::ImageView>("title");
    auto label = require<engine::ui::ImageView>("label_img");
    // Pictures named in the config replace those of the layout; an empty or missing name keeps the
    // layout's own. The cost picture may change again when the price answer names a fee type.
    if (const auto t = textOf(_config, "TitleImg"); !t.empty()) {
        title->loadTexture(t);
        title->ignoreContentAdaptWithSize(true);
    }
    if (const auto c = textOf(_config, "CostImg"); !c.empty()) {
        _luckybagImg->loadTexture(c);
        _costImg->loadTexture(c);
    }
    if (const auto l = textOf(_config, "RightTopBtnImg"); !l.empty()) {
        label->loadTexture(l);
        label->ignoreContentAdaptWithSize(true);
    }

    _outerAni = require<engine::Node>("lottery_outer_ani");
    _innerAni = require<engine::Node>("lottery_inner_ani");
    _waitingAni = require<engine::Node>("waiting_ani");
    _innerAni->setVisible(false);
    // Comes last because it needs the count text and both unit pictures.
    iniLotteryCount();
}

// Each prize in its cell of the wheel; the cells past the last prize hide.
void LotteryLayer::fillWheel() {
    const size_t cells = _prizes.size();
    for (size_t k = 1;; ++k) {
        auto image = GameClientLibUtil::seekChildByName<engine::ui::ImageView>(_wheel.get(), "item_" + std::to_string(k));
        auto name = GameClientLibUtil::seekChildByName<engine::ui::Text>(_wheel.get(), "item_text_" + std::to_string(k));
        if (!image && !name) break;
        // A cell the lottery has no prize for would sit where another prize's
        // angle points; it is not shown.
        const bool used = k <= cells;
        if (image) image->setVisible(used);
        if (name) name->setVisible(used);
        if (!used) continue;
        const auto& p = _prizes[k - 1];
        if (image && !p.imagePath.empty()) {
            image->loadTexture(p.imagePath);
            image->ignoreContentAdaptWithSize(true);
        }
        if (name) name->setString(p.itemName);
    }
}

// Shows what the user can draw with: the chances left for the daily lottery, otherwise a balance
// picked by _type. It runs again after each count answer, user update or daily draw, so both unit
// pictures are hidden first and an old unit cannot stay beside a new number. A null _countText
// means the layout did not load.
void LotteryLayer::iniLotteryCount() {
    if (!_countText) return;
    _wanImg->setVisible(false);
    _yiImg->setVisible(false);
    if (_type == kDaily) {
        // An unknown count is shown as 0, though onLotteryBtnClick still treats unknown and 0
        // differently.
        _countText->setString(std::to_string(_lotteryCount.value_or(0)));
        return;
    }
    if (!HallContext::current()) return;
    const auto& me = native::theMyself();
    if (_type == kCollection) {
        const auto w = GameClientLibUtil::wealthConvertion(me.GetWealth());
        _countText->setString(w.value);
        _wanImg->setVisible(w.unit == 0);
        _yiImg->setVisible(w.unit == 1);
    } else if (_type == 2) {
        _countText->setString(std::to_string(me.GetDiamond()));
    } else if (_type == 3) {
        _countText->setString(std::to_string(me.GetAwardTicket()));
    }
}

// ---- life ----

void LotteryLayer::onEnter() {
    DialogBase::onEnter();
    registerEvents();
    std::weak_ptr<LotteryLayer> weak = self();
    showEnterAnimation(_rootNode, [weak] {
        auto s = weak.lock();
        if (!s || s->_closing || !HallContext::current()) return;
        auto& api = theVeskApiRequestLua();
        api.requestLotteryDrawResults(true, 1, kWinnersPageSize, s->_lotteryId);
        api.requestLotteryFeeType(s->_lotteryId);
        // The chances left are part of the login info and matter to the daily lottery alone; the
        // other kinds show a balance that EVENT_USER_UPDATE refreshes.
        if (s->_type == kDaily) api.requestUserLoginInfo();
    });
    if (HallContext::current()) native::thePlazaSession().SendSysSync();
}

// The waiting animation loops until the winners' answer hides it in handleLotteryDrawResults. The
// inner one belongs to a draw and stays hidden until startDraw.
void LotteryLayer::onEnterTransitionFinish() {
    playTimeline(_outerAni, true);
    if (_innerAni) _innerAni->setVisible(false);
    playTimeline(_waitingAni, true);
}

// The timeline is an action stored under the node's own tag. A missing node or timeline is passed
// over, so callers need not test for it.
void LotteryLayer::playTimeline(const std::shared_ptr<engine::Node>& node, bool loop) {
    if (!node) return;
    auto tl = std::dynamic_pointer_cast<engine::cocostudio::timeline::ActionTimeline>(
        node->getActionByTag(node->getTag()));
    if (tl) tl->gotoFrameAndPlay(0, loop);
}

// Also covers a dialog that is taken away in the middle of a draw, when onClose did not run:
// events, both list timers and the music stop here. The timers go before the row templates are
// released, because onWinListUpdate clones _winExample without a test.
void LotteryLayer::onExit() {
    dropEvents();
    unschedule(kWinRowsKey);
    unschedule(kWinScrollKey);
    if (HallContext::current()) theAudioMgr().stopMusic(AudioMgr::Sound::LOTTERY);
    _winExample.reset();
    _approachItem.reset();
    DialogBase::onExit();
}

// Daily and other lotteries differ in where their count comes from: the daily one reads the login
// info answer, the others redraw on a user update. The remaining events are common to both.
// _registered keeps a second call from adding the same handlers twice.
void LotteryLayer::registerEvents() {
    // A dialog whose layout did not load hears nothing: it has nothing to show.
    if (_registered || !HallContext::current() || !_winList) return;
    _registered = true;
    auto s = self();
    std::weak_ptr<LotteryLayer> weak = s;
    auto& bus = theHallEventMgr();
    if (_type == kDaily) {
        bus.registerUiHandler(HallEventType::EVENT_RECEIVE_REWARD_BTN_CLICK, s, [weak](const HallEventArgs&) {
            if (auto t = weak.lock()) t->onReceiveRewardBtnClick();
        });
        bus.listenForAnswer(HallEventType::EVENT_USER_LOGIN_INFO, s, &LotteryLayer::handleLotteryCount);
    } else {
        bus.registerUiHandler(HallEventType::EVENT_USER_UPDATE, s, [weak](const HallEventArgs&) {
            if (auto t = weak.lock()) t->iniLotteryCount();
        });
    }
    bus.listenForAnswer(HallEventType::EVENT_LOTTERY_DRAW_RESULT, s, &LotteryLayer::handleLotteryDrawResults);
    bus.listenForAnswer(HallEventType::EVENT_LOTTERY_BTN_CLICK, s, &LotteryLayer::handleLotteryMessage);
    bus.listenForAnswer(HallEventType::EVENT_LOTTERY_FEE_TYPE, s, &LotteryLayer::handleLotteryFeeType);
    bus.registerUiHandler(HallEventType::EVENT_SERVER_TIME, s, [weak](const HallEventArgs& a) {
        auto t = weak.lock();
        if (!t) return;
        // The pointer form of any_cast gives null for a value of another type instead of throwing,
        // so a wrong argument ends in the log line below.
        const auto* time = a.has(0) ? std::any_cast<native::NativeTime>(&a.values()[0]) : nullptr;
        if (!time) {
            engine::cclog("LotteryLayer: a server time without its time is ignored");
            return;
        }
        t->handleGetServerTime(native::thePlazaController().formatTimeToString(*time));
    });
}

// Called from onClose and again from onExit; the flag makes the second call do nothing.
void LotteryLayer::dropEvents() {
    if (!_registered) return;
    _registered = false;
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
}

void LotteryLayer::onCloseBtnClick() {
    onClose();
}

// Refused while a draw is in the Waiting or Stopping state, so the user sees the result of a draw
// already asked for. Once accepted, events and timers end before the closing animation, and no
// late answer fills a list that is on its way out.
void LotteryLayer::onClose() {
    if (_closing) return;
    if (_state != DrawState::Idle) {
        engine::cclog("LotteryLayer: a draw is open; the dialog stays until it is shown");
        return;
    }
    _closing = true;
    dropEvents();
    unschedule(kWinRowsKey);
    unschedule(kWinScrollKey);
    if (_winList) _winList->removeAllItems();
    // Kept as a raw pointer and used as a key to find the pop-up entry; the callback does not read
    // through it.
    const engine::Node* closing = this;
    runCloseAnimationAndRemove(_rootNode, [closing] {
        if (HallContext::current()) theHallEventMgr().removePopUpHandler(kPopUpKind, closing);
    });
}

// ---- answers ----

void LotteryLayer::handleGetServerTime(const std::string& seconds) {
    try {
        size_t used = 0;
        const long long v = std::stoll(seconds, &used);
        if (used == seconds.size()) _serverTime = v;
    } catch (const std::exception&) {
        engine::cclog("LotteryLayer: the server time \"" + seconds + "\" is not a number");
    }
}

void LotteryLayer::handleLotteryDrawResults(bool ok, const json& answer) {
    // Hidden before any check, so a failed or refused request does not leave the waiting animation
    // running.
    if (_waitingAni) _waitingAni->setVisible(false);
    if (!ok || answer.is_null()) return;
    if (!succeeded(answer)) {
        toastRefusal(answer);
        return;
    }
    const auto it = answer.find("Records");
    if (it == answer.end() || !it->is_array() || it->empty()) return;
    iniWinList(*it);
}

// Starts the winners' list afresh. Both timers stop first, or a fill from an earlier answer would
// go on adding rows to the new list. Records that are not objects are left out before the row
// count is worked out, because that count and the repeat distance depend on how many usable
// records there are.
void LotteryLayer::iniWinList(const json& records) {
    unschedule(kWinRowsKey);
    unschedule(kWinScrollKey);
    _winList->removeAllItems();
    _winRecords = json::array();
    for (const json& r : records)
        if (r.is_object()) _winRecords.push_back(r);
    if (_winRecords.empty()) return;
    const auto rows = R::winRows(_winRecords.size(), _winExample->getContentSize().height, _winList->getItemsMargin(),
                                 _winList->getContentSize().height);
    _winRowsWanted = rows.rows;
    // A period of 0 means the list stands still; onWinListUpdate then starts no scroll timer.
    _winPeriod = rows.scrolls ? rows.period : 0;
    std::weak_ptr<LotteryLayer> weak = self();
    // One row a frame, on this dialog's own timer: it ends with the dialog.
    schedule(
        [weak](float) {
            if (auto s = weak.lock()) s->onWinListUpdate();
        },
        0.0f, kWinRowsKey);
}

// Adds one row per call and takes the next position from the number of rows already there. Records
// repeat when more rows are wanted than exist: with 3 records and 7 rows, positions 0 to 6 show
// records 0, 1, 2, 0, 1, 2, 0. The call that adds the last row also ends the filling and starts
// the scroll.
void LotteryLayer::onWinListUpdate() {
    const size_t j = _winList->getItemCount();
    if (j >= _winRowsWanted || _winRecords.empty()) {
        unschedule(kWinRowsKey);
        return;
    }
    const json& r = _winRecords[j % _winRecords.size()];
    auto row = _winExample->cloneWidget();
    row->setVisible(true);
    row->setName("win_example_" + std::to_string(j + 1));
    if (auto n = GameClientLibUtil::seekChildByName<engine::ui::Text>(row.get(), "nickname"))
        n->setString(GameClientLibUtil::getShortName(textOf(r, "Nickname"), 10, 8));
    if (auto p = GameClientLibUtil::seekChildByName<engine::ui::Text>(row.get(), "prize_text"))
        p->setString(textOf(r, "ItemName"));
    _winList->pushBackCustomItem(row);
    if (_winList->getItemCount() < _winRowsWanted) return;
    unschedule(kWinRowsKey);
    // The scroll begins at the top, and has to start after the last row is in, when the content
    // has its full height.
    _winList->jumpToTop();
    if (_winPeriod <= 0) return;
    std::weak_ptr<LotteryLayer> weak = self();
    schedule(
        [weak](float) {
            if (auto s = weak.lock()) s->scrollWinList();
        },
        kScrollStep, kWinScrollKey);
}

// The container's y is negative while rows remain below the view and reaches 0 at the bottom. With
// a period of 150, a y of -1 becomes 0 and is then set to -150.
void LotteryLayer::scrollWinList() {
    auto pos = _winList->getInnerContainerPosition();
    pos.y += 1;
    // At the end (the last row at the bottom) the content goes back by one
    // copy, which shows the same rows: the list runs on without end.
    if (pos.y >= 0) pos.y -= _winPeriod;
    _winList->setInnerContainerPosition(pos);
}

bool LotteryLayer::isWinRowsFilling() const {
    return isScheduled(kWinRowsKey);
}

bool LotteryLayer::isWinListScrolling() const {
    return isScheduled(kWinScrollKey);
}

// Stores the price and shows it. Until this answer arrives _feeValue is empty and the lotteries
// that are not daily do not draw. A missing FeeValue counts as 0, and a missing FeeType as type 0.
void LotteryLayer::handleLotteryFeeType(bool ok, const json& answer) {
    if (!ok || answer.is_null()) return;
    if (!succeeded(answer)) {
        toastRefusal(answer);
        return;
    }
    _feeValue = wholeNumber(answer, "FeeValue").value_or(0);
    _costNum->setString("/" + std::to_string(*_feeValue));
    if (const char* icon = feeIcon(wholeNumber(answer, "FeeType").value_or(0))) {
        _luckybagImg->loadTexture(icon);
        _costImg->loadTexture(icon);
    }
}

// Looks for this lottery's entry in the login info. The test for _lotteryId at the start matters:
// two empty optionals compare equal, so without it an entry lacking an Id would match a lottery
// lacking one. An entry without a Count makes the number unknown, which blocks the draw until a
// later answer.
void LotteryLayer::handleLotteryCount(bool ok, const json& answer) {
    if (!ok || !answer.is_object() || !_lotteryId) return;
    const auto it = answer.find("Lottery");
    if (it == answer.end() || !it->is_array()) return;
    for (const json& e : *it) {
        if (wholeNumber(e, "Id") != _lotteryId) continue;
        _lotteryCount = wholeNumber(e, "Count");
        iniLotteryCount();
    }
}

// ---- the draw ----

std::string LotteryLayer::lotteryDay() const {
    const json info = HallContext::current() ? theHallDataMgr().signInInfo : json();
    return R::lotteryDay(_serverTime, info, engine::Clock::time());
}

// Decides whether a draw may start. The daily lottery needs a known count and passes two limits,
// the draws already made today and the chances left. The others need a known price that the user's
// wealth covers; a wealth equal to the price is enough, so 500 pays for a fee of 500.
void LotteryLayer::onLotteryBtnClick() {
    if (_state != DrawState::Idle || _closing || !HallContext::current()) return;
    if (_type == kDaily) {
        if (!_lotteryCount) return;
        auto& cfg = theConfigMgr();
        // The saved draw time and count are read again before use, since the limit for today is
        // worked out from them and not from a member of this dialog.
        cfg.loadUserConfigValue();
        const int count = R::todayCount(cfg._lotteryTime, cfg._lotteryCount, lotteryDay());
        switch (R::dailyCheck(count, _maxCount, *_lotteryCount)) {
            case R::DailyCheck::DayCapReached:
                ToastLayer::show(ClientString::get("STRING_NO_LOTTERY_TORROW_AGAIN"));
                return;
            case R::DailyCheck::NoChance:
                ToastLayer::show(ClientString::get("STRING_NO_LOTTERY_PALY_GAME_AGAIN"));
                return;
            case R::DailyCheck::Draw: break;
        }
    } else {
        if (!_feeValue) return;
        if (native::theMyself().GetWealth() < *_feeValue) {
            std::weak_ptr<LotteryLayer> weak = self();
            native::MessageBoxLayer::show(ClientString::get("STRING_WEALTH_NOT_ENOUGH_RECHARGE"),
                                          native::MSGBOX_TYPE_OK_CANCEL, [weak](native::MessageBoxLayer& box) {
                                              auto s = weak.lock();
                                              if (s && box.getResult() == native::MSGBOX_RESULT_OK)
                                                  s->onRightTopBtnClick();
                                          });
            return;
        }
    }
    startDraw();
}

// The close button is not among these: onClose itself refuses while a draw is open.
void LotteryLayer::setButtonsEnabled(bool enabled) {
    for (const auto& b : {_lotteryBtn, _ruleBtn, _rightTopBtn}) {
        b->setEnabled(enabled);
        b->setBright(enabled);
    }
}

// The state changes before the request goes out, because handleLotteryMessage drops any answer
// that does not find it at Waiting. The wheel turns while the server is asked, and the prize is
// not known until the answer.
void LotteryLayer::startDraw() {
    _state = DrawState::Waiting;
    setButtonsEnabled(false);
    _innerAni->setVisible(true);
    playTimeline(_innerAni, false);
    theAudioMgr().playMusic(AudioMgr::Sound::LOTTERY, true);
    // The spin is bounded by kMaxSpinTurns; normally the answer cuts it short through its tag. If
    // the turns run out first, the wheel rests but the state stays Waiting for the answer.
    auto spin = engine::Sequence::create(
        engine::DelayTime::create(kWaitBeforeSpin),
        engine::Repeat::create(engine::RotateBy::create(kSpinTurnTime, 360.0f), kMaxSpinTurns));
    spin->setTag(kSpinTag);
    _wheel->runAction(spin);
    if (_lotteryId) {
        theVeskApiRequestLua().requestLottery(*_lotteryId);
    } else {
        // No lottery file: nothing to ask; the draw fails as a failed request would.
        std::weak_ptr<LotteryLayer> weak = self();
        // Sent through a timer and not called directly, so this failure arrives after startDraw
        // has returned, just as a real answer would.
        scheduleOnce(
            [weak](float) {
                if (auto s = weak.lock()) s->handleLotteryMessage(false, json());
            },
            0.0f, "lottery_no_id");
    }
}

// The common end of failed, unshowable and finished draws. Each path that leaves Idle has to come
// back through here, or the buttons stay disabled and the dialog cannot be closed.
void LotteryLayer::endDraw() {
    _state = DrawState::Idle;
    setButtonsEnabled(true);
    if (HallContext::current()) theAudioMgr().stopMusic(AudioMgr::Sound::LOTTERY);
}

// Accepts one answer per draw: the first moves the state on from Waiting, so a repeated or late
// one is ignored. A failure stops the spin, frees the dialog and says why. A success is counted at
// once, before the wheel has come to rest.
void LotteryLayer::handleLotteryMessage(bool ok, const json& answer) {
    if (_state != DrawState::Waiting) return;
    if (!ok || answer.is_null() || !succeeded(answer)) {
        _innerAni->setVisible(false);
        _wheel->stopActionByTag(kSpinTag);
        endDraw();
        if (!ok || answer.is_null()) {
            ToastLayer::show(ClientString::get("STRING_FAILED_TO_GET_DATA"));
        } else {
            toastRefusal(answer);
        }
        return;
    }
    const int64_t itemId = wholeNumber(answer, "ItemId").value_or(0);
    const auto won = R::wonPrize(_prizes, itemId, _notHitItem);
    countShownDraw(answer);
    std::weak_ptr<LotteryLayer> weak = self();
    if (!won) {
        // The server made the draw and counted it; asking again would spend
        // another chance (or more wealth) for a prize the wheel cannot show.
        engine::cclog("LotteryLayer: the prize " + std::to_string(itemId) +
                      " of the draw is not on the wheel; it stops on no prize");
        // Cleared so that neither the reward layer nor the exchange offer can use the prize of an
        // earlier draw.
        _lastPrize.reset();
        if (_type == kDaily && HallContext::current()) theVeskApiRequestLua().requestUserLoginInfo();
        stopOn(R::noPrizeCell(_prizes, _notHitItem), [weak] {
            if (auto s = weak.lock()) s->endDraw();
        });
        return;
    }
    // Set before the wheel stops and kept afterwards: the callback below reads it for the reward,
    // and onReceiveRewardBtnClick reads it later still.
    _lastPrize = won;
    stopOn(won, [weak] {
        auto s = weak.lock();
        if (!s) return;
        // The draw ends first, so the dialog is already usable beneath the reward layer. A prize
        // of the type for no prize shows no layer.
        s->endDraw();
        if (s->_lastPrize && s->_prizes[*s->_lastPrize].itemType != R::kNoPrizeType) s->showRewardLayer();
    });
}

// Takes over the chances left from the answer and adds one to the saved draws of the day. The two
// numbers differ: the member _lotteryCount is what the user may still spend, while
// cfg._lotteryCount is how many draws were made on the saved day.
void LotteryLayer::countShownDraw(const json& answer) {
    if (_type != kDaily || !HallContext::current()) return;
    _lotteryCount = wholeNumber(answer, "Opportunities");
    iniLotteryCount();
    auto& cfg = theConfigMgr();
    const std::string day = lotteryDay();
    // Raised first and put back to 1 when the day has changed. With 4 saved, a draw on the same
    // day saves 5; on a new day the 5 is replaced by 1 and the new day is written too.
    cfg._lotteryCount += 1;
    if (cfg._lotteryTime != day) {
        cfg._lotteryTime = day;
        cfg.writeStringUserConfig(ConfigStringValues::CONFIG_STRING_LOTTERY_TIME);
        cfg._lotteryCount = 1;
    }
    cfg.writeIntUserConfig(ConfigUInt32Values::CONFIG_UINT32_LOTTERY_COUNT);
}

// Ends the waiting spin and turns the wheel to the given cell, an index into _prizes, then runs
// `then`. The Stopping state keeps the buttons and the close blocked until that callback calls
// endDraw.
void LotteryLayer::stopOn(std::optional<size_t> cell, std::function<void()> then) {
    _state = DrawState::Stopping;
    _wheel->stopActionByTag(kSpinTag);
    // Brings the angle into 0 up to 360 without a visible jump, since the spin adds up turns: 1170
    // becomes 90, and -90 becomes 270. The last turn below is worked out from this value.
    double r = std::fmod(static_cast<double>(_wheel->getRotation()), 360.0);
    if (r < 0) r += 360.0;
    _wheel->setRotation(static_cast<float>(r));
    std::weak_ptr<LotteryLayer> weak = self();
    // `then` runs only while the dialog is alive. It goes through an action even when there is
    // nothing to stop on, so it comes after the caller has finished.
    auto done = engine::CallFunc::create([weak, then] {
        if (weak.lock()) then();
    });
    if (!cell || _prizes.empty()) {
        // Nothing to stop on: the wheel rests where it is.
        _wheel->runAction(engine::Sequence::create(engine::DelayTime::create(0), done));
        return;
    }
    const auto stop = R::stopAt(r, R::prizeAngle(_prizes[*cell], _prizes.size()));
    // Three quick full turns leave the angle unchanged, so the eased last turn alone decides where
    // the wheel rests. `done` comes at the end of the sequence and therefore after the wheel has
    // stopped.
    auto motion = engine::Sequence::create(
        engine::Repeat::create(engine::RotateBy::create(kFastTurnTime, 360.0f), 3),
        engine::EaseExponentialOut::create(engine::RotateBy::create(kEaseTime, static_cast<float>(stop.lastTurn))),
        done);
    motion->setTag(kStopTag);
    _wheel->runAction(motion);
}

void LotteryLayer::showRewardLayer() {
    if (!_lastPrize) return;
    const auto& p = _prizes[*_lastPrize];
    json list = json::array();
    if (_type == kCollection) {
        GameClientLibUtil::rewardConfig(list, p.itemCount, p.imagePath, p.itemName, true);
    } else {
        GameClientLibUtil::rewardConfig(list, p.itemCount, p.imagePath, p.itemName);
    }
    // Added to this dialog and above its rule and approach panels, which sit at kOverlayZ.
    addChild(ReceiveRewardsLayer::create(std::nullopt, list), kOverlayZ + 1);
}

// Offers the exchange screen after a physical prize of the daily lottery. Other prizes, or no
// prize yet, need nothing here. The name is taken from _lastPrize before the box opens, so the
// question refers to the draw just shown.
void LotteryLayer::onReceiveRewardBtnClick() {
    if (_type != kDaily || !_lastPrize || _closing) return;
    const auto& p = _prizes[*_lastPrize];
    if (p.itemType != R::kPhysicalPrizeType) return;
    std::string text = ClientString::get("STRING_LOTTERY_TO_PRIZE");
    text = ClientString::replacePlaceholder(text, "prizeName", p.itemName);
    std::weak_ptr<LotteryLayer> weak = self();
    native::MessageBoxLayer::show(text, native::MSGBOX_TYPE_OK_CANCEL, [weak](native::MessageBoxLayer& box) {
        auto s = weak.lock();
        if (!s || box.getResult() != native::MSGBOX_RESULT_OK) return;
        auto& registry = engine::ModuleRegistry::instance();
        if (!registry.exists(kExchangeModule)) {
            GameClientLibUtil::reportUnavailableScreen(std::string("LotteryLayer: ") + kExchangeModule +
                          " is not part of this build; the prize waits in the exchange centre");
            return;
        }
        auto centre = registry.create<engine::Node>(kExchangeModule);
        if (!centre) return;
        // The screen is opened through its contract, which leads to the user's prizes. A screen
        // without that contract is logged and still added as it is.
        if (auto c = std::dynamic_pointer_cast<ExchangePrizeContract>(centre)) {
            c->showWithPrize();
        } else {
            engine::cclog(std::string("LotteryLayer: ") + kExchangeModule + " cannot open on the user's prizes");
        }
        s->addChild(centre, kOverlayZ + 2);
    });
}

// ---- panels ----

void LotteryLayer::onActivityRuleBtnClick() {
    _rulePanel->setVisible(true);
    if (!_ruleLoaded) iniActivityRule();
}

// Fills the rule panel from a module chosen by the lottery kind. _ruleLoaded is set only after the
// module was made, so a missing rule is looked for again at the next press, and a loaded one is
// not laid out twice.
void LotteryLayer::iniActivityRule() {
    const char* name = _type == kCollection ? kCollectionRuleModule : kRuleModule;
    auto& registry = engine::ModuleRegistry::instance();
    std::shared_ptr<LotteryRuleModule> rule;
    // The registered type is compared before create, so a module of another kind under this name
    // is treated like a missing rule.
    if (registry.typeOf(name) == std::type_index(typeid(LotteryRuleModule)))
        rule = registry.create<LotteryRuleModule>(name);
    if (!rule) {
        engine::cclog(kNoRule);
        return;
    }
    _ruleLoaded = true;
    const auto view = _ruleScrollView->getContentSize();
    // A height of 0 lets the text grow at the fixed width, which is how its true height can be
    // read below. Then the size is fixed with some room: for a height of 400 the text gets 450 and
    // the scroll area 470. As the text is anchored at the bottom left, the other 20 stay free
    // above it.
    _ruleText->setTextAreaSize(engine::Size(view.width, 0));
    _ruleText->setString(rule->info());
    const float h = _ruleText->getAutoRenderSize().height;
    _ruleText->ignoreContentAdaptWithSize(false);
    _ruleText->setTextAreaSize(engine::Size(view.width, h + 50));
    _ruleText->setContentSize(engine::Size(view.width, h + 50));
    _ruleText->setAnchorPoint(engine::Vec2(0, 0));
    _ruleText->setPosition(engine::Vec2(0, 0));
    _ruleScrollView->setInnerContainerSize(engine::Size(view.width, h + 70));
    _ruleScrollView->jumpToTop();
}

void LotteryLayer::onRuleCloseBtnClick() {
    _rulePanel->setVisible(false);
}

// Collection opens the shop and daily shows the ways to earn chances; other kinds do nothing here.
void LotteryLayer::onRightTopBtnClick() {
    if (_type == kCollection) {
        openRechargeScene();
        return;
    }
    if (_type != kDaily) return;
    _approachPanel->setVisible(true);
    iniApproachLayer();
}

void LotteryLayer::openRechargeScene() {
    if (auto shop = RechargeScene::new_()) addChild(shop, kOverlayZ + 2);
}

// Builds the list anew at each opening, so the old rows are removed first or they would double.
// Entries that are not objects are skipped, and the rows are placed after the loop, when all of
// them are in the scroll view.
void LotteryLayer::iniApproachLayer() {
    if (!_approachItem || !HallContext::current()) return;
    _approachScrollView->removeAllChildren();
    std::weak_ptr<LotteryLayer> weak = self();
    const json& ways = theConfigMgr().getApproachJson();
    if (!ways.is_array()) return;
    for (const json& way : ways) {
        if (!way.is_object()) continue;
        auto row = _approachItem->cloneWidget();
        row->setVisible(true);
        const json id = way.value("approachId", json());
        // Named by the way, so a driver script can reach one row.
        row->setName("example_item_" + (id.is_number_integer() ? std::to_string(id.get<int64_t>()) : "unknown"));
        if (auto t = GameClientLibUtil::seekChildByName<engine::ui::Text>(row.get(), "way_text"))
            t->setString(textOf(way, "way"));
        if (auto t = GameClientLibUtil::seekChildByName<engine::ui::Text>(row.get(), "detail_text"))
            t->setString(textOf(way, "detail"));
        if (auto b = GameClientLibUtil::seekChildByName<engine::ui::Button>(row.get(), "approach_btn")) {
            // The button needs showBtn to be the boolean true; otherwise it is hidden and the row
            // is text alone. The listener keeps its own copy of the id, so it does not depend on
            // the config afterwards.
            if (way.value("showBtn", json(false)) == json(true)) {
                b->addClickEventListener([weak, id](engine::ui::Widget*) {
                    if (auto s = weak.lock()) s->onToApproachBtnClick(id);
                });
            } else {
                b->setVisible(false);
            }
        }
        _approachScrollView->addChild(row);
    }
    GameClientLibUtil::alignItemsWithAverage(_approachScrollView.get(), _approachItem.get(), "Horizontally", 1, 0.0f);
    _approachScrollView->jumpToTop();
}

void LotteryLayer::onApproachCloseBtnClick() {
    _approachPanel->setVisible(false);
}

// Turns a way's id into a module name, so id 7 asks for the prefix followed by 7. An id that is
// not an integer leaves the text empty and ends in the log line. Name, presence and type are
// checked in that order before the module is created.
void LotteryLayer::onToApproachBtnClick(const json& approachId) {
    std::string id;
    if (approachId.is_number_integer()) id = std::to_string(approachId.get<int64_t>());
    const std::string name = kApproachModulePrefix + id;
    auto& registry = engine::ModuleRegistry::instance();
    std::shared_ptr<LotteryApproachModule> way;
    if (!id.empty() && engine::ModuleRegistry::isValidName(name) && registry.exists(name) &&
        registry.typeOf(name) == std::type_index(typeid(LotteryApproachModule)))
        way = registry.create<LotteryApproachModule>(name);
    if (!way) {
        engine::cclog(kNoRule);
        return;
    }
    way->approachTo();
}

// The first module argument is the lottery kind; without one the daily lottery opens.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.LotteryLayer", engine::Node, [](const engine::ModuleArgs& a) {
    return LotteryLayer::create(engine::moduleArg<int>(a, 0, LotteryLayer::kDaily));
});

}  // namespace hall
