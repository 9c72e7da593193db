#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/ui/lobby/MoreGameLayer.h"
#include "native/Defines.h"
#include "native/ObjectMgr.h"
#include "native/Records.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

namespace GD = native::GameDefine;

class MoreGameLayerTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        auto root = std::make_shared<native::GameTreeNode>();
        auto node = [&](int id, int type, int64_t ui) {
            auto n = std::make_shared<native::GameTreeNode>();
            n->id = id;
            n->type = type;
            n->data = id;
            n->uiBehaveId = ui;
            root->addChild(n);
            return n;
        };
        node(528, GD::GTI_GAME, 528);
        node(10, GD::GTI_CATEGORY, 0);
        node(301, GD::GTI_GAME, 100000301);
        rt().objectMgr().setGameTree(root, {}, {});
        theHallDataMgr().hallMainGame = nlohmann::json::array({528, 10});
        theHallDataMgr().hallSubGame = nlohmann::json::array({301});
    }
    static std::vector<std::shared_ptr<engine::ui::Button>> buttons(MoreGameLayer& picker) {
        std::vector<std::shared_ptr<engine::ui::Button>> out;
        for (const auto& c : picker.scrollView()->getInnerContainer()->getChildren())
            if (auto b = std::dynamic_pointer_cast<engine::ui::Button>(c)) out.push_back(b);
        return out;
    }
};

TEST_F(MoreGameLayerTest, OnlyGamesGetButtonsWhileThePanelIsSizedForEveryEntry) {
    auto picker = MoreGameLayer::create();
    EXPECT_EQ(picker->getGameTreeNums(), 3u) << "games and categories alike";
    EXPECT_EQ(buttons(*picker).size(), 2u) << "the category gets no button";
    EXPECT_FLOAT_EQ(picker->scrollView()->getContentSize().height, 90 * 3 + 35);
}

TEST_F(MoreGameLayerTest, ThePictureNamedByTheIconIdWinsOverTheGamesOwn) {
    auto picker = MoreGameLayer::create();
    auto button = engine::ui::Button::create();
    picker->loadIconAndTitle(*button, 1, 528);
    EXPECT_EQ(button->getNormalFile(), "images/addin/gametree/uibehave/extra/title/528.png");
    picker->loadIconAndTitle(*button, 528, 99999);
    EXPECT_EQ(button->getNormalFile(), "images/addin/gametree/uibehave/extra/title/528.png")
        << "no picture for the icon id: the game's own";
}

}  // namespace
}  // namespace hall::test
