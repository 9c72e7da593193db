/*
 * Runs two lists of callbacks on each update(): per-frame updates in priority order, then timers
 * in the order they were added. Removal only marks an entry; compact() later drops it, at once
 * when no update is running, otherwise when the outermost update() ends, so list positions hold
 * while callbacks run. Pausing a target is recorded in a set beside the lists and so covers all
 * its entries. The lists have no lock; performFunctionInCocosThread goes through the main queue
 * instead.
 */
#include "engine/base/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"

namespace engine {

namespace {
// Frames of 1/60 s do not add up exactly to whole seconds in floating point;
// a timer due within this margin fires in this frame, not one frame late.
constexpr double kTimeEpsilon = 1e-6;

// A timer that throws is logged and the frame goes on with the next one.
void runTrapped(const SchedulerFunc& fn, float dt, const std::string& key, bool isUpdate) {
    const auto report = [&](const char* what) {
        std::string line = isUpdate ? "Scheduler: an update failed" : "Scheduler: a timer failed";
        if (!key.empty()) line += " (\"" + key + "\")";
        if (what) line += std::string(": ") + what;
        cclog(line);
    };
    try {
        fn(dt);
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        report(nullptr);
    }
}
}  // namespace

// One callback in either list. Entries with a nonzero scriptId are removed by that id; the others
// are found by target and, for timers, key.
struct Scheduler::Entry {
    const void* target = nullptr;
    std::string key;
    unsigned int scriptId = 0;
    SchedulerFunc fn;
    double interval = 0;
    unsigned int repeat = CC_REPEAT_FOREVER;
    double delay = 0;
    // True until the first firing, for which delay takes the place of interval.
    bool useDelay = false;
    // Used for entries without a target; the others follow _pausedTargets.
    bool paused = false;
    bool removed = false;
    bool isUpdate = false;
    int priority = 0;
    double elapsed = 0;
    unsigned int timesExecuted = 0;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

std::shared_ptr<Scheduler::Entry> Scheduler::find(const void* target, const std::string& key, bool update) const {
    const auto& list = update ? _updates : _timers;
    for (const auto& e : list) {
        // Removed entries are passed over, so a callback can unschedule a key and schedule it anew
        // in the same frame. Updates ignore the key, which allows one update per target.
        if (!e->removed && e->target == target && e->scriptId == 0 && (update || e->key == key)) return e;
    }
    return nullptr;
}

void Scheduler::add(std::shared_ptr<Entry> e) {
    if (e->isUpdate) {
        // upper_bound places a new entry after those of equal priority, so equals run in the order
        // they were added.
        auto pos = std::upper_bound(_updates.begin(), _updates.end(), e->priority,
                                    [](int p, const std::shared_ptr<Entry>& x) { return p < x->priority; });
        if (_updating) {
            // Inserting in the middle would shift indices under the running
            // loop; appended entries start next frame either way.
            _updates.push_back(std::move(e));
            // Makes compact() sort the appended entry into its priority place after the pass.
            _dirty = true;
        } else {
            _updates.insert(pos, std::move(e));
        }
    } else {
        _timers.push_back(std::move(e));
    }
}

void Scheduler::schedule(SchedulerFunc fn, const void* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key) {
    if (!fn) return;
    // The paused argument acts on the target as a whole: scheduling one timer unpaused also
    // resumes the target's other timers and its update.
    if (target) {
        if (paused)
            _pausedTargets.insert(target);
        else
            _pausedTargets.erase(target);
    }
    if (auto existing = find(target, key, false)) {
        // For a key already scheduled only the interval changes; the callback, repeat count, delay
        // and time gathered so far stay as they were.
        existing->interval = std::max(0.0f, interval);
        return;
    }
    auto e = std::make_shared<Entry>();
    e->target = target;
    e->key = key;
    e->fn = std::move(fn);
    e->interval = std::max(0.0f, interval);
    e->repeat = repeat;
    e->delay = std::max(0.0f, delay);
    // Without a delay the first firing comes after one full interval.
    e->useDelay = delay > 0;
    e->paused = !target && paused;
    add(std::move(e));
}

void Scheduler::schedule(SchedulerFunc fn, const void* target, float interval, bool paused, const std::string& key) {
    schedule(std::move(fn), target, interval, CC_REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (auto e = find(target, key, false)) {
        e->removed = true;
        _dirty = true;
    }
    if (!_updating) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return find(target, key, false) != nullptr;
}

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, SchedulerFunc fn) {
    if (!target || !fn) return;
    if (paused)
        _pausedTargets.insert(target);
    else
        _pausedTargets.erase(target);
    if (auto existing = find(target, {}, true)) {
        // Here the callback is replaced, while the existing priority is kept.
        existing->fn = std::move(fn);
        return;
    }
    auto e = std::make_shared<Entry>();
    e->target = target;
    e->fn = std::move(fn);
    e->isUpdate = true;
    e->priority = priority;
    add(std::move(e));
}

void Scheduler::unscheduleUpdate(const void* target) {
    if (auto e = find(target, {}, true)) {
        e->removed = true;
        _dirty = true;
    }
    if (!_updating) compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    if (!target) return;
    for (auto* list : {&_updates, &_timers}) {
        for (auto& e : *list) {
            if (e->target == target) {
                e->removed = true;
                _dirty = true;
            }
        }
    }
    // Targets are known by address alone, so a later object at the same address would otherwise be
    // reported as paused.
    _pausedTargets.erase(target);
    if (!_updating) compact();
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&_updates, &_timers})
        for (auto& e : *list) e->removed = true;
    _dirty = true;
    _pausedTargets.clear();
    if (!_updating) compact();
}

