/*
 * Builds a modal box, puts it over the running scene and reports the user's choice through a
 * callback. create() runs init(), which installs the touch blocker and then builds the panel and
 * its buttons. A click goes through the OK or Cancel method to close(), which stores the result,
 * runs the callback and takes the layer off its parent. show() also remembers the box for
 * current().
 */
#include "native/MessageBoxLayer.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace native {

namespace {
// Weak, so remembering a box does not keep it alive. A later show() replaces the entry even while
// the earlier box is open.
std::weak_ptr<MessageBoxLayer> g_current;

constexpr float kPanelWidth = 600, kPanelHeight = 320;
constexpr float kButtonWidth = 180, kButtonHeight = 64;
constexpr float kFontSize = 28;

// A drawn face with the title on it; the size stays the one given whether or
// not the picture is found.
std::shared_ptr<engine::ui::Button> makeButton(const std::string& name, const std::string& title, const char* face) {
    auto b = engine::ui::Button::create(face);
    b->setScale9Enabled(true);
    // Turned off before the size is set, so that the picture's own size does not replace it.
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize(engine::Size(kButtonWidth, kButtonHeight));
    b->setTitleText(title);
    b->setTitleFontSize(kFontSize);
    b->setTitleColor(MessageBoxLayer::kTitleColor);
    b->setName(name);
    return b;
}
}  // namespace

// A type other than OK_CANCEL becomes OK, so 7 is stored as 1 and the code below has just two
// cases to handle.
MessageBoxLayer::MessageBoxLayer(std::string text, int type, Callback cb)
    : _text(std::move(text)),
      _type(type == MSGBOX_TYPE_OK_CANCEL ? MSGBOX_TYPE_OK_CANCEL : MSGBOX_TYPE_OK),
      _cb(std::move(cb)) {}

bool MessageBoxLayer::init() {
    if (!Layer::init()) return false;
    setName("MessageBoxLayer");
    // Modal: every touch stops here while the box is on the scene.
    auto modal = engine::EventListenerTouchOneByOne::create();
    modal->setSwallowTouches(true);
    // Only a claimed touch is swallowed, so this must return true.
    modal->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    // Scene graph priority asks the nodes drawn on top first, so the buttons still get their
    // touches before this layer takes the rest.
    if (auto* d = getEventDispatcher()) d->addEventListenerWithSceneGraphPriority(modal, this);
    buildPanel();
    return true;
}

void MessageBoxLayer::buildPanel() {
    const auto win = getContentSize();
    _dim = engine::LayerColor::create(kDim, win.width, win.height);
    _dim->setName("msgbox_dim");
    addChild(_dim);

    _panel = engine::ui::Layout::create();
    _panel->setName("msgbox_panel");
    _panel->setContentSize(engine::Size(kPanelWidth, kPanelHeight));
    _panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _panel->setPosition(win.width / 2, win.height / 2);
    // Opaque either way: the drawn frame, or a plain fill where it is missing.
    if (engine::FileUtils::getInstance().isFileExist(kPanelImage)) {
        _panel->setBackGroundImage(kPanelImage);
        _panel->setBackGroundImageScale9Enabled(true);
    } else {
        _panel->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
        _panel->setBackGroundColor(kPanelColor);
        _panel->setBackGroundColorOpacity(255);
    }
    addChild(_panel);

    _msgText = engine::ui::Text::create(_text, "", kFontSize);
    _msgText->setName("msg_text");
    _msgText->setTextColor(kTextColor);
    // The area is 540 by 176. Centred at y = (320 + 64 + 20) / 2 = 202 it spans 114 to 290, which
    // leaves 30 above the button's top edge at 84 and 30 below the panel's top.
    _msgText->setTextAreaSize(engine::Size(kPanelWidth - 60, kPanelHeight - kButtonHeight - 80));
    _msgText->setTextHorizontalAlignment(engine::ui::TextHAlignment::CENTER);
    _msgText->setTextVerticalAlignment(engine::ui::TextVAlignment::CENTER);
    _msgText->setPosition(kPanelWidth / 2, (kPanelHeight + kButtonHeight + 20) / 2);
    _panel->addChild(_msgText);

    // The box owns the buttons and they own these closures, so a shared pointer here would be a
    // cycle that never frees the box. shared_from_this() needs an existing shared owner, which is
    // why create() calls init() after make_shared and the constructor does not build the panel.
    std::weak_ptr<MessageBoxLayer> weak = std::static_pointer_cast<MessageBoxLayer>(shared_from_this());
    const float buttonY = 20 + kButtonHeight / 2;
    _okBtn = makeButton("ok_btn", "确定", kOkImage);
    _okBtn->addClickEventListener([weak](engine::ui::Widget*) {
        if (auto self = weak.lock()) self->onOkBtnClick();
    });
    _panel->addChild(_okBtn);
    if (_type == MSGBOX_TYPE_OK_CANCEL) {
        _cancelBtn = makeButton("cancel_btn", "取消", kCancelImage);
        _cancelBtn->addClickEventListener([weak](engine::ui::Widget*) {
            if (auto self = weak.lock()) self->onCancelBtnClick();
        });
        _panel->addChild(_cancelBtn);
        // The centres are 150 and 450, so the 180 wide buttons span 60 to 240 and 360 to 540.
        _okBtn->setPosition(kPanelWidth / 4, buttonY);
        _cancelBtn->setPosition(kPanelWidth * 3 / 4, buttonY);
    } else {
        _okBtn->setPosition(kPanelWidth / 2, buttonY);
    }
}

std::shared_ptr<MessageBoxLayer> MessageBoxLayer::create(const std::string& text, int type, Callback cb) {
    auto box = std::make_shared<MessageBoxLayer>(text, type, std::move(cb));
    return box->init() ? box : nullptr;
}

std::shared_ptr<MessageBoxLayer> MessageBoxLayer::show(const std::string& text, int type, Callback cb) {
    auto box = create(text, type, std::move(cb));
    if (!box) return nullptr;
    g_current = box;
    engine::cclog("message box: " + text);
    // Without a director or a running scene the box is still returned and counts as current, but
    // has no parent.
    if (auto* dir = engine::Director::peekInstance())
        if (auto scene = dir->getRunningScene()) scene->addChild(box, SHOW_Z_ORDER);
    return box;
}

std::shared_ptr<MessageBoxLayer> MessageBoxLayer::current() {
    auto b = g_current.lock();
    return b && b->isOpen() ? b : nullptr;
}

void MessageBoxLayer::onCancelBtnClick() {
    if (_type == MSGBOX_TYPE_OK_CANCEL) close(MSGBOX_RESULT_CANCEL);
}

void MessageBoxLayer::close(int result) {
    // A second click, or one made from inside the callback, stops here, so the first result
    // stands.
    if (!_open) return;
    _open = false;
    _result = result;
    // Kept alive while the callback runs, even after it leaves the scene.
    auto self = std::static_pointer_cast<MessageBoxLayer>(shared_from_this());
    if (_cb) {
        // Moved out so that the function and what it captured are released after the call, even if
        // it captured this box.
        auto cb = std::move(_cb);
        cb(*this);
    }
    removeFromParent();
}

}  // namespace native
