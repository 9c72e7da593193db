/*
 * Sends HTTP requests through libcurl and hands each answer to the main loop. send() numbers and
 * logs a request with its secrets masked, then either answers it on the spot (refused address,
 * responder, unsupported method) or queues it in _incoming for the worker thread. run() moves
 * queued requests into libcurl's multi handle and lets follow() look at a finished exchange before
 * it counts as the answer. Both ways end in complete(), which posts the callback to MainQueue and
 * lowers _inFlight. _mutex guards the queue, the log, the responder and the counters; complete()
 * takes it itself, so it must be called without the lock.
 */
#include "engine/network/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <limits>
#include <cctype>
#include <chrono>
#include <exception>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/network/Url.h"

namespace engine {

namespace {
std::unique_ptr<HttpClient>& instanceSlot() {
    // The shared client posts its last completions when it is destroyed at
    // exit, so the queue must outlive it: make it first.
    MainQueue::instance();
    // Statics are destroyed in the reverse order of their making, which is why this one comes
    // second.
    static std::unique_ptr<HttpClient> p;
    return p;
}
std::mutex& instanceMutex() {
    static std::mutex m;
    return m;
}

// The listed names must match exactly, case included, so "KeyboardId" stays readable. Names that
// contain "token" or "password" match in any case: "AccessToken" is lowered to "accesstoken" and
// found.
bool isSecretName(std::string_view name) {
    // A validate code logs its holder in (the SMS login) or binds a phone,
    // so it is a credential like a password.
    // A prize's addressee (address, name, phone) is the player's own and
    // never goes into a log either.
    static const char* exact[] = {"Key",       "key",       "SessionKey",   "SignKey",         "ClientKey",
                                  "Password",  "OrderInfo", "ValidateCode", "ReceiverAddress", "ReceiverName",
                                  "ContactTel"};
    for (const char* e : exact) {
        if (name == e) return true;
    }
    std::string lower(name);
    // The parameter is unsigned because tolower() is undefined for negative values, which a plain
    // char above 0x7f may give.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("token") != std::string::npos || lower.find("password") != std::string::npos;
}

// The statuses that name a new address to go to. Other 3xx answers, such as 304, reach the caller
// as they are.
bool isRedirectStatus(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Credentials a caller put in its own headers stay with the host they were
// meant for, as libcurl's own redirect handling keeps them.
bool isCredentialHeader(const std::string& name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "authorization" || lower == "cookie";
}

// What a transfer has received so far, within its cap.
struct Received {
    std::string bytes;
    std::uint64_t cap = 0;
    // Lets run() name the size limit as the cause, since libcurl itself reports only a failed
    // write.
    bool tooLarge = false;
};

// libcurl calls this for each piece of the body. The check comes before the append, so bytes never
// grows past cap, and an answer of exactly cap bytes still passes: with a cap of 10 and 8 held, 2
// more are kept but 3 stop the transfer.
size_t onData(char* ptr, size_t size, size_t n, void* user) {
    auto* r = static_cast<Received*>(user);
    const size_t len = size * n;
    if (r->bytes.size() + len > r->cap) {
        // Returning less than was given stops the transfer.
        r->tooLarge = true;
        return 0;
    }
    r->bytes.append(ptr, len);
    return len;
}
}  // namespace

std::string answerTooLargeError(std::uint64_t maxBodyBytes) {
    return "the answer is larger than " + std::to_string(maxBodyBytes) + " bytes";
}

// Copies the text pair by pair, replacing only the values of secret names. A pair without "=" has
// no name to judge and is copied as it is; the first "=" ends the name, so "token=a=b" becomes
// "token=***".
std::string maskSecretParams(std::string_view text) {
    std::string out;
    size_t pos = 0;
    // With <= a trailing "&" still gets its last, empty pair: "a&" comes out as "a&".
    while (pos <= text.size()) {
        size_t amp = text.find('&', pos);
        if (amp == std::string_view::npos) amp = text.size();
        const std::string_view pair = text.substr(pos, amp - pos);
        const size_t eq = pair.find('=');
        if (eq != std::string_view::npos && isSecretName(pair.substr(0, eq))) {
            out.append(pair.substr(0, eq + 1));
            out.append("***");
        } else {
            out.append(pair);
        }
        if (amp >= text.size()) break;
        out.push_back('&');
        pos = amp + 1;
    }
    return out;
}

// Scheme, host and path are kept as they are; everything after the first "?" goes through the
// parameter masking.
std::string maskUrl(std::string_view url) {
    const size_t q = url.find('?');
    if (q == std::string_view::npos) return std::string(url);
    return std::string(url.substr(0, q + 1)) + maskSecretParams(url.substr(q + 1));
}

// One request on its way from send() to complete(). libcurl holds pointers to its received and
// error members, so the object must not change its address during a transfer; only the unique_ptr
// to it is moved.
struct HttpClient::Pending {
    std::uint64_t id = 0;
    HttpRequest request;
    HttpCallback callback;
    Received received;
    char error[CURL_ERROR_SIZE] = {};
    std::string url;  // where the request is now, after the redirects followed so far
    int redirects = 0;
    // The time-out covers the whole chain of redirects, as it did when libcurl followed them.
    std::chrono::steady_clock::time_point deadline;
    // libcurl keeps a pointer to this list, not a copy, so it must live until the transfer ends or
    // the option is replaced.
    curl_slist* headers = nullptr;
    CURL* easy = nullptr;

