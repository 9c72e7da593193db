/*
 * Runs the auction house dialog with three pages: a search by order code, the player's own
 * listings and the player's package. Searching, or opening the second or third page, puts up a
 * waiting layer and sends a request. The answer arrives later over the hall event bus, where a
 * handler takes the layer down and rebuilds that page from cloned row templates. Listeners are
 * registered on entering and dropped on leaving or closing. Rows carry their auction id in their
 * name, which is how a later purchase or revocation finds them again. Revocation is answered
 * through a direct callback instead of the bus.
 */
#include "hall/uibehave_3/ui/auction/AuctionHouseLayer.h"

#include <cstdio>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/core/VeskAppHelper.h"
#include "hall/uibehave_3/core/WebAnswerArgs.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/auction/AuctionOrderInfoLayer.h"
#include "hall/uibehave_3/ui/auction/AuctionPurchaseLayer.h"
#include "hall/uibehave_3/ui/auction/AuctionRules.h"
#include "hall/uibehave_3/ui/auction/AuctionSellOptionLayer.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/MessageBoxLayer.h"
#include "native/Runtime.h"

namespace hall {

using nlohmann::json;
namespace R = AuctionRules;
using Tab = AuctionHouseLayer::Tab;

namespace {

// The enum values double as indexes into _tabs and into the name table of onCreate, so the three
// must keep the same order.
constexpr std::array<Tab, 3> kTabs{Tab::House, Tab::Mine, Tab::Package};

template <typename W>
std::shared_ptr<W> child(const std::shared_ptr<engine::ui::Widget>& row, const char* name) {
    return GameClientLibUtil::seekChildByName<W>(row.get(), name);
}

// A layout without the named text is tolerated: the field is skipped and the rest of the row is
// still filled.
void setText(const std::shared_ptr<engine::ui::Widget>& row, const char* name, const std::string& text) {
    if (auto t = child<engine::ui::Text>(row, name)) t->setString(text);
}

void setShown(const std::shared_ptr<engine::ui::Widget>& row, const char* name, bool shown) {
    if (auto n = child<engine::Node>(row, name)) n->setVisible(shown);
}

// The row template of a list, taken out of it; a stand-in when the layout lacks it.
std::shared_ptr<engine::ui::Widget> takeModel(const std::shared_ptr<engine::ui::ListView>& list, const char* what) {
    std::shared_ptr<engine::ui::Widget> model;
    // The first row is cloned before the list is emptied, so the template survives as a free
    // widget that later fills can clone again.
    if (auto first = list->getItem(0)) {
        model = first->cloneWidget();
    } else {
        engine::cclog(std::string("AuctionHouseLayer: ") + AuctionHouseLayer::kLayout + " has no row in " + what);
        // An empty layout keeps the fill methods working: rows are still made, but their named
        // children are not found and are skipped.
        model = engine::ui::Layout::create();
    }
    list->removeAllItems();
    return model;
}

// The buttons of the house play no click; only closing does.
template <typename F>
void onTap(const std::shared_ptr<engine::ui::Widget>& w, F f) {
    if (!w) return;
    w->setTouchEnabled(true);
    w->addClickEventListener([f = std::move(f)](engine::ui::Widget*) { f(); });
}

// Gives 0 when no runtime is present, so the listings can still be drawn without a logged-in
// player.
int64_t myId() {
    return native::Runtime::current() ? native::theMyself().GetId() : 0;
}

// Turns an answer of whatever shape into an array: a non-object, a missing "Records" or one that
// is not an array all give an empty array. Callers can loop over the result without checking it.
json recordsOf(const json& answer) {
    const auto it = answer.is_object() ? answer.find("Records") : answer.end();
    return it != answer.end() && it->is_array() ? *it : json::array();
}

}  // namespace

// Starts at the parent and climbs until a node turns out to be an auction house, so it works at
// any depth below it. A null child, or a dialog already detached from the tree, gives null. The
// returned pointer shares ownership and keeps the house alive while the caller uses it.
std::shared_ptr<AuctionHouseLayer> auctionHouseOf(engine::Node* child) {
    for (engine::Node* n = child ? child->getParent() : nullptr; n; n = n->getParent()) {
        if (auto* house = dynamic_cast<AuctionHouseLayer*>(n))
            return std::static_pointer_cast<AuctionHouseLayer>(house->shared_from_this());
    }
    return nullptr;
}

std::string auctionItemIcon(int64_t itemId) {
    // The id is 64 bits wide while the prototype lookup takes an int, so ids outside 1 to
    // INT32_MAX are turned away before the cast could change them into another item's id.
    if (!native::Runtime::current() || itemId <= 0 || itemId > INT32_MAX) return AuctionHouseLayer::kDefaultIcon;
    const auto* proto = native::theObjectMgr().FindItemPrototype(static_cast<int>(itemId));
    if (!proto) return AuctionHouseLayer::kDefaultIcon;
    char buf[32];
    // The image number is padded to at least three digits: 7 gives items/img/007.png, and 1234
    // stays items/img/1234.png.
    std::snprintf(buf, sizeof buf, "items/img/%03d.png", proto->imageId);
    return engine::FileUtils::getInstance().isFileExist(buf) ? std::string(buf) : AuctionHouseLayer::kDefaultIcon;
}

// Writes the converted amount and places the unit picture by the width of the new text, so the
// string must be set before the edge is measured. Unit 0 shows the first picture, unit 1 the
// second, and other units show neither.
void showAuctionAmount(engine::ui::Text& text, engine::Node& wan, engine::Node& yi, int64_t amount) {
    const auto w = GameClientLibUtil::wealthConvertion(amount);
    text.setString(w.value);
    wan.setVisible(w.unit == 0);
    yi.setVisible(w.unit == 1);
    // The anchor tells how much of the width lies left of the position. With x 100, width 80 and
    // anchor 0.5 the right edge is 100 + 80 * 0.5 = 140; with anchor 0 it would be 180.
    const float right = text.getPositionX() + text.getContentSize().width * (1 - text.getAnchorPoint().x);
    // Half the picture's width is added because the position is taken as its centre, which leaves
    // a gap of 6. For an edge at 140 and a picture 30 wide that is 140 + 15 + 6 = 161. Both
    // pictures are moved, shown or not.
    for (engine::Node* unit : {&wan, &yi}) unit->setPositionX(right + unit->getContentSize().width * 0.5f + 6);
}

std::shared_ptr<AuctionHouseLayer> AuctionHouseLayer::self() {
    return std::static_pointer_cast<AuctionHouseLayer>(shared_from_this());
}

// Loads the layout first, since the widgets fetched afterwards come from it, then wires the
// buttons and takes the row templates out of the lists. No listener is on the event bus yet; that
// waits for onEnter.
void AuctionHouseLayer::onCreate() {
    _rootNode = loadFullWindowLayout(kLayout);
    _bg = require<engine::ui::Widget>("bg_img");
    _tabBar = require<engine::ui::Widget>("btn_bg_img");
    wire(require<engine::ui::Button>("back_btn"), &AuctionHouseLayer::onBackBtnClick);

    std::weak_ptr<AuctionHouseLayer> weak = self();
    const std::array<std::array<const char*, 3>, 3> names{
        {{"auction_house_btn", "auction_house_label", "auction_house_page"},
         {"mine_auction_btn", "mine_auction_label", "mine_auction_page"},
         {"mine_package_btn", "mine_package_label", "mine_package_page"}}};
    // Each tab has a highlighted widget for when it is open, a tappable label for when it is not,
    // and a page. Only the label gets a listener, so the open tab cannot be tapped again.
    for (Tab tab : kTabs) {
        auto& w = _tabs[static_cast<size_t>(tab)];
        const auto& n = names[static_cast<size_t>(tab)];
        w.selected = require<engine::ui::Widget>(n[0]);
        w.label = require<engine::ui::Widget>(n[1]);
        w.page = require<engine::ui::Widget>(n[2]);
        onTap(w.label, [weak, tab] {
            if (auto s = weak.lock()) s->onTabClick(tab);
        });
    }
    // The other pages stand where the first does.
    for (Tab tab : {Tab::Mine, Tab::Package})
        _tabs[static_cast<size_t>(tab)].page->setPosition(_tabs[0].page->getPosition());

    _codeBox = FormKit::replaceTextField(require<engine::ui::TextField>("order_number_textfield"));
    // The guard is told when the edit box returns, because onTouchEnded asks it whether a touch
    // may close the house.
    _codeBox->registerScriptEditBoxHandler([weak](const std::string& ev, engine::ui::EditBox*) {
        if (auto s = weak.lock(); s && ev == "return") s->_editGuard.editBoxReturned();
    });
    onTap(require<engine::ui::Button>("paste_btn"), [weak] {
        if (auto s = weak.lock()) s->onPasteBtnClick();
    });
    onTap(require<engine::ui::Button>("search_btn"), [weak] {
        if (auto s = weak.lock()) s->onSearchBtnClick();
    });

    _auctionList = require<engine::ui::ListView>("auction_list");
    _auctionList->setScrollBarEnabled(false);
    _auctionRowModel = takeModel(_auctionList, "auction_list");
    _tip = require<engine::ui::Widget>("auction_house_tip");
    _tip->setVisible(true);
    _mineList = require<engine::ui::ListView>("mine_auction_list");
    _mineList->setScrollBarEnabled(false);
    _mineRowModel = takeModel(_mineList, "mine_auction_list");
    _itemList = require<engine::ui::ScrollView>("item_list");
    _itemList->setScrollBarEnabled(false);
    // The example cell is cloned for reuse and then taken out of the scroll view, so it does not
    // show up among the real items.
    auto example = require<engine::ui::Widget>("item_example");
    _itemTemplate = example->cloneWidget();
    example->removeFromParent();

    // Comes last because it switches widgets that must already be in _tabs. The first page sends
    // no request, so nothing is asked of the server before the listeners exist.
    onTabClick(Tab::House);
}

// ---- life ----

void AuctionHouseLayer::registerEvents() {
    if (_registered || !HallContext::current()) return;
    _registered = true;
    auto s = self();
    auto& bus = theHallEventMgr();
    bus.listenForAnswer(HallEventType::EVENT_AUCTION_SEARCH, s, &AuctionHouseLayer::onSearchAnswer);
    bus.listenForAnswer(HallEventType::EVENT_AUCTION_MINE_LIST, s, &AuctionHouseLayer::onMineAnswer);
    bus.listenForAnswer(HallEventType::EVENT_AUCTION_PACKAGE, s, &AuctionHouseLayer::onPackageAnswer);
}

// Safe to repeat: closing calls it first and onExit calls it again, where the cleared flag makes
// it do nothing. The flag is cleared even if the hall context has gone, in which case there is no
// bus to leave.
void AuctionHouseLayer::dropEvents() {
    if (!_registered) return;
    _registered = false;
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
}

void AuctionHouseLayer::onEnter() {
    DialogBase::onEnter();
    registerEvents();
    showEnterAnimation(_rootNode);
}

void AuctionHouseLayer::onExit() {
    dropEvents();
    DialogBase::onExit();
}

// Marks the house as closing before anything else, so further taps, touches and child dialogs are
// refused while the animation runs.
void AuctionHouseLayer::onBackBtnClick() {
    if (_closing) return;
    _closing = true;
    // Dropped before the animation rather than at onExit, so a late answer cannot rebuild rows in
    // a house that is on its way out.
    dropEvents();
    // The answer handlers that normally take the waiting layer down no longer run from here on, so
    // it is removed now.
    GameClientLibUtil::showWaitingLayer(nullptr, false);
    runCloseAnimationAndRemove(_rootNode);
}

// Checks the flag before the click, so a repeated close makes no second sound.
void AuctionHouseLayer::onClose() {
    if (_closing) return;
    playClickSound();
    onBackBtnClick();
}

void AuctionHouseLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || _closing) return;
    // The bounding box is in the parent's coordinates, so the touch is converted into that space
    // before the test. A widget without a parent counts as missed.
    auto outside = [&](const std::shared_ptr<engine::ui::Widget>& w) {
        if (!w->getParent()) return true;
        return !w->getBoundingBox().containsPoint(w->getParent()->convertToNodeSpace(touch->getLocation()));
    };
    // A touch has to miss both the panel and the tab bar to count as outside, since the two are
    // tested as separate boxes. The edit guard has the last word on whether it closes the house.
    if (_editGuard.closesOn(outside(_bg) && outside(_tabBar))) onClose();
}

