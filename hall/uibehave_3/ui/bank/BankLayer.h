#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "hall/common/DialogBase.h"
#include "hall/common/FormKit.h"
#include "hall/uibehave_3/core/ScreenContracts.h"
#include "hall/uibehave_3/ui/bank/BankRules.h"

namespace engine::ui {
class Button;
class EditBox;
class ImageView;
class Slider;
class Text;
class Widget;
}  // namespace engine::ui

namespace hall {

class HallEventArgs;

// The bank of the table currency: the access page splits the user's whole
// wealth between the carried side and the bank and makes the split real by
// a deposit or a withdrawal; the password page changes the bank password.
// The hall core opens it on an accepted bank login.
class BankLayer : public DialogBase, public BankLayerContract {
public:
    static std::shared_ptr<BankLayer> create() { return DialogBase::create<BankLayer>(std::nullopt); }
    const char* getTypeName() const override { return "BankLayer"; }

    void onCreate();
    void onEnter() override;
    void onExit() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void setBankWealth(int64_t amount) override;

    void onResetBtnClickEvent();
    void onAddBtnClickEvent();
    void onCutBtnClickEvent();
    void onSliderNumEvent(int percent);
    void onDepositBtnClickEvent();
    void onWithdrawBtnClickEvent();
    void onAccessWealthLabelClickEvent();
    void onModifyPwdLabelClickEvent();
    void onModifyPwdClickEvent();
    void onCloseBtnClick();
    void handleDepositBankOpcode(const HallEventArgs& a);
    void handleWithdrawBankOpcode(const HallEventArgs& a);
    void handleModifyPwdOpcode(const HallEventArgs& a);
    void handleUserUpdate();

    const BankRules::Split& plan() const { return _plan; }
    int64_t confirmedBank() const { return _myWealth; }
    // The carried wealth the dialog counts with: the user's, or the amount a
    // confirmed move left until the user update brings it.
    int64_t carried() const;

private:
    void updateUiInfo(bool force = false);
    void showPage(bool access);
    void close();

    static constexpr int64_t _baseNum = BankRules::kStep;
    static constexpr int _SLIDER_MAX_PERCENT = BankRules::kSliderMaxPercent;

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg;
    std::shared_ptr<engine::ui::Widget> _accessPanel, _modifyPanel, _accessMark, _modifyMark;
    std::shared_ptr<engine::ui::Text> _moneyText, _depositText;
    std::shared_ptr<engine::ui::Slider> _slider;
    std::shared_ptr<engine::ui::Button> _depositBtn, _withdrawBtn, _cancelBtn;
    std::shared_ptr<engine::ui::EditBox> _oldBox, _newBox, _againBox;
    FormKit::ReturnTouchGuard _bEditClose;
    FormKit::KeyboardShift _keyboardShift;

    int64_t _myWealth = 0;
    BankRules::Split _plan;
    std::optional<int64_t> _carriedUntilUpdate;
    bool _bBankOperate = false;
    bool _bModifyOperate = false;
    bool _bOkCancel = false;
    bool _accessShown = true;
    bool _waiting = false;
    bool _closing = false;
};

}  // namespace hall
