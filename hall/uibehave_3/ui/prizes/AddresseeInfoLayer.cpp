#include "hall/uibehave_3/ui/prizes/AddresseeInfoLayer.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/ui/prizes/PrizeRules.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"

namespace hall {

namespace {

constexpr float kAddressLift = 50.0f;
constexpr float kPhoneLift = 30.0f;
constexpr std::array<AddresseeInfoLayer::Picker, 3> kPickers{
    AddresseeInfoLayer::Picker::Province, AddresseeInfoLayer::Picker::City, AddresseeInfoLayer::Picker::District};

}  // namespace

std::shared_ptr<AddresseeInfoLayer> AddresseeInfoLayer::self() {
    return std::static_pointer_cast<AddresseeInfoLayer>(shared_from_this());
}

void AddresseeInfoLayer::onCreate(int64_t id) {
    _id = id;
    _rootNode = loadFullWindowLayout("ui/ui_3/addressee_info_layer.csb");

    _bg = require<engine::ui::Widget>("bg_img");
    wire(require<engine::ui::Button>("close_btn"), &AddresseeInfoLayer::onCloseBtnClick);
    wire(require<engine::ui::Button>("save_btn"), &AddresseeInfoLayer::onSaveBtnClick);

    using Mode = engine::ui::EditBox::InputMode;
    _nameBox = FormKit::replaceTextField(require<engine::ui::TextField>("name_textfield"), Mode::SINGLE_LINE);
    _phoneBox = FormKit::replaceTextField(require<engine::ui::TextField>("phone_textfield"), Mode::PHONE_NUMBER);
    _phoneBox->setMaxLength(static_cast<int>(FormKit::kPhoneNumberLength));
    _addressBox = FormKit::replaceTextField(require<engine::ui::TextField>("address_textfield"), Mode::SINGLE_LINE);
    _addressBox->setVisible(false);
    _addressPlaceholder = _addressBox->getPlaceHolder();
    std::weak_ptr<AddresseeInfoLayer> weak = self();
    for (const auto& box : {_nameBox, _phoneBox, _addressBox}) box->setFontColor(kTypedColour);
    _nameBox->registerScriptEditBoxHandler([weak](const std::string& ev, engine::ui::EditBox*) {
        if (auto s = weak.lock()) s->onBoxEvent(ev, 0);
    });
    _phoneBox->registerScriptEditBoxHandler([weak](const std::string& ev, engine::ui::EditBox*) {
        if (auto s = weak.lock()) s->onBoxEvent(ev, kPhoneLift);
    });
    _addressBox->registerScriptEditBoxHandler([weak](const std::string& ev, engine::ui::EditBox*) {
        if (auto s = weak.lock()) s->onAddressBoxEvent(ev);
    });

    _addressText = require<engine::ui::Text>("address_text");
    _addressText->setTouchEnabled(true);
    wire(_addressText, &AddresseeInfoLayer::onAddressTextClick);
    showAddress("");

    const std::array<const char*, 3> prefix{"provinces", "cities", "districts"};
    for (Picker p : kPickers) {
        PickerParts& parts = _pickers[idx(p)];
        const std::string base = prefix[idx(p)];
        parts.view = require<engine::ui::ScrollView>(base + "_scrolllView");
        parts.view->setVisible(false);
        parts.view->setScrollBarEnabled(false);
        if (auto tpl = GameClientLibUtil::seekChildByName<engine::ui::Widget>(parts.view.get(), "item_text")) {
            parts.model = tpl;
            tpl->removeFromParent();
        } else {
            parts.model = require<engine::ui::Text>("item_text");
        }
        parts.chosen = require<engine::ui::Text>(base + "_text");
        parts.chosen->setString("");
        for (const std::string& opener : {base + "_img", base + "_btn"}) {
            auto w = require<engine::ui::Widget>(opener);
            w->setTouchEnabled(true);
            w->addClickEventListener([weak, p](engine::ui::Widget*) {
                if (auto s = weak.lock()) {
                    playClickSound();
                    s->onPickerBtnClick(p);
                }
            });
        }
    }
    if (HallContext::current()) fillPicker(Picker::Province, PrizeRules::provinces(theConfigMgr().getGeographyJson()));
}

void AddresseeInfoLayer::showWithPrize() {
    _showType = 1;
}

void AddresseeInfoLayer::onEnter() {
    DialogBase::onEnter();
    showEnterAnimation(_rootNode);
}

void AddresseeInfoLayer::onEnterTransitionFinish() {
    if (!HallContext::current()) return;
    auto& cfg = theConfigMgr();
    cfg.loadUserConfigValue();
    if (cfg._addresseeDetail.empty()) return;
    auto parts = splitAddresseeDetail(cfg._addresseeDetail);
    parts.resize(6);
    _addressBox->setText(parts[0]);
    showAddress(parts[0]);
    _nameBox->setText(parts[1]);
    _phoneBox->setText(parts[2]);
    _pickers[idx(Picker::Province)].chosen->setString(parts[3]);
    _pickers[idx(Picker::City)].chosen->setString(parts[4]);
    _pickers[idx(Picker::District)].chosen->setString(parts[5]);
}

void AddresseeInfoLayer::fillPicker(Picker picker, const std::vector<std::string>& names) {
    PickerParts& parts = _pickers[idx(picker)];
    parts.view->removeAllChildren();
    std::weak_ptr<AddresseeInfoLayer> weak = self();
    int n = 0;
    for (const std::string& name : names) {
        auto row = parts.model->cloneWidget();
        row->setName("item_text_" + std::to_string(++n));
        if (auto text = std::dynamic_pointer_cast<engine::ui::Text>(row)) text->setString(name);
        row->setTouchEnabled(true);
        row->addClickEventListener([weak, picker, name](engine::ui::Widget*) {
            if (auto s = weak.lock()) s->pick(picker, name);
        });
        parts.view->addChild(row);
    }
    GameClientLibUtil::alignItemsWithAverage(parts.view.get(), parts.model.get(), "Horizontally", 1, 0.0f, 1.01f);
    parts.view->jumpToPercentVertical(0);
}

void AddresseeInfoLayer::onPickerBtnClick(Picker picker) {
    for (Picker p : kPickers) {
        auto& view = _pickers[idx(p)].view;
        view->setVisible(p == picker ? !view->isVisible() : false);
    }
}

void AddresseeInfoLayer::pick(Picker picker, const std::string& name) {
    PickerParts& parts = _pickers[idx(picker)];
    parts.chosen->setString(name);
    parts.view->setVisible(false);
    if (!HallContext::current()) return;
    const auto& geography = theConfigMgr().getGeographyJson();
    const std::string province = _pickers[idx(Picker::Province)].chosen->getString();
    if (picker == Picker::Province) {
        _pickers[idx(Picker::City)].chosen->setString("");
        _pickers[idx(Picker::District)].chosen->setString("");
        fillPicker(Picker::City, PrizeRules::cities(geography, name));
        fillPicker(Picker::District, {});
    } else if (picker == Picker::City) {
        _pickers[idx(Picker::District)].chosen->setString("");
        fillPicker(Picker::District, PrizeRules::districts(geography, province, name));
    }
}

void AddresseeInfoLayer::showAddress(const std::string& text) {
    if (text.empty()) {
        _addressText->setString(_addressPlaceholder);
        _addressText->setTextColor(kPlaceholderColour);
    } else {
        _addressText->setString(text);
        _addressText->setTextColor(kTypedColour);
    }
}

void AddresseeInfoLayer::onAddressTextClick() {
    _addressBox->setVisible(true);
    _addressBox->openKeyboard();
}

void AddresseeInfoLayer::onAddressBoxEvent(const std::string& event) {
    if (event == "began") {
        _addressText->setString("");
        _addressText->setVisible(false);
        _shift.editingBegan(_rootNode.get(), kAddressLift);
    } else if (event == "return") {
        _bEditClose = false;
        _shift.editingReturned(_rootNode.get());
        showAddress(_addressBox->getText());
        _addressBox->setVisible(false);
        _addressText->setVisible(true);
    }
}

void AddresseeInfoLayer::onBoxEvent(const std::string& event, float lift) {
    if (event == "began" && lift > 0) {
        _shift.editingBegan(_rootNode.get(), lift);
    } else if (event == "return") {
        _bEditClose = false;
        _shift.editingReturned(_rootNode.get());
    }
}

void AddresseeInfoLayer::onSaveBtnClick() {
    if (_id == 0 || _closing || !HallContext::current()) return;
    PrizeRules::Addressee a{_addressBox->getText(),
                            _nameBox->getText(),
                            _phoneBox->getText(),
                            _pickers[idx(Picker::Province)].chosen->getString(),
                            _pickers[idx(Picker::City)].chosen->getString(),
                            _pickers[idx(Picker::District)].chosen->getString()};
    if (const char* toast = PrizeRules::checkAddressee(a)) {
        ToastLayer::show(ClientString::get(toast));
        return;
    }
    auto& cfg = theConfigMgr();
    cfg._addresseeDetail = joinAddresseeDetail({a.address, a.name, a.phone, a.province, a.city, a.district});
    cfg.writeStringUserConfig(ConfigStringValues::CONFIG_STRING_ADDRESSEE_DETAIL);
    const std::string address = PrizeRules::receiverAddress(a);
    auto& api = theVeskApiRequestLua();
    if (prizeMode()) {
        api.requestPrizeExchange(_id, address, a.name, a.phone);
    } else {
        api.requestAwardTicket2(_id, 1, address, a.name, a.phone);
    }
    auto keep = self();
    _closing = true;
    if (_onSent) _onSent();
    removeFromParent();
}

void AddresseeInfoLayer::onCloseBtnClick() {
    close();
}

void AddresseeInfoLayer::onClose() {
    if (_closing) return;
    playClickSound();
    close();
}

void AddresseeInfoLayer::close() {
    if (_closing) return;
    _closing = true;
    runCloseAnimationAndRemove(_rootNode);
}

void AddresseeInfoLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || _closing) return;
    auto inside = [&](const std::shared_ptr<engine::ui::Widget>& w) {
        if (!w || !w->getParent()) return false;
        return w->getBoundingBox().containsPoint(w->getParent()->convertToNodeSpace(touch->getLocation()));
    };
    for (Picker p : kPickers) {
        auto& view = _pickers[idx(p)].view;
        if (view->isVisible() && !inside(view)) {
            view->setVisible(false);
            _bEditClose = true;
            return;
        }
    }
    if (!_bEditClose) {
        _bEditClose = true;
        return;
    }
    if (!inside(_bg)) onClose();
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.AddresseeInfoLayer", engine::Node, [](const engine::ModuleArgs& a) {
    return AddresseeInfoLayer::create(engine::moduleArg<int64_t>(a, 0, 0));
});

}  // namespace hall
