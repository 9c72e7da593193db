/*
 * Checks the rule pages of one activity package in two ways: through the module registry, where
 * each page is made by name and run for a moment on the fixture's scene, and through the page
 * class itself, whose picture must come from the expected file.
 */
#include <gtest/gtest.h>

#include "activities/uibehave_3/src/ActivityRuleLayer2.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/ImageView.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/common/ScreenKit.h"
#include "hall/screen_fixture_test.h"

namespace activities::test {
namespace {

class ActivityRulePagesTest : public hall::test::ScreenFixture {};

// Every rule page the package registers is made by name, as the activity
// centre makes it, and finds everything its layout must hold.
TEST_F(ActivityRulePagesTest, EveryRegisteredPageBuildsWithoutALayoutFault) {
    auto& registry = engine::ModuleRegistry::instance();
    std::vector<std::string> pages;
    for (const auto& name : registry.names())
        if (name.rfind("activities.uibehave_3.src.", 0) == 0) pages.push_back(name);
    // Without these two names an empty page list would let the loop below pass with nothing built.
    for (const char* expected :
         {"activities.uibehave_3.src.ActivityRuleLayer2", "activities.uibehave_3.src.64bit.ActivityRuleLayer2"})
        EXPECT_NE(std::find(pages.begin(), pages.end(), expected), pages.end()) << expected;
    for (const auto& name : pages) {
        // Emptied before each page, so that a fault found below belongs to the page just made.
        hall::clearLayoutErrors();
        auto page = registry.create<engine::Node>(name);
        ASSERT_TRUE(page) << name;
        _scene->addChild(page);
        advance(0.1);
        // The message is evaluated only on a failure, so front() is not called on an empty list.
        EXPECT_TRUE(hall::layoutErrors().empty()) << name << ": " << hall::layoutErrors().front().widget;
    }
}

TEST_F(ActivityRulePagesTest, PageTwoShowsItsPicture) {
    auto page = ActivityRuleLayer2::create();
    ASSERT_TRUE(page);
    auto img = hall::GameClientLibUtil::seekChildByName<engine::ui::ImageView>(page->rootNode().get(), "activity_img");
    ASSERT_TRUE(img);
    EXPECT_EQ(img->getTextureFile(), "activities/uibehave_3/activity_img_1.png");
}

}  // namespace
}  // namespace activities::test
