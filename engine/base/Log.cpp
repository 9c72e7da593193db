/*
 * Sends each log line to one process-wide sink, or to stderr when none is set. A mutex guards the
 * sink variable but is not held while a line is written.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <mutex>

namespace engine {

namespace {
std::mutex& sinkMutex() {
    // Built on first use, so logging also works during static initialization.
    static std::mutex m;
    return m;
}
LogSink& currentSink() {
    static LogSink sink;
    return sink;
}
}  // namespace

void cclog(std::string_view line) {
    LogSink sink;
    {
        std::lock_guard<std::mutex> lock(sinkMutex());
        // Called from a copy after the lock is released, so a sink may itself log or replace the
        // sink without deadlocking.
        sink = currentSink();
    }
    if (sink) {
        sink(std::string(line));
    } else {
        std::cerr << line << '\n';
    }
}

void cclogf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // The measuring pass uses up its argument list; the second pass needs an untouched one.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string buf(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(buf.data(), buf.size() + 1, fmt, args);
    va_end(args);
    cclog(buf);
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

std::string maskSecret(std::string_view secret) { return secret.empty() ? std::string() : std::string("****"); }

LogCapture::LogCapture() {
    _previous = setLogSink([this](const std::string& line) { _lines.push_back(line); });
}

LogCapture::~LogCapture() { setLogSink(std::move(_previous)); }

bool LogCapture::contains(std::string_view fragment) const {
    for (const auto& l : _lines) {
        if (l.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace engine
