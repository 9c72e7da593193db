/*
 * Shows two rank lists, active and score, on two tabs, each with the user's own row below a
 * scrolling list. Web answers arrive as hall events, onListAnswer stores a usable one whole in the
 * HallDataMgr cache, and drawSelf and appendRows draw from that cache alone. Rows are added in
 * portions from the cached array as the user scrolls, with no further request. The cache outlives
 * the dialog, so a reopened dialog draws at once until "ExpirationTime" passes. Closing drops the
 * event handlers before the animation starts.
 */
#include "hall/uibehave_3/ui/rank/RankListLayer.h"

#include <algorithm>
#include <any>
#include <charconv>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/core/VeskClientLogic.h"
#include "hall/uibehave_3/core/WebAnswerArgs.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/rank/RankEditProclaimLayer.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/ConfigMgr.h"
#include "native/Runtime.h"
#include "native/WaitingLayer.h"

namespace hall {

using nlohmann::json;

// ---- rules ----

namespace RankRules {

// A cache is valid while its expiry is strictly later than now: with now at 1000, 1001 is valid
// and 1000 is stale. The expiry may be a number or a decimal text; a text that does not parse
// counts as 0 and so as stale.
bool cacheValid(const json& cache, std::time_t now) {
    if (!cache.is_object()) return false;
    auto it = cache.find("ExpirationTime");
    if (it == cache.end() || !(it->is_number() || it->is_string())) return false;
    return intOf(*it, 0) > static_cast<int64_t>(now);
}

// An answer with an empty "Rank" array or an empty "Self" object is refused even when it reports
// success, so the page shows its tip instead of an empty list.
bool listAnswerUsable(bool ok, const json& answer) {
    if (!ok || !answer.is_object()) return false;
    // Only the JSON boolean true passes; the number 1 and the text "true" compare unequal to it.
    if (answer.value("IsSuccess", json(false)) != json(true)) return false;
    auto rank = answer.find("Rank");
    auto self = answer.find("Self");
    return rank != answer.end() && rank->is_array() && !rank->empty() && self != answer.end() &&
           self->is_object() && !self->empty();
}

// Reads a number the web API may send as a number or as text. Fractions are cut toward zero, so
// 12.9 gives 12; booleans, null, arrays and objects give the fallback.
int64_t intOf(const json& value, int64_t fallback) {
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_number()) return static_cast<int64_t>(value.get<double>());
    if (value.is_string()) {
        const auto& s = value.get_ref<const std::string&>();
        int64_t n = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        // The whole text must be digits with an optional minus: "-5" gives -5, while "12a", " 12",
        // "+12", an empty text or a value too large for 64 bits gives the fallback.
        if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) return n;
    }
    return fallback;
}

// Null, booleans, arrays and objects give an empty text, so a missing field clears its label
// rather than showing "null".
std::string textOf(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
    if (value.is_number()) return value.dump();
    return {};
}

// 0 becomes 1, and whatever else is there becomes 0; a missing or unreadable status is read as -1
// and so also gives 0.
int64_t flippedStatus(const json& status) {
    return intOf(status, -1) == 0 ? 1 : 0;
}

}  // namespace RankRules

