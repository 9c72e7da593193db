/*
 * Keeps two views of the player's tasks: the raw JSON records and a short list of finished ones
 * with a claimed mark. A list answer replaces both, progress notices then edit single records and
 * add finished tasks, and a successful claim sets the mark. Requests only send; their answers do
 * not come back through these methods.
 */
#include "baohuang/views/GameTaskMgr.h"

#include <exception>

#include "baohuang/Loader.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "native/Defines.h"

namespace baohuang {

namespace {

// A status above this value means finished, here and in the progress updates.
constexpr int64_t kAccepted = native::QuestDefine::QUEST_STATUS_ACCEPT;

// Gives no value for a non-object, a missing field or a non-number, so callers can compare the
// result with an id directly: an empty optional equals no number. A fraction is cut, 3.7 giving 3.
std::optional<int64_t> number(const nlohmann::json& record, const char* field) {
    if (!record.is_object()) return std::nullopt;
    auto it = record.find(field);
    if (it == record.end() || !it->is_number()) return std::nullopt;
    return it->get<int64_t>();
}

// The request table's calls fail loudly when the hall has no web API; the
// table goes on without its task list then.
template <typename F>
void request(const char* what, F&& send) {
    try {
        send(hall::theVeskApiRequestLua());
    } catch (const std::exception& e) {
        engine::cclog(std::string("GameTaskMgr: ") + what + " not sent: " + e.what());
    }
}

}  // namespace

std::shared_ptr<GameTaskMgr> GameTaskMgr::getInstance() {
    return vesk().require<GameTaskMgr>("baohuang.views.GameTaskMgr");
}

GameTaskMgr& GameTaskMgr::Init() {
    _tasks = nlohmann::json::array();
    _completed.clear();
    return *this;
}

void GameTaskMgr::RequestTask() {
    request("task list request", [](hall::VeskApiRequestLua& api) { api.requestTaskInfo(); });
}

void GameTaskMgr::RequestOneKeyTaskCollection() {
    request("one-key collection request", [](hall::VeskApiRequestLua& api) { api.requestOneKeyTaskCollection(); });
}

// The list must not be the array handed out by GetTasks, since Init empties that before the copy
// is made.
bool GameTaskMgr::AnalyseTask(const nlohmann::json& list) {
    if (!list.is_array()) {
        engine::cclog(std::string("GameTaskMgr: task list answer is a ") + list.type_name() + ", not a list");
        return false;
    }
    Init();
    _tasks = list;
    for (const auto& record : _tasks) {
        const auto status = number(record, "Status");
        const auto id = number(record, "QuestId");
        // A record lacking a numeric status or id stays in the raw list but is never counted as
        // finished.
        if (!status || !id || *status <= kAccepted) continue;
        const auto rewarded = record.find("Rewarded");
        // A missing or non-boolean mark counts as not yet claimed.
        _completed.push_back({*id, rewarded != record.end() && rewarded->is_boolean() && rewarded->get<bool>()});
    }
    return true;
}

void GameTaskMgr::UpdateQuestProgress(int64_t questId, int64_t status, std::optional<int64_t> objCount,
                                      const nlohmann::json& eventCount) {
    // Both [4] and 4 give the count 4.
    const nlohmann::json& count = eventCount.is_array() && !eventCount.empty() ? eventCount.front() : eventCount;
    // A finished task is listed as unclaimed, its event counts left alone. An id not in the raw
    // list adds nothing.
    if (status > kAccepted) {
        for (auto& record : _tasks) {
            if (number(record, "QuestId") != questId) continue;
            record["Status"] = status;
            _completed.push_back({questId, false});
            return;
        }
        return;
    }
    // Below this point the task is still running; a missing or zero object count means there is no
    // progress to write.
    if (status != kAccepted || !objCount || *objCount == 0) return;
    for (auto& record : _tasks) {
        if (number(record, "QuestId") != questId) continue;
        auto events = record.find("Events");
        if (events == record.end() || !events->is_array()) continue;
        for (auto& event : *events) {
            // Only the first event with Index 1 takes the count; other events of the task keep
            // theirs.
            if (number(event, "Index") == 1) {
                event["CurrentCount"] = count;
                break;
            }
        }
    }
}

// The mark only goes from unclaimed to claimed; a false value never takes it back.
void GameTaskMgr::UpdateTaskRewardList(int64_t questId, bool rewarded) {
    if (!rewarded) return;
    for (auto& entry : _completed) {
        if (entry.id == questId) entry.isReward = true;
    }
}

}  // namespace baohuang

VESK_REGISTER_MODULE("baohuang.views.GameTaskMgr", baohuang::GameTaskMgr,
                     [](const engine::ModuleArgs&) { return std::make_shared<baohuang::GameTaskMgr>(); });