// ---- tabs ----

void AuctionHouseLayer::onTabClick(Tab tab) {
    _tab = tab;
    for (Tab t : kTabs) {
        const auto& w = _tabs[static_cast<size_t>(t)];
        w.label->setVisible(t != tab);
        w.selected->setVisible(t == tab);
        w.page->setVisible(t == tab);
    }
    if (!HallContext::current()) return;
    if (tab == Tab::Mine) {
        showWaitingOn(tab);
        theVeskApiRequestLua().requestMineAuctionList();
    } else if (tab == Tab::Package) {
        showWaitingOn(tab);
        theVeskApiRequestLua().requestAuctionItemsPackage();
    }
}

void AuctionHouseLayer::showWaitingOn(Tab tab) {
    GameClientLibUtil::showWaitingLayer(_tabs[static_cast<size_t>(tab)].page, true);
}

// ---- search ----

void AuctionHouseLayer::onPasteBtnClick() {
    const std::string clip = HallContext::current() ? theVeskAppHelper().getStringFromClipboard() : std::string();
    // A clipboard in which no order code is found leaves the box and the current results as they
    // are. Otherwise the code alone, not the whole shared text, goes into the box and is searched
    // at once.
    const auto code = R::orderCodeIn(clip);
    if (!code) return;
    _codeBox->setText(*code);
    sendSearch(*code);
}

