#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/ui/ScrollView.h"
#include "hall/common/DialogBase.h"
#include "hall/uibehave_3/core/ScreenContracts.h"

namespace engine::ui {
class Widget;
}
namespace native {
class WaitingLayer;
}

namespace hall {

// The prize exchange centre: award templates bought with award tickets, the
// prizes the user owns, and the exchange records, each a list fetched page by
// page. It leads to the prize details, the addressee form, the phone binding
// and the reward pop-up.
class ExchangeLayer : public DialogBase, public ExchangeLayerContract, public ExchangePrizeContract {
public:
    enum class Tab { Award = 0, Prize = 1, Record = 2 };
    static constexpr const char* kLayout = "ui/ui_3/exchange_ui.csb";

    // The paging of one tab, from the opening of the tab on.
    struct Paging {
        std::optional<int> bef, cur, total;
        // 0: no next page asked since the tab opened; 1: asked, not yet come; 2: come.
        int next = 0;
    };
    // The template whose exchange is on its way: set by the cell tapped,
    // used by the details' exchange button, the phone binding and the
    // exchange answer, cleared once the answer is handled or the road ends.
    struct PendingExchange {
        int64_t id = 0;
        int64_t price = 0;
        std::string name;
        int type = 0;
    };

    static std::shared_ptr<ExchangeLayer> create() { return DialogBase::create<ExchangeLayer>(std::nullopt); }
    const char* getTypeName() const override { return "ExchangeLayer"; }

    void onCreate();
    // The tab to open once the centre has appeared; called before or after
    // the centre is added, with the same result.
    void showWithAward() override;
    void showWithPrize() override;
    void showWithRecord();

    void onEnter() override;
    void onExit() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void onPageBtnClick(Tab tab);
    void onTipBtnClick();
    void onCloseBtnClick();
    void onListEvent(Tab tab, engine::ui::ScrollView::EventType type);

    // The exchange road for a template (its details' exchange button).
    void onExchangeBtnClickedCallBack(int64_t templateId);

    std::optional<Tab> openTab() const { return _openTab; }
    const Paging& paging(Tab tab) const { return _pages[index(tab)].paging; }
    const std::optional<PendingExchange>& pendingExchange() const { return _exchange; }
    bool exchangeOpen() const { return _exchangeOpen; }
    const std::shared_ptr<engine::ui::ScrollView>& list(Tab tab) const { return _pages[index(tab)].list; }
    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }
    bool isClosing() const { return _closing; }

private:
    struct Page {
        std::shared_ptr<engine::ui::Widget> label, mark, panel;
        std::shared_ptr<engine::ui::ScrollView> list;
        std::shared_ptr<engine::ui::Widget> model;
        Paging paging;
    };
    static size_t index(Tab tab) { return static_cast<size_t>(tab); }
    std::shared_ptr<ExchangeLayer> self();

    void loadPage(Tab tab, const char* label, const char* mark, const char* panel);
    void markTab(Tab tab);
    void requestPage(Tab tab, int pageIndex);
    void onPageAnswer(Tab tab, unsigned generation, int pageIndex, bool ok, const nlohmann::json& data);
    void fillFirstPage(Tab tab, bool ok, const nlohmann::json& data);
    void addNextPage(Tab tab, bool ok, const nlohmann::json& data);
    void addCells(Tab tab, const nlohmann::json& items);
    std::shared_ptr<engine::ui::Widget> awardCell(const nlohmann::json& item);
    std::shared_ptr<engine::ui::Widget> prizeCell(const nlohmann::json& item);
    std::shared_ptr<engine::ui::Widget> recordCell(const nlohmann::json& item, int n);
    void layOut(Tab tab, int pageItems);
    void publishPaging(Tab tab);

    void onAwardBtnClick(const nlohmann::json& item);
    void openPrizeDetail(int64_t prizeId, int64_t templateId);
    void askExchange();
    void sendExchange();
    void openBinding();
    void handleRequestAwardTicket(bool ok, const nlohmann::json& data);
    void showWaitingLayer(bool on, Tab tab);

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg, _tabBar, _tipBorder, _tipText;
    std::array<Page, 3> _pages;
    std::optional<Tab> _switchShow, _openTab;
    // Counts the openings of tabs: a page answer of an older opening is dropped.
    unsigned _generation = 0;
    bool _entered = false;
    bool _shown = false;  // the pop-in has ended
    std::optional<PendingExchange> _exchange;
    bool _exchangeOpen = false;
    // The binding this centre opened, and whether it has bound a phone.
    std::weak_ptr<engine::Node> _binding;
    bool _bindingDone = false;
    std::shared_ptr<native::WaitingLayer> _waitingLayer;
    bool _closing = false;
};

}  // namespace hall
