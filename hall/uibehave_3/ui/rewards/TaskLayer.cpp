/*
 * Drives the task centre dialog: a quest list with a sign-in row, and a liveness bar with chests.
 * Ordinary and liveness quests arrive by the same bus event and are told apart by its type
 * argument. onCreate caches nodes and row templates, onEnter joins the bus before the first
 * request, and closing leaves it before the animation starts. A usable answer replaces the held
 * quests and redraws from them, and a successful claim asks for both kinds again.
 */
#include "hall/uibehave_3/ui/rewards/TaskLayer.h"

#include <algorithm>
#include <any>

#include "engine/2d/Scene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/text/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/services/HallServices.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/core/VeskClientLogic.h"
#include "hall/uibehave_3/core/WebAnswerArgs.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/rewards/ReceiveRewardsLayer.h"
#include "hall/uibehave_3/ui/rewards/TaskRules.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/Defines.h"
#include "native/Runtime.h"
#include "native/WaitingLayer.h"

namespace hall {

using nlohmann::json;
namespace R = TaskRules;

namespace {

constexpr const char* kClaimBtnImg = "images/Common3/btn_3.png";
constexpr const char* kGoBtnImg = "images/Common3/btn_4.png";
constexpr const char* kClaimCaption = "images/Task3/get_text.png";
constexpr const char* kGoCaption = "images/Task3/goto_text.png";
constexpr const char* kSignInBg = "images/Task3/item_bg2.png";
constexpr const char* kSignInIcon = "images/Task3/signin.png";
constexpr const char* kSignInTitle = "每日签到";
// Tags the wobble of a chest, so setBoxLook can stop it without touching other actions on the same
// button.
constexpr int kShakeTag = 0x7a51;
// Keys of the bar's two timers, the delay before it moves and the steps themselves. A new run and
// the closing of the dialog both cancel the pair.
constexpr const char* kBarStartKey = "liveness_bar_start";
constexpr const char* kBarTickKey = "liveness_bar_tick";

// An answer worth reading: a list, or an object that does not say it failed.
bool usable(bool ok, const json& answer) {
    if (!ok || answer.is_null()) return false;
    // An empty list is not usable, so onTaskCallBack leaves the present rows in place.
    if (answer.is_array()) return !answer.empty();
    if (!answer.is_object() || answer.empty()) return false;
    auto s = answer.find("IsSuccess");
    // Silence counts as success: an object without IsSuccess is read, and an explicit false is
    // turned down. handleQuestReward is stricter and wants an explicit true.
    return s == answer.end() || *s != json(false);
}

// The quests of an answer: the list itself, or the List of an object.
json recordsOf(const json& answer) {
    if (answer.is_array()) return answer;
    if (answer.is_object()) {
        // List comes before Data when an object has both as arrays.
        for (const char* key : {"List", "Data"}) {
            auto it = answer.find(key);
            if (it != answer.end() && it->is_array()) return *it;
        }
    }
    return json::array();
}

std::string messageOf(const json& answer) {
    if (!answer.is_object()) return {};
    auto it = answer.find("Message");
    return it != answer.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A quest without a numeric Sort counts as 0, so it comes before those with a positive one.
double sortOf(const json& quest) {
    auto it = quest.is_object() ? quest.find("Sort") : quest.end();
    return quest.is_object() && it != quest.end() && it->is_number() ? it->get<double>() : 0.0;
}

void toast(const std::string& text) {
    ToastLayer::show(text);
}

template <typename W>
std::shared_ptr<W> child(const std::shared_ptr<engine::ui::Widget>& row, const char* name) {
    // The callers test the result for null, so a row template may leave parts out.
    return GameClientLibUtil::seekChildByName<W>(row.get(), name);
}

void setText(const std::shared_ptr<engine::ui::Widget>& row, const char* name, const std::string& text) {
    if (auto t = child<engine::ui::Text>(row, name)) t->setString(text);
}

void setShown(const std::shared_ptr<engine::ui::Widget>& row, const char* name, bool shown) {
    if (auto n = GameClientLibUtil::seekChildByName<engine::Node>(row.get(), name)) n->setVisible(shown);
}

// The bar of a row as a share of its background.
void setRowBar(const std::shared_ptr<engine::ui::Widget>& row, float fraction) {
    auto bg = child<engine::ui::Widget>(row, "process_bg");
    auto bar = child<engine::ui::Widget>(row, "process");
    if (!bg || !bar) return;
    const auto full = bg->getContentSize();
    // The bar keeps its height and takes a share of the background's width: 0.25 of 200 gives 50.
    // The clamp keeps progress beyond the target from running past the background.
    bar->setContentSize(engine::Size(full.width * std::clamp(fraction, 0.0f, 1.0f), bar->getContentSize().height));
}

}  // namespace

std::shared_ptr<TaskLayer> TaskLayer::self() {
    return std::static_pointer_cast<TaskLayer>(shared_from_this());
}

void TaskLayer::onCreate() {
    // Has to come first, because it loads the layout in which loadLivenessUI looks up its nodes.
    loadUI();
    loadLivenessUI();
}

void TaskLayer::loadUI() {
    _rootNode = loadFullWindowLayout(kLayout);
    _bg = require<engine::ui::Widget>("quest_bg_img");
    auto back = require<engine::ui::Button>("back_btn");
    back->setLocalZOrder(kBackBtnZ);
    wire(back, &TaskLayer::onBackBtnClick);
    require<engine::ui::Widget>("quest_panel");
    _questList = require<engine::ui::ListView>("quest_list");
    _questList->setScrollBarEnabled(false);
    // The first row of the layout is the pattern for new rows, so it is cloned before
    // removeAllItems takes it off the list. Without one, an empty widget keeps makeRow working.
    if (auto first = _questList->getItem(0)) {
        _defaultItem = first->cloneWidget();
    } else {
        engine::cclog(std::string("TaskLayer: ") + kLayout + " has no row template in quest_list");
        _defaultItem = engine::ui::Widget::create();
    }
    _questList->removeAllItems();
    _completeTemplate = require<engine::ui::Widget>("quest_item_complete");
    _completeItem = _completeTemplate->cloneWidget();
    // The one-key claim plays no click: its answer toasts or shows the pop-up.
    auto oneKey = require<engine::ui::Button>("one_key_btn");
    // Weak, because the dialog owns the button: a shared pointer inside the button's listener
    // would make a cycle that keeps both alive.
    std::weak_ptr<TaskLayer> weak = self();
    oneKey->addClickEventListener([weak](engine::ui::Widget*) {
        if (auto s = weak.lock()) s->onOneKeyBtnClick();
    });
}

void TaskLayer::loadLivenessUI() {
    std::weak_ptr<TaskLayer> weak = self();
    for (int k = 1; k <= R::kChestCount; ++k) {
        const auto i = static_cast<size_t>(k - 1);
        // Node names and clicks number the chests from 1, the arrays from 0: box_btn_1 is
        // _boxes[0], and its listener passes 1.
        _boxes[i] = require<engine::ui::Button>("box_btn_" + std::to_string(k));
        _boxes[i]->addClickEventListener([weak, k](engine::ui::Widget*) {
            if (auto s = weak.lock()) s->onLivenessBoxClick(k);
        });
        if (auto check = GameClientLibUtil::seekChildByName<engine::Node>(_boxes[i].get(), "check_img"))
            check->setVisible(false);
        _sites[i] = require<engine::ui::Widget>("site_" + std::to_string(k));
        if (auto label = GameClientLibUtil::seekChildByName<engine::ui::Text>(_sites[i].get(), "site_text"))
            label->setString("");
        _liveness_box_got[i] = false;
        _boxLook[i] = BoxLook::Locked;
    }
    _livenessProcess = require<engine::ui::Widget>("liveness_process");
    _livenessTotal = require<engine::ui::Text>("liveness_total_num");
    _boxRewardTip = require<engine::ui::Widget>("box_reward_tip");
    _boxRewardTip->setVisible(false);
    _boxRewardList = require<engine::ui::ListView>("box_reward_listview");
    _boxRewardList->setScrollBarEnabled(false);
    _boxRewardList->setTouchEnabled(false);
    auto img = require<engine::ui::Widget>("img");
    // The cell pattern is copied before the list is emptied, as showBoxReward clones from it for
    // each item.
    _boxRewardItem = img->cloneWidget();
    _boxRewardList->removeAllItems();
    setBarFraction(0);
    _livenessTotal->setString("0");
}

// ---- life ----

void TaskLayer::onEnter() {
    DialogBase::onEnter();
    registerEvents();
    if (HallContext::current()) {
        auto& cfg = theConfigMgr();
        // %x is the locale's own date form, so this text can be compared only with one made the
        // same way.
        cfg._lastTaskClickDate = engine::Clock::formatLocalNow("%x");
        cfg.writeStringUserConfig(ConfigStringValues::CONFIG_STRING_LAST_TASK_CLICK_DATE);
    }
    std::weak_ptr<TaskLayer> weak = self();
    // The request for the ordinary quests waits for the animation's callback. By then the dialog
    // may be gone or on its way out, hence the two tests.
    showEnterAnimation(_rootNode, [weak] {
        auto s = weak.lock();
        if (!s || s->_closing) return;
        s->showWaitingLayer(true);
        if (HallContext::current()) theVeskApiRequestLua().requestTaskInfo();
    });
}

void TaskLayer::onEnterTransitionFinish() {
    // Liveness quests are asked for separately, by type; onTaskCallBack gets that type back with
    // the answer and sends it to the chests instead of the list.
    if (!_closing && HallContext::current()) theVeskApiRequestLua().requestTaskInfo(R::kLivenessQuestType);
}

void TaskLayer::onExit() {
    dropEvents();
    DialogBase::onExit();
}

// The flag keeps a second enter from registering the handlers twice; without a HallContext it
// stays false and a later enter can try again.
void TaskLayer::registerEvents() {
    if (_registered || !HallContext::current()) return;
    _registered = true;
    auto s = self();
    std::weak_ptr<TaskLayer> weak = s;
    auto& bus = theHallEventMgr();
    // Registered with a lambda because the type, the third argument of the event, is needed too;
    // the handlers given to listenForAnswer take just the flag and the answer.
    bus.registerUiHandler(HallEventType::EVENT_TASK, s, [weak](const HallEventArgs& a) {
        if (auto t = weak.lock()) t->onTaskCallBack(okArg(a), jsonArg(a, 1), jsonArg(a, 2));
    });
    // Through the instance, so a subclass's override hears every claim answer.
    bus.listenForAnswer(HallEventType::EVENT_TASK_REWARD, s, &TaskLayer::handleQuestReward);
    bus.registerUiHandler(HallEventType::EVENT_SIGNININFO, s, [weak](const HallEventArgs&) {
        if (auto t = weak.lock()) t->onSignInInfo();
    });
    bus.listenForAnswer(HallEventType::EVENT_TASK_ONE_KEY_COLLECTION, s, &TaskLayer::onOneKeyTaskCallBack);
    bus.registerUiHandler(HallEventType::EVENT_USER_UPDATE, s, [weak](const HallEventArgs&) {
        if (auto t = weak.lock()) t->onUserUpdate();
    });
}

// Runs on closing and again from onExit; the flag makes the second call do nothing.
void TaskLayer::dropEvents() {
    if (!_registered) return;
    _registered = false;
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
}

void TaskLayer::onBackBtnClick() {
    handleCloseCallBack();  // the button has played its click
}

void TaskLayer::onClose() {
    if (_closing) return;
    playClickSound();
    handleCloseCallBack();
}

// The common way out for the back button, a tap outside and both kinds of "go to" row. _closing
// goes up before anything else, so a repeated call during the animation returns at once. The
// timers are cancelled here so that the bar does not keep moving in a dialog that is leaving.
void TaskLayer::handleCloseCallBack() {
    if (_closing) return;
    _closing = true;
    dropEvents();
    showWaitingLayer(false);
    _completeTemplate->setVisible(false);
    unschedule(kBarStartKey);
    unschedule(kBarTickKey);
    // Just the address, which the callback hands to the pop-up queue to name this dialog and does
    // not read through.
    const engine::Node* closing = this;
    runCloseAnimationAndRemove(_rootNode, [closing] {
        if (HallContext::current()) theHallEventMgr().removePopUpHandler(kPopUpKind, closing);
    });
}

void TaskLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || _closing) return;
    // An open chest preview takes the tap for itself: outside its box it is hidden, inside nothing
    // happens, and in neither case does the dialog close.
    if (_boxRewardTip->isVisible() && _boxRewardTip->getParent()) {
        const auto local = _boxRewardTip->getParent()->convertToNodeSpace(touch->getLocation());
        if (!_boxRewardTip->getBoundingBox().containsPoint(local)) _boxRewardTip->setVisible(false);
        return;
    }
    if (!_bg->getParent()) return;
    const auto local = _bg->getParent()->convertToNodeSpace(touch->getLocation());
    if (!_bg->getBoundingBox().containsPoint(local)) onClose();
}