    // The easy handle must have left the multi handle by now; run() removes it before it calls
    // complete().
    ~Pending() {
        if (headers) curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }
};

// Made on first use. The reference is good only until destroyInstance(), after which the next call
// makes a new client.
HttpClient& HttpClient::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    auto& p = instanceSlot();
    if (!p) p = std::make_unique<HttpClient>();
    return *p;
}

void HttpClient::destroyInstance() {
    // Declared outside the locked block so that the client is destroyed after the lock is
    // released. Its destructor waits for the worker, which would otherwise hold up every
    // getInstance() call, or deadlock if the worker made one.
    std::unique_ptr<HttpClient> old;
    {
        std::lock_guard<std::mutex> lock(instanceMutex());
        old = std::move(instanceSlot());
    }
}

HttpClient::HttpClient() {
    static std::once_flag once;
    // The global set-up is needed once per process, however many clients are made.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The order matters: raise the flag, wake the worker, join it, answer what is left, and free the
// multi handle last, since the worker uses it until it ends.
HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
        if (_multi) curl_multi_wakeup(static_cast<CURLM*>(_multi));
    }
    if (_worker.joinable()) _worker.join();
    // Requests that never reached the worker still owe their callers an answer.
    std::vector<std::unique_ptr<Pending>> left;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Taken out under the lock but completed after it, because complete() locks _mutex again.
        left.swap(_incoming);
    }
    for (auto& p : left) complete(std::move(p), HttpResponse{false, 0, {}, "cancelled: client shut down"});
    if (_multi) curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

// Call with _mutex held. The worker starts with the first request that needs the network, and the
// multi handle must exist before the thread does, because run() reads it without the lock.
void HttpClient::startWorker() {
    if (_worker.joinable()) return;
    _multi = curl_multi_init();
    _worker = std::thread([this] { run(); });
}

