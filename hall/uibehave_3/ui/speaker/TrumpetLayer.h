#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/2d/Layer.h"
#include "engine/base/Types.h"
#include "hall/common/ScreenKit.h"

namespace engine::ui {
class Button;
class Layout;
class Text;
}  // namespace engine::ui

namespace hall {

class HallEventArgs;

// The rich-text markup of one speaker line: white, at the template's font
// size, with the message's own text escaped so that a broadcast shows as
// text and can never open a tag of its own.
std::string trumpetMarkup(const std::string& text, float fontSize);
std::string escapeRichText(const std::string& text);

// The speaker banner: scrolls the plaza's broadcast messages one after another.
class TrumpetLayer : public engine::Layer {
public:
    // Broadcasts arrive faster than they scroll at busy times; the oldest
    // waiting ones are dropped beyond these.
    static constexpr size_t kMaxQueued = 50;
    static constexpr size_t kMaxLogged = 100;
    static constexpr float kRiseTime = 0.6f;
    static constexpr float kRestTime = 1.5f;
    static constexpr float kScrollSpeed = 100;

    struct TrumpetData {
        engine::Vec2 spritePosition;
        engine::Vec2 spriteAnchorPoint;
        std::shared_ptr<engine::ui::Text> contextExample;
    };
    struct Message {
        std::string context;
        int64_t msgType = 0;
    };

    static std::shared_ptr<TrumpetLayer> create();
    bool init() override;
    const char* getTypeName() const override { return "TrumpetLayer"; }

    void onEnter() override;
    void onExit() override;

    void handlePlazaMessage(int64_t msgType, int64_t flags, const std::string& text);
    void showTrumpet(const std::shared_ptr<engine::Node>& previous);

    bool isPlaying() const { return _trumpetPlaying; }
    const std::deque<Message>& queue() const { return _plazaScrollMsg; }
    const std::shared_ptr<engine::Node>& currentLine() const { return _newMoveSprite; }
    const std::shared_ptr<engine::ui::Layout>& showPanel() const { return _trumpetShowPanel; }
    int layoutErrorCount() const { return _kit.errorCount(); }

private:
    void onEditBtnClick();
    void onBusMessage(const HallEventArgs& args);

    ScreenKit _kit{this};
    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Layout> _trumpetShowPanel;
    TrumpetData _trumpetData;
    std::shared_ptr<engine::ui::Button> _trumpetEditBtn;
    std::deque<Message> _plazaScrollMsg;
    bool _trumpetPlaying = false;
    std::shared_ptr<engine::Node> _newMoveSprite;
};

}  // namespace hall