// One layer serves all requests and there is no count of them, so the first answer takes it down
// even if another is still awaited.
void TaskLayer::showWaitingLayer(bool on) {
    if (on) {
        if (_waitingLayer) return;
        _waitingLayer = native::WaitingLayer::create();
        if (!_waitingLayer) return;
        _waitingLayer->setAnchorPoint(engine::Vec2(0, 0));
        // The window's origin in the root's own space, since a child's position is counted from
        // its parent.
        _waitingLayer->setPosition(_rootNode->convertToNodeSpace(engine::Vec2(0, 0)));
        _rootNode->addChild(_waitingLayer, kWaitingZ);
        return;
    }
    if (!_waitingLayer) return;
    _waitingLayer->removeFromParent();
    _waitingLayer.reset();
}

// ---- the task list ----

void TaskLayer::onTaskCallBack(bool ok, const json& answer, const json& type) {
    // Comes before the test below, so an unusable answer does not leave the waiting layer over the
    // dialog.
    showWaitingLayer(false);
    if (!usable(ok, answer)) return;
    const json records = recordsOf(answer);
    if (type.is_number_integer() && type.get<int64_t>() == R::kLivenessQuestType) {
        setLivenessQuests(records);
        // The order matters: this sets the chests by the score, and onLivenessInfoCallBack then
        // overrides them with the finished and rewarded states of the quests.
        updateLivenessInfo();
        onLivenessInfoCallBack();
        return;
    }
    classifyTask(records);
    onQuestInfoCallBack();
}