unsigned int Scheduler::scheduleScriptFunc(SchedulerFunc fn, float interval, bool paused) {
    if (!fn) return 0;
    auto e = std::make_shared<Entry>();
    e->scriptId = _nextScriptId++;
    e->fn = std::move(fn);
    e->interval = std::max(0.0f, interval);
    e->paused = paused;
    const unsigned int id = e->scriptId;
    add(std::move(e));
    return id;
}

void Scheduler::unscheduleScriptEntry(unsigned int id) {
    for (auto& e : _timers) {
        // Ordinary timers carry script id 0, so without the zero check an id of 0 would remove
        // them all.
        if (e->scriptId == id && id != 0) {
            e->removed = true;
            _dirty = true;
        }
    }
    if (!_updating) compact();
}

void Scheduler::pauseTarget(const void* target) {
    if (target) _pausedTargets.insert(target);
}
void Scheduler::resumeTarget(const void* target) {
    _pausedTargets.erase(target);
}
bool Scheduler::isTargetPaused(const void* target) const {
    return _pausedTargets.count(target) > 0;
}

void Scheduler::performFunctionInCocosThread(std::function<void()> fn) {
    MainQueue::instance().post(std::move(fn));
}

size_t Scheduler::entryCount() const {
    size_t n = 0;
    // Marked entries can stay in the lists until compact() runs, so they are left out of the
    // count.
    for (const auto* list : {&_updates, &_timers})
        for (const auto& e : *list) n += e->removed ? 0 : 1;
    return n;
}

void Scheduler::compact() {
    if (!_dirty) return;
    // Dropping a callback can destroy the node it holds, and that node then
    // unschedules itself: release the dead entries only once the lists are
    // consistent again.
    std::vector<std::shared_ptr<Entry>> dead;
    for (auto* list : {&_updates, &_timers}) {
        std::vector<std::shared_ptr<Entry>> alive;
        alive.reserve(list->size());
        for (auto& e : *list) (e->removed ? dead : alive).push_back(std::move(e));
        *list = std::move(alive);
    }
    // Brings updates appended during a pass into priority order; the stable sort keeps equals in
    // order of addition.
    std::stable_sort(_updates.begin(), _updates.end(),
                     [](const auto& x, const auto& y) { return x->priority < y->priority; });
    // Settled before the release below, because a destructor run there may unschedule more entries
    // and enter compact() again.
    _dirty = false;
    dead.clear();
}

void Scheduler::update(float frameDt) {
    const double dt = static_cast<double>(frameDt) * _timeScale;
    // A callback may call update() again; restoring the old value keeps the inner call from
    // compacting lists the outer loop still indexes.
    const bool wasUpdating = _updating;
    _updating = true;

    // Asked just before each entry runs, so one that an earlier callback removed or paused is
    // skipped in this same frame.
    auto active = [this](const Entry& e) {
        return !e.removed && !e.paused && !(e.target && _pausedTargets.count(e.target));
    };

    // Entries added by a callback wait for the next frame: loop over the
    // count known at the start.
    const size_t updateCount = _updates.size();
    for (size_t i = 0; i < updateCount && i < _updates.size(); ++i) {
        // A shared copy rather than a reference: a callback that schedules something can make the
        // vector reallocate.
        auto e = _updates[i];
        if (active(*e)) runTrapped(e->fn, static_cast<float>(dt), e->key, true);
    }

    const size_t timerCount = _timers.size();
    for (size_t i = 0; i < timerCount && i < _timers.size(); ++i) {
        auto e = _timers[i];
        if (!active(*e)) continue;
        // Paused timers never get here, so they resume with the time they had already gathered.
        e->elapsed += dt;
        const double due = e->useDelay ? e->delay : e->interval;
        if (e->elapsed + kTimeEpsilon < due) continue;
        // The callback receives all the gathered time, not the nominal interval. With interval 0.1
        // and frames of 0.0625, the second frame fires with 0.125 and carries 0.025 over.
        const double passed = e->elapsed;
        if (due > 0) {
            // With interval 0.1 and a frame of 0.35, 0.25 is left, which fmod cuts to 0.05: one
            // firing, and the phase is kept.
            e->elapsed -= due;
            // A timer faster than the frame rate fires once per frame and does
            // not pile up a backlog.
            if (e->elapsed >= e->interval) e->elapsed = e->interval > 0 ? std::fmod(e->elapsed, e->interval) : 0;
            // The epsilon lets a timer fire slightly early, which leaves a tiny negative
            // remainder.
            if (e->elapsed < 0) e->elapsed = 0;
        } else {
            e->elapsed = 0;
        }
        e->useDelay = false;
        // Compared before the increment, so repeat counts the firings after the first: 0 fires
        // once, 2 fires three times.
        const bool last = e->repeat != CC_REPEAT_FOREVER && e->timesExecuted >= e->repeat;
        ++e->timesExecuted;
        if (last) {
            // Marked before the callback runs, so the last firing can schedule the same key again
            // as a new entry.
            e->removed = true;
            _dirty = true;
        }
        // Copy: the callback may unschedule (and so destroy) its own entry.
        auto fn = e->fn;
        runTrapped(fn, static_cast<float>(passed), e->key, false);
    }

    _updating = wasUpdating;
    if (!_updating) compact();
}

}  // namespace engine