// Returns the request's id, which is also given when the request fails at once; the failure then
// arrives through the callback like any other answer. Ids start at 1 and follow the order in which
// calls take the lock.
std::uint64_t HttpClient::send(HttpRequest request, HttpCallback callback) {
    auto p = std::make_unique<Pending>();
    p->request = std::move(request);
    p->callback = std::move(callback);
    const HttpLogEntry entry{0, p->request.method, maskUrl(p->request.url), maskSecretParams(p->request.body)};
    Responder responder;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        p->id = _nextId++;
        _log.push_back(entry);
        _log.back().id = p->id;
        // A long session must not grow the log without end.
        if (_log.size() > 2 * kLogKeep) _log.erase(_log.begin(), _log.begin() + kLogKeep);
        ++_inFlight;
        // Copied so that it can run without the lock; a responder that calls back into this client
        // would otherwise deadlock.
        responder = _responder;
    }
    // Kept aside because p is given away before the return.
    const std::uint64_t id = p->id;
    cclog("HTTP " + entry.method + " " + entry.url + (entry.body.empty() ? "" : " body: " + entry.body));
    p->url = p->request.url;
    // The first address is checked here, on the caller's thread and ahead of the responder;
    // follow() checks the later ones.
    if (p->request.allowAddress && !p->request.allowAddress(p->request.url)) {
        cclog("HTTP " + entry.method + " " + entry.url + " refused: the address is not allowed for this request");
        complete(std::move(p), HttpResponse{false, 0, {}, "address refused"});
        return id;
    }

    if (responder) {
        std::optional<HttpResponse> answer;
        try {
            answer = responder(p->request);
        } catch (const std::exception& e) {
            answer = HttpResponse{false, 0, {}, std::string("responder failed: ") + e.what()};
        }
        // The size limit holds for a responder too, so screens meet the same failure as with a
        // real answer.
        if (answer && answer->body.size() > p->request.maxBodyBytes)
            answer = HttpResponse{false, 0, {}, answerTooLargeError(p->request.maxBodyBytes)};
        complete(std::move(p), answer.value_or(HttpResponse{false, 0, {}, "no answer"}));
        return id;
    }
    const std::string& m = p->request.method;
    if (m != "GET" && m != "POST" && m != "DELETE") {
        complete(std::move(p), HttpResponse{false, 0, {}, "unsupported method " + m});
        return id;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    if (_stop) {
        _incoming.push_back(std::move(p));  // answered by the destructor
        return id;
    }
    startWorker();
    // Queued under the same lock that checked _stop. The wake-up then ends the worker's poll
    // early, so the request need not wait out its 200 ms.
    _incoming.push_back(std::move(p));
    curl_multi_wakeup(static_cast<CURLM*>(_multi));
    return id;
}

std::uint64_t HttpClient::get(const std::string& url, HttpCallback cb) {
    HttpRequest r;
    r.url = url;
    return send(std::move(r), std::move(cb));
}

std::uint64_t HttpClient::post(const std::string& url, std::string body, HttpCallback cb) {
    HttpRequest r;
    r.method = "POST";
    r.url = url;
    r.body = std::move(body);
    return send(std::move(r), std::move(cb));
}

std::uint64_t HttpClient::del(const std::string& url, HttpCallback cb) {
    HttpRequest r;
    r.method = "DELETE";
    r.url = url;
    return send(std::move(r), std::move(cb));
}

// Takes over the request and answers it; each Pending must come here exactly once, or waitIdle()
// would never see the count reach zero.
void HttpClient::complete(std::unique_ptr<Pending> p, HttpResponse response) {
    auto cb = std::make_shared<HttpCallback>(std::move(p->callback));
    auto resp = std::make_shared<HttpResponse>(std::move(response));
    // Frees the easy handle and the header list here, before the callback can run.
    p.reset();
    // Moved in, so that the worker keeps no reference once the answer is queued.
    MainQueue::instance().post([cb = std::move(cb), resp = std::move(resp)] {
        if (*cb) (*cb)(*resp);
    });
    std::lock_guard<std::mutex> lock(_mutex);
    // Lowered only after the post, so that when waitIdle() returns true the completions are
    // already in the queue.
    if (_inFlight > 0) --_inFlight;
    if (_inFlight == 0) _idle.notify_all();
}

