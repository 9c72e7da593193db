#include <gtest/gtest.h>

#include <string>

#include "baohuang/models/GameEventEnum.h"
#include "baohuang/views/GameRewardLayer.h"
#include "baohuang/views/GameTaskMgr.h"
#include "engine/ui/Text.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "support/TableLayerFixture.h"

namespace {

using namespace baohuang;
using Task = GameTaskMgr::CompletedTask;

class RewardLayerTest : public testsupport::TableLayerFixture {
protected:
    void SetUp() override {
        TableLayerFixture::SetUp();
        reward = mount(GameRewardLayer::create());
        ASSERT_TRUE(reward->rootNode());
    }
    void TearDown() override {
        reward.reset();
        TableLayerFixture::TearDown();
    }
    void tasks(std::vector<Task> t) {
        GameTaskMgr::getInstance()->GetCompleteTasks() = std::move(t);
        postEvent(GameEvents::E_EVENT_WEB_TASK);
    }
    bool shown(const char* name) { return reward->rootNode()->seekByName(name)->isVisible(); }
    void tapBox() { tapAt(widget(reward->rootNode().get(), "baoxiang01_2")->getWorldCenter()); }
    bool loading() {
        auto& audio = engine::AudioEngine::getInstance();
        for (unsigned id : audio.playingEffects())
            if (audio.effectPath(id) == GameRewardLayer::kLoadSound) return true;
        return false;
    }
    int toasts(const std::string& text) {
        int n = 0;
        for (const auto& c : scene->getChildren())
            if (auto t = std::dynamic_pointer_cast<hall::ToastLayer>(c); t && t->text() == text) ++n;
        return n;
    }
    static nlohmann::json claim(int64_t wealth, int64_t item = 0, int64_t itemCount = 0) {
        nlohmann::json r = {{"DiamondCount", 0}, {"WealthCount", wealth}, {"TicketCount", 0}, {"ActiveScore", 0}};
        if (item) r["Items"] = {{{"ItemId", item}, {"ItemCount", itemCount}}};
        return r;
    }
    std::shared_ptr<GameRewardLayer> reward;
};

TEST_F(RewardLayerTest, TheBoxJumpsOnlyWhileAFinishedTaskIsUnclaimed) {
    EXPECT_FALSE(shown("jump_node"));
    tasks({Task{1, true}, Task{2, false}});
    EXPECT_TRUE(shown("jump_node"));
    EXPECT_EQ(reward->state(), GameRewardLayer::State::Jumping);
    GameTaskMgr::getInstance()->GetCompleteTasks() = {Task{1, true}, Task{2, true}};
    postEvent(GameEvents::E_EVENT_TASK_REWARD_UPDATE);
    EXPECT_FALSE(shown("jump_node"));
    tapBox();  // a hidden box takes no touch
    EXPECT_EQ(reward->state(), GameRewardLayer::State::Hidden);
    EXPECT_FALSE(loading());
}

TEST_F(RewardLayerTest, ATapOpensTheBoxAndTheClaimFliesEachRewardUp) {
    tasks({Task{2, false}});
    tapBox();
    EXPECT_EQ(reward->state(), GameRewardLayer::State::Opening);
    EXPECT_FALSE(shown("jump_node"));
    EXPECT_TRUE(shown("open_node"));
    EXPECT_TRUE(loading());

    // The answer comes the way the web API gives it, through the game core.
    hall::theHallEventMgr().send(hall::HallEventType::EVENT_TASK_ONE_KEY_COLLECTION, true,
                                 nlohmann::json::array({claim(100, 7, 1), claim(50, 7, 2)}));
    EXPECT_EQ(reward->state(), GameRewardLayer::State::Rewarding);
    EXPECT_FALSE(loading());
    EXPECT_EQ(effectsPlayed(GameRewardLayer::kOpenSound), 1);
    ASSERT_EQ(reward->rewards().size(), 2u);
    EXPECT_EQ(reward->rewards().at("wealth").count, 150);
    EXPECT_EQ(reward->rewards().at("7").count, 3);
    const auto all = names();
    EXPECT_NE(std::find(all.begin(), all.end(), "event_user_info_change"), all.end());
    advance(0.25);
    EXPECT_TRUE(shown("reward_img"));
    const auto label = widget<engine::ui::TextAtlas>(reward->rootNode().get(), "reward_atlas")->getString();
    EXPECT_TRUE(label == ".150" || label == ".3") << label;
    GameTaskMgr::getInstance()->GetCompleteTasks() = {Task{2, true}};
    advance(2.0);  // one second a reward
    EXPECT_FALSE(shown("open_node"));
    EXPECT_FALSE(shown("jump_node"));
    EXPECT_EQ(reward->state(), GameRewardLayer::State::Hidden);
}

TEST_F(RewardLayerTest, AnEmptyFlyUpEndsAtOnce) {
    tasks({Task{2, false}});
    postEvent(GameEvents::E_EVENT_WEB_TASK_REWARD, WebTaskRewardPayload{nlohmann::json::array({claim(0)})});
    EXPECT_TRUE(reward->rewards().empty());
    advance(0.1);
    EXPECT_TRUE(shown("jump_node"));  // the task list still holds the unclaimed one
    EXPECT_EQ(reward->state(), GameRewardLayer::State::Jumping);
}

TEST_F(RewardLayerTest, AFailedRefusedOrLostClaimClosesTheBoxAgain) {
    const std::string failed = hall::ClientString::get("STRING_FAILED_TO_GET_DATA");
    const std::function<void()> endings[] = {
        [] { hall::theHallEventMgr().send(hall::HallEventType::EVENT_TASK_ONE_KEY_COLLECTION, false); },
        [] {
            hall::theHallEventMgr().send(hall::HallEventType::EVENT_TASK_ONE_KEY_COLLECTION, true,
                                         nlohmann::json::array());
        },
        [] {
            postEvent(GameEvents::E_EVENT_WEB_TASK_REWARD,
                      WebTaskRewardPayload{nlohmann::json{{"IsSuccess", false}, {"Message", "no"}}});
        },
        // The request itself fails (this test's web API has no address),
        // as one that times out does.
        [this] { advance(0.5); },
    };
    int i = 0;
    for (const auto& end : endings) {
        tasks({Task{2, false}});
        tapBox();
        ASSERT_EQ(reward->state(), GameRewardLayer::State::Opening) << i;
        end();
        EXPECT_FALSE(loading()) << i;
        EXPECT_FALSE(shown("open_node")) << i;
        EXPECT_TRUE(shown("jump_node")) << i;
        EXPECT_EQ(reward->state(), GameRewardLayer::State::Jumping) << i;
        EXPECT_EQ(toasts(failed), 1) << i;
        advance(6);  // the toast goes
        ++i;
    }
}

}  // namespace
