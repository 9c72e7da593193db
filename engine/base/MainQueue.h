#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the main loop. Any thread may post (HTTP workers, the
// simulated servers); only the main loop drains, once per frame, so every
// callback of the client runs on the main thread.
class MainQueue {
public:
    static MainQueue& instance();

    void post(std::function<void()> fn);
    // Runs what was queued before the call; work posted while draining waits
    // for the next drain. Returns how many callbacks ran.
    size_t drain();
    size_t pending() const;
    void clear();

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _queue;
};

}  // namespace engine