namespace {

using List = RankListLayer::List;
// The order matches the List values 0 and 1, which onCreate also uses as indexes into its table of
// tabs.
constexpr std::array<List, 2> kLists{List::Active, List::Score};

std::string messageOf(const json& answer) {
    if (!answer.is_object()) return {};
    auto it = answer.find("Message");
    return it != answer.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Gives a copy, or null when the entry is no object or lacks the name, so calls can be chained
// into intOf and textOf without checks. Writing to the result does not change the cache.
json field(const json& entry, const char* name) {
    if (!entry.is_object()) return json();
    auto it = entry.find(name);
    return it == entry.end() ? json() : *it;
}

// The user's own fields, as each answer names them.
struct SelfFields {
    const char* nickname;
    const char* position;
    const char* status;
};
// JSON keys are case-sensitive, and the two answers spell the same fields differently: "Nickname"
// against "NickName", "RBStatus" against "RbStatus". Using one list's names on the other would
// find nothing.
SelfFields selfFields(List list) {
    return list == List::Active ? SelfFields{"Nickname", "MyRank", "RBStatus"}
                                : SelfFields{"NickName", "Rank", "RbStatus"};
}

template <typename W>
std::shared_ptr<W> child(const std::shared_ptr<engine::ui::Widget>& row, const char* name) {
    return GameClientLibUtil::seekChildByName<W>(row.get(), name);
}

void setText(const std::shared_ptr<engine::ui::Widget>& row, const char* name, const std::string& text) {
    if (auto t = child<engine::ui::Text>(row, name)) t->setString(text);
}

void setShown(const std::shared_ptr<engine::ui::Widget>& row, const char* name, bool shown) {
    if (auto n = GameClientLibUtil::seekChildByName<engine::Node>(row.get(), name)) n->setVisible(shown);
}

// The face image of `loadFace`; without a path the row keeps its picture.
void setFace(const std::shared_ptr<engine::ui::Widget>& row, const std::string& customFace, int faceId) {
    if (!native::Runtime::current()) return;
    const std::string path = native::theAppDelegateBase().loadFace(customFace, faceId);
    // An empty path leaves before the texture is touched, which is what keeps the earlier picture.
    if (path.empty()) return;
    if (auto img = child<engine::ui::ImageView>(row, "face_img")) img->loadTexture(path);
}

// The status-change answer: it applies to the list its own request was for,
// whether or not the dialog is still open.
void applyStatusAnswer(List list, bool ok, const json& answer) {
    const std::string message = messageOf(answer);
    const bool accepted = ok && answer.is_object() && answer.value("IsSuccess", json(false)) == json(true);
    if (accepted) {
        ToastLayer::show(!message.empty() ? message : ClientString::get("STRING_RANK_EDIT_STATUS_SUCCESS"));
        json& cached = list == List::Active ? theHallDataMgr().rankActiveList : theHallDataMgr().rankScoreList;
        if (cached.is_object() && cached.contains("Self") && cached["Self"].is_object()) {
            // This is a reference into the cache, unlike the copy field gives, so the new status
            // is there when drawSelf next runs.
            json& self = cached["Self"];
            const char* key = selfFields(list).status;
            // The stored status is flipped rather than set from the request, so the result depends
            // on what the cache holds when the answer comes. Nothing is redrawn here; onJoinClick
            // has already switched the buttons.
            self[key] = RankRules::flippedStatus(field(self, key));
        }
    } else {
        ToastLayer::show(!message.empty() ? message : ClientString::get("STRING_RANK_EDIT_STATUS_FAILED"));
    }
}

}  // namespace

std::shared_ptr<RankListLayer> RankListLayer::self() {
    return std::static_pointer_cast<RankListLayer>(shared_from_this());
}

json& RankListLayer::cache(List list) const {
    auto& data = theHallDataMgr();
    return list == List::Active ? data.rankActiveList : data.rankScoreList;
}

void RankListLayer::onCreate() {
    _rootNode = loadFullWindowLayout(kLayout);
    _bg = require<engine::ui::Widget>("bg_img");
    wire(require<engine::ui::Button>("back_btn"), &RankListLayer::onBackBtnClick);

    // Both pages are loaded before the tabs and row buttons are wired, since the wiring below
    // looks inside each page's selfRow.
    loadPage(List::Active, "top_active_panel", "top_active_list", "item_self_active");
    loadPage(List::Score, "day_score_panel", "day_score_list", "item_self_winner");
    std::weak_ptr<RankListLayer> weak = self();
    const std::array<std::pair<const char*, const char*>, 2> tabs{
        {{"top_active_list_label", "top_active_list_btn"}, {"score_list_label", "score_list_btn"}}};
    for (List list : kLists) {
        Page& p = page(list);
        const auto& [label, highlight] = tabs[static_cast<size_t>(list)];
        p.tab = require<engine::ui::Widget>(label);
        p.tab->setTouchEnabled(true);
        // The tabs play no click.
        p.tab->addClickEventListener([weak, list](engine::ui::Widget*) {
            if (auto s = weak.lock()) s->onTabClick(list);
        });
        p.highlight = require<engine::ui::Widget>(highlight);
    }
    wire(GameClientLibUtil::seekChildByName<engine::ui::Widget>(page(List::Active).selfRow.get(),
                                                                "change_proclaim_btn"),
         &RankListLayer::onProclaimBtnClick);
    wire(GameClientLibUtil::seekChildByName<engine::ui::Widget>(page(List::Score).selfRow.get(), "goto_game_btn"),
         &RankListLayer::onGotoGameBtnClick);
    // Comes last because choosePage touches the panel and highlight of both pages, which are null
    // until the loop above is done.
    choosePage(List::Active);
}

void RankListLayer::loadPage(List list, const char* panel, const char* listName, const char* selfRow) {
    Page& p = page(list);
    p.panel = require<engine::ui::Widget>(panel);
    p.list = require<engine::ui::ListView>(listName);
    p.list->setScrollBarEnabled(false);
    // The layout's first item serves as the pattern for all rows. It is cloned before
    // removeAllItems empties the list; a layout without one gets a blank widget, so later cloning
    // still works.
    if (auto first = p.list->getItem(0)) {
        p.model = first->cloneWidget();
    } else {
        engine::cclog(std::string("RankListLayer: ") + kLayout + " has no row model in " + listName);
        p.model = engine::ui::Widget::create();
    }
    p.model->setVisible(true);
    p.list->removeAllItems();
    std::weak_ptr<RankListLayer> weak = self();
    p.list->addEventListener([weak, list](engine::ui::Widget*, engine::ui::ScrollView::EventType type) {
        if (type != engine::ui::ScrollView::EventType::SCROLL_TO_BOTTOM) return;
        if (auto s = weak.lock()) s->onListScrolledToBottom(list);
    });
    p.selfRow = require<engine::ui::Widget>(selfRow);
    p.selfRow->setVisible(false);
    // The panel is searched first because both pages use the name "tip_text", and a search of the
    // whole layout could give the other page's tip.
    p.tip = GameClientLibUtil::seekChildByName<engine::ui::Widget>(p.panel.get(), "tip_text");
    if (!p.tip) p.tip = require<engine::ui::Widget>(std::string(panel) + "/tip_text");
    p.tip->setVisible(false);
    // The two own rows share these button names as well, so each page looks inside its own row
    // before falling back to the whole layout.
    p.joinBtn = child<engine::ui::Widget>(p.selfRow, "join_rank_btn");
    p.exitBtn = child<engine::ui::Widget>(p.selfRow, "exit_rank_btn");
    if (!p.joinBtn) p.joinBtn = require<engine::ui::Button>("join_rank_btn");
    if (!p.exitBtn) p.exitBtn = require<engine::ui::Button>("exit_rank_btn");
    p.joinBtn->addClickEventListener([weak, list](engine::ui::Widget*) {
        if (auto s = weak.lock()) s->onJoinClick(list, true);
    });
    p.exitBtn->addClickEventListener([weak, list](engine::ui::Widget*) {
        if (auto s = weak.lock()) s->onJoinClick(list, false);
    });
}

// ---- life ----

void RankListLayer::onEnter() {
    DialogBase::onEnter();
    registerEvents();
    std::weak_ptr<RankListLayer> weak = self();
    // The lists are filled only when the opening animation has ended. The dialog may have been
    // closed or the hall context gone by then, hence the checks.
    showEnterAnimation(_rootNode, [weak] {
        auto s = weak.lock();
        if (!s || s->_closing || !HallContext::current()) return;
        // The indicator goes up before the page is set up, because appendRows takes it down again
        // when the cache can be drawn at once.
        s->showWaitingOn(List::Active);
        s->setUpPage(List::Active, true);
        // The score page is drawn here only from a valid cache; otherwise its request waits until
        // the tab is clicked.
        s->setUpPage(List::Score, false);
    });
}

void RankListLayer::onExit() {
    dropEvents();
    DialogBase::onExit();
}

void RankListLayer::registerEvents() {
    // The flag keeps a second onEnter from registering the handlers twice, which would draw each
    // answer two times.
    if (_registered || !HallContext::current()) return;
    _registered = true;
    auto s = self();
    std::weak_ptr<RankListLayer> weak = s;
    auto& bus = theHallEventMgr();
    bus.registerUiHandler(HallEventType::EVENT_USER_VIP_RANK, s, [weak](const HallEventArgs& a) {
        if (auto t = weak.lock()) t->onListAnswer(List::Active, okArg(a), jsonArg(a, 1));
    });
    bus.registerUiHandler(HallEventType::EVENT_RANK_USER_INTEGRAL, s, [weak](const HallEventArgs& a) {
        if (auto t = weak.lock()) t->onListAnswer(List::Score, okArg(a), jsonArg(a, 1));
    });
}

// Runs on closing and again from onExit; the flag turns the second call into a no-op. It is
// cleared even without a hall context, when there is no event manager to remove from.
void RankListLayer::dropEvents() {
    if (!_registered) return;
    _registered = false;
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
}

void RankListLayer::onBackBtnClick() {
    if (_closing) return;
    // Set before anything else, so that taps, scrolling and the end of the opening animation do
    // nothing while the dialog animates out.
    _closing = true;  // the button has played its click
    dropEvents();
    hideWaiting();
    runCloseAnimationAndRemove(_rootNode);
}

void RankListLayer::onClose() {
    // Checked here as well as in onBackBtnClick, so that a repeated close plays no second click.
    if (_closing) return;
    playClickSound();
    onBackBtnClick();
}

void RankListLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || _closing || !_bg->getParent()) return;
    // The bounding box is in the coordinates of the parent of _bg, so the touch is converted to
    // that space before the test. A touch outside the box closes the dialog.
    const auto local = _bg->getParent()->convertToNodeSpace(touch->getLocation());
    if (!_bg->getBoundingBox().containsPoint(local)) onClose();
}

