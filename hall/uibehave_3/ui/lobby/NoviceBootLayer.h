#pragma once

#include <memory>
#include <string>

#include "engine/2d/Layer.h"
#include "hall/common/ScreenKit.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Layout;
class RichText;
}  // namespace engine::ui

namespace hall {

// The novice guide over the hall: page 1 greets a new player and offers the
// guided first game, page 2 follows that game and offers a real one. It is a
// plain layer that swallows every touch, so nothing under it can be pressed,
// and it leaves the back key to the scene beneath.
class NoviceBootLayer : public engine::Layer {
public:
    static constexpr const char* kLayout = "ui/ui_3/novice_boot_layer.csb";
    static constexpr const char* kBootRoomUrl = "vedadiri://goto_bootroom?";
    static constexpr float kTextRise = 30;
    static constexpr float kAniTimeSpeed = 0.5f;

    static std::shared_ptr<NoviceBootLayer> create();
    bool init() override;
    const char* getTypeName() const override { return "NoviceBootLayer"; }
    void onEnterTransitionDidFinish() override;

    void showWithFirstPage();
    void showWithSecondPage();
    // Page 2 with the reward pop-up of three big horns over it.
    void showWithSecondPageAndRewards();

    void onStartBtnClick();
    void onStartGameBtnClick();
    void onClose();

    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }
    int layoutErrorCount() const { return _kit.errorCount(); }

private:
    void showPage(bool first);
    void replaceBootText(const std::shared_ptr<engine::ui::Layout>& panel, const std::string& key);
    void remove();

    ScreenKit _kit{this};
    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Layout> _panel1, _panel2;
    std::shared_ptr<engine::ui::Button> _startBtn, _gotoHallBtn, _startGameBtn, _againBtn;
    std::shared_ptr<engine::Node> _bgAni, _beautyAni;
    bool _removed = false;
};

// What the hall does about the novice guide once its entry animation ends.
enum class NoviceGuideStep {
    PopUps,                 // no guide: the daily pop-up queue starts
    FirstPage,              // a user's first entry: page 1, no daily pop-ups this time
    SecondPage,             // back from the guided game
    SecondPageWithRewards,  // back from the guided game that earned the horns
};

struct NoviceGuideFacts {
    bool guideSwitchedOff = false;  // the server's SWITCH_OPT_NOVICE_BOOT
    std::string firstNoviceBootDate;
    bool bootFinished = false;  // bNoviceBootFinish
    bool bootRewarded = false;  // bNoviceBootRewarded
};

NoviceGuideStep decideNoviceGuide(const NoviceGuideFacts& facts);

// The hall scene's one call after its entry animation: decides, shows the
// guide page over `scene` (the running scene when null) or starts the daily
// pop-up queue, and stores what the decision used up (the first-show date,
// the finished and rewarded flags). Answers the guide shown, if any.
std::shared_ptr<NoviceBootLayer> startNoviceGuide(engine::Node* scene = nullptr);

// The guided game is the table that the guide's start opened (the app URL
// sets isEnterGuideScene). A round finished there ends it and makes page 2
// due at the next hall entry; the horn reward comes with it only when the
// player's big horns did grow by three meanwhile, as the guide claims them.
// Leaving that table ends the guided game, finished or not.
void startGuidedRoundCount();
void noteGuidedRoundFinished();
void leaveGuidedGame();

}  // namespace hall
