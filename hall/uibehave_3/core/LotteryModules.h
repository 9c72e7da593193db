#pragma once

#include <string>

// What the lottery wheel asks of the modules of the lottery package, which
// it finds by name in the module registry: the rule texts and the ways of
// earning more daily draws.
namespace hall {

// "lottery.rule" (the daily lottery), "lottery.collection_rule".
class LotteryRuleModule {
public:
    virtual ~LotteryRuleModule() = default;
    virtual std::string info() const = 0;
};

// "lottery.approach_rule_<approachId>": what a way's go button does.
class LotteryApproachModule {
public:
    virtual ~LotteryApproachModule() = default;
    virtual void approachTo() = 0;
};

}  // namespace hall