void AuctionHouseLayer::onSearchBtnClick() {
    // The typed text goes as it is; the request form-encodes it.
    sendSearch(_codeBox->getText());
}

void AuctionHouseLayer::sendSearch(const std::string& code) {
    showWaitingOn(Tab::House);
    if (HallContext::current()) theVeskApiRequestLua().requestAuctionItemsOrder(code);
}

// A successful answer without records is treated like a failure: a toast shows the server's
// message, or the standard text if there is none. Either way the rows of the previous search stay.
void AuctionHouseLayer::onSearchAnswer(bool ok, const json& answer) {
    GameClientLibUtil::showWaitingLayer(nullptr, false);
    const json records = recordsOf(answer);
    if (!R::isSuccess(ok, answer) || records.empty()) {
        const std::string message = R::messageOf(answer);
        ToastLayer::show(message.empty() ? ClientString::get("STRING_AUCTION_SEARCH_NO_ITEM") : message);
        return;
    }
    fillSearchRows(records);
}

void AuctionHouseLayer::fillSearchRows(const json& records) {
    _searchRecords = json::array();
    _auctionList->removeAllItems();
    std::weak_ptr<AuctionHouseLayer> weak = self();
    for (const json& r : records) {
        // Skipped entries reach neither the list nor _searchRecords, so the two stay in step.
        if (!r.is_object()) continue;
        auto row = _auctionRowModel->cloneWidget();
        const int64_t id = R::intOf(r, "ItemAuctionId");
        row->setVisible(true);
        row->setTag(static_cast<int>(id));
        // onPaySuccessCallback rebuilds this name to find the row. A template named "row" and the
        // id 42 give "row_42", so both places must build it alike.
        row->setName(_auctionRowModel->getName() + "_" + std::to_string(id));
        setText(row, "order_num_text", R::textOf(r, "ItemAuctionCode"));
        setText(row, "prop_text", R::textOf(r, "ItemAuctionName"));
        setText(row, "count_text", R::textOf(r, "AuctionCount"));
        setText(row, "price_text", R::priceText(R::intOf(r, "AuctionPrice")));
        setText(row, "seller_id_text", R::textOf(r, "AuctioneerId"));
        // The listener holds its own copy of the record, as the array being looped over is gone by
        // the time of a tap.
        onTap(child<engine::ui::Widget>(row, "buy_btn"), [weak, r] {
            if (auto s = weak.lock()) s->onBuyClick(r);
        });
        _searchRecords.push_back(r);
        _auctionList->pushBackCustomItem(row);
    }
    _tip->setVisible(_auctionList->getItems().empty());
}