// Splits a mixed list: liveness quests go to the chests, the others into groups by R::groupOf. The
// chests are reset at the first liveness quest met, so a list without any leaves the ones already
// held untouched.
void TaskLayer::classifyTask(const json& list) {
    _category_task_info.clear();
    bool livenessMet = false;
    for (const json& q : list) {
        if (!q.is_object()) continue;
        if (R::isLiveness(q)) {
            if (!livenessMet) resetLivenessTask();
            livenessMet = true;
            addLivenessQuest(q);
            continue;
        }
        auto& group = _category_task_info[R::groupOf(q)];
        // A group met for the first time is a null value and has to become an array before it
        // takes quests.
        if (!group.is_array()) group = json::array();
        group.push_back(q);
    }
    // Chest k is the k-th by Sort from now on, so a click before the next
    // redraw claims the chest's own quest, whatever order the list gave.
    if (livenessMet) sortLivenessQuests();
}

void TaskLayer::sortLivenessQuests() {
    // A stable sort keeps quests of equal Sort in their order, so sorting again does not move a
    // quest to another chest.
    std::stable_sort(_liveness_task_info.begin(), _liveness_task_info.end(),
                     [](const json& a, const json& b) { return sortOf(a) < sortOf(b); });
}

std::shared_ptr<engine::ui::Widget> TaskLayer::makeRow(bool claimedTemplate) const {
    // Cloning leaves the template free for the next row; the explicit show covers a template that
    // is itself hidden.
    auto row = (claimedTemplate ? _completeItem : _defaultItem)->cloneWidget();
    row->setVisible(true);
    return row;
}