// ---- pages ----

void RankListLayer::setUpPage(List list, bool requestWhenStale) {
    Page& p = page(list);
    p.shown = 0;
    p.wanted = kRowsPerPage;
    p.loaded = true;
    if (RankRules::cacheValid(cache(list), engine::Clock::time())) {
        drawSelf(list);
        appendRows(list);
    } else if (requestWhenStale) {
        requestList(list);
    }
}

void RankListLayer::requestList(List list) {
    if (!HallContext::current()) return;
    if (list == List::Active) {
        theVeskApiRequestLua().requestUserVipRank();
    } else {
        theVeskApiRequestLua().requestUserScoreRank();
    }
}

void RankListLayer::onTabClick(List list) {
    if (_closing) return;
    // A valid score cache needs no request, as onEnter has drawn it or an earlier answer has.
    if (list == List::Score && HallContext::current() &&
        !RankRules::cacheValid(cache(List::Score), engine::Clock::time())) {
        showWaitingOn(List::Score);
        requestList(List::Score);
    }
    // The page is switched at once, without waiting for the answer, so the indicator is seen on
    // the new page.
    choosePage(list);
}

void RankListLayer::choosePage(List list) {
    _shownPage = list;
    for (List l : kLists) {
        page(l).highlight->setVisible(l == list);
        page(l).panel->setVisible(l == list);
    }
}

