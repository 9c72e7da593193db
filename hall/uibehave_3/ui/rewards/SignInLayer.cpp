/*
 * Runs the daily sign-in dialog: it loads the layout, caches the nodes of the five day cells and
 * redraws them from the shared signInInfo by the plan of SignInRules. Requests go out through
 * theVeskApiRequestLua() and answers come back over the hall's event bus, joined in onEnter and
 * left on closing or exit. A successful sign-in moves the held information on locally, redraws,
 * shows the reward and then asks the server for its own state. A layout that fails to load leaves
 * _setUp false, and then nothing is registered or drawn.
 */
#include "hall/uibehave_3/ui/rewards/SignInLayer.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/text/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/core/WebAnswerArgs.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/rewards/ReceiveRewardsLayer.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/AnalyticsMgr.h"
#include "native/Runtime.h"
#include "native/WaitingLayer.h"

namespace hall {

using nlohmann::json;
namespace R = SignInRules;

namespace {

// A label of the layout: a Text, or a digits atlas.
void setLabel(const std::shared_ptr<engine::Node>& node, const std::string& text) {
    // A null node, or one of another type, matches neither cast, so a layout without this label is
    // passed over.
    if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(node)) {
        t->setString(text);
    } else if (auto a = std::dynamic_pointer_cast<engine::ui::TextAtlas>(node)) {
        a->setString(text);
    }
}

// A field of the display file as text: a number or a text.
std::optional<std::string> textOf(const json& entry, const char* key) {
    if (!entry.is_object()) return std::nullopt;
    auto it = entry.find(key);
    if (it == entry.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<int64_t>());
    return std::nullopt;
}

// Null and {} both mean that no sign-in information is held yet; onEnter then asks for it.
bool isEmptyInfo(const json& info) {
    return info.is_null() || (info.is_object() && info.empty());
}

// Without a text Message the result is empty, and handleSignInResult shows its stock failure text
// instead.
std::string messageOf(const json& answer) {
    if (!answer.is_object()) return {};
    auto it = answer.find("Message");
    return it != answer.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The device's local date as one number, so 5 March 2024 reads 20240305 and later dates compare
// greater; 0 when the formatted text is not eight characters long.
int64_t deviceToday() {
    const std::string text = engine::Clock::formatLocalNow("%Y%m%d");
    return text.size() == 8 ? std::stoll(text) : 0;
}

}  // namespace

std::shared_ptr<SignInLayer> SignInLayer::self() {
    return std::static_pointer_cast<SignInLayer>(shared_from_this());
}

void SignInLayer::onCreate() {
    _rootNode = loadLayout(kLayout);
    // A failed load drops the root and returns before _setUp is raised; closeDialog later takes
    // the missing root as its sign to skip the animation.
    if (layoutErrorCount() > 0) {
        engine::cclog("SignInLayer open erro");
        _rootNode.reset();
        return;
    }
    _kit.addFullWindow(_rootNode);
    _bg = require<engine::ui::Widget>("signin_bg_img");
    auto back = require<engine::ui::Button>("back_btn");
    back->setLocalZOrder(kBackBtnZ);
    wire(back, &SignInLayer::onBackBtnClick);
    _signInBtn = require<engine::ui::Button>("signin_btn");
    wire(_signInBtn, &SignInLayer::onSignInBtnClick);
    auto panel = require<engine::ui::Widget>("signin_panel");
    for (int i = 1; i <= R::kCellCount; ++i) {
        // The layout numbers the cells from 1 and the array from 0: item_1 goes to _cells[0],
        // item_5 to _cells[4].
        auto& c = _cells[static_cast<size_t>(i - 1)];
        const std::string name = "item_" + std::to_string(i);
        c.cell = GameClientLibUtil::seekChildByName<engine::ui::Widget>(panel.get(), name);
        if (!c.cell) c.cell = require<engine::ui::Widget>(name);  // logs the missing cell
        // The five cells use the same child names, so the search starts at this cell. A part that
        // is not found stays null and is tested before use.
        auto find = [&c](const char* n) { return GameClientLibUtil::seekChildByName<engine::Node>(c.cell.get(), n); };
        c.frame = GameClientLibUtil::seekChildByName<engine::ui::ImageView>(c.cell.get(), "item");
        if (!c.frame) {
            engine::cclog("SignInLayer: day cell " + name + " has no frame 'item'");
            // An empty view keeps the frame non-null, because drawCell and the lines below use it
            // without a test.
            c.frame = engine::ui::ImageView::create();
        }
        c.signedMark = find("signed_text");
        if (c.signedMark) c.signedMark->setVisible(false);
        c.dayNum = find("day_num");
        c.rewardImg = GameClientLibUtil::seekChildByName<engine::ui::ImageView>(c.frame.get(), "wealth");
        c.rewardNum = find("wealth_num");
        // The frame's look is noted before any redraw changes it; drawCell needs it to turn a cell
        // back to Later.
        c.layoutFrame = c.frame->getTextureFile();
        c.layoutIgnoresSize = c.frame->isIgnoreContentAdaptWithSize();
        c.layoutSize = c.frame->getContentSize();
        c.frame->setOpacity(255);
    }
    _setUp = true;
}

// ---- life ----

void SignInLayer::onEnter() {
    DialogBase::onEnter();
    if (!_setUp) return;
    // The handlers go on before the request below, so its answer finds a listener.
    registerEvents();
    showEnterAnimation(_rootNode);
    if (HallContext::current() && isEmptyInfo(theHallDataMgr().signInInfo)) {
        showWaitingLayer(true);
        theVeskApiRequestLua().requestSignInInfo();
    }
    // Draws at once even when nothing is held: the streak then counts as 0 and the first cell is
    // marked as today's.
    updateSignInInfo();
}

void SignInLayer::onExit() {
    dropEvents();
    DialogBase::onExit();
}

// The flag keeps a second enter from registering the handlers twice. Without a HallContext it
// stays false, so a later enter can try again.
void SignInLayer::registerEvents() {
    if (_registered || !HallContext::current()) return;
    _registered = true;
    auto s = self();
    auto& bus = theHallEventMgr();
    bus.listenForAnswer(HallEventType::EVENT_SIGNIN, s, &SignInLayer::handleSignInResult);
    bus.listenForAnswer(HallEventType::EVENT_SIGNININFO, s, &SignInLayer::handleSignInInfo);
}

// Called from closeDialog and again from onExit; the flag turns the second call into nothing.
void SignInLayer::dropEvents() {
    if (!_registered) return;
    _registered = false;
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
}

void SignInLayer::onBackBtnClick() {
    closeDialog();  // the button has played its click
}

void SignInLayer::onClose() {
    if (_closing) return;
    playClickSound();
    closeDialog();
}

// _closing goes up first, so a second tap during the animation cannot start another close. The
// handlers are dropped before the animation, so that a late answer does not redraw a dialog on its
// way out.
void SignInLayer::closeDialog() {
    if (_closing) return;
    _closing = true;
    dropEvents();
    showWaitingLayer(false);
    // The callback only passes this address on and does not read through it, so it needs no shared
    // pointer that would keep the dialog alive.
    const engine::Node* closing = this;
    auto advanceQueue = [closing] {
        if (HallContext::current()) theHallEventMgr().removePopUpHandler(kPopUpKind, closing);
    };
    if (!_rootNode) {
        // A dialog whose layout did not load has nothing to animate.
        auto keep = shared_from_this();
        // Removal may drop the parent's share in the dialog; keep holds it until this branch is
        // done.
        removeFromParent();
        advanceQueue();
        return;
    }
    runCloseAnimationAndRemove(_rootNode, advanceQueue);
}

// The bounding box is in the coordinates of the background's parent, hence the conversion through
// the parent. With no background to test against, a tap anywhere closes.
void SignInLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || _closing) return;
    if (!_bg || !_bg->getParent()) {
        onClose();
        return;
    }
    const auto local = _bg->getParent()->convertToNodeSpace(touch->getLocation());
    if (!_bg->getBoundingBox().containsPoint(local)) onClose();
}

