/*
 * Runs a centre with three paged lists (awards for tickets, owned prizes, past exchanges) and
 * carries an award exchange from choice to answer. Opening a tab raises a generation counter,
 * resets its paging and requests page 1; reaching the bottom of the list requests the next page,
 * and answers for an older opening are dropped. A chosen award stays in _exchange through the
 * detail dialog, the ticket check, an optional phone binding and the final question or address
 * form, until the answer consumes it. Other dialogs hand control back through events subscribed on
 * entry.
 */
#include "hall/uibehave_3/ui/prizes/ExchangeLayer.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/core/WebAnswerArgs.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/prizes/AddresseeInfoLayer.h"
#include "hall/uibehave_3/ui/account/BindMobileLayer.h"
#include "hall/uibehave_3/ui/prizes/PrizeDetailLayer.h"
#include "hall/uibehave_3/ui/prizes/PrizeRules.h"
#include "hall/uibehave_3/ui/rewards/ReceiveRewardsLayer.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/MessageBoxLayer.h"
#include "native/Runtime.h"
#include "native/WaitingLayer.h"

namespace hall {

using nlohmann::json;
using PrizeRules::intField;
using PrizeRules::textField;

namespace {

// The loops that mark, show and hide tabs run over this list, so a tab left out would keep its
// mark and panel when another one opens.
constexpr std::array<ExchangeLayer::Tab, 3> kTabs{ExchangeLayer::Tab::Award, ExchangeLayer::Tab::Prize,
                                                  ExchangeLayer::Tab::Record};

std::shared_ptr<engine::Scene> runningScene() {
    auto* director = engine::Director::getInstance();
    return director->getNextScene() ? director->getNextScene() : director->getRunningScene();
}

using RowWidgets::child;
using RowWidgets::setText;
using RowWidgets::setShown;

// A null image is skipped, so a row template may lack the widget.
void loadNatural(const std::shared_ptr<engine::ui::ImageView>& img, const std::string& path) {
    if (!img) return;
    img->loadTexture(path);
    img->ignoreContentAdaptWithSize(true);
}

const char* failureText(ExchangeLayer::Tab tab) {
    return tab == ExchangeLayer::Tab::Record ? "STRING_REQUEST_AWARD_RECORD_FAID" : "STRING_REQUEST_PRIZE_DETAIL_FAID";
}

// The answer is read for a message only when the request itself succeeded; otherwise, or when the
// message is empty, the tab's own failure text is shown.
void toastFailure(ExchangeLayer::Tab tab, bool ok, const json& data) {
    const std::string message = ok ? PrizeRules::messageOf(data) : std::string();
    ToastLayer::show(!message.empty() ? message : ClientString::get(failureText(tab)));
}

// Missing or non-array items become an empty array, and find on a non-object gives end(), so
// callers can loop over the result without checks.
json itemsOf(const json& data) {
    auto it = data.find("Items");
    return it != data.end() && it->is_array() ? *it : json::array();
}

}  // namespace

std::shared_ptr<ExchangeLayer> ExchangeLayer::self() {
    return std::static_pointer_cast<ExchangeLayer>(shared_from_this());
}

void ExchangeLayer::onCreate() {
    _rootNode = loadFullWindowLayout(kLayout);

    _bg = require<engine::ui::Widget>("bg_img");
    _tabBar = require<engine::ui::Widget>("btn_bg_img");
    auto close = require<engine::ui::Button>("close_btn");
    close->setLocalZOrder(100);
    wire(close, &ExchangeLayer::onCloseBtnClick);
    wire(require<engine::ui::Button>("tip_btn"), &ExchangeLayer::onTipBtnClick);
    _tipBorder = require<engine::ui::Widget>("tip_border");
    _tipBorder->setVisible(false);

    loadPage(Tab::Award, "award_label", "award_btn", "award_panel");
    loadPage(Tab::Prize, "prize_label", "prize_btn", "prize_panel");
    loadPage(Tab::Record, "exchange_record_label", "exchange_record_btn", "record_panel");
    _tipText =
        GameClientLibUtil::seekChildByName<engine::ui::Widget>(_pages[index(Tab::Prize)].panel.get(), "tip_text");
    if (!_tipText) _tipText = require<engine::ui::Widget>("tip_text");
    _tipText->setVisible(false);

    // The records let touches through to what lies beneath them.
    Page& record = _pages[index(Tab::Record)];
    record.panel->setSwallowTouches(false);
    record.list->setSwallowTouches(false);
}

// Binds one tab to its widgets. The lookups try the tab's own panel first, since the panels use
// the same child names, and fall back to a path that starts with the panel name.
void ExchangeLayer::loadPage(Tab tab, const char* label, const char* mark, const char* panel) {
    Page& p = _pages[index(tab)];
    p.label = require<engine::ui::Widget>(label);
    p.label->setTouchEnabled(true);
    // The layer owns these widgets through _pages, so a strong pointer in their listeners would
    // form a cycle and keep the layer alive.
    std::weak_ptr<ExchangeLayer> weak = self();
    p.label->addClickEventListener([weak, tab](engine::ui::Widget*) {
        if (auto s = weak.lock()) {
            playClickSound();
            s->onPageBtnClick(tab);
        }
    });
    p.mark = require<engine::ui::Widget>(mark);
    p.mark->setVisible(false);
    p.panel = require<engine::ui::Widget>(panel);
    p.panel->setVisible(false);
    p.list = GameClientLibUtil::seekChildByName<engine::ui::ScrollView>(p.panel.get(), "item_list");
    if (!p.list) p.list = require<engine::ui::ScrollView>(std::string(panel) + "/item_list");
    p.list->setScrollBarEnabled(false);
    p.list->addEventListener([weak, tab](engine::ui::Widget*, engine::ui::ScrollView::EventType type) {
        if (auto s = weak.lock()) s->onListEvent(tab, type);
    });
    if (auto tpl = GameClientLibUtil::seekChildByName<engine::ui::Widget>(p.list.get(), "item_example")) {
        // The template leaves the list because fillFirstPage removes all children of the list and
        // recordCell counts them. The reference in p.model keeps it alive for cloning.
        p.model = tpl;
        tpl->removeFromParent();
    } else {
        p.model = require<engine::ui::Widget>(std::string(panel) + "/item_example");
    }
}

// ---- opening ----

void ExchangeLayer::showWithAward() {
    // Before the entrance animation has ended this only remembers and marks the tab, and the
    // callback in onEnter loads it. Afterwards the page opens at once. The other two showWith
    // methods work the same way.
    _switchShow = Tab::Award;
    markTab(Tab::Award);
    if (_shown) onPageBtnClick(Tab::Award);
}

void ExchangeLayer::showWithPrize() {
    _switchShow = Tab::Prize;
    markTab(Tab::Prize);
    if (_shown) onPageBtnClick(Tab::Prize);
}

void ExchangeLayer::showWithRecord() {
    _switchShow = Tab::Record;
    markTab(Tab::Record);
    if (_shown) onPageBtnClick(Tab::Record);
}

void ExchangeLayer::markTab(Tab tab) {
    for (Tab t : kTabs) _pages[index(t)].mark->setVisible(t == tab);
}

void ExchangeLayer::onEnter() {
    DialogBase::onEnter();
    // Guards against subscribing twice; onExit and onCloseBtnClick clear the flag along with the
    // handlers.
    if (!_entered && HallContext::current()) {
        _entered = true;
        auto s = self();
        std::weak_ptr<ExchangeLayer> weak = s;
        auto& bus = theHallEventMgr();
        bus.listenForAnswer(HallEventType::EVENT_AWARD_TICKET_EXCHANGE, s, &ExchangeLayer::handleRequestAwardTicket);
        bus.registerUiHandler(HallEventType::EVENT_EXCHANGE_PRIZE_TEMPLATE_DETAIL_EXCHANGE_BTN_CLICKED, s,
                              [weak](const HallEventArgs& a) {
                                  auto t = weak.lock();
                                  if (!t || !a.has(0)) return;
                                  // The pointer form of any_cast gives null unless the payload is
                                  // exactly int64_t, so an event carrying a plain int, for
                                  // instance, is ignored instead of throwing.
                                  if (const auto* id = std::any_cast<int64_t>(&a.values()[0])) {
                                      t->onExchangeBtnClickedCallBack(*id);
                                  }
                              });
        bus.registerUiHandler(HallEventType::EVENT_BINDED_MOBILE, s, [weak](const HallEventArgs&) {
            // Only a binding this centre opened resumes its exchange.
            if (auto t = weak.lock(); t && t->_binding.lock()) t->_bindingDone = true;
        });
        // The second half of the resume: the binding event above sets _bindingDone, and this one
        // continues the kept exchange. Clearing the flag first makes a repeated event do nothing.
        bus.registerUiHandler(HallEventType::EVENT_BINDED_MOBILE_CLICKED, s, [weak](const HallEventArgs&) {
            auto t = weak.lock();
            if (!t || !t->_bindingDone) return;
            t->_bindingDone = false;
            t->_binding.reset();
            if (t->_exchange) t->askExchange();
        });
        // Sent by the claim dialog after an accepted claim; opening the tab again reloads the
        // owned prizes from page 1.
        bus.registerUiHandler(HallEventType::EVENT_EXCHANGE_PRIZE_SUCCEED, s, [weak](const HallEventArgs&) {
            if (auto t = weak.lock()) t->onPageBtnClick(Tab::Prize);
        });
        bus.registerUiHandler(HallEventType::EVENT_EXCHANGE_RECORD_TEXT_CLICKED, s, [weak](const HallEventArgs&) {
            if (auto t = weak.lock()) t->onPageBtnClick(Tab::Record);
        });
    }
    std::weak_ptr<ExchangeLayer> weak = self();
    showEnterAnimation(_rootNode, [weak] {
        auto t = weak.lock();
        if (!t) return;
        // From here on the showWith methods switch pages directly. If no tab was chosen
        // beforehand, nothing is loaded until one is opened.
        t->_shown = true;
        if (t->_switchShow) t->onPageBtnClick(*t->_switchShow);
    });
}

void ExchangeLayer::onExit() {
    if (_entered) {
        _entered = false;
        if (HallContext::current()) theHallEventMgr().removeRaw(this);
    }
    DialogBase::onExit();
}

// Opens a tab from scratch, even if it is already open, as happens after a claim. The old rows
// stay in the list until the first page is answered.
void ExchangeLayer::onPageBtnClick(Tab tab) {
    if (_closing) return;
    for (Tab t : kTabs) {
        Page& p = _pages[index(t)];
        // The label of the open tab takes no touches, so tapping it again does not reload the
        // page.
        p.label->setTouchEnabled(t != tab);
        p.mark->setVisible(t == tab);
        p.panel->setVisible(t == tab);
    }
    _tipBorder->setVisible(false);
    // Tells openings of the same tab apart: if Prize is opened as generation 4 and again as 5, the
    // late answer of 4 matches the tab but not the generation and is dropped.
    ++_generation;
    _openTab = tab;
    _pages[index(tab)].paging = {};
    publishPaging(tab);
    // The indicator of an older opening goes with it.
    showWaitingLayer(false, tab);
    showWaitingLayer(true, tab);
    requestPage(tab, 1);
}

void ExchangeLayer::requestPage(Tab tab, int pageIndex) {
    if (!HallContext::current()) return;
    // The generation is copied when the request leaves, so onPageAnswer can compare it with the
    // value current at the answer.
    auto done =
        weakCallback(self(), [tab, generation = _generation, pageIndex](ExchangeLayer& s, bool ok, const json& data) {
            s.onPageAnswer(tab, generation, pageIndex, ok, data);
        });
    auto& api = theVeskApiRequestLua();
    switch (tab) {
        case Tab::Award:
            api.requestAwardTicketList(pageIndex, PrizeRules::kPageSize, done);
            break;
        case Tab::Prize:
            api.requestPrizeList(pageIndex, PrizeRules::kPageSize, done);
            break;
        case Tab::Record:
            api.requestAwardRecord(pageIndex, PrizeRules::kPageSize, done);
            break;
    }
}

// The paging numbers in the shared hall data describe the open tab only, so a call for another tab
// is ignored.
void ExchangeLayer::publishPaging(Tab tab) {
    if (!HallContext::current() || _openTab != tab) return;
    const Paging& p = _pages[index(tab)].paging;
    auto& data = theHallDataMgr();
    data.BefPageIndex = p.bef;
    data.CurPageIndex = p.cur;
    data.TotalPageIndex = p.total;
}

// ---- pages ----

void ExchangeLayer::onPageAnswer(Tab tab, unsigned generation, int pageIndex, bool ok, const json& data) {
    // This check must come before the indicator is taken down, or a stale answer would remove the
    // indicator of the newer request.
    if (_closing || tab != _openTab || generation != _generation) return;
    showWaitingLayer(false, tab);
    if (pageIndex == 1) {
        fillFirstPage(tab, ok, data);
    } else {
        addNextPage(tab, ok, data);
    }
    publishPaging(tab);
}

void ExchangeLayer::fillFirstPage(Tab tab, bool ok, const json& data) {
    Page& p = _pages[index(tab)];
    // The list is emptied before the answer is judged, so a failed reload leaves an empty list and
    // not outdated rows.
    p.list->removeAllChildren();
    if (!PrizeRules::succeeded(ok, data)) {
        toastFailure(tab, ok, data);
        return;
    }
    // A missing TotalNum counts as 0 items. After a failure total and cur stay as the reset left
    // them, and onListEvent then asks for no further page.
    p.paging.total = PrizeRules::pageCount(intField(data, "TotalNum").value_or(0));
    if (const auto cur = intField(data, "CurrentPageIndex")) p.paging.cur = static_cast<int>(*cur);
    const json items = itemsOf(data);
    if (tab == Tab::Prize) {
        // The hint appears only when the user owns no prizes; it is updated on every successful
        // first page, so it disappears once there are some.
        _tipText->setVisible(items.empty());
        if (items.empty()) return;
    }
    addCells(tab, items);
}

void ExchangeLayer::addNextPage(Tab tab, bool ok, const json& data) {
    Page& p = _pages[index(tab)];
    if (!PrizeRules::succeeded(ok, data)) {
        // Paging stops here until a tab is opened again.
        toastFailure(tab, ok, data);
        return;
    }
    // bef takes the old page before cur is updated. If the answer has no CurrentPageIndex, or
    // repeats the old one, both end up equal and onListEvent stops paging.
    p.paging.bef = p.paging.cur;
    if (const auto cur = intField(data, "CurrentPageIndex")) p.paging.cur = static_cast<int>(*cur);
    // Marks the request as answered, which lets onListEvent ask for the next page.
    p.paging.next = 2;
    addCells(tab, itemsOf(data));
}

void ExchangeLayer::addCells(Tab tab, const json& items) {
    Page& p = _pages[index(tab)];
    // Counts the items of this page only, starting at 1 with each call. The record rows take their
    // shading from it, and layOut uses the total for the scroll position.
    int n = 0;
    for (const json& item : items) {
        ++n;
        std::shared_ptr<engine::ui::Widget> cell;
        switch (tab) {
            case Tab::Award:
                cell = awardCell(item);
                break;
            case Tab::Prize:
                cell = prizeCell(item);
                break;
            case Tab::Record:
                cell = recordCell(item, n);
                break;
        }
        if (cell) p.list->addChild(cell);
    }
    layOut(tab, n);
}

void ExchangeLayer::layOut(Tab tab, int pageItems) {
    Page& p = _pages[index(tab)];
    switch (tab) {
        case Tab::Award:
            GameClientLibUtil::alignItemsWithAverage(p.list.get(), p.model.get(), "Horizontally", 4, 10.0f);
            break;
        case Tab::Prize:
            GameClientLibUtil::alignItemsWithAverage(p.list.get(), p.model.get(), "Horizontally", 4, 1.0f);
            return;  // the owned prizes stay where they are
        case Tab::Record:
            GameClientLibUtil::alignItemsWithAverage(p.list.get(), p.model.get(), "Horizontally", 1, 0.0f, 1.0f);
            break;
    }
    // The jump follows the alignment, because a percentage gives the right position only once the
    // rows have been laid out.
    p.list->jumpToPercentVertical(PrizeRules::scrollPercent(p.paging.cur, pageItems));
}

// Builds an award cell in one of three states: open for exchange, in stock but closed, or out of
// stock.
std::shared_ptr<engine::ui::Widget> ExchangeLayer::awardCell(const json& item) {
    auto cell = _pages[index(Tab::Award)].model->cloneWidget();
    const int64_t id = intField(item, "PrizeTemplateId").value_or(0);
    cell->setName("item_example_" + std::to_string(id));
    setText(cell, "name_text", textField(item, "PrizeName"));
    // A missing type is passed on as nullopt, so the lookup can tell it from a real type number.
    const auto type = intField(item, "PrizeType");
    const auto look = HallContext::current()
                          ? PrizeRules::awardLook(theConfigMgr().getAwardJson(), id,
                                                  type ? std::optional<int>(static_cast<int>(*type)) : std::nullopt)
                          : PrizeRules::AwardLook{};
    loadNatural(child<engine::ui::ImageView>(cell, "icon_img"), look.image);
    setShown(cell, "label_img", look.hot);

    auto buy = child<engine::ui::Button>(cell, "buy_btn");
    auto bg = child<engine::ui::Widget>(cell, "item_bg");
    const bool inStock = intField(item, "StockStatus").value_or(0) != 0;
    // Both fields must be nonzero. AllowDraw 1 with StockStatus 0 gives a disabled cell without a
    // price; AllowDraw 0 with StockStatus 1 gives a disabled cell that still shows its price.
    const bool open = intField(item, "AllowDraw").value_or(0) != 0 && inStock;
    if (buy) buy->setEnabled(open);
    if (bg) bg->setTouchEnabled(open);
    if (open) {
        std::weak_ptr<ExchangeLayer> weak = self();
        // The item is captured by value because the listener lives on after the answer it came
        // from is gone.
        auto click = [weak, item](engine::ui::Widget*) {
            if (auto s = weak.lock()) {
                playClickSound();
                s->onAwardBtnClick(item);
            }
        };
        if (buy) buy->addClickEventListener(click);
        if (bg) bg->addClickEventListener(click);
    }
    if (!inStock) {
        for (const char* name : {"price_text", "wan_img", "yi_img", "shop_img"}) setShown(cell, name, false);
        if (buy) buy->loadTextureDisabled("images/Exchange/low_stocks_btn.png");
    } else {
        // The converted price comes with a unit: 0 shows wan_img, 1 shows yi_img, and with any
        // other value both are hidden.
        const auto price = GameClientLibUtil::wealthConvertion(intField(item, "ExchangePrice").value_or(0));
        setText(cell, "price_text", price.value);
        setShown(cell, "wan_img", price.unit == 0);
        setShown(cell, "yi_img", price.unit == 1);
    }
    return cell;
}

std::shared_ptr<engine::ui::Widget> ExchangeLayer::prizeCell(const json& item) {
    auto cell = _pages[index(Tab::Prize)].model->cloneWidget();
    // Kept optional on purpose of the tap below: a prize without an id is still listed, but a tap
    // on it opens no detail.
    const auto prizeId = intField(item, "PrizeId");
    const int64_t templateId = intField(item, "PrizeTemplateId").value_or(0);
    cell->setName("item_example_" + std::to_string(prizeId.value_or(0)));
    setText(cell, "name_text", textField(item, "PrizeName"));
    if (auto number = child<engine::ui::TextAtlas>(cell, "number_text"))
        number->setString("/" + textField(item, "PrizeNum"));
    if (HallContext::current()) {
        loadNatural(child<engine::ui::ImageView>(cell, "icon_img"),
                    PrizeRules::prizeImage(theConfigMgr().getPrizeJson(), templateId));
    }
    std::weak_ptr<ExchangeLayer> weak = self();
    auto click = [weak, prizeId, templateId](engine::ui::Widget*) {
        auto s = weak.lock();
        if (!s) return;
        playClickSound();
        if (prizeId) s->openPrizeDetail(*prizeId, templateId);
    };
    // The background and the button share one listener, so a tap on either opens the same detail.
    for (const char* name : {"item_bg", "exchange_btn"}) {
        if (auto w = child<engine::ui::Widget>(cell, name)) {
            w->setTouchEnabled(true);
            w->addClickEventListener(click);
        }
    }
    return cell;
}

std::shared_ptr<engine::ui::Widget> ExchangeLayer::recordCell(const json& item, int n) {
    Page& p = _pages[index(Tab::Record)];
    auto cell = p.model->cloneWidget();
    // The name comes from the rows already in the list and not from n, which starts again on each
    // page: with 10 rows present, the next one is item_example_11. This relies on addCells adding
    // the cell only after it is built.
    cell->setName("item_example_" + std::to_string(p.list->getInnerChildren().size() + 1));
    cell->setSwallowTouches(false);
    // Even rows get a transparent background, so rows 2, 4 and 6 of a page appear without it and
    // the list looks striped.
    if (n % 2 == 0) {
        if (auto bg = child<engine::Node>(cell, "item_bg")) bg->setOpacity(0);
    }
    setText(cell, "prize_name_text", textField(item, "PrizeName"));
    if (const auto t = intField(item, "PrizeExchangeTime")) {
        setText(cell, "exchange_time_text", PrizeRules::recordTime(static_cast<std::time_t>(*t)));
    }
    // A missing status does not equal 1, so the row keeps the image of its template.
    if (intField(item, "PrizeStatus") == 1) {
        loadNatural(child<engine::ui::ImageView>(cell, "examine_result_img"), "images/Exchange/grant.png");
    }
    return cell;
}

void ExchangeLayer::onListEvent(Tab tab, engine::ui::ScrollView::EventType type) {
    if (_closing || tab != _openTab) return;
    Paging& p = _pages[index(tab)].paging;
    // Stops unless a further page exists and no request is open. With 3 pages, cur 1 and bef unset
    // ask for page 2; its answer sets bef 1, cur 2 and next 2, so page 3 can follow; at cur 3 the
    // test 3 >= 3 ends it.
    if (p.bef == p.cur || !p.cur || !p.total || *p.cur >= *p.total || p.next == 1) return;
    if (type != engine::ui::ScrollView::EventType::SCROLL_TO_BOTTOM) return;
    showWaitingLayer(true, tab);
    // Set before the request goes, so further bottom events during the wait do not ask for the
    // same page again.
    p.next = 1;
    requestPage(tab, *p.cur + 1);
}

// ---- exchange road ----

void ExchangeLayer::onAwardBtnClick(const json& item) {
    const auto id = intField(item, "PrizeTemplateId");
    // The record of an exchange on its way is kept until its answer.
    if (!id || _exchangeOpen) return;
    // Recorded before the detail opens, because the detail reports back only a template id, which
    // is compared with this record. A detail closed without an exchange leaves the record behind,
    // and the next choice overwrites it. An unknown type is kept as -1.
    _exchange = PendingExchange{*id, intField(item, "ExchangePrice").value_or(0), textField(item, "PrizeName"),
                                static_cast<int>(intField(item, "PrizeType").value_or(-1))};
    auto detail = PrizeDetailLayer::create(std::nullopt, *id);
    detail->showWithAward();
    detail->setPrizeTicket(_exchange->price);
    addChild(detail);
}

void ExchangeLayer::openPrizeDetail(int64_t prizeId, int64_t templateId) {
    addChild(PrizeDetailLayer::create(prizeId, templateId));
}

void ExchangeLayer::onExchangeBtnClickedCallBack(int64_t templateId) {
    // One exchange at a time, and only of the template the player chose here.
    if (_closing || _exchangeOpen || !_exchange || _exchange->id != templateId) return;
    askExchange();
}

// Decides how the pending exchange goes on. It runs when the player asks for the exchange and
// again after a phone binding, so tickets and road are judged afresh each time.
void ExchangeLayer::askExchange() {
    if (!_exchange || !native::Runtime::current()) return;
    const auto& me = native::theMyself();
    // Tickets equal to the price are enough: with a price of 60, 60 tickets pass, while 59 bring
    // the toast and drop the exchange.
    if (me.GetAwardTicket() < _exchange->price) {
        ToastLayer::show(ClientString::get("STRING_AWARD_TICKET_NOT_ENOUGH"));
        _exchange.reset();
        return;
    }
    // A phone this centre has just bound counts before the user record follows.
    const bool bound = me.IsBindMobile() || theHallDataMgr().mobilePhone.has_value();
    const auto road = PrizeRules::exchangeRoad(_exchange->type, bound);
    std::weak_ptr<ExchangeLayer> weak = self();
    if (road == PrizeRules::ExchangeRoad::BindPhone) {
        native::MessageBoxLayer::show(ClientString::get("STRING_TIP_BIND_MOBILE"), HallConstants::MSGBOX_TYPE_OK_CANCEL,
                                      [weak](native::MessageBoxLayer& box) {
                                          auto s = weak.lock();
                                          if (!s) return;
                                          // On OK the exchange stays pending while the phone is
                                          // bound, so the binding events can resume it; any other
                                          // result drops it.
                                          if (box.getResult() == HallConstants::MSGBOX_RESULT_OK) {
                                              s->openBinding();
                                          } else {
                                              s->_exchange.reset();
                                          }
                                      });
        return;
    }
    std::string question = ClientString::get("STRING_WHETHER_EXCHANGE_AWARD");
    question = ClientString::replacePlaceholder(question, "awardCount", std::to_string(_exchange->price));
    question = ClientString::replacePlaceholder(question, "awardName", _exchange->name);
    native::MessageBoxLayer::show(question, HallConstants::MSGBOX_TYPE_OK_CANCEL,
                                  [weak, road](native::MessageBoxLayer& box) {
                                      auto s = weak.lock();
                                      // The box is answered later, when the exchange may have been
                                      // dropped or the layer may be closing, so both are checked
                                      // again.
                                      if (!s || !s->_exchange || s->_closing) return;
                                      if (box.getResult() != HallConstants::MSGBOX_RESULT_OK) {
                                          s->_exchange.reset();
                                          return;
                                      }
                                      if (road == PrizeRules::ExchangeRoad::Addressee) {
                                          // Without showWithPrize the form stays in ticket mode,
                                          // where the id is that of a template. The form sends the
                                          // request itself.
                                          auto form = AddresseeInfoLayer::create(s->_exchange->id);
                                          std::weak_ptr<ExchangeLayer> owner = s;
                                          // The exchange counts as open only once the form has
                                          // sent it; closing the form unsent leaves the player
                                          // free to choose another award.
                                          form->setOnSent([owner] {
                                              if (auto c = owner.lock()) c->_exchangeOpen = true;
                                          });
                                          s->addChild(form);
                                      } else {
                                          s->sendExchange();
                                      }
                                  });
}

void ExchangeLayer::sendExchange() {
    if (!_exchange || !HallContext::current()) return;
    // Set before the call, so that an answer delivered during the call would clear it and not be
    // overwritten afterwards.
    _exchangeOpen = true;
    theVeskApiRequestLua().requestAwardTicket2(_exchange->id);
}

// The binding dialog is added to the scene and not to this layer. _binding only observes it, which
// is how the event handler recognises a binding opened here, and clearing _bindingDone discards
// the mark of an earlier one.
void ExchangeLayer::openBinding() {
    auto scene = runningScene();
    if (!scene) return;
    auto binding = BindMobileLayer::create();
    binding->showWithExchange();
    scene->addChild(binding);
    _binding = binding;
    _bindingDone = false;
}

void ExchangeLayer::handleRequestAwardTicket(bool ok, const json& data) {
    _exchangeOpen = false;
    // Moving from an optional leaves it holding a moved-from value, so the reset is needed to make
    // _exchange empty.
    const auto done = std::move(_exchange);
    _exchange.reset();
    if (!PrizeRules::succeeded(ok, data)) {
        const std::string message = PrizeRules::messageOf(data);
        ToastLayer::show(!message.empty() ? message : ClientString::get("STRING_REQUEST_AWARD_FAID"));
        return;
    }
    ToastLayer::show(ClientString::get("STRING_EXCHANGE_SUCCEED"));
    // Without a pending record or a name there is nothing to present, so the success toast is all
    // that is shown.
    if (!done || done->name.empty() || !HallContext::current()) return;
    json rewards = json::array();
    // Only the image of the look is used here, so the type is left out.
    const auto look = PrizeRules::awardLook(theConfigMgr().getAwardJson(), done->id, std::nullopt);
    GameClientLibUtil::rewardConfig(rewards, 1, look.image, done->name, false);
    addChild(ReceiveRewardsLayer::create(std::nullopt, rewards));
}

// ---- help, waiting, closing ----

void ExchangeLayer::onTipBtnClick() {
    _tipBorder->setVisible(!_tipBorder->isVisible());
}

// Keeps at most one indicator for all tabs. Turning it off ignores the tab, and turning it on
// while one exists changes nothing, so moving it to another panel means turning it off first.
void ExchangeLayer::showWaitingLayer(bool on, Tab tab) {
    if (!on) {
        if (_waitingLayer) _waitingLayer->removeFromParent();
        _waitingLayer.reset();
        return;
    }
    if (_waitingLayer) return;
    Page& p = _pages[index(tab)];
    _waitingLayer = native::WaitingLayer::create();
    if (!_waitingLayer) return;
    _waitingLayer->setAnchorPoint({0, 0});
    // Converts the window origin into the panel's space, so the indicator starts at the window
    // corner wherever the panel lies.
    _waitingLayer->setPosition(p.panel->convertToNodeSpace({0, 0}));
    p.panel->addChild(_waitingLayer, 10);
}

void ExchangeLayer::onCloseBtnClick() {
    if (_closing) return;
    _closing = true;
    if (_entered && HallContext::current()) {
        // Cleared along with the handlers, so onExit does not remove them a second time after the
        // closing animation.
        _entered = false;
        theHallEventMgr().removeRaw(this);
    }
    showWaitingLayer(false, Tab::Award);
    runCloseAnimationAndRemove(_rootNode);
}

void ExchangeLayer::onClose() {
    if (_closing) return;
    // The sound comes after the _closing check, so repeated close requests during the animation
    // stay silent.
    playClickSound();
    onCloseBtnClick();
}

void ExchangeLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || _closing) return;
    auto inside = [&](const std::shared_ptr<engine::ui::Widget>& w) {
        if (!w || !w->getParent()) return false;
        // A bounding box is given in the parent's coordinates, so the touch is converted into the
        // parent's space and not into the widget's own.
        return w->getBoundingBox().containsPoint(w->getParent()->convertToNodeSpace(touch->getLocation()));
    };
    // While the help is open, a touch outside it closes just the help; it takes another touch
    // outside to close the centre.
    if (_tipBorder->isVisible()) {
        if (!inside(_tipBorder)) {
            _tipBorder->setVisible(false);
            return;
        }
    }
    // The tab bar is tested separately from the background, so a touch on either keeps the dialog
    // open.
    if (!inside(_bg) && !inside(_tabBar)) onClose();
}

// The created layer has no tab chosen, so its user calls one of the showWith methods to have a
// page load on entry.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.ExchangeLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return ExchangeLayer::create(); });

}  // namespace hall