void RankListLayer::onListAnswer(List list, bool ok, const json& answer) {
    Page& p = page(list);
    if (!RankRules::listAnswerUsable(ok, answer)) {
        // A refused answer leaves the cache as it was. The tip takes the place of the own row, and
        // the server's message is shown only if there is one.
        const std::string message = messageOf(answer);
        if (!message.empty()) ToastLayer::show(message);
        p.selfRow->setVisible(false);
        p.tip->setVisible(true);
        hideWaiting();
        return;
    }
    // Stored before drawing, because drawSelf and appendRows take no answer and read the cache.
    cache(list) = answer;
    drawSelf(list);
    appendRows(list);
}

// The motto editor calls this after changing the cache. The expiry is not checked, so the new
// motto shows even if the list has gone stale meanwhile.
void RankListLayer::updateMineActiveItem() {
    if (HallContext::current() && cache(List::Active).is_object()) drawSelf(List::Active);
}

void RankListLayer::drawSelf(List list) {
    Page& p = page(list);
    const json me = field(cache(list), "Self");
    const SelfFields names = selfFields(list);
    p.selfRow->setVisible(true);
    p.tip->setVisible(false);
    setText(p.selfRow, "nickname", RankRules::textOf(field(me, names.nickname)));
    if (list == List::Active) {
        setText(p.selfRow, "proclaim", RankRules::textOf(field(me, "SignATure")));
    } else {
        setText(p.selfRow, "score", RankRules::textOf(field(me, "GameScore")));
        setText(p.selfRow, "change_score", RankRules::textOf(field(me, "YesterdayScore")));
    }
    // Position 0 stands for not being ranked, and a missing or unreadable position is treated the
    // same: the number gives way to "failed_img".
    const int64_t position = RankRules::intOf(field(me, names.position), 0);
    setShown(p.selfRow, "failed_img", position == 0);
    setShown(p.selfRow, "number", position != 0);
    if (position != 0) setText(p.selfRow, "number", std::to_string(position));
    // The own face comes from the local user data, not from the answer, unlike the faces in
    // fillRow.
    if (native::Runtime::current())
        setFace(p.selfRow, native::theMyself().GetCustomFace(), native::theMyself().GetFaceId());
    // Join shows for 0 and exit for 1; a missing status reads as -1 and hides both buttons.
    const int64_t status = RankRules::intOf(field(me, names.status), -1);
    p.joinBtn->setVisible(status == 0);
    p.exitBtn->setVisible(status == 1);
}