void TaskLayer::onQuestInfoCallBack() {
    _questList->removeAllItems();
    auto it = _category_task_info.find(0);
    // The list shows group 0. Without that group it holds no quests, yet the sign-in row is still
    // dealt with below.
    _taskInfo = it != _category_task_info.end() ? it->second : json::array();
    int claimable = 0;
    std::weak_ptr<TaskLayer> weak = self();
    for (const json& q : _taskInfo) {
        const auto kind = R::rowKind(q);
        const bool claimed = kind == R::RowKind::Claimed;
        auto row = makeRow(claimed);
        // Named by quest, so a driver script can reach one row.
        row->setName("quest_item_" + std::to_string(R::questId(q)));
        fillQuestRow(row, q, claimed);
        if (kind == R::RowKind::Claimable) {
            // A claimable row goes to the very top, so later ones stand before earlier ones. The
            // counter is then the index just behind that block.
            _questList->insertCustomItem(row, 0);
            ++claimable;
        } else if (kind == R::RowKind::InProgress) {
            // Goes right behind the claimable block, while claimed rows are appended. Claimable A,
            // claimed B, running C and claimable D, in that order, end up as D, A, C, B.
            _questList->insertCustomItem(row, claimable);
        } else {
            _questList->pushBackCustomItem(row);
        }
    }
    // Taken before the sign-in row goes in: insertSigninItem uses it as the place of a row already
    // signed.
    _count = static_cast<int>(_questList->getItemCount());
    if (!HallContext::current()) return;
    const json& info = theHallDataMgr().signInInfo;
    if (info.is_null() || (info.is_object() && info.empty())) {
        showWaitingLayer(true);
        // The row's look depends on whether today is signed, so with nothing held it waits for the
        // answer, and the flag tells onSignInInfo that a row is due.
        _awaitingSignIn = true;
        theVeskApiRequestLua().requestSignInInfo();
    } else {
        insertSigninItem();
    }
}

// claimed names the template the row was cloned from. Just an unclaimed row gets its button
// dressed and wired here.
void TaskLayer::fillQuestRow(const std::shared_ptr<engine::ui::Widget>& row, const json& quest, bool claimed) {
    const auto p = R::progressOf(quest);
    const auto title = quest.value("Title", json());
    setText(row, "item_name_text", title.is_string() ? title.get<std::string>() : std::string());
    setText(row, "num_sum", "/" + std::to_string(p.target));
    setText(row, "num_process", std::to_string(p.current));
    setRowBar(row, R::barFraction(p));
    if (!claimed) {
        const int64_t id = R::questId(quest);
        const bool finished = R::isFinished(quest);
        if (auto btn = child<engine::ui::Button>(row, "item_get_reward")) {
            // The tag holds the id narrowed to int; the listener below captures the full 64-bit
            // value and does not depend on the tag.
            btn->setTag(static_cast<int>(id));
            btn->loadTextureNormal(finished ? kClaimBtnImg : kGoBtnImg);
            if (auto caption = GameClientLibUtil::seekChildByName<engine::ui::ImageView>(btn.get(), "text"))
                caption->loadTexture(finished ? kClaimCaption : kGoCaption);
            std::weak_ptr<TaskLayer> weak = self();
            // finished is fixed at the time of drawing. A new answer rebuilds the rows with new
            // listeners, and onGetRewardBtnClick checks the held quest once more.
            btn->addClickEventListener([weak, id, finished](engine::ui::Widget*) {
                auto s = weak.lock();
                if (!s) return;
                if (finished) {
                    s->onGetRewardBtnClick(id);
                } else {
                    s->onGotoPlayBtnClick(id);
                }
            });
        }
    }
    iniItemIconMsg(row, quest);
}

