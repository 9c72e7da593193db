#pragma once

#include <memory>

#include "activities/uibehave_3/src/ActivityRulePage.h"

namespace activities {

// The rule page of activity 2, the one that ships with the hall.
class ActivityRuleLayer2 : public ActivityRulePage {
public:
    static constexpr const char* kLayout = "activities/uibehave_3/activity_rule_0.csb";
    static constexpr const char* kImage = "activities/uibehave_3/activity_img_1.png";

    ActivityRuleLayer2() : ActivityRulePage(kLayout, kImage) {}
    static std::shared_ptr<ActivityRuleLayer2> create();
    const char* getTypeName() const override { return "ActivityRuleLayer2"; }
};

}  // namespace activities
