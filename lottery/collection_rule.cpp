/*
 * Supplies a fixed, numbered rule text and registers its class under kModule, so that the module
 * registry can create it by name.
 */
#include "lottery/collection_rule.h"

#include <memory>

#include "engine/base/ModuleRegistry.h"

namespace lottery {

std::string CollectionRule::info() const {
    return "1.每次抽奖消耗的金蛋数以转盘下方显示的价格为准，不限次数。\n"
           "\n"
           "2.金蛋、钻石、奖券和道具奖励抽中后立即发放到您的账户。\n"
           "\n"
           "3.实物奖品抽中后请到兑奖中心的\"我的奖品\"中填写收货地址领取。\n"
           "\n"
           "\n";
}

VESK_REGISTER_MODULE(CollectionRule::kModule, hall::LotteryRuleModule,
                     [](const engine::ModuleArgs&) { return std::make_shared<CollectionRule>(); });

}  // namespace lottery
