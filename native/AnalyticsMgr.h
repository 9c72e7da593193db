#pragma once

#include <string>
#include <vector>

#include "native/Types.h"

namespace native {

// Usage events; kept in memory for tests and written to the log.
class AnalyticsMgr {
public:
    struct Entry {
        std::string event;
        StrStrMap params;
        std::string page;
    };
    void LogEvent(const std::string& event, const std::string& page, int flags);
    void LogEvent(const std::string& event, const StrStrMap& params, const std::string& page, int flags);
    const std::vector<Entry>& entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};

}  // namespace native
