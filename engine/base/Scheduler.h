#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

using SchedulerFunc = std::function<void(float dt)>;

// Repeat count meaning "until unscheduled".
constexpr unsigned int CC_REPEAT_FOREVER = UINT_MAX - 1;

// Timers of the virtual clock. Entries are keyed by (target, key); a target
// is any object address (a node, a manager) and every entry of one target is
// paused and removed together. Script-style entries have no target and are
// known by the id scheduleScriptFunc answers.
//
// Timing: an entry scheduled now with interval i first fires once i seconds of
// virtual time have passed (a delay, when given, replaces the first interval);
// the virtual clock is stepped in frames, so an entry fires at most once per
// frame.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // interval 0 = every frame. repeat = extra runs after the first one.
    // Scheduling an existing (target, key) again only updates its interval.
    void schedule(SchedulerFunc fn, const void* target, float interval, unsigned int repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(SchedulerFunc fn, const void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Per-frame update of a target; lower priority runs first, equal
    // priorities in scheduling order.
    void scheduleUpdate(const void* target, int priority, bool paused, SchedulerFunc fn);
    void unscheduleUpdate(const void* target);

    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    unsigned int scheduleScriptFunc(SchedulerFunc fn, float interval, bool paused);
    void unscheduleScriptEntry(unsigned int id);

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Runs fn on the main loop at its next drain (any thread may call).
    void performFunctionInCocosThread(std::function<void()> fn);

    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    void update(float dt);

    // Entries alive now (for tests and the benchmark).
    size_t entryCount() const;

private:
    struct Entry;
    std::shared_ptr<Entry> find(const void* target, const std::string& key, bool update) const;
    void add(std::shared_ptr<Entry> e);
    void compact();

    std::vector<std::shared_ptr<Entry>> _updates;
    std::vector<std::shared_ptr<Entry>> _timers;
    std::unordered_set<const void*> _pausedTargets;
    unsigned int _nextScriptId = 1;
    float _timeScale = 1.0f;
    bool _updating = false;
    bool _dirty = false;
};

}  // namespace engine