void AuctionHouseLayer::onBuyClick(const json& record) {
    // The id is remembered here because the purchase dialog reports success without saying which
    // listing was bought.
    _buyingId = R::intOf(record, "ItemAuctionId");
    addChildDialog(AuctionPurchaseLayer::createWithData(record));
}

// Takes the bought listing out of the list and out of _searchRecords without a new search. Each is
// searched by id on its own, and does nothing if no buy button was ever tapped.
void AuctionHouseLayer::onPaySuccessCallback() {
    if (!_buyingId) return;
    const std::string name = _auctionRowModel->getName() + "_" + std::to_string(*_buyingId);
    const auto& items = _auctionList->getItems();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->getName() != name) continue;
        _auctionList->removeItem(static_cast<int>(i));
        // The loop must end here: items refers to the list's own container, which the removal has
        // just changed.
        break;
    }
    for (size_t i = 0; i < _searchRecords.size(); ++i) {
        if (R::intOf(_searchRecords[i], "ItemAuctionId") != *_buyingId) continue;
        _searchRecords.erase(i);
        break;
    }
    // If the bought row was the last one, the tip comes back in place of an empty list.
    _tip->setVisible(_auctionList->getItems().empty());
}

// ---- my listings ----

void AuctionHouseLayer::onMineAnswer(bool ok, const json& answer) {
    GameClientLibUtil::showWaitingLayer(nullptr, false);
    if (!R::isSuccess(ok, answer)) return;
    fillMineRows(recordsOf(answer));
}

