/*
 * Collects callbacks under a mutex and runs them in posting order when drained.
 */
#include "engine/base/MainQueue.h"

#include "engine/base/Log.h"

#include <exception>

namespace engine {

MainQueue& MainQueue::instance() {
    static MainQueue q;
    return q;
}

void MainQueue::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(_mutex);
    _queue.push_back(std::move(fn));
}

size_t MainQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Taking the whole list lets callbacks run without the lock, so they may post again
        // without deadlocking.
        batch.swap(_queue);
    }
    for (auto& fn : batch) {
        // A callback that throws a std::exception is logged, and the rest of the batch still runs.
        try {
            if (fn) fn();
        } catch (const std::exception& e) {
            cclog(std::string("main loop callback failed: ") + e.what());
        }
    }
    return batch.size();
}

size_t MainQueue::pending() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _queue.size();
}

void MainQueue::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _queue.clear();
}

}  // namespace engine