void TaskLayer::iniItemIconMsg(const std::shared_ptr<engine::ui::Widget>& row, const json& quest) {
    if (!HallContext::current()) return;
    const json items = R::packageItems(quest);
    const auto& services = HallContext::current()->services();
    std::optional<R::RewardShown> first;
    std::optional<int64_t> liveness;
    for (const json& item : items) {
        const auto shown = R::packageReward(item, services);
        // The first item of the package gives the row's amount, and its icon too if the quest has
        // no Logo.
        if (!first) first = shown;
        // Comparing as json means that a missing or differently typed PackageType just does not
        // match. If several items match, the last one's amount is shown.
        if (item.is_object() && item.value("PackageType", json(-1)) == json(13)) liveness = shown.amount;
    }
    if (first) setText(row, "item_info_text", std::to_string(first->amount));
    auto logo = quest.value("Logo", json());
    auto img = child<engine::ui::ImageView>(row, "item_img");
    if (img) {
        // The quest's own Logo goes first, then the icon of the first reward; with neither, the
        // template's picture stays.
        if (logo.is_string() && !logo.get<std::string>().empty()) {
            img->loadTexture(logo.get<std::string>());
        } else if (first) {
            img->loadTexture(first->icon);
        }
    }
    setShown(row, "liveness_num", liveness.has_value());
    setShown(row, "star", liveness.has_value());
    if (liveness) setText(row, "liveness_num", std::to_string(*liveness));
}

void TaskLayer::onSignInInfo() {
    // Two rebuilds in a row ask twice; the list holds one sign-in row, so only
    // the first answer after a rebuild adds it.
    if (!_awaitingSignIn) return;
    insertSigninItem();
}

// With today signed, the row comes from the claimed template and goes behind the quests. Otherwise
// it stands on top, with a button that leads to the sign-in dialog.
void TaskLayer::insertSigninItem() {
    _awaitingSignIn = false;
    showWaitingLayer(false);
    const bool signedIn = HallContext::current() && R::signedInToday(theHallDataMgr().signInInfo);
    auto row = makeRow(signedIn);
    row->setName("quest_item_signin");
    if (auto bg = child<engine::ui::ImageView>(row, "item_bg")) bg->loadTexture(kSignInBg);
    if (auto img = child<engine::ui::ImageView>(row, "item_img")) img->loadTexture(kSignInIcon);
    for (const char* n : {"item_info_bg", "item_info_text", "liveness_num", "star"}) setShown(row, n, false);
    setText(row, "item_name_text", kSignInTitle);
    setText(row, "num_sum", "/1");
    // The bar is made full once and then shown or hidden, as this row knows no state between 0/1
    // and 1/1.
    setRowBar(row, 1.0f);
    if (signedIn) {
        setText(row, "num_process", "1");
        setShown(row, "process", true);
        // The smaller of the two keeps the index within the list, should it hold fewer rows than
        // when it was counted.
        _questList->insertCustomItem(row, std::min<int>(_count, static_cast<int>(_questList->getItemCount())));
        return;
    }
    setText(row, "num_process", "0");
    setShown(row, "process", false);
    if (auto btn = child<engine::ui::Button>(row, "item_get_reward")) {
        btn->loadTextureNormal(kGoBtnImg);
        if (auto caption = GameClientLibUtil::seekChildByName<engine::ui::ImageView>(btn.get(), "text"))
            caption->loadTexture(kGoCaption);
        std::weak_ptr<TaskLayer> weak = self();
        btn->addClickEventListener([weak](engine::ui::Widget*) {
            if (auto s = weak.lock()) s->onGotoSigninBtnClick();
        });
    }
    _questList->insertCustomItem(row, 0);
}

// Searches the listed quests, not the liveness ones. The pointer leads into _taskInfo and is good
// until the next list replaces it.
const json* TaskLayer::findQuest(int64_t questId) const {
    for (const json& q : _taskInfo)
        if (R::questId(q) == questId) return &q;
    return nullptr;
}

// ---- claims ----