// Switching it on twice keeps the one layer, and a single switch off removes it.
void SignInLayer::showWaitingLayer(bool on) {
    if (on) {
        if (_waitingLayer || !_bg) return;
        _waitingLayer = native::WaitingLayer::create();
        if (!_waitingLayer) return;
        // Over the whole window, though it hangs on the background, so the
        // close button above it stays in reach.
        _waitingLayer->setAnchorPoint(engine::Vec2(0, 0));
        _waitingLayer->setPosition(_bg->convertToNodeSpace(engine::Vec2(0, 0)));
        _bg->addChild(_waitingLayer, kWaitingZ);
        return;
    }
    if (!_waitingLayer) return;
    _waitingLayer->removeFromParent();
    _waitingLayer.reset();
}

// ---- drawing ----

void SignInLayer::drawCell(DayCell& c, R::Cell state) {
    // Each redraw starts from the layout's look, so an answer that moves the
    // streak back (the server's word after a local guess) draws true.
    c.frame->setOpacity(255);
    if (c.signedMark) c.signedMark->setVisible(false);
    if (state == R::Cell::Later) {
        if (!c.layoutFrame.empty()) c.frame->loadTexture(c.layoutFrame);
        c.frame->ignoreContentAdaptWithSize(c.layoutIgnoresSize);
        // A size of its own counts only while the view does not follow its texture, so it is put
        // back in that mode alone.
        if (!c.layoutIgnoresSize) c.frame->setContentSize(c.layoutSize);
        return;
    }
    c.frame->ignoreContentAdaptWithSize(true);
    // Signed and Today share a frame picture; the lower opacity and the mark tell a signed cell
    // apart.
    c.frame->loadTexture(state == R::Cell::Next ? kNextFrame : kTodayFrame);
    if (state == R::Cell::Signed) {
        c.frame->setOpacity(R::kSignedOpacity);
        if (c.signedMark) c.signedMark->setVisible(true);
    }
}