// The worker's loop: take in new requests, let libcurl work, deal with finished transfers, then
// sleep until something happens. active belongs to this thread alone and needs no lock.
void HttpClient::run() {
    CURLM* multi = static_cast<CURLM*>(_multi);
    std::vector<std::unique_ptr<Pending>> active;
    for (;;) {
        std::vector<std::unique_ptr<Pending>> fresh;
        bool stop = false;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            fresh.swap(_incoming);
            stop = _stop;
        }
        for (auto& p : fresh) {
            CURL* e = curl_easy_init();
            p->easy = e;
            const HttpRequest& r = p->request;
            curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
            // Addresses may come from server data: only web protocols.
            curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
            // Redirects come back as finished exchanges, which follow() then checks.
            curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
            // Keeps libcurl from using signals for time-outs, which does not go well with threads.
            curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
            // libcurl reads a time-out of 0 as no limit, so the smallest value is 1 ms: 0 seconds
            // gives 1, and 10.0 gives 10000.
            const auto timeoutMs = static_cast<long>(std::max(0.001, r.timeoutSeconds) * 1000);
            p->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
            // Must be set before the transfer starts: the initial cap of 0 would refuse the first
            // byte.
            p->received.cap = r.maxBodyBytes;
            curl_easy_setopt(e, CURLOPT_WRITEDATA, &p->received);
            // An answer that announces more is refused before its body is read.
            curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::min<std::uint64_t>(
                                                               r.maxBodyBytes, std::numeric_limits<curl_off_t>::max())));
            curl_easy_setopt(e, CURLOPT_ERRORBUFFER, p->error);
            curl_easy_setopt(e, CURLOPT_PRIVATE, p.get());
            if (r.method == "POST") {
                // The size goes first because COPYPOSTFIELDS copies that many bytes at once;
                // without it the body would end at its first zero byte.
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(r.body.size()));
                curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
            } else if (r.method == "DELETE") {
                curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "DELETE");
            }
            for (const auto& [name, value] : r.headers)
                p->headers = curl_slist_append(p->headers, (name + ": " + value).c_str());
            if (p->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, p->headers);
            curl_multi_add_handle(multi, e);
            active.push_back(std::move(p));
        }
        // Checked after the new requests have joined active, so that the loop at the end cancels
        // them as well.
        if (stop) break;

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Handle and result are read out first, because removing the handle makes msg invalid.
            CURL* e = msg->easy_handle;
            const CURLcode code = msg->data.result;
            curl_multi_remove_handle(multi, e);
            auto it = std::find_if(active.begin(), active.end(), [e](const auto& a) { return a->easy == e; });
            if (it == active.end()) continue;
            HttpResponse resp;
            if (code == CURLE_OK) {
                std::string refusal;
                // A followed redirect keeps its place in active and its easy handle; adding the
                // handle again starts the next exchange.
                if (follow(**it, &refusal)) {
                    curl_multi_add_handle(multi, e);
                    continue;
                }
                if (!refusal.empty()) {
                    std::unique_ptr<Pending> p = std::move(*it);
                    active.erase(it);
                    cclog("HTTP " + p->request.method + " " + maskUrl(p->request.url) + " failed: " + refusal);
                    complete(std::move(p), HttpResponse{false, 0, {}, refusal});
                    continue;
                }
            }
            std::unique_ptr<Pending> p = std::move(*it);
            active.erase(it);
            if (code == CURLE_OK) {
                // Any status counts as success here, 404 and 500 included; the caller judges it by
                // status.
                resp.succeed = true;
                curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &resp.status);
                resp.body = std::move(p->received.bytes);
            } else if (p->received.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
                resp.error = answerTooLargeError(p->request.maxBodyBytes);
                cclog("HTTP " + p->request.method + " " + maskUrl(p->request.url) + " failed: " + resp.error);
            } else {
                // The error buffer tells more than the code's general text, but libcurl may leave
                // it empty.
                resp.error = p->error[0] ? std::string(p->error) : std::string(curl_easy_strerror(code));
                cclog("HTTP " + p->request.method + " " + maskUrl(p->request.url) + " failed: " + resp.error);
            }
            complete(std::move(p), std::move(resp));
        }
        // Sleeps until there is network activity or a wake-up, 200 ms at most, even when no
        // transfer is running.
        curl_multi_poll(multi, nullptr, 0, 200, nullptr);
    }
    for (auto& p : active) {
        curl_multi_remove_handle(multi, p->easy);
        complete(std::move(p), HttpResponse{false, 0, {}, "cancelled: client shut down"});
    }
}