void TaskLayer::onGetRewardBtnClick(int64_t questId) {
    playClickSound();
    const json* q = findQuest(questId);
    // Checked against the quest as held now, not as drawn, so a claim goes out only while the
    // quest is claimable.
    if (!q || R::rowKind(*q) != R::RowKind::Claimable) return;
    showWaitingLayer(true);
    _currenCheckedTask = questId;
    if (HallContext::current()) theVeskApiRequestLua().requestTaskReward(questId);
}

// Serves claims from quest rows and from chests alike, since both go through requestTaskReward. A
// refusal shows the server's Message, or the stock failure text when there is none.
void TaskLayer::handleQuestReward(bool ok, const json& answer) {
    showWaitingLayer(false);
    if (!ok || answer.is_null()) {
        toast(ClientString::get("STRING_FAILED_TO_GET_DATA"));
        return;
    }
    if (answer.is_object() && answer.value("IsSuccess", json(false)) == json(true)) {
        // The claimed row is not changed here; it changes when the fresh list arrives and the rows
        // are rebuilt.
        if (HallContext::current()) theVeskApiRequestLua().requestTaskInfo();
        loadRewards(answer);
        return;
    }
    const std::string msg = messageOf(answer);
    toast(msg.empty() ? ClientString::get("STRING_FAILED_TO_GET_DATA") : msg);
}

void TaskLayer::loadRewards(const json& answer) {
    if (!HallContext::current()) return;
    const json list = R::singleRewardList(answer, HallContext::current()->services());
    addChild(ReceiveRewardsLayer::create(std::nullopt, list));
    // The liveness quests are fetched again as well, so that a chest just claimed can turn to its
    // opened look.
    theVeskApiRequestLua().requestTaskInfo(R::kLivenessQuestType);
}

void TaskLayer::onOneKeyBtnClick() {
    showWaitingLayer(true);
    // No quest ids are sent along, unlike a single claim, which names its quest.
    if (HallContext::current()) theVeskApiRequestLua().requestOneKeyTaskCollection();
}

void TaskLayer::onOneKeyTaskCallBack(bool ok, const json& answer) {
    showWaitingLayer(false);
    if (!ok || answer.is_null()) {
        toast(ClientString::get("STRING_FAILED_TO_GET_DATA"));
        return;
    }
    // Success has another shape here than for a single claim: a non-empty array of results. An
    // object is a refusal, even if it carries a Message, and so is an empty array.
    const bool refused = !answer.is_array() || answer.empty();
    if (refused) {
        const std::string msg = messageOf(answer);
        toast(msg.empty() ? ClientString::get("STRING_TASK_NOT_REWARD") : msg);
        return;
    }
    if (!HallContext::current()) return;
    theVeskApiRequestLua().requestTaskInfo();
    addChild(
        ReceiveRewardsLayer::create(std::nullopt, R::oneKeyRewardList(answer, HallContext::current()->services())));
    theVeskApiRequestLua().requestTaskInfo(R::kLivenessQuestType);
}

// ---- going elsewhere ----

void TaskLayer::onGotoPlayBtnClick(int64_t questId) {
    playClickSound();
    const json* q = findQuest(questId);
    if (!q) return;
    const auto url = q->value("DoQuestUrl", json());
    if (!url.is_string() || url.get<std::string>().empty()) return;
    // Joined with &, so the link is expected to have a query already: "game?id=3" for quest 7
    // becomes "game?id=3&questId=7".
    const std::string link = url.get<std::string>() + "&questId=" + std::to_string(questId);
    // Following the link may take the dialog off its parent; this share keeps it alive for the
    // close below.
    auto keep = shared_from_this();
    if (HallContext::current()) theVeskClientLogic().processAppUrl(link);
    handleCloseCallBack();
}

void TaskLayer::onGotoSigninBtnClick() {
    playClickSound();
    auto keep = shared_from_this();
    auto& registry = engine::ModuleRegistry::instance();
    auto* director = engine::Director::getInstance();
    // During a scene change the dialog has to go on the incoming scene, since the running one is
    // about to be replaced.
    auto scene = director->getNextScene() ? director->getNextScene() : director->getRunningScene();
    if (registry.exists(kSignInModule) && scene) {
        // Added to the scene and not to this dialog, which closes right afterwards and would take
        // a child along with it.
        if (auto dlg = registry.create<engine::Node>(kSignInModule)) scene->addChild(dlg);
    } else {
        GameClientLibUtil::reportUnavailableScreen(std::string("TaskLayer: no sign-in dialog ") + kSignInModule);
    }
    handleCloseCallBack();
}

void TaskLayer::onUserUpdate() {
    if (!HallContext::current()) return;
    // The event reports changes of other user fields too; testing for the score keeps those from
    // restarting the bar's animation.
    if (native::theMyself().IsFieldUpdate(native::UpdateDefine::USER_FIELD_DAILY_ACTIVE_SCORE)) updateLivenessInfo();
}

