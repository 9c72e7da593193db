/*
 * Checks how the task list layer settles a reward claim. The fixture mounts the layer and feeds it
 * two finished quests and one unfinished; a test then clicks a claim, which records the quest id,
 * and delivers the answer by a direct call or through the hall event bus. Results are read from
 * the row's button, the layer's children, the shared completed-task list and the posted events.
 * The click has to come before the answer, because the answer carries no quest id.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "baohuang/models/GameEventEnum.h"
#include "baohuang/views/GameTaskLayer.h"
#include "baohuang/views/GameTaskMgr.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/rewards/ReceiveRewardsLayer.h"
#include "support/TableLayerFixture.h"

namespace {

using namespace baohuang;
using nlohmann::json;
using Task = GameTaskMgr::CompletedTask;

// A status above 1 also fills the event counter, so quest(101, 2) reads 1 of 1 and quest(103, 1)
// reads 0 of 1.
json quest(int64_t id, int status) {
    return {{"QuestId", id},     {"Title", "q" + std::to_string(id)},
            {"QuestType", 0},    {"Status", status},
            {"Rewarded", false}, {"Events", {{{"EventCount", 1}, {"CurrentCount", status > 1 ? 1 : 0}}}}};
}

class GameTaskLayerTest : public testsupport::TableLayerFixture {
protected:
    void SetUp() override {
        TableLayerFixture::SetUp();
        hall::theHallDataMgr().signInInfo = {{"Today", "2026-12-31"}, {"SignInDates", json::array()}};
        // The manager is a singleton, so its list is overwritten before each test; otherwise a
        // claim marked by an earlier test would still read as taken.
        GameTaskMgr::getInstance()->GetCompleteTasks() = {Task{101, false}, Task{102, false}};
        layer = mount(GameTaskLayer::create());
        layer->onTaskCallBack(true, json::array({quest(101, 2), quest(102, 2), quest(103, 1)}), json());
    }
    void TearDown() override {
        // Gives up the test's hold on the layer before the base fixture takes down its
        // surroundings.
        layer.reset();
        TableLayerFixture::TearDown();
    }
    // The button's tag holds the quest id; null means that no row has a claim button for that
    // quest.
    std::shared_ptr<engine::ui::Button> claimBtnOf(int64_t id) const {
        for (const auto& row : layer->questList()->getItems()) {
            auto b = hall::GameClientLibUtil::seekChildByName<engine::ui::Button>(row.get(), "item_get_reward");
            if (b && b->getTag() == id) return b;
        }
        return nullptr;
    }
    bool rewardShown() const {
        for (const auto& c : layer->getChildren())
            if (std::dynamic_pointer_cast<hall::ReceiveRewardsLayer>(c)) return true;
        return false;
    }
    bool taken(int64_t id) const {
        for (const auto& t : GameTaskMgr::getInstance()->GetCompleteTasks())
            if (t.id == id) return t.isReward;
        return false;
    }
    int updates() const {
        const auto all = names();
        return static_cast<int>(std::count(all.begin(), all.end(), GameEvents::E_EVENT_TASK_REWARD_UPDATE));
    }
    std::shared_ptr<GameTaskLayer> layer;
};

TEST_F(GameTaskLayerTest, ASuccessfulClaimMarksItsRowAndTheTaskCopy) {
    ASSERT_TRUE(claimBtnOf(102));
    layer->onGetRewardBtnClick(102);
    ASSERT_EQ(layer->currentCheckedTask(), 102);
    layer->handleQuestReward(true, {{"IsSuccess", true}, {"WealthCount", 100}});
    // Fetched again after the answer, so the check holds whether the row was altered in place or
    // rebuilt.
    auto btn = claimBtnOf(102);
    EXPECT_FALSE(btn->isTouchEnabled());
    EXPECT_FALSE(hall::GameClientLibUtil::seekChildByName<engine::Node>(btn.get(), "text")->isVisible());
    EXPECT_TRUE(claimBtnOf(101)->isTouchEnabled());
    EXPECT_TRUE(rewardShown());
    EXPECT_TRUE(taken(102));
    EXPECT_FALSE(taken(101));
    EXPECT_EQ(updates(), 1);
    EXPECT_FALSE(layer->isWaiting());
}

TEST_F(GameTaskLayerTest, AFailedClaimLeavesRowsAndCopyButStillPostsUnlessNoAnswerCame) {
    const struct {
        bool ok;
        json answer;
        // The server's own Message is shown when there is one, otherwise the general failure text.
        std::string toast;
        int posts;
    } cases[] = {
        {true, {{"IsSuccess", false}, {"Message", "已领取"}}, "已领取", 1},
        {true, {{"IsSuccess", false}}, hall::ClientString::get("STRING_FAILED_TO_GET_DATA"), 1},
        {false, json(), hall::ClientString::get("STRING_FAILED_TO_GET_DATA"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.dump());
        // One layer serves all the cases, so posts and toast are cleared each time; the row needs
        // no reset because a failed claim leaves it claimable.
        posted.clear();
        hall::theHallDataMgr().toastMsg.reset();
        layer->onGetRewardBtnClick(101);
        layer->handleQuestReward(c.ok, c.answer);
        EXPECT_EQ(hall::theHallDataMgr().toastMsg.value_or(""), c.toast);
        EXPECT_TRUE(claimBtnOf(101)->isTouchEnabled());
        EXPECT_FALSE(taken(101));
        EXPECT_FALSE(rewardShown());
        EXPECT_EQ(updates(), c.posts);
    }
}

TEST_F(GameTaskLayerTest, TheRewardAnswerReachesTheOverrideThroughTheBus) {
    layer->onGetRewardBtnClick(101);
    // The values after the event type are the same success flag and answer that handleQuestReward
    // takes.
    hall::theHallEventMgr().send(hall::HallEventType::EVENT_TASK_REWARD, true, json{{"IsSuccess", true}});
    EXPECT_TRUE(taken(101));
    EXPECT_EQ(updates(), 1);
    auto made = engine::ModuleRegistry::instance().create<engine::Node>("baohuang.views.GameTaskLayer");
    EXPECT_TRUE(std::dynamic_pointer_cast<GameTaskLayer>(made));
}

}  // namespace