// Adds the rows between `shown` and `wanted` from the cached array. With 20 shown, 40 wanted and a
// count of 35, `wanted` drops to 35 and rows 21 to 35 are added, provided the array holds that
// many.
void RankListLayer::appendRows(List list) {
    Page& p = page(list);
    const json& cached = cache(list);
    const json rows = field(cached, "Rank");
    const int total = static_cast<int>(RankRules::intOf(field(cached, "TotalCount"), 0));
    p.wanted = std::min(p.wanted, total);
    // Rows stop at the end of the list when the count says more.
    const int last = std::min(p.wanted, rows.is_array() ? static_cast<int>(rows.size()) : 0);
    const int before = p.shown;
    for (int position = p.shown + 1; position <= last; ++position) {
        auto row = p.model->cloneWidget();
        row->setName("rank_item_" + std::to_string(position));
        // Positions count from 1 and the array from 0, so position 21 reads rows[20].
        fillRow(list, row, position, rows[static_cast<size_t>(position - 1)]);
        p.list->pushBackCustomItem(row);
        p.shown = position;
    }
    // `loaded` is false only when scrolling asked for more rows, so a first draw stays at the top
    // while a later one restores the place the user had reached.
    if (!p.loaded) {
        p.list->refreshView();
        if (engine::Device::isAndroid()) {
            // The percent is the old count over the new: 20 rows grown to 35 jump to about 57. The
            // check on `shown` avoids dividing by zero.
            if (p.shown > 0) p.list->jumpToPercentVertical(100.0f * static_cast<float>(before) / p.shown);
        } else {
            // Elsewhere the jump goes to an item counted back from the end: with 35 rows, index 30
            // on the active list and 29 on the score list, and never below 0.
            const int anchor = std::max(0, p.shown - (list == List::Active ? 5 : 6));
            p.list->jumpToItem(anchor, engine::Vec2(0, 0), engine::Vec2(0, 0));
        }
    }
    // Set after the jump, so a scroll-to-bottom event raised by the jump itself is ignored.
    p.loaded = true;
    hideWaiting();
}

