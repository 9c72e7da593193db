/*
 * Shows broadcast messages one at a time as lines that rise into a panel, rest, then scroll off to
 * the left. handlePlazaMessage() filters, queues and logs each message, and starts showTrumpet()
 * when nothing is playing. From there showTrumpet() keeps itself going: the action it starts for
 * one line calls it again for the next, until the queue is empty. Event handling is tied to
 * onEnter() and onExit(), while init() must have saved the text template before a line can be
 * built.
 */
#include "hall/uibehave_3/ui/speaker/TrumpetLayer.h"

#include <cmath>

#include "engine/2d/Scene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/core/WebAnswerArgs.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "native/Defines.h"

namespace hall {

// Works in one pass over the input, so an ampersand it writes is never escaped again: a<b&c
// becomes a&lt;b&amp;c. Bytes of multi-byte UTF-8 characters match no case and pass through
// unchanged.
std::string escapeRichText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string trumpetMarkup(const std::string& text, float fontSize) {
    // The cast drops any fraction, so 24.5 is written as 24; to_string on the float itself would
    // write 24.500000.
    return "<font color=\"#FFFFFF\" size=\"" + std::to_string(static_cast<int>(fontSize)) + "\"> " +
           escapeRichText(text) + " </font>";
}

std::shared_ptr<TrumpetLayer> TrumpetLayer::create() {
    auto layer = std::make_shared<TrumpetLayer>();
    return layer->init() ? layer : nullptr;
}

bool TrumpetLayer::init() {
    engine::Layer::init();
    _rootNode = _kit.loadLayout("ui/ui_3/trumpet_layer.csb");
    const auto win = engine::Director::getInstance()->getWinSize();
    // Only the width follows the window, e.g. about 826 for a window 1280 wide. The layout pass
    // has to come after this so that the children are placed by the new width.
    _rootNode->setContentSize(engine::Size(0.6457f * win.width, _rootNode->getContentSize().height));
    engine::ui::Helper::doLayout(_rootNode.get());
    addChild(_rootNode);

    _trumpetShowPanel = _kit.require<engine::ui::Layout>("showPanel");
    auto tpl = _kit.require<engine::ui::Text>("trumpet_context");
    // Position, anchor and a clone are saved before the panel is emptied below; every later line
    // is built from these.
    _trumpetData.spritePosition = tpl->getPosition();
    _trumpetData.spriteAnchorPoint = tpl->getAnchorPoint();
    _trumpetData.contextExample = std::dynamic_pointer_cast<engine::ui::Text>(tpl->clone());
    _trumpetShowPanel->removeAllChildren();
    _trumpetEditBtn = _kit.require<engine::ui::Button>("edit_btn");
    _kit.wire(_trumpetEditBtn, &TrumpetLayer::onEditBtnClick);
    // A tap on the scrolling line opens the speaker dialog as the button does.
    _trumpetShowPanel->setTouchEnabled(true);
    _kit.wire(_trumpetShowPanel, &TrumpetLayer::onEditBtnClick);
    return true;
}

void TrumpetLayer::onEnter() {
    engine::Layer::onEnter();
    // The handler holds a weak pointer, so the callback itself does not keep the layer alive and
    // does nothing once the layer is gone.
    std::weak_ptr<TrumpetLayer> weak = std::static_pointer_cast<TrumpetLayer>(shared_from_this());
    theHallEventMgr().registerUiHandler(HallEventType::EVENT_PLAZA_MESSAGE,
                                        std::static_pointer_cast<TrumpetLayer>(shared_from_this()),
                                        [weak](const HallEventArgs& a) {
                                            if (auto self = weak.lock()) self->onBusMessage(a);
                                        });
}

void TrumpetLayer::onExit() {
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
    engine::Layer::onExit();
}

void TrumpetLayer::onBusMessage(const HallEventArgs& args) {
    // A message without a third argument is passed on with empty text, not dropped.
    const std::string text = args.has(2) ? args.get<std::string>(2) : std::string();
    handlePlazaMessage(intArg(args, 0), intArg(args, 1), text);
}

void TrumpetLayer::onEditBtnClick() {
    const std::string name = std::string(UIBehave) + ".ui.PlazaMeaasgeLayer";
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || !engine::ModuleRegistry::instance().exists(name)) {
        GameClientLibUtil::reportUnavailableScreen("TrumpetLayer: no speaker message dialog");
        return;
    }
    // The dialog goes into the running scene, not under this layer, so it is not bound to the
    // banner's panel.
    if (auto dlg = engine::ModuleRegistry::instance().create<engine::Node>(name)) scene->addChild(dlg);
}