// ---- the liveness bar ----

void TaskLayer::resetLivenessTask() {
    // Quests and thresholds are filled side by side by addLivenessQuest, so they are cleared
    // together.
    _liveness_task_info = json::array();
    _liveness_site_array.clear();
}

void TaskLayer::addLivenessQuest(const json& quest) {
    _liveness_task_info.push_back(quest);
    const int64_t threshold = R::progressOf(quest).target;
    _liveness_site_array.push_back(threshold);
    if (HallContext::current()) {
        const auto& all = _liveness_site_array;
        // Worked out again with each quest, so the largest threshold so far is the full bar: 20,
        // 100 and 60 give 20, 100 and 100. The push above guarantees that max_element has
        // something to point at.
        theHallDataMgr().livenessFullValue = *std::max_element(all.begin(), all.end());
    }
}

// Takes the quests without an isLiveness test, because this answer was already told apart by its
// type.
void TaskLayer::setLivenessQuests(const json& quests) {
    resetLivenessTask();
    for (const json& q : quests)
        if (q.is_object()) addLivenessQuest(q);
}

// Sorts a copy, so the array itself stays in the order of arrival.
std::vector<int64_t> TaskLayer::sortedThresholds() const {
    auto t = _liveness_site_array;
    std::sort(t.begin(), t.end());
    return t;
}

void TaskLayer::updateLivenessInfo() {
    const int64_t score = HallContext::current() ? native::theMyself().GetActiveScore() : 0;
    const int64_t full = HallContext::current() ? theHallDataMgr().livenessFullValue : R::kDefaultFullBar;
    _livenessTotal->setString(std::to_string(score));
    startPlayProcessAni(R::livenessFraction(score, full));
    const int reached = R::reachedCount(sortedThresholds(), score);
    for (int k = 1; k <= R::kChestCount; ++k) {
        const auto i = static_cast<size_t>(k - 1);
        // Chests count as reached from the first one on: with 2 reached, chests 1 and 2 are Ready
        // or Opened and the rest are Locked.
        if (reached == 0 || reached < k) {
            _sites[i]->setEnabled(true);
            setBoxLook(k, BoxLook::Locked);
        } else {
            _sites[i]->setEnabled(false);
            setBoxLook(k, _liveness_box_got[i] ? BoxLook::Opened : BoxLook::Ready);
        }
    }
}

void TaskLayer::onLivenessInfoCallBack() {
    sortLivenessQuests();
    const auto thresholds = sortedThresholds();
    for (int k = 1; k <= R::kChestCount; ++k) {
        const auto i = static_cast<size_t>(k - 1);
        if (i < _liveness_task_info.size()) {
            const json& q = _liveness_task_info[i];
            // An unfinished quest changes nothing here, so its chest keeps the look that
            // updateLivenessInfo gave it from the score.
            if (R::isFinished(q)) {
                if (R::isRewarded(q)) {
                    // Remembered for updateLivenessInfo, which redraws from the score alone and
                    // could not otherwise tell Opened from Ready.
                    _liveness_box_got[i] = true;
                    setBoxLook(k, BoxLook::Opened);
                } else {
                    setBoxLook(k, BoxLook::Ready);
                }
            }
        }
        // A marker without a threshold is empty again: a shorter answer
        // leaves no label of the one before.
        if (auto label = GameClientLibUtil::seekChildByName<engine::ui::Text>(_sites[i].get(), "site_text"))
            label->setString(i < thresholds.size() ? std::to_string(thresholds[i]) : std::string());
    }
}

void TaskLayer::setBoxLook(int chest, BoxLook look) {
    const auto i = static_cast<size_t>(chest - 1);
    auto& box = _boxes[i];
    _boxLook[i] = look;
    // The old wobble is stopped and the angle put back before anything new starts. Otherwise
    // repeated Ready calls would pile up shakes, and one stopped in mid-swing would leave the
    // chest tilted.
    box->stopAllActionsByTag(kShakeTag);
    box->setRotation(0);
    const bool big = chest == R::kChestCount;
    const char* closed = big ? "images/Task3/box_btn_2.png" : "images/Task3/box_btn_1.png";
    const char* opened = big ? "images/Task3/box_open_btn_2.png" : "images/Task3/box_open_btn_1.png";
    box->loadTextureNormal(look == BoxLook::Opened ? opened : closed);
    if (auto check = GameClientLibUtil::seekChildByName<engine::Node>(box.get(), "check_img"))
        check->setVisible(look == BoxLook::Opened);
    if (look != BoxLook::Ready) return;
    // One swing goes 10 degrees out and back in 0.6 s. Five of them take 3 s, then comes a pause
    // of 1 s, and the whole repeats until it is stopped by its tag.
    auto wobble =
        engine::Sequence::create(engine::RotateBy::create(0.3f, 10.0f), engine::RotateBy::create(0.3f, -10.0f));
    auto shake = engine::RepeatForever::create(
        engine::Sequence::create(engine::Repeat::create(wobble, 5), engine::DelayTime::create(1.0f)));
    shake->setTag(kShakeTag);
    box->runAction(shake);
}

