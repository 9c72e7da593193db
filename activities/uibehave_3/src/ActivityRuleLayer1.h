/*
 * Binds one layout and one picture to the shared rule page, whose init() loads both.
 */
#pragma once

#include <memory>

#include "activities/uibehave_3/src/ActivityRulePage.h"

namespace activities {

// The rule page of activity 1, the daily sign-in week.
class ActivityRuleLayer1 : public ActivityRulePage {
public:
    // File numbers don't follow the class number: page 1 takes rule_1 with img_2, page 2 rule_0
    // with img_1.
    static constexpr const char* kLayout = "activities/uibehave_3/activity_rule_1.csb";
    static constexpr const char* kImage = "activities/uibehave_3/activity_img_2.png";

    ActivityRuleLayer1() : ActivityRulePage(kLayout, kImage) {}
    static std::shared_ptr<ActivityRuleLayer1> create();
    const char* getTypeName() const override { return "ActivityRuleLayer1"; }
};

}  // namespace activities