// A message without the scroller flag is neither queued nor logged. The line on screen has already
// left the queue, so the limit counts waiting messages only: with 50 waiting, a new one makes 51
// and the oldest is dropped.
void TrumpetLayer::handlePlazaMessage(int64_t msgType, int64_t flags, const std::string& text) {
    const int64_t scroller = native::GameDefine::MSG_FLAG_SHOW_SCROLLER;
    if ((flags & scroller) != scroller) return;
    _plazaScrollMsg.push_back({text, msgType});
    while (_plazaScrollMsg.size() > kMaxQueued) _plazaScrollMsg.pop_front();
    auto& log = theHallDataMgr().plazaMessageLog;
    // The log is reset to an array if it holds anything else, because push_back and the trimming
    // below rely on that.
    if (!log.is_array()) log = nlohmann::json::array();
    log.push_back({{"context", text}, {"msgType", msgType}});
    while (log.size() > kMaxLogged) log.erase(log.begin());
    // While a line is playing, its own end callback fetches the next message, so starting here as
    // well would run two chains at once.
    if (!_trumpetPlaying) showTrumpet(nullptr);
}

// Takes the next message and starts its line; previous is the line that has just finished, or null
// for the first of a run.
void TrumpetLayer::showTrumpet(const std::shared_ptr<engine::Node>& previous) {
    if (_plazaScrollMsg.empty()) {
        // This also removes the finished line. Clearing the playing flag lets the next message
        // start a new run.
        _trumpetShowPanel->removeAllChildren();
        _trumpetPlaying = false;
        _newMoveSprite.reset();
        return;
    }
    const Message msg = _plazaScrollMsg.front();
    _plazaScrollMsg.pop_front();

    const float fontSize = _trumpetData.contextExample ? _trumpetData.contextExample->getFontSize() : 24;
    const auto tplPos = _trumpetData.spritePosition;
    auto line = engine::Node::create();
    line->setContentSize(_trumpetShowPanel->getContentSize());
    line->setAnchorPoint(_trumpetData.spriteAnchorPoint);
    line->setName("trumpet_line");
    // The message is escaped inside the markup, so it always parses; should
    // it not, the line still shows the text as one plain white run.
    auto label = engine::ui::RichText::createWithXML(trumpetMarkup(msg.context, fontSize));
    if (!label) {
        engine::cclog("TrumpetLayer: speaker line shown without markup");
        label = engine::ui::RichText::create();
        // The raw text is used here because this path parses no markup, and escaped entities would
        // show as written.
        label->pushBackElement(
            engine::ui::RichElementText::create(0, engine::Color3B::WHITE, 255, " " + msg.context + " ", "", fontSize));
    }
    // The text is laid out now because the scroll distance below depends on the label's width.
    label->formatText();
    label->setName("trumpet_label");
    label->setAnchorPoint(_trumpetData.spriteAnchorPoint);
    label->setPosition(tplPos);
    line->addChild(label);
    line->setPosition(tplPos.x, 0);
    _trumpetShowPanel->addChild(line);

    const float w = label->getContentSize().width;
    // The speed stays constant, so longer text takes longer. With a template x of 10 and a label
    // 490 wide, endX is -500, the distance 510 and the scroll time 5.1 seconds at speed 100.
    const float endX = -(label->getPositionX() + w);
    const float scrollTime = std::fabs(endX - tplPos.x) / kScrollSpeed;
    std::weak_ptr<TrumpetLayer> weak = std::static_pointer_cast<TrumpetLayer>(shared_from_this());
    std::weak_ptr<engine::Node> weakLine = line;
    // The root node runs the sequence and the line is only its target. The callback comes after
    // the rise, the rest and the scroll, 7.2 seconds in the example above.
    _rootNode->runAction(engine::Sequence::create(
        engine::TargetedAction::create(
            line,
            engine::Sequence::create(engine::MoveTo::create(kRiseTime, tplPos), engine::DelayTime::create(kRestTime),
                                     engine::MoveTo::create(scrollTime, engine::Vec2(endX, tplPos.y)))),
        engine::CallFunc::create([weak, weakLine] {
            auto self = weak.lock();
            auto done = weakLine.lock();
            if (self && done) self->showTrumpet(done);
        })));
    if (previous) {
        // A line is as tall as the panel, so the old one moves up to twice the panel height, e.g.
        // 80 for a panel of 40. It leaves while the new line rises, and is removed afterwards.
        const float outY = _trumpetShowPanel->getContentSize().height + previous->getContentSize().height;
        std::weak_ptr<engine::Node> weakPrev = previous;
        _rootNode->runAction(engine::Sequence::create(
            engine::TargetedAction::create(
                previous, engine::MoveTo::create(kRiseTime, engine::Vec2(previous->getPositionX(), outY))),
            engine::CallFunc::create([weakPrev] {
                if (auto p = weakPrev.lock()) p->removeFromParent();
            })));
    }
    _trumpetPlaying = true;
    _newMoveSprite = line;
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.TrumpetLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return TrumpetLayer::create(); });

}  // namespace hall
