/*
 * Declares the daily sign-in dialog, which owns its nodes and flags but reads the streak from
 * shared data at each redraw. onCreate fills the day cells once, onEnter and onExit join and leave
 * the event bus, and the two handle methods take the server's answers. SignInRules decides how the
 * cells look, and the last decision is kept in _drawn and _latestDrawn for callers to read.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "hall/common/DialogBase.h"
#include "hall/uibehave_3/ui/rewards/SignInRules.h"

namespace engine::ui {
class Button;
class ImageView;
class Widget;
}  // namespace engine::ui

namespace native {
class WaitingLayer;
}

namespace hall {

// The daily sign-in: five day cells of the streak and the sign-in button.
// The state lives in theHallDataMgr().signInInfo, which the task centre's
// sign-in row reads too.
class SignInLayer : public DialogBase {
public:
    static constexpr const char* kLayout = "ui/ui_3/signin_layer.csb";
    static constexpr const char* kPopUpKind = "signIn";
    static constexpr const char* kPage = "signin_layer";
    static constexpr const char* kTodayFrame = "images/Signin3/item_bg1.png";
    static constexpr const char* kNextFrame = "images/Signin3/item_bg2.png";
    static constexpr int kWaitingZ = 10;
    static constexpr int kBackBtnZ = 100;

    static std::shared_ptr<SignInLayer> create() { return DialogBase::create<SignInLayer>(std::nullopt); }
    static std::shared_ptr<SignInLayer> new_() { return create(); }
    const char* getTypeName() const override { return "SignInLayer"; }

    void onCreate();
    void onEnter() override;
    void onExit() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void updateSignInInfo();
    void onSignInBtnClick();
    void onBackBtnClick();
    void handleSignInInfo(bool ok, const nlohmann::json& answer);
    void handleSignInResult(bool ok, const nlohmann::json& answer);

    // For tests.
    bool isSetUp() const { return _setUp; }
    // The pointer doubles as the flag: it is reset as soon as the waiting layer is taken down.
    bool isWaiting() const { return _waitingLayer != nullptr; }
    bool isClosing() const { return _closing; }
    // Takes the cell's number, 1 to 5. For any other, at() throws std::out_of_range; 0 turns into
    // a huge index and throws as well.
    SignInRules::Cell cellState(int i) const { return _drawn.at(static_cast<size_t>(i - 1)); }
    const nlohmann::json& classId() const { return _classId; }
    std::optional<int64_t> latestDrawn() const { return _latestDrawn; }

private:
    // The nodes of one cell, with the frame's look as the layout gave it. After a complete
    // onCreate the frame is set, while the mark, labels and reward picture may be null.
    struct DayCell {
        std::shared_ptr<engine::ui::Widget> cell;
        std::shared_ptr<engine::ui::ImageView> frame;
        std::shared_ptr<engine::Node> signedMark;
        std::shared_ptr<engine::Node> dayNum;
        std::shared_ptr<engine::ui::ImageView> rewardImg;
        std::shared_ptr<engine::Node> rewardNum;
        std::string layoutFrame;
        bool layoutIgnoresSize = false;
        engine::Size layoutSize;
    };

    void registerEvents();
    void dropEvents();
    void showWaitingLayer(bool on);
    void closeDialog();
    void drawCell(DayCell& c, SignInRules::Cell state);
    std::shared_ptr<SignInLayer> self();

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg;
    std::shared_ptr<engine::ui::Button> _signInBtn;
    std::array<DayCell, SignInRules::kCellCount> _cells;
    // Value-initialised, so the cells read Later, the enumerator with value 0, until the first
    // draw.
    std::array<SignInRules::Cell, SignInRules::kCellCount> _drawn{};
    std::shared_ptr<native::WaitingLayer> _waitingLayer;
    nlohmann::json _classId;
    std::optional<int64_t> _latestDrawn;
    bool _setUp = false;
    bool _registered = false;
    // Set by closeDialog and not cleared again, so one instance closes once.
    bool _closing = false;
};

}  // namespace hall
