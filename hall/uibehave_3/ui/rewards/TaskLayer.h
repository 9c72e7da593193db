#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "hall/common/DialogBase.h"

namespace engine::ui {
class Button;
class ImageView;
class ListView;
class Text;
class Widget;
}  // namespace engine::ui

namespace native {
class WaitingLayer;
}

namespace hall {

// The task centre: the day's quests with their claim and go buttons, a
// one-key claim, the sign-in row, and above them the liveness bar with its
// five chests. The card table derives from it (GameTaskLayer) and overrides
// handleQuestReward, so the reward answer reaches whichever class was made.
class TaskLayer : public DialogBase {
public:
    static constexpr const char* kLayout = "ui/ui_3/task_layer.csb";
    static constexpr const char* kSignInModule = "hall.uibehave_3.ui.SignInLayer";
    static constexpr const char* kPopUpKind = "task";
    static constexpr int kWaitingZ = 10;
    static constexpr int kBackBtnZ = 100;

    // The chest's look.
    enum class BoxLook { Locked, Ready, Opened };

    static std::shared_ptr<TaskLayer> create() { return DialogBase::create<TaskLayer>(std::nullopt); }
    // The same dialog as create(); kept under the name the card table uses.
    static std::shared_ptr<TaskLayer> new_() { return create(); }
    const char* getTypeName() const override { return "TaskLayer"; }

    void onCreate();
    void onEnter() override;
    void onExit() override;
    void onEnterTransitionFinish() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The answer of a single claim, from a row or a chest.
    virtual void handleQuestReward(bool ok, const nlohmann::json& answer);
    void showWaitingLayer(bool on);
    // The reward pop-up of a claim answer over the dialog, then a refresh of
    // the liveness bar.
    void loadRewards(const nlohmann::json& answer);

    void onTaskCallBack(bool ok, const nlohmann::json& answer, const nlohmann::json& type);
    void onOneKeyTaskCallBack(bool ok, const nlohmann::json& answer);
    void onSignInInfo();
    void onUserUpdate();

    void onBackBtnClick();
    void onOneKeyBtnClick();
    void onGetRewardBtnClick(int64_t questId);
    void onGotoPlayBtnClick(int64_t questId);
    void onGotoSigninBtnClick();
    void onLivenessBoxClick(int chest);
    // Drops the handlers and the indicator, pops out, then advances the day's
    // pop-up queue. Runs once.
    void handleCloseCallBack();

    void updateLivenessInfo();
    void onLivenessInfoCallBack();
    void resetLivenessTask();

    // For tests and the card table.
    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }
    const std::shared_ptr<engine::ui::ListView>& questList() const { return _questList; }
    const nlohmann::json& taskInfo() const { return _taskInfo; }
    std::optional<int64_t> currentCheckedTask() const { return _currenCheckedTask; }
    bool isWaiting() const { return _waitingLayer != nullptr; }
    bool isClosing() const { return _closing; }
    int questRowCount() const { return _count; }
    BoxLook boxLook(int chest) const { return _boxLook.at(static_cast<size_t>(chest - 1)); }
    bool boxTaken(int chest) const { return _liveness_box_got.at(static_cast<size_t>(chest - 1)); }
    float livenessBarFraction() const { return _barFraction; }
    const std::vector<int64_t>& livenessThresholds() const { return _liveness_site_array; }
    const nlohmann::json& livenessQuests() const { return _liveness_task_info; }
    const std::shared_ptr<engine::ui::Widget>& rewardTip() const { return _boxRewardTip; }

protected:
    nlohmann::json _taskInfo = nlohmann::json::array();
    std::shared_ptr<engine::ui::ListView> _questList;
    std::optional<int64_t> _currenCheckedTask;

private:
    void loadUI();
    void loadLivenessUI();
    void registerEvents();
    void dropEvents();
    void classifyTask(const nlohmann::json& list);
    void onQuestInfoCallBack();
    void insertSigninItem();
    std::shared_ptr<engine::ui::Widget> makeRow(bool claimedTemplate) const;
    void fillQuestRow(const std::shared_ptr<engine::ui::Widget>& row, const nlohmann::json& quest, bool claimed);
    void iniItemIconMsg(const std::shared_ptr<engine::ui::Widget>& row, const nlohmann::json& quest);
    void setLivenessQuests(const nlohmann::json& quests);
    void addLivenessQuest(const nlohmann::json& quest);
    void sortLivenessQuests();
    void setBoxLook(int chest, BoxLook look);
    void startPlayProcessAni(float target);
    void setBarFraction(float fraction);
    void showBoxReward(int chest, const nlohmann::json& quest);
    const nlohmann::json* findQuest(int64_t questId) const;
    std::vector<int64_t> sortedThresholds() const;
    std::shared_ptr<TaskLayer> self();

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg;
    std::shared_ptr<engine::ui::Widget> _defaultItem;
    std::shared_ptr<engine::ui::Widget> _completeTemplate;
    std::shared_ptr<engine::ui::Widget> _completeItem;
    std::shared_ptr<native::WaitingLayer> _waitingLayer;
    std::map<int64_t, nlohmann::json> _category_task_info;
    int _count = 0;
    bool _closing = false;
    bool _registered = false;
    bool _awaitingSignIn = false;

    nlohmann::json _liveness_task_info = nlohmann::json::array();
    std::vector<int64_t> _liveness_site_array;
    std::array<bool, 5> _liveness_box_got{};
    std::array<BoxLook, 5> _boxLook{};
    std::array<std::shared_ptr<engine::ui::Button>, 5> _boxes;
    std::array<std::shared_ptr<engine::ui::Widget>, 5> _sites;
    std::shared_ptr<engine::ui::Widget> _livenessProcess;
    std::shared_ptr<engine::ui::Text> _livenessTotal;
    std::shared_ptr<engine::ui::Widget> _boxRewardTip;
    std::shared_ptr<engine::ui::ListView> _boxRewardList;
    std::shared_ptr<engine::ui::Widget> _boxRewardItem;
    float _barFraction = 0;
};

}  // namespace hall
