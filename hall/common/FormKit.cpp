#include "hall/common/FormKit.h"

#include <algorithm>

#include "engine/2d/Node.h"
#include "engine/actions/Actions.h"
#include "engine/platform/Device.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/Text.h"
#include "hall/common/ScreenHelpers.h"

namespace hall::FormKit {

std::vector<Utf8Char> utf8Chars(std::string_view text) {
    std::vector<Utf8Char> out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        size_t len = 0;
        if (b >= 1 && b <= 127)
            len = 1;
        else if (b >= 192 && b <= 223)
            len = 2;
        else if (b >= 224 && b <= 239)
            len = 3;
        else if (b >= 240 && b <= 247)
            len = 4;
        if (len == 0) {
            ++i;
            continue;
        }
        len = std::min(len, text.size() - i);
        out.push_back({i, len, b <= 127 ? 1 : 2});
        i += len;
    }
    return out;
}

size_t utf8Length(std::string_view text) {
    return utf8Chars(text).size();
}

int displayWidth(std::string_view text) {
    int total = 0;
    for (const auto& c : utf8Chars(text)) total += c.width;
    return total;
}

PhoneCheck checkPhoneNumber(std::string_view text) {
    if (text.empty()) return PhoneCheck::Empty;
    if (utf8Length(text) != kPhoneNumberLength) return PhoneCheck::WrongLength;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return PhoneCheck::NotDigits;
    return PhoneCheck::Ok;
}

const char* phoneCheckToast(PhoneCheck result) {
    switch (result) {
        case PhoneCheck::Empty:
            return "STRING_USER_INFO_PHONE_EMPTY";
        case PhoneCheck::WrongLength:
            return "STRING_WRONG_MOBILE_NUMBER";
        case PhoneCheck::NotDigits:
            return "STRING_MOBILE_NUMBER_MUST_INT";
        case PhoneCheck::Ok:
            break;
    }
    return "";
}

std::shared_ptr<engine::ui::EditBox> replaceTextField(const std::shared_ptr<engine::ui::TextField>& field,
                                                      engine::ui::EditBox::InputMode mode) {
    if (!field) return nullptr;
    auto box = engine::ui::EditBox::create(field->getContentSize());
    box->setName(field->getName());
    box->setAnchorPoint(field->getAnchorPoint());
    box->setPosition(field->getPosition());
    box->setFont(field->getFontName(), field->getFontSize());
    box->setFontColor(field->getTextColor());
    box->setPlaceholderFont(field->getFontName(), field->getFontSize());
    box->setPlaceHolder(field->getPlaceHolder());
    box->setPlaceholderFontColor(field->getPlaceHolderColor());
    if (field->isMaxLengthEnabled()) box->setMaxLength(field->getMaxLength());
    if (field->isPasswordEnabled()) box->setInputFlag(engine::ui::EditBox::InputFlag::PASSWORD);
    box->setInputMode(mode);
    if (!field->getString().empty()) box->setText(field->getString());
    if (const auto* layout = field->getLayoutComponent())
        GameClientLibUtil::copyLayoutComponent(box->getOrCreateLayoutComponent(), layout);
    if (auto* parent = field->getParent()) {
        const int z = field->getLocalZOrder();
        auto keep = field;
        field->removeFromParent();
        parent->addChild(box, z);
    }
    return box;
}

bool onIos() {
    const auto p = engine::Device::getTargetPlatform();
    return p == engine::TargetPlatform::IPhone || p == engine::TargetPlatform::IPad;
}

void KeyboardShift::editingBegan(engine::Node* root, float distance) {
    if (!root || !onIos() || _shifted != 0 || distance == 0) return;
    _shifted = distance;
    root->runAction(engine::MoveBy::create(kMoveTime, engine::Vec2(0, distance)));
}

void KeyboardShift::editingReturned(engine::Node* root) {
    if (!root || _shifted == 0) return;
    root->runAction(engine::MoveBy::create(kMoveTime, engine::Vec2(0, -_shifted)));
    _shifted = 0;
}

void ResendCountdown::start(engine::Node* owner, int seconds, Tick tick, Done done) {
    stop();
    if (!owner) return;
    _owner = owner;
    _left = std::max(0, seconds);
    _tick = std::move(tick);
    _done = std::move(done);
    if (_tick) _tick(_left);
    owner->schedule(
        [this](float) {
            if (--_left >= 0) {
                if (_tick) _tick(_left);
                return;
            }
            auto done = std::move(_done);
            stop();
            if (done) done();
        },
        1.0f, _key);
}

void ResendCountdown::stop() {
    if (_owner) _owner->unschedule(_key);
    _owner = nullptr;
    _left = 0;
    _tick = nullptr;
    _done = nullptr;
}

}  // namespace hall::FormKit