void AuctionHouseLayer::fillMineRows(const json& records) {
    _mineRecords = json::array();
    _mineList->removeAllItems();
    std::weak_ptr<AuctionHouseLayer> weak = self();
    const int64_t me = myId();
    // Read once before the loop, so all rows are judged against the same moment and expiry cannot
    // differ between them through the time spent filling.
    const auto now = static_cast<int64_t>(engine::Clock::time());
    for (const json& r : records) {
        if (!r.is_object()) continue;
        auto row = _mineRowModel->cloneWidget();
        const int64_t id = R::intOf(r, "ItemAuctionId");
        row->setVisible(true);
        row->setTag(static_cast<int>(id));
        row->setName(_mineRowModel->getName() + "_" + std::to_string(id));
        setText(row, "order_num_text", R::textOf(r, "ItemAuctionCode"));
        setText(row, "prop_text", R::textOf(r, "ItemAuctionName"));
        setText(row, "count_text", R::textOf(r, "AuctionCount"));
        setText(row, "price_text", R::priceText(R::intOf(r, "AuctionPrice")));
        // The rules decide from status, expiry, seller, buyer and the player's own id which state
        // pictures and buttons a row gets. All six are then set explicitly, since a cloned row
        // starts with whatever the template shows.
        const auto look = R::rowLook(R::intOf(r, "AuctionStatus", -1), R::intOf(r, "ExpireTime"), now,
                                     R::intOf(r, "AuctioneerId"), R::intOf(r, "DealerId"), me);
        setShown(row, "state_selling", look.selling);
        setShown(row, "state_overdue", look.overdue);
        setShown(row, "state_sold", look.sold);
        setShown(row, "state_purchase", look.purchase);
        setShown(row, "details_btn", look.details);
        setShown(row, "revoke_btn", look.revoke);
        onTap(child<engine::ui::Widget>(row, "details_btn"), [weak, r] {
            if (auto s = weak.lock()) s->onDetailsClick(r);
        });
        onTap(child<engine::ui::Widget>(row, "revoke_btn"), [weak, id] {
            if (auto s = weak.lock()) s->onRevokeClick(id);
        });
        _mineRecords.push_back(r);
        _mineList->pushBackCustomItem(row);
    }
}

void AuctionHouseLayer::onDetailsClick(const json& record) {
    addChildDialog(AuctionOrderInfoLayer::createWithData(record));
}

// Asks first and sends only on OK. The box may outlast the house, so its callback holds the house
// weakly and also gives up if closing has begun.
void AuctionHouseLayer::onRevokeClick(int64_t auctionId) {
    std::weak_ptr<AuctionHouseLayer> weak = self();
    native::MessageBoxLayer::show(ClientString::get("STRING_AUCTION_REVOKE_MSG"), native::MSGBOX_TYPE_OK_CANCEL,
                                  [weak, auctionId](native::MessageBoxLayer& box) {
                                      auto s = weak.lock();
                                      if (s && !s->_closing && box.getResult() == native::MSGBOX_RESULT_OK)
                                          s->sendRevoke(auctionId);
                                  });
}

