#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hall/common/DialogBase.h"
#include "hall/common/FormKit.h"

namespace engine::ui {
class EditBox;
class ScrollView;
class Text;
class Widget;
}  // namespace engine::ui

namespace hall {

// The delivery address of a goods prize: name, phone, province, city and
// district from pickers, and the street address. It remembers the last
// addressee of the user and, on save, sends the exchange with the address:
// the ticket exchange of a template (ticket mode) or the claim of an owned
// prize (prize mode).
class AddresseeInfoLayer : public DialogBase {
public:
    static constexpr engine::Color4B kTypedColour{123, 97, 82, 255};
    static constexpr engine::Color4B kPlaceholderColour{174, 172, 169, 255};
    enum class Picker { Province = 0, City = 1, District = 2 };

    static std::shared_ptr<AddresseeInfoLayer> create(int64_t id) {
        return DialogBase::create<AddresseeInfoLayer>(std::nullopt, id);
    }
    const char* getTypeName() const override { return "AddresseeInfoLayer"; }

    void onCreate(int64_t id);
    void showWithPrize();
    // Called once the form has sent its request, right before it goes.
    void setOnSent(std::function<void()> onSent) { _onSent = std::move(onSent); }

    void onEnter() override;
    void onEnterTransitionFinish() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void onSaveBtnClick();
    void onCloseBtnClick();
    void onPickerBtnClick(Picker picker);
    void onAddressTextClick();
    void pick(Picker picker, const std::string& name);

    bool prizeMode() const { return _showType == 1; }
    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }
    const std::shared_ptr<engine::ui::EditBox>& nameBox() const { return _nameBox; }
    const std::shared_ptr<engine::ui::EditBox>& phoneBox() const { return _phoneBox; }
    const std::shared_ptr<engine::ui::EditBox>& addressBox() const { return _addressBox; }
    const std::shared_ptr<engine::ui::Text>& addressText() const { return _addressText; }
    const std::shared_ptr<engine::ui::ScrollView>& pickerView(Picker p) const { return _pickers[idx(p)].view; }
    const std::shared_ptr<engine::ui::Text>& pickedText(Picker p) const { return _pickers[idx(p)].chosen; }

private:
    struct PickerParts {
        std::shared_ptr<engine::ui::ScrollView> view;
        std::shared_ptr<engine::ui::Widget> model;
        std::shared_ptr<engine::ui::Text> chosen;
    };
    static size_t idx(Picker p) { return static_cast<size_t>(p); }
    std::shared_ptr<AddresseeInfoLayer> self();
    void fillPicker(Picker picker, const std::vector<std::string>& names);
    void showAddress(const std::string& text);
    void onAddressBoxEvent(const std::string& event);
    void onBoxEvent(const std::string& event, float lift);
    void close();

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg;
    std::shared_ptr<engine::ui::EditBox> _nameBox, _phoneBox, _addressBox;
    std::shared_ptr<engine::ui::Text> _addressText;
    std::string _addressPlaceholder;
    std::array<PickerParts, 3> _pickers;
    FormKit::KeyboardShift _shift;
    std::function<void()> _onSent;
    int64_t _id = 0;
    int _showType = 0;  // 0 ticket, 1 prize
    // Lets the touch that ends a keyboard entry pass without closing.
    bool _bEditClose = true;
    bool _closing = false;
};

}  // namespace hall
