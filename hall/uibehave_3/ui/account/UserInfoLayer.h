/*
 * Declares the dialog that shows the user's account data and item package as two pages of one
 * layout. onCreate has to find the widgets before other methods touch them, and onEnter and onExit
 * bracket the time in which hall events are handled. The package page works on shared state: the
 * list of shown items, the equipped pairs, the selected id and the pending request, which cell
 * taps, the use button and the equip answers all read or change.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hall/common/DialogBase.h"
#include "native/Records.h"

namespace engine::ui {
class Button;
class CheckBox;
class ImageView;
class ScrollView;
class Text;
class Widget;
}  // namespace engine::ui
namespace native {
class UserPlugin;
}
namespace hall {

class HallEventArgs;

// The user centre: who the user is, what they own, the way to every account
// screen, and its second page, the item package.
class UserInfoLayer : public DialogBase {
public:
    static std::shared_ptr<UserInfoLayer> create() { return DialogBase::create<UserInfoLayer>(std::nullopt); }
    const char* getTypeName() const override { return "UserInfoLayer"; }

    void onCreate();
    void onEnter() override;
    void onExit() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void iniUserInfo();
    void iniPacketInfo();
    void onPageBtnClick(bool packagePage);

    void onCloseBtnClick();
    void onHeadClick();
    void onRenameBtnClick();
    void onCopyIdBtnClick();
    void onBindMobileBtnClick();
    void onAntiAddictionBtnClick();
    void onUpdateAccountBtnClick();
    void onAddWealthBtnClick();
    void onAddDiamondBtnClick();
    void onAddTicketBtnClick();
    void onAddVbBtnClick();
    void onGenderClick(bool maleBox);
    void onItemBtnClick();
    // A touch on the item's cell.
    void selectCell(int itemId);

    // For both answers argument 0 is the result code. The item and slot are taken from _pending,
    // not from the event.
    void handleEquipSlotEquip(const HallEventArgs& a);
    void handleEquipSlotUnwield(const HallEventArgs& a);

    bool wechatLogin() const;
    bool changedGender() const { return _changedGender; }
    bool isClosing() const { return _closing; }
    int selectedItemId() const { return _selectedItem; }
    const std::vector<native::UserItem>& packageItems() const { return _package_item; }
    const std::vector<std::pair<int, int>>& equipItems() const { return _equip_item; }

private:
    // click tells whether the sound still has to be played; it is false when the close button has
    // already done so.
    void close(bool click);
    void applyAccountRole();
    // The parts of onCreate, in its order.
    void findFrameAndTabs();
    void findUserCard();
    void showGender();
    void showShortcuts();
    void findPackagePage();
    void applySwitches();
    void loadHead();
    void initDetailPanel(const native::UserItem& item, const native::ItemPrototype& proto);
    std::shared_ptr<engine::Node> cellOf(int itemId) const;
    void setEquipMark(int itemId, bool shown);
    // The item worn in the slot loses its mark and its place.
    void releaseSlot(int slotId);
    void openOnThis(const std::string& module);
    // panel is "diamond", "vb" or null; null keeps the shop on its first tab.
    void openShop(const char* panel);
    void removeNow();
    void registerBus();

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg;
    std::shared_ptr<engine::ui::Widget> _userCenterLabel, _packetLabel, _userCenterPageBtn, _packetBtn;
    std::shared_ptr<engine::ui::Widget> _userInfoPanel, _packetPanel;
    std::shared_ptr<engine::ui::ImageView> _headImg;
    std::shared_ptr<engine::Node> _settingIcon;
    std::shared_ptr<engine::ui::Text> _nameText, _idText, _phoneText, _wealthText, _diamondText, _ticketText, _vbText,
        _charmText;
    std::shared_ptr<engine::ui::Button> _renameBtn, _copyIdBtn, _bindMobileBtn, _antiAddictionBtn, _updateAccountBtn,
        _addWealthBtn, _addDiamondBtn, _addTicketBtn, _addVbBtn;
    std::shared_ptr<engine::ui::ImageView> _accountLabelImg;
    std::shared_ptr<engine::ui::Widget> _phoneBg, _diamondBg;
    std::shared_ptr<engine::ui::CheckBox> _maleBox, _femaleBox;

    // Package page.
    std::shared_ptr<engine::ui::ScrollView> _itemList;
    // Detached cell template, cloned once per shown item. While it is null, iniPacketInfo makes no
    // cells.
    std::shared_ptr<engine::ui::Widget> _itemExample;
    std::shared_ptr<engine::ui::Text> _tipText;
    std::shared_ptr<engine::ui::Widget> _packageBg, _detailBg;
    std::shared_ptr<engine::ui::ImageView> _detailIcon, _useLabelImg;
    std::shared_ptr<engine::ui::Text> _itemName, _detailText, _expirationDate, _itemCount;
    std::shared_ptr<engine::ui::Button> _useBtn;
    // Copies of the shown records, in the order of the cells.
    std::vector<native::UserItem> _package_item;
    std::vector<std::pair<int, int>> _equip_item;  // {slot, item}
    // An item id, not an index; it is 0 until a cell has been selected.
    int _selectedItem = 0;
    // The item and slot of the equip or unwield request last sent.
    struct PendingEquip {
        int itemId = 0, slotId = 0;
    };
    std::optional<PendingEquip> _pending;

    // Null on Windows, or when the agent gives no plugin; _pluginName then stays empty.
    std::shared_ptr<native::UserPlugin> _userPlugin;
    std::string _pluginName;
    // Set by an accepted gender touch and cleared when onExit sends the change.
    bool _changedGender = false;
    // Set by the first close and not cleared again, so one dialog object runs its closing
    // animation once.
    bool _closing = false;
    // True from registerBus until onExit or close clears it.
    bool _registered = false;
};

}  // namespace hall
