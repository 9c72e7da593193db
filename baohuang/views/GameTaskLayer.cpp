/*
 * Handles the answer to a reward claim in the task list at the card table. A success changes the
 * claimed row's button in place and shows the rewards, while a refusal shows a toast. Both then
 * pass the result to the shared task copy and post an update event, but an answer without data
 * stops after the toast.
 */
#include "baohuang/views/GameTaskLayer.h"

#include "baohuang/models/GameEventEnum.h"
#include "baohuang/views/GameTaskMgr.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"

namespace baohuang {

using nlohmann::json;

void GameTaskLayer::handleQuestReward(bool ok, const json& answer) {
    showWaitingLayer(false);
    if (!ok || answer.is_null()) {
        hall::ToastLayer::show(hall::ClientString::get("STRING_FAILED_TO_GET_DATA"));
        return;
    }
    // The object check comes first because value() throws on other JSON types. Only a real boolean
    // true counts, not 1 or "true".
    const bool success = answer.is_object() && answer.value("IsSuccess", json(false)) == json(true);
    if (success) {
        // The task rows and the sign-in row: one more than the records shown.
        const int last = static_cast<int>(_taskInfo.size());
        // With 3 task records the rows run from 0 to 3, hence the inclusive bound. The loop is
        // skipped when no task is checked, as its id is what the button tags are compared with.
        for (int i = 0; i <= last && _currenCheckedTask; ++i) {
            auto row = _questList->getItem(i);
            if (!row) continue;
            auto btn = hall::GameClientLibUtil::seekChildByName<engine::ui::Button>(row.get(), "item_get_reward");
            if (!btn || btn->getTag() != static_cast<int>(*_currenCheckedTask)) continue;
            btn->loadTextureNormal(kClaimedImg);
            if (auto caption = hall::GameClientLibUtil::seekChildByName<engine::Node>(btn.get(), "text"))
                caption->setVisible(false);
            // The claimed button stays in the row but takes no more touches, so the same reward is
            // not asked for twice.
            btn->setTouchEnabled(false);
            loadRewards(answer);
            break;
        }
    } else {
        // A missing or non-text message, or an empty one, falls back to the general failure text.
        const auto msg = answer.is_object() ? answer.value("Message", json()) : json();
        const bool hasMsg = msg.is_string() && !msg.get<std::string>().empty();
        hall::ToastLayer::show(hasMsg ? msg.get<std::string>() : hall::ClientString::get("STRING_FAILED_TO_GET_DATA"));
    }
    // A chest claim has no row: the copy is left as it is then.
    if (_currenCheckedTask) {
        try {
            // A failed claim is passed on too, but the copy ignores it and the task stays
            // unclaimed.
            GameTaskMgr::getInstance()->TaskRewardUpdate(*_currenCheckedTask, success);
        } catch (const std::exception& e) {
            engine::cclog(std::string("GameTaskLayer: no task copy to update: ") + e.what());
        }
    }
    postEvent(GameEvents::E_EVENT_TASK_REWARD_UPDATE);
}

VESK_REGISTER_MODULE("baohuang.views.GameTaskLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return GameTaskLayer::create(); });

}  // namespace baohuang
