#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/rooms/GameBoxHallScene.h"
#include "native/Defines.h"
#include "native/PlazaController.h"
#include "native/WaitingLayer.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

class GameBoxHallTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        rt().plazaController().setPlazaInitFinished(true);
        setAmounts(7, 300);
    }
    void TearDown() override {
        scene.reset();
        ScreenFixture::TearDown();
    }
    void setAmounts(int64_t diamond, int64_t gold) {
        auto u = rt().myself().record();
        u.diamond = diamond;
        u.gold = gold;
        rt().myself().setRecord(u);
    }
    void show() {
        scene = GameBoxHallScene::create();
        director()->replaceScene(scene);
        advance(0);
        advance(1.0);
    }
    template <typename T = engine::Node>
    std::shared_ptr<T> find(const std::string& name) {
        return GameClientLibUtil::seekChildByName<T>(scene.get(), name);
    }
    std::string atlas(const std::string& name) { return find<engine::ui::TextAtlas>(name)->getString(); }
    void tapNode(const std::string& name) {
        const auto p = find<engine::ui::Widget>(name)->getWorldCenter();
        tap(p.x, p.y);
    }

    std::shared_ptr<GameBoxHallScene> scene;
};

TEST_F(GameBoxHallTest, OneUserUpdateRefreshesEveryBalanceWhoseFieldChanged) {
    show();
    EXPECT_EQ(atlas("diamond_atlas"), "7");
    EXPECT_EQ(atlas("wealth_atlas"), "300");
    const struct {
        std::set<int> fields;
        const char* diamond;
        const char* vb;
    } cases[] = {
        {{native::UpdateDefine::USER_FIELD_DIAMOND, native::UpdateDefine::USER_FIELD_GOLD}, "9", "400"},
        {{native::UpdateDefine::USER_FIELD_DIAMOND}, "10", "400"},
        {{native::UpdateDefine::USER_FIELD_GOLD}, "10", "600"},
    };
    int64_t d = 8, g = 300;
    for (const auto& c : cases) {
        d += 1;
        g += c.fields.count(native::UpdateDefine::USER_FIELD_GOLD) ? (g == 300 ? 100 : 200) : 0;
        setAmounts(d, g);
        rt().myself().setUpdatedFields(c.fields);
        theHallEventMgr().send(HallEventType::EVENT_USER_UPDATE);
        EXPECT_EQ(atlas("diamond_atlas"), c.diamond);
        EXPECT_EQ(atlas("wealth_atlas"), c.vb);
    }
}

TEST_F(GameBoxHallTest, EntryBeforeThePlazaSyncWaitsAndGivesUpForTheLoginScene) {
    rt().plazaController().setPlazaInitFinished(false);
    show();
    auto waiting = native::WaitingLayer::shared();
    ASSERT_TRUE(waiting);
    EXPECT_FLOAT_EQ(waiting->timeout(), GameBoxHallScene::kSyncWaitSeconds);
    // The sync that comes in time takes the indicator away.
    rt().plazaController().setPlazaInitFinished(true);
    theHallEventMgr().send(HallEventType::EVENT_PLAZA_INIT_FINISHED);
    EXPECT_FALSE(native::WaitingLayer::shared());

    // One that never comes: the indicator gives up and the login scene is asked for.
    fakeScene("hall.uibehave_3.ui.LoginScene");
    rt().plazaController().setPlazaInitFinished(false);
    show();
    ASSERT_TRUE(native::WaitingLayer::shared());
    advance(GameBoxHallScene::kSyncWaitSeconds + 1);
    advance(0.1);
    EXPECT_FALSE(native::WaitingLayer::shared());
    EXPECT_EQ(scenes.size(), 1u);
}

TEST_F(GameBoxHallTest, TheBoxButtonsOpenTheirDialogsAndTheHallIsRecordedAsLast) {
    fakeLayer("hall.uibehave_3.ui.GameBoxListLayer");
    theConfigMgr()._lastHallScene = ConfigHallSceneType::NORMAL_HALL_SCENE;
    show();
    EXPECT_EQ(theConfigMgr()._lastHallScene, ConfigHallSceneType::GAME_BOX_HALL_SCENE);
    tapNode("game_box_record_btn");
    tapNode("game_box_list_btn");
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(engine::moduleArg<int>(made[0]->args, 0, -1), 1);
    EXPECT_EQ(engine::moduleArg<int>(made[1]->args, 0, -1), 0);
    const auto& logged = rt().analyticsMgr().entries();
    ASSERT_GE(logged.size(), 2u);
    EXPECT_EQ(logged[logged.size() - 2].event, "record_list_btn_clicked");
    EXPECT_EQ(logged.back().event, "created_box_list_btn_clicked");
    EXPECT_EQ(logged.back().page, "game_box_hall_scene");
    EXPECT_TRUE(find("goto_hall_btn")->isVisible());
}

TEST_F(GameBoxHallTest, UnderTheBoxOnlyBehaviourTheGoToHallButtonIsHiddenButBackStillLeads) {
    rt().configMgr().setUInt32Config(ConfigUInt32Values::CONFIG_UINT32_UI_BEHAVE, UIBehaveType::UI_BEHAVE_GAMEBOX);
    fakeScene("hall.uibehave_3.ui.HallScene");
    show();
    EXPECT_FALSE(find("goto_hall_btn")->isVisible());
    tapNode("back_btn");
    advance(0.1);
    EXPECT_EQ(scenes.size(), 1u);
}

}  // namespace
}  // namespace hall::test
