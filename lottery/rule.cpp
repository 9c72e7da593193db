/*
 * Returns a fixed rule text of seven points and registers its class by name. The figures in it,
 * such as three draws per device a day, are display text that no code here reads.
 */
#include "lottery/rule.h"

#include <memory>

#include "engine/base/ModuleRegistry.h"

namespace lottery {

std::string Rule::info() const {
    return "1.每天登录游戏即可获得1次免费抽奖机会。\n"
           "\n"
           "2.每完成3局游戏可再获得1次抽奖机会。\n"
           "\n"
           "3.每台设备每天最多抽奖3次。\n"
           "\n"
           "4.当天的抽奖机会当天有效，次日零点清零。\n"
           "\n"
           "5.金蛋、钻石、奖券和道具奖励抽中后立即发放到您的账户。\n"
           "\n"
           "6.实物奖品抽中后请到兑奖中心的\"我的奖品\"中填写收货地址领取。\n"
           "\n"
           "7.中奖名单展示最近30位玩家抽中的奖品。";
}

VESK_REGISTER_MODULE(Rule::kModule, hall::LotteryRuleModule,
                     [](const engine::ModuleArgs&) { return std::make_shared<Rule>(); });

}  // namespace lottery