// Joins two sources: the display file gives the texts and pictures of the cells, the held
// information gives the streak. It runs on entry and after answers, so repeating it must be
// harmless.
void SignInLayer::updateSignInInfo() {
    if (!_setUp || !HallContext::current()) return;
    const json& display = theConfigMgr().getSignInJson();
    _classId = display.is_object() ? display.value("SignInClassId", json()) : json();
    const json entries = display.is_object() ? display.value("SignInDisplayInfo", json::array()) : json::array();
    const json& info = theHallDataMgr().signInInfo;
    const json rewards = info.is_object() ? info.value("Rewards", json::array()) : json::array();
    // Entries past the fifth are ignored: seven rewards give 5, three give 3, and a value that is
    // not an array gives 0.
    const size_t named = rewards.is_array() ? std::min<size_t>(R::kCellCount, rewards.size()) : 0;

    for (size_t i = 0; i < _cells.size(); ++i) {
        auto& c = _cells[i];
        if (entries.is_array() && i < entries.size() && entries[i].is_object()) {
            const json& e = entries[i];
            if (auto day = textOf(e, "day")) setLabel(c.dayNum, *day);
            if (auto reward = textOf(e, "reward")) setLabel(c.rewardNum, *reward);
            if (auto image = textOf(e, "image"); image && c.rewardImg) c.rewardImg->loadTexture(*image);
        } else if (i < named) {
            // The server's own reward of that day names a cell the file leaves out.
            if (auto name = textOf(rewards[i], "Name"); name && !name->empty()) setLabel(c.dayNum, *name);
        }
    }

    const R::Plan plan = R::planOf(info, deviceToday());
    _latestDrawn = plan.latest;
    if (plan.signedToday) _signInBtn->setEnabled(false);  // never switched on again here
    for (size_t i = 0; i < _cells.size(); ++i) {
        _drawn[i] = plan.cells[i];
        drawCell(_cells[i], plan.cells[i]);
    }
    // Has to follow the label loop above, which would otherwise write the plain day over the "5/".
    if (plan.fifthRepeats) setLabel(_cells.back().dayNum, std::to_string(R::kCellCount) + "/");
}

// ---- signing in ----

void SignInLayer::onSignInBtnClick() {
    if (!HallContext::current()) return;
    native::theAnalyticsMgr().LogEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_SIGNIN, kPage, 0);
    showWaitingLayer(true);
    std::string classId;
    // The file may give the id as a text or as an integer, and the request takes text; any other
    // type leaves it empty.
    if (_classId.is_string()) classId = _classId.get<std::string>();
    if (_classId.is_number_integer()) classId = std::to_string(_classId.get<int64_t>());
    theVeskApiRequestLua().requestSingInDo(classId);
}

// The answer is not drawn from directly: success is the cue to redraw from the held signInInfo. A
// failure leaves the picture as it is and just lifts the waiting layer.
void SignInLayer::handleSignInInfo(bool ok, const json& answer) {
    showWaitingLayer(false);
    if (!ok || !answer.is_object() || answer.empty()) return;
    if (answer.value("IsSuccess", json(false)) == json(true)) updateSignInInfo();
}

void SignInLayer::handleSignInResult(bool ok, const json& answer) {
    showWaitingLayer(false);
    if (!ok || answer.is_null()) {
        ToastLayer::show(ClientString::get("STRING_FAILED_TO_GET_DATA"));
        return;
    }
    // A missing IsSuccess defaults to false, and a number 1 does not equal json(true), so both
    // count as a refusal.
    if (!answer.is_object() || answer.value("IsSuccess", json(false)) != json(true)) {
        const std::string msg = messageOf(answer);
        ToastLayer::show(msg.empty() ? ClientString::get("STRING_FAILED_TO_GET_DATA") : msg);
        return;
    }
    // Signed in today, whatever the held information says.
    _signInBtn->setEnabled(false);
    auto& data = theHallDataMgr();
    // Without a readable Today in the held information there is nothing to move on from, and it
    // stays as it is.
    if (auto moved = R::afterSignIn(data.signInInfo)) data.signInInfo = std::move(*moved);
    updateSignInInfo();
    // An answer without digits shows no pop-up, though the sign-in has been counted above.
    if (auto digits = R::rewardDigits(answer)) {
        json list = json::array();
        GameClientLibUtil::rewardConfig(list, *digits);
        addChild(ReceiveRewardsLayer::create(std::nullopt, list));
    }
    // The server's own count replaces the local guess; the answer redraws.
    theVeskApiRequestLua().requestSignInInfo();
}

// Registers a factory under this name, so the registry can build the dialog for code that does not
// include its header.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.SignInLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return SignInLayer::create(); });

}  // namespace hall