void RankListLayer::fillRow(List list, const std::shared_ptr<engine::ui::Widget>& row, int position,
                            const json& entry) {
    bool medal = false;
    // The first three places get a medal picture, but only if the row has the image widget and the
    // file exists; otherwise they show their number like the rest.
    if (position >= 1 && position <= 3) {
        const std::string image = std::string(kMedalPrefix) + std::to_string(position) + "_bg.png";
        if (auto bg = child<engine::ui::ImageView>(row, "top_3_rank_bg");
            bg && engine::FileUtils::getInstance().isFileExist(image)) {
            bg->loadTexture(image);
            medal = true;
        }
    }
    setShown(row, "top_3_rank_bg", medal);
    setShown(row, "number", !medal);
    if (!medal) setText(row, "number", std::to_string(position));
    // Rows use "NickName" in both lists; only the active list's "Self" spells it "Nickname".
    setText(row, "nickname", RankRules::textOf(field(entry, "NickName")));
    if (list == List::Active) {
        setText(row, "proclaim", RankRules::textOf(field(entry, "SignATure")));
    } else {
        setText(row, "score", RankRules::textOf(field(entry, "GameScore")));
        setText(row, "change_score", RankRules::textOf(field(entry, "YesterdayScore")));
    }
    setFace(row, RankRules::textOf(field(entry, "CustomFaceId")),
            static_cast<int>(RankRules::intOf(field(entry, "FaceId"), 0)));
}

void RankListLayer::onListScrolledToBottom(List list) {
    Page& p = page(list);
    if (_closing || !p.loaded || !HallContext::current()) return;
    const int total = static_cast<int>(RankRules::intOf(field(cache(list), "TotalCount"), 0));
    // `wanted` was capped at the count by appendRows, so equality means the end is reached. An
    // empty cache has a count of 0 and also stops here.
    if (p.wanted >= total) return;
    // Blocks further bottom events during the append and tells appendRows to restore the scroll
    // position.
    p.loaded = false;
    showWaitingOn(list);
    p.wanted += pageStep(list);
    appendRows(list);
}

// ---- the own row's buttons ----

void RankListLayer::onJoinClick(List list, bool join) {
    if (_closing || !HallContext::current()) return;
    Page& p = page(list);
    // The buttons switch at the click, before the server has answered.
    p.joinBtn->setVisible(!join);
    p.exitBtn->setVisible(join);
    p.pending = true;
    std::weak_ptr<RankListLayer> weak = self();
    theVeskApiRequestLua().requestEditRBStatus(typeOf(list), join ? 1 : 0,
                                               [weak, list](bool ok, const json& answer) {
                                                   // Applied before the weak pointer is tried, so the
                                                   // cache and the toast follow the answer even when
                                                   // the dialog has gone.
                                                   applyStatusAnswer(list, ok, answer);
                                                   if (auto s = weak.lock()) s->page(list).pending = false;
                                               });
}

void RankListLayer::onProclaimBtnClick() {
    if (_closing) return;
    // Being added as a child matters: the editor finds this dialog through its parent when the own
    // row must be redrawn.
    addChild(RankEditProclaimLayer::create(), kEditorZ);
}

void RankListLayer::onGotoGameBtnClick() {
    if (!HallContext::current() || !native::Runtime::current()) return;
    theVeskClientLogic().processAppUrl("vedadiri://goto_game?gameid=" +
                                       std::to_string(native::theConfigMgr().GetGameId()));
}

// ---- the waiting indicator ----

void RankListLayer::showWaitingOn(List list) {
    // Both pages share one indicator; while one is up, a second call leaves it on the panel where
    // it is.
    if (_waitingLayer) return;
    _waitingLayer = native::WaitingLayer::create();
    if (!_waitingLayer) return;
    auto& panel = page(list).panel;
    _waitingLayer->setAnchorPoint(engine::Vec2(0, 0));
    // Places the indicator at the window's origin, expressed in the panel's space: for an unscaled
    // panel whose origin lies at (100, 50), that is (-100, -50).
    _waitingLayer->setPosition(panel->convertToNodeSpace(engine::Vec2(0, 0)));
    panel->addChild(_waitingLayer, kWaitingZ);
}

void RankListLayer::hideWaiting() {
    if (!_waitingLayer) return;
    _waitingLayer->removeFromParent();
    // The pointer must be cleared too, or showWaitingOn would take the removed indicator for one
    // still showing.
    _waitingLayer.reset();
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.RankListLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return RankListLayer::create(); });

}  // namespace hall
