/*
 * Keeps each usage event in memory and writes it to the log as one line; the overload without
 * parameters forwards an empty map.
 */
#include "native/AnalyticsMgr.h"

#include "engine/base/Log.h"

namespace native {

void AnalyticsMgr::LogEvent(const std::string& event, const std::string& page, int flags) {
    LogEvent(event, StrStrMap{}, page, flags);
}

void AnalyticsMgr::LogEvent(const std::string& event, const StrStrMap& params, const std::string& page, int flags) {
    _entries.push_back(Entry{event, params, page});
    // Event open on page hall with a=1 gives "analytics open page=hall a=1".
    std::string line = "analytics " + event + " page=" + page;
    for (const auto& [k, v] : params) line += " " + k + "=" + v;
    engine::cclog(line);
}

}  // namespace native
