#include <gtest/gtest.h>

#include "engine/base/ModuleRegistry.h"
#include "hall/screen_fixture_test.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/core/LotteryModules.h"
#include "hall/uibehave_3/ui/account/BindMobileLayer.h"
#include "native/MessageBoxLayer.h"

namespace lottery::test {
namespace {

class LotteryModulesTest : public hall::test::ScreenFixture {
protected:
    template <typename T>
    std::shared_ptr<T> childOfScene() {
        for (const auto& c : _scene->getChildren())
            if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
        return nullptr;
    }
    void bound(bool on) {
        native::UserRecord me;
        me.id = 1001;
        me.bindMobile = on;
        rt().myself().setRecord(me);
    }
    static std::shared_ptr<hall::LotteryApproachModule> approach(int id) {
        return engine::ModuleRegistry::instance().create<hall::LotteryApproachModule>("lottery.approach_rule_" +
                                                                                      std::to_string(id));
    }
};

// The rule texts: numbered rules, each on its own line with an empty line
// between them; the collection text ends with further empty lines.
TEST_F(LotteryModulesTest, EachRuleModuleIsMadeByNameAndHoldsItsNumberedRules) {
    struct Case {
        const char* module;
        int rules;
        bool trailingBlankLines;
    };
    for (const Case& c : {Case{"lottery.rule", 7, false}, Case{"lottery.collection_rule", 3, true}}) {
        auto rule = engine::ModuleRegistry::instance().create<hall::LotteryRuleModule>(c.module);
        ASSERT_TRUE(rule) << c.module;
        const std::string info = rule->info();
        size_t at = 0;
        for (int k = 1; k <= c.rules; ++k) {
            const std::string mark = (k == 1 ? "" : "\n\n") + std::to_string(k) + ".";
            const size_t found = info.find(mark, at);
            ASSERT_NE(found, std::string::npos) << c.module << " rule " << k;
            at = found + mark.size();
        }
        EXPECT_EQ(info.find(std::to_string(c.rules + 1) + "."), std::string::npos) << c.module;
        EXPECT_EQ(info.size() >= 2 && info.substr(info.size() - 2) == "\n\n", c.trailingBlankLines) << c.module;
    }
}

TEST_F(LotteryModulesTest, ThePlayApproachSendsThePlayerToTheGameThatEarnsDraws) {
    auto way = approach(1);
    ASSERT_TRUE(way);
    way->approachTo();
    advance(0.1);
    // Game 225 is not in this world: the address asks for it and goes no further.
    EXPECT_TRUE(rt().callLog().contains("thePlazaController.getGameAppInfo(225)")) << rt().callLog().dump();
    EXPECT_FALSE(rt().callLog().contains("FastStartGame"));
}

TEST_F(LotteryModulesTest, TheBindingApproachOpensTheBindingDialogOnlyForAnUnboundPhone) {
    auto way = approach(2);
    ASSERT_TRUE(way);
    bound(false);
    way->approachTo();
    advance(0.5);
    EXPECT_TRUE(childOfScene<hall::BindMobileLayer>());
    EXPECT_FALSE(native::MessageBoxLayer::current());

    for (const auto& c : std::vector<std::shared_ptr<engine::Node>>(_scene->getChildren().begin(),
                                                                     _scene->getChildren().end()))
        c->removeFromParent();
    bound(true);
    way->approachTo();
    advance(0.5);
    EXPECT_FALSE(childOfScene<hall::BindMobileLayer>());
    ASSERT_TRUE(native::MessageBoxLayer::current());
    EXPECT_EQ(native::MessageBoxLayer::current()->getText(), hall::ClientString::get("STRING_BINDED"));
}

TEST_F(LotteryModulesTest, OnlyTheTwoApproachesExist) {
    EXPECT_FALSE(engine::ModuleRegistry::instance().exists("lottery.approach_rule_3"));
    EXPECT_FALSE(engine::ModuleRegistry::instance().exists("lottery.approach_rule_0"));
}

}  // namespace
}  // namespace lottery::test