void AuctionHouseLayer::sendRevoke(int64_t auctionId) {
    if (!HallContext::current()) return;
    std::weak_ptr<AuctionHouseLayer> weak = self();
    // The toast is the player's answer even when the house has closed; the
    // row is changed only while it is open.
    theVeskApiRequestLua().requestRevokeAuctionItem(auctionId, [weak, auctionId](bool ok, const json& answer) {
        if (R::isSuccess(ok, answer)) {
            ToastLayer::show(ClientString::get("STRING_AUCTION_REVOKE_SUCCESS_MSG"));
        } else {
            // The server's message is used only if the request itself went through; a failed
            // request gets the standard failure text.
            const std::string message = ok ? R::messageOf(answer) : std::string();
            ToastLayer::show(message.empty() ? ClientString::get("STRING_AUCTION_REVOKE_FAIL_MSG") : message);
        }
        if (auto s = weak.lock(); s && !s->_closing) s->onRevokeAnswer(auctionId, ok, answer);
    });
}

// Changes the row in place instead of fetching the listings again: a revoked listing takes the
// overdue look and loses its revoke button. On failure the row stays as it was.
void AuctionHouseLayer::onRevokeAnswer(int64_t auctionId, bool ok, const json& answer) {
    if (!R::isSuccess(ok, answer)) return;
    const std::string name = _mineRowModel->getName() + "_" + std::to_string(auctionId);
    for (const auto& row : _mineList->getItems()) {
        if (row->getName() != name) continue;
        setShown(row, "state_selling", false);
        setShown(row, "revoke_btn", false);
        setShown(row, "state_overdue", true);
    }
}

// ---- my package ----

void AuctionHouseLayer::refreshMinePackage() {
    // Reloads the data without changing the open tab. A child dialog can call this while the house
    // is closing; then nothing is sent, as the listeners for the answer are already gone.
    if (_closing || !HallContext::current()) return;
    showWaitingOn(Tab::Package);
    theVeskApiRequestLua().requestAuctionItemsPackage();
}

void AuctionHouseLayer::onPackageAnswer(bool ok, const json& answer) {
    GameClientLibUtil::showWaitingLayer(nullptr, false);
    if (!R::isSuccess(ok, answer)) return;
    fillPackageCells(recordsOf(answer));
}

// Rebuilds the scroll view from scratch, one cell per record, and keeps the records beside it.
// Cells are named by item id rather than auction id, as these items are not listed yet.
void AuctionHouseLayer::fillPackageCells(const json& records) {
    _packageRecords = json::array();
    _itemList->removeAllChildren();
    std::weak_ptr<AuctionHouseLayer> weak = self();
    for (const json& r : records) {
        if (!r.is_object()) continue;
        auto cell = _itemTemplate->cloneWidget();
        const int64_t itemId = R::intOf(r, "ItemId");
        cell->setVisible(true);
        cell->setTag(static_cast<int>(itemId));
        cell->setName(_itemTemplate->getName() + "_" + std::to_string(itemId));
        setText(cell, "name_text", R::textOf(r, "ItemName"));
        setText(cell, "count", R::textOf(r, "ItemCount"));
        if (auto icon = child<engine::ui::ImageView>(cell, "icon")) icon->loadTexture(auctionItemIcon(itemId));
        onTap(child<engine::ui::Widget>(cell, "auction_btn"), [weak, r] {
            if (auto s = weak.lock()) s->onSellClick(r);
        });
        _packageRecords.push_back(r);
        _itemList->addChild(cell);
    }
    // Runs once after the loop, because the cells are added without positions of their own.
    GameClientLibUtil::alignItemsWithAverage(_itemList.get(), _itemTemplate.get(), "Horizontally", 4);
}

void AuctionHouseLayer::onSellClick(const json& record) {
    // A count of zero or less stops here with a toast, so the sell dialog opens only with
    // something to sell.
    if (R::intOf(record, "ItemCount") <= 0) {
        ToastLayer::show(ClientString::get("STRING_AUCTION_PACKAGE_ITEM_NO_ENOUGH"));
        return;
    }
    addChildDialog(AuctionSellOptionLayer::createWithData(record));
}

// The way in for the purchase, deal and sell dialogs. They become direct children, which lets
// auctionHouseOf climb from them to this house. A null dialog, or one asked for during closing, is
// dropped.
void AuctionHouseLayer::addChildDialog(const std::shared_ptr<engine::Node>& dialog) {
    if (dialog && !_closing) addChild(dialog, kChildZ);
}

// Registered by name so it can be created through the module registry. Arguments are ignored, as
// the house fetches its own data.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.AuctionHouseLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return AuctionHouseLayer::create(); });

}  // namespace hall
