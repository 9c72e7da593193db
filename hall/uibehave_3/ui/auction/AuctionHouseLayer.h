#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "hall/common/DialogBase.h"
#include "hall/common/FormKit.h"

namespace engine::ui {
class EditBox;
class ListView;
class ScrollView;
class Text;
class Widget;
}  // namespace engine::ui

namespace hall {

// The players' auction house: find a listing by its order code (typed or
// pasted from a shared text) and buy it, follow one's own listings and
// purchases, and put items of the package up for sale. The purchase, deal,
// sell and order-code dialogs are its children. Only closing plays the click.
class AuctionHouseLayer : public DialogBase {
public:
    static constexpr const char* kLayout = "ui/ui_3/auction_house_layer.csb";
    static constexpr const char* kDefaultIcon = "images/Package3/default.png";
    static constexpr int kChildZ = 10;

    enum class Tab { House = 0, Mine = 1, Package = 2 };

    static std::shared_ptr<AuctionHouseLayer> create() { return DialogBase::create<AuctionHouseLayer>(std::nullopt); }
    const char* getTypeName() const override { return "AuctionHouseLayer"; }

    void onCreate();
    void onEnter() override;
    void onExit() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Hooks of the child dialogs: a purchase went through; a new listing's
    // order code was shown and closed.
    void onPaySuccessCallback();
    void refreshMinePackage();

    void onTabClick(Tab tab);
    void onPasteBtnClick();
    void onSearchBtnClick();
    void onBackBtnClick();
    void onSearchAnswer(bool ok, const nlohmann::json& answer);
    void onMineAnswer(bool ok, const nlohmann::json& answer);
    void onPackageAnswer(bool ok, const nlohmann::json& answer);

    // For tests.
    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }
    const std::shared_ptr<engine::ui::ListView>& searchList() const { return _auctionList; }
    const std::shared_ptr<engine::ui::ListView>& mineList() const { return _mineList; }
    const std::shared_ptr<engine::ui::ScrollView>& packageView() const { return _itemList; }
    const std::shared_ptr<engine::ui::EditBox>& codeBox() const { return _codeBox; }
    const std::shared_ptr<engine::ui::Widget>& tip() const { return _tip; }
    std::optional<int64_t> buyingId() const { return _buyingId; }
    Tab shownTab() const { return _tab; }
    bool isClosing() const { return _closing; }

private:
    struct TabWidgets {
        std::shared_ptr<engine::ui::Widget> selected, label, page;
    };

    std::shared_ptr<AuctionHouseLayer> self();
    void registerEvents();
    void dropEvents();
    void showWaitingOn(Tab tab);
    void sendSearch(const std::string& code);
    void fillSearchRows(const nlohmann::json& records);
    void fillMineRows(const nlohmann::json& records);
    void fillPackageCells(const nlohmann::json& records);
    void onBuyClick(const nlohmann::json& record);
    void onDetailsClick(const nlohmann::json& record);
    void onRevokeClick(int64_t auctionId);
    void sendRevoke(int64_t auctionId);
    void onRevokeAnswer(int64_t auctionId, bool ok, const nlohmann::json& answer);
    void onSellClick(const nlohmann::json& record);
    void addChildDialog(const std::shared_ptr<engine::Node>& dialog);

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg, _tabBar;
    std::array<TabWidgets, 3> _tabs;
    std::shared_ptr<engine::ui::EditBox> _codeBox;
    std::shared_ptr<engine::ui::ListView> _auctionList, _mineList;
    std::shared_ptr<engine::ui::Widget> _auctionRowModel, _mineRowModel, _tip;
    std::shared_ptr<engine::ui::ScrollView> _itemList;
    std::shared_ptr<engine::ui::Widget> _itemTemplate;
    nlohmann::json _searchRecords = nlohmann::json::array();
    nlohmann::json _mineRecords = nlohmann::json::array();
    nlohmann::json _packageRecords = nlohmann::json::array();
    std::optional<int64_t> _buyingId;
    FormKit::ReturnTouchGuard _editGuard;
    Tab _tab = Tab::House;
    bool _closing = false;
    bool _registered = false;
};

// The auction house a child dialog sits in, or nothing once it is gone.
std::shared_ptr<AuctionHouseLayer> auctionHouseOf(engine::Node* child);
// The picture of an item: its prototype's "items/img/%03d.png", or the
// default picture when there is no prototype or no such file.
std::string auctionItemIcon(int64_t itemId);
// An amount of the dialogs: its text, with the ten-thousands or the
// hundred-millions picture shown right after it for those units.
void showAuctionAmount(engine::ui::Text& text, engine::Node& wan, engine::Node& yi, int64_t amount);

}  // namespace hall