// Runs on the worker while the handle is outside the multi handle. The checks come before any
// change to the request. False with an empty refusal means an ordinary answer, which includes a
// redirect status without a Location.
bool HttpClient::follow(Pending& p, std::string* refusal) {
    CURL* e = p.easy;
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    const char* location = nullptr;
    if (!isRedirectStatus(status) || curl_easy_getinfo(e, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location)
        return false;
    // Copied because the pointer belongs to the easy handle, which is about to be changed.
    const std::string next(location);
    // With a limit of 5, the fifth redirect is followed and the sixth is refused.
    if (p.redirects >= kMaxRedirects) {
        *refusal = "more than " + std::to_string(kMaxRedirects) + " redirects";
        return false;
    }
    const auto from = parseUrl(p.url);
    const auto to = parseUrl(next);
    if (!from || !to || !redirectAllowed(*from, *to)) {
        *refusal = "redirect to " + maskUrl(next) + " refused: " +
                   (from && from->isHttps() ? "an https request only goes on to https" : "only http or https");
        return false;
    }
    if (p.request.allowAddress && !p.request.allowAddress(next)) {
        *refusal = "redirect to " + maskUrl(next) + " refused: the address is not allowed for this request";
        return false;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(p.deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
        *refusal = "timed out while following redirects";
        return false;
    }
    // libcurl counts its time-out anew for each exchange, so it gets only what remains: if 3 of 10
    // seconds are gone, about 7000 ms.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
    ++p.redirects;
    p.url = next;
    // Drops the redirect's own body, which would otherwise stand in front of the final answer and
    // count towards its cap.
    p.received.bytes.clear();
    p.error[0] = '\0';
    curl_easy_setopt(e, CURLOPT_URL, p.url.c_str());
    // As browsers do: 303 always, and 301 or 302 after a POST, go on as GET.
    if (status == 303 || ((status == 301 || status == 302) && p.request.method == "POST")) {
        p.request.method = "GET";
        // Clears a "DELETE" set earlier, which would otherwise override the GET.
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, nullptr);
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    // Erased from the request itself, so the credentials stay gone even if a later redirect leads
    // back to the first host.
    if (!from->sameOrigin(*to)) {
        auto& h = p.request.headers;
        const auto before = h.size();
        h.erase(std::remove_if(h.begin(), h.end(), [](const auto& kv) { return isCredentialHeader(kv.first); }),
                h.end());
        if (h.size() != before) {
            // Detached before it is freed, so that the handle never points to a dead list.
            curl_easy_setopt(e, CURLOPT_HTTPHEADER, nullptr);
            if (p.headers) curl_slist_free_all(p.headers);
            p.headers = nullptr;
            for (const auto& [name, value] : h) p.headers = curl_slist_append(p.headers, (name + ": " + value).c_str());
            if (p.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, p.headers);
        }
    }
    return true;
}

// The wait releases _mutex, so complete() can go on meanwhile. Returns at once when nothing is in
// flight.
bool HttpClient::waitIdle(double timeoutSeconds) {
    std::unique_lock<std::mutex> lock(_mutex);
    return _idle.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [this] { return _inFlight == 0; });
}

size_t HttpClient::inFlight() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _inFlight;
}

std::vector<HttpLogEntry> HttpClient::requestLog() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _log;
}

void HttpClient::clearRequestLog() {
    std::lock_guard<std::mutex> lock(_mutex);
    _log.clear();
}

void HttpClient::setResponder(Responder responder) {
    std::lock_guard<std::mutex> lock(_mutex);
    _responder = std::move(responder);
}

}  // namespace engine