// Keeps the clamped share, from which the next animation sets off. The width is that share of the
// parent's: 0.5 of 600 gives 300, and without a parent it is 0.
void TaskLayer::setBarFraction(float fraction) {
    _barFraction = std::clamp(fraction, 0.0f, 1.0f);
    auto* parent = _livenessProcess->getParent();
    const float full = parent ? parent->getContentSize().width : 0;
    _livenessProcess->setContentSize(engine::Size(full * _barFraction, _livenessProcess->getContentSize().height));
}

void TaskLayer::startPlayProcessAni(float target) {
    // Both timers of an earlier run are cancelled first, so two runs do not pull at the bar
    // together. The new one starts from wherever the bar stands, after a delay of half a second.
    unschedule(kBarStartKey);
    unschedule(kBarTickKey);
    // The steps are worked out now but used after this call has returned, so the callbacks share
    // ownership of them.
    auto ticks = std::make_shared<std::vector<float>>(R::barTicks(_barFraction, target));
    std::weak_ptr<TaskLayer> weak = self();
    scheduleOnce(
        [weak, ticks](float) {
            auto s = weak.lock();
            if (!s) return;
            // A single step is set directly and needs no repeating timer.
            if (ticks->size() == 1) {
                s->setBarFraction(ticks->front());
                return;
            }
            // The position must last from tick to tick, and a lambda that is not mutable cannot
            // change its own copy, so it is held through a pointer.
            auto next = std::make_shared<size_t>(0);
            s->schedule(
                [weak, ticks, next](float) {
                    auto t = weak.lock();
                    if (!t || *next >= ticks->size()) return;
                    t->setBarFraction((*ticks)[(*next)++]);
                    // The timer ends itself after the last step instead of ticking on with nothing
                    // to do.
                    if (*next >= ticks->size()) t->unschedule(kBarTickKey);
                },
                R::kBarStep, kBarTickKey);
        },
        0.5f, kBarStartKey);
}

void TaskLayer::onLivenessBoxClick(int chest) {
    if (chest < 1 || chest > R::kChestCount) return;
    const auto i = static_cast<size_t>(chest - 1);
    // An opened chest, or one for which no quest is held, ignores the tap. Of the others, a
    // finished and unrewarded one is claimed, and the rest show what they contain.
    if (_liveness_box_got[i] || i >= _liveness_task_info.size()) return;
    const json& q = _liveness_task_info[i];
    if (R::isFinished(q) && !R::isRewarded(q)) {
        showWaitingLayer(true);
        if (HallContext::current()) theVeskApiRequestLua().requestTaskReward(R::questId(q));
        return;
    }
    showBoxReward(chest, q);
}

void TaskLayer::showBoxReward(int chest, const json& quest) {
    _boxRewardList->removeAllItems();
    const json items = R::packageItems(quest);
    for (const json& item : items) {
        auto cell = _boxRewardItem->cloneWidget();
        cell->setVisible(true);
        if (HallContext::current()) {
            const auto shown = R::packageReward(item, HallContext::current()->services());
            if (auto icon = std::dynamic_pointer_cast<engine::ui::ImageView>(cell)) icon->loadTexture(shown.icon);
            if (auto count = GameClientLibUtil::seekChildByName<engine::ui::Text>(cell.get(), "count"))
                count->setString("x" + std::to_string(shown.amount));
        }
        _boxRewardList->pushBackCustomItem(cell);
    }
    // Each item takes 150 and the tip 40 more around them: three items make a list of 450 in a tip
    // of 490.
    const float width = 150.0f * static_cast<float>(items.size()) + 40.0f;
    _boxRewardTip->setContentSize(engine::Size(width, _boxRewardTip->getContentSize().height));
    _boxRewardList->setContentSize(
        engine::Size(150.0f * static_cast<float>(items.size()), _boxRewardList->getContentSize().height));
    _boxRewardTip->setVisible(true);
    const auto& box = _boxes[static_cast<size_t>(chest - 1)];
    // From chest 4 on the tip moves left by its whole width, before that by 50. With two items it
    // is 340 wide, so chest 4 at x 900 puts it at 560, while chest 1 at x 200 puts it at 150.
    const float shift = chest >= 4 ? width : 50.0f;
    _boxRewardTip->setPosition(engine::Vec2(box->getPosition().x - shift, box->getPosition().y + 20.0f));
}

// Registers a factory under this name, so the registry can build the task centre without its
// header being included.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.TaskLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return TaskLayer::create(); });

}  // namespace hall
