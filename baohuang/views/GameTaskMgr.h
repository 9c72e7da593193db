#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace baohuang {

// The table's copy of the player's web tasks, so the treasure box can tell
// whether a finished task waits to be claimed. One per table visit (module
// "baohuang.views.GameTaskMgr").
class GameTaskMgr {
public:
    struct CompletedTask {
        int64_t id = 0;
        bool isReward = false;
        friend bool operator==(const CompletedTask&, const CompletedTask&) = default;
    };

    static std::shared_ptr<GameTaskMgr> getInstance();

    GameTaskMgr& Init();
    // The answers come back on the hall bus as EVENT_TASK and
    // EVENT_TASK_ONE_KEY_COLLECTION.
    void RequestTask();
    void RequestOneKeyTaskCollection();
    // Loads both lists from a task-list answer. An answer that is not a list
    // is refused with a log line and both lists stay as they were.
    bool AnalyseTask(const nlohmann::json& list);
    // eventCount: a number, or a list whose first element is the count.
    void UpdateQuestProgress(int64_t questId, int64_t status, std::optional<int64_t> objCount,
                             const nlohmann::json& eventCount);
    void UpdateTaskRewardList(int64_t questId, bool rewarded);
    void TaskRewardUpdate(int64_t questId, bool rewarded) { UpdateTaskRewardList(questId, rewarded); }

    nlohmann::json& GetTasks() { return _tasks; }
    std::vector<CompletedTask>& GetCompleteTasks() { return _completed; }

private:
    nlohmann::json _tasks = nlohmann::json::array();
    std::vector<CompletedTask> _completed;
};

}  // namespace baohuang
