#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
    std::string method = "GET";  // "GET", "POST" or "DELETE"
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  // sent unchanged; form text unless a header says otherwise
    double timeoutSeconds = 10.0;
    // Asked about the address and every address a redirect leads to; a refused
    // one fails the request before anything is sent there. None: any address.
    // Redirects are asked about on the client's worker thread, so it must read
    // nothing that the main loop changes.
    std::function<bool(const std::string& url)> allowAddress;
    // The largest answer taken; past it (announced or as it arrives) the
    // transfer is stopped and the request fails. API answers fit in the
    // default; a download sets the size it expects.
    std::uint64_t maxBodyBytes = kDefaultMaxBodyBytes;
    static constexpr std::uint64_t kDefaultMaxBodyBytes = 4 * 1024 * 1024;
};

// The failure of an answer past the request's maxBodyBytes.
std::string answerTooLargeError(std::uint64_t maxBodyBytes);

struct HttpResponse {
    bool succeed = false;  // the exchange completed (any status); false on a transport error or time-out
    long status = 0;       // 0 when no answer arrived
    std::string body;
    std::string error;  // why it failed, "" on success
};

using HttpCallback = std::function<void(const HttpResponse&)>;

// What the request log keeps: secret parameter values already masked.
struct HttpLogEntry {
    std::uint64_t id = 0;
    std::string method;
    std::string url;
    std::string body;
};

// HTTP on libcurl's multi interface. Transfers run side by side on one worker
// thread; each completion is posted to MainQueue, so the callback runs on the
// main loop, exactly once, in whatever order the answers arrive.
// Redirects (at most kMaxRedirects) are followed here rather than by libcurl,
// so that each new address is checked before it is reached: only http or
// https, never from https down to http, and the request's own allowAddress.
class HttpClient {
public:
    static HttpClient& getInstance();
    // The app calls this before it ends, while the main loop can still
    // deliver the answers of requests cut short.
    static void destroyInstance();

    HttpClient();
    // Transfers still running are completed with an error.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::uint64_t send(HttpRequest request, HttpCallback callback);
    std::uint64_t get(const std::string& url, HttpCallback cb);
    std::uint64_t post(const std::string& url, std::string body, HttpCallback cb);
    std::uint64_t del(const std::string& url, HttpCallback cb);

    // Waits until every request sent so far has its completion posted; the
    // caller then drains MainQueue to deliver. False on time-out.
    bool waitIdle(double timeoutSeconds);
    size_t inFlight() const;

    static constexpr int kMaxRedirects = 5;

    // The latest requests (at least kLogKeep of them).
    static constexpr size_t kLogKeep = 1000;
    std::vector<HttpLogEntry> requestLog() const;
    void clearRequestLog();

    // Answers requests without the network (tests of screens). While one is
    // set nothing goes out: a request it gives no answer to fails with
    // "no answer". Still delivered on the main loop.
    using Responder = std::function<std::optional<HttpResponse>(const HttpRequest&)>;
    void setResponder(Responder responder);

private:
    struct Pending;
    void run();
    void complete(std::unique_ptr<Pending> p, HttpResponse response);
    // After a finished exchange: true when it was a redirect now set up to be
    // followed; false with *refusal set when the redirect may not be followed.
    static bool follow(Pending& p, std::string* refusal);
    void startWorker();

    mutable std::mutex _mutex;
    std::condition_variable _idle;
    std::vector<std::unique_ptr<Pending>> _incoming;
    std::vector<HttpLogEntry> _log;
    Responder _responder;
    size_t _inFlight = 0;
    std::uint64_t _nextId = 1;
    bool _stop = false;
    void* _multi = nullptr;
    std::thread _worker;
};

// "Key=abc&Uid=1" -> "Key=***&Uid=1" for the parameters that carry secrets
// (keys, passwords, order records, tokens), in a query or a form body.
std::string maskSecretParams(std::string_view text);
// The URL with its query masked.
std::string maskUrl(std::string_view url);

}  // namespace engine
