/*
 * Runs HttpClient and XMLHttpRequest against real sockets on the loopback address and checks what
 * reaches their callbacks. LoopbackServer answers on its own thread and records what it was sent;
 * SilentPort takes connections but stays mute, for time outs and cancelling. A finished request
 * does not call back by itself: its answer waits in the MainQueue singleton until a test drains
 * it. So tests send, wait for the client to become idle, drain, and then read the Completion their
 * callback filled. Completions and order lists live on the test's stack, so they must outlive that
 * drain.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/network/HttpClient.h"
#include "engine/network/XMLHttpRequest.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::MainQueue;

// A web server on 127.0.0.1 with a few routes; /slow holds its answer until
// the test releases it, so the order of answers is fixed.
class LoopbackServer {
public:
    // Routes are registered before the listening thread starts, so the handler table is not
    // changed while requests are served. Handlers run on httplib's worker threads, which is why
    // those touching _seen, _landings or _slowReleased take _mutex.
    LoopbackServer() {
        _server.Get("/hello",
                    [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
        // Keeps a copy of the request for seen() and sends the body back, so a test can compare
        // both ends. The inner block drops the lock before the answer is built. SessionKey is read
        // as a decoded parameter, which is how a test sees that the real value arrived.
        _server.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard<std::mutex> lock(_mutex);
                _seen = Seen{req.body, req.get_header_value("Content-Type"), req.get_param_value("SessionKey")};
            }
            res.set_content(req.body, "text/plain");
        });
        _server.Delete(R"(/item/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("deleted " + req.matches[1].str(), "text/plain");
        });
        _server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        // A 1 GiB answer, announced by its length or streamed in chunks without one.
        _server.Get("/huge", [](const httplib::Request& req, httplib::Response& res) {
            constexpr size_t kGiB = size_t{1} << 30;
            // Writes one 64 KiB block per call, and httplib calls again until the answer is
            // complete. With a length of 1 GiB that is 16384 blocks; the chunked form never calls
            // sink.done(), so it goes on until a write fails. The block is static, so no gigabyte
            // is ever held in memory.
            auto provide = [](size_t, httplib::DataSink& sink) {
                static const std::string block(64 * 1024, 'x');
                return sink.write(block.data(), block.size());
            };
            if (req.has_param("chunked")) {
                res.set_chunked_content_provider("application/octet-stream",
                                                 [provide](size_t o, httplib::DataSink& sink) { return provide(o, sink); });
            } else {
                res.set_content_provider(kGiB, "application/octet-stream",
                                         [provide](size_t o, size_t, httplib::DataSink& sink) { return provide(o, sink); });
            }
        });
        _server.Get("/fast",
                    [](const httplib::Request&, httplib::Response& res) { res.set_content("fast", "text/plain"); });
        _server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(_mutex);
            // Waiting gives up _mutex, so other handlers and releaseSlow() can still take it. The
            // 5 second bound lets the handler finish even if no test releases it, and a flag set
            // earlier makes the wait return at once.
            _cv.wait_for(lock, std::chrono::seconds(5), [this] { return _slowReleased; });
            res.set_content("slow", "text/plain");
        });
        // /go?code=302&to=URL answers with that redirect; /landed records how it was reached.
        _server.Get("/go", [](const httplib::Request& req, httplib::Response& res) { redirect(req, res); });
        _server.Post("/go", [](const httplib::Request& req, httplib::Response& res) { redirect(req, res); });
        auto landed = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(_mutex);
            // Absent parts become empty strings but both spaces stay: a GET without body or
            // credentials is recorded as "GET  ", with two trailing spaces. The expected strings
            // in the redirect tests depend on this.
            _landings.push_back(req.method + " " + req.body + " " + req.get_header_value("Authorization"));
            res.set_content("landed", "text/plain");
        };
        _server.Get("/landed", landed);
        // Redirects to itself, so only the client's own limit can end the chain.
        _server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        _server.Post("/landed", landed);
        // Binding happens here rather than on the thread, so the port number chosen by the system
        // is known before any test builds a URL.
        port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // Polls for at most 200 times 5 ms, about one second, so that a test does not send its
        // first request before the server loop runs.
        for (int i = 0; i < 200 && !_server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~LoopbackServer() {
        // A handler still held in /slow is woken first; otherwise the join could have to wait out
        // the rest of its 5 seconds. stop() then ends listen_after_bind(), which lets the thread
        // finish. The join has to come before the members used by the handlers are destroyed.
        releaseSlow();
        _server.stop();
        _thread.join();
    }
    // /slow answers only from now on.
    void releaseSlow() {
        std::lock_guard<std::mutex> lock(_mutex);
        // The flag is set under the same mutex the waiting handler checks it with, so the wake-up
        // cannot fall between its check and its sleep. It is never reset: further calls change
        // nothing.
        _slowReleased = true;
        _cv.notify_all();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // "METHOD body Authorization" of each request that reached /landed.
    std::vector<std::string> landings() {
        // Returns a copy made under the lock, since a worker thread may be appending at the same
        // time.
        std::lock_guard<std::mutex> lock(_mutex);
        return _landings;
    }
    void clearLandings() {
        std::lock_guard<std::mutex> lock(_mutex);
        _landings.clear();
    }

    struct Seen {
        std::string body, contentType, sessionKey;
    };
    // What the last /echo request carried.
    Seen seen() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _seen;
    }

    int port = 0;

private:
    static void redirect(const httplib::Request& req, httplib::Response& res) {
        // httplib has already decoded the query, so "to" is put into Location exactly as the test
        // wrote it, including a malformed address.
        res.status = std::stoi(req.get_param_value("code"));
        res.set_header("Location", req.get_param_value("to"));
    }

    std::vector<std::string> _landings;
    httplib::Server _server;
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _cv;
    bool _slowReleased = false;
    Seen _seen;
};

// A port that accepts connections (the kernel does) but never answers.
class SilentPort {
public:
    // Binds to port 0, left by the zeroed address, so the kernel picks a free port; getsockname()
    // then reads back which one. accept() is never called: the kernel completes the handshake into
    // the backlog of 8, so a client connects and then waits for an answer.
    SilentPort() {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(_fd, 8);
        socklen_t len = sizeof addr;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
    }
    ~SilentPort() { ::close(_fd); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/never"; }
    int port = 0;

private:
    int _fd = -1;
};

// What one callback delivered. The count shows a missing or doubled call, and the thread id shows
// where the callback ran.
struct Completion {
    int calls = 0;
    HttpResponse response;
    std::thread::id thread;
};

// The queue is shared by the whole process, so it is emptied on both sides of a test. The client
// is destroyed after TearDown and may then still queue answers for open requests; the next SetUp
// drops those. As client is declared after server, it is destroyed first, while the server still
// runs.
class HttpTest : public ::testing::Test {
protected:
    void SetUp() override { MainQueue::instance().clear(); }
    void TearDown() override { MainQueue::instance().clear(); }

    // The callback holds a reference to c and a plain pointer to order, so both must live until
    // the queue has been drained or cleared. No lock is needed, because callbacks run on the
    // draining thread, which is the test's own.
    engine::HttpCallback recordInto(Completion& c, std::vector<std::string>* order = nullptr) {
        return [&c, order](const HttpResponse& r) {
            ++c.calls;
            c.response = r;
            c.thread = std::this_thread::get_id();
            if (order) order->push_back(r.body);
        };
    }
    // Waits for the network side, then runs the queued callbacks on the calling thread. A failed
    // ASSERT_TRUE leaves only this helper, not the test: the drain is then skipped and the caller
    // goes on with calls still 0.
    void deliver(HttpClient& client) {
        ASSERT_TRUE(client.waitIdle(5.0));
        MainQueue::instance().drain();
    }

    LoopbackServer server;
    HttpClient client;
};

TEST_F(HttpTest, GetPostDeleteCompleteOnTheMainLoopOnce) {
    Completion get, post, del, missing;
    // Four requests are in flight together, so each callback must get the answer to its own
    // request whatever order they finish in.
    client.get(server.url("/hello"), recordInto(get));
    client.post(server.url("/echo"), "a=1&b=%E4%BD%A0", recordInto(post));
    client.del(server.url("/item/5"), recordInto(del));
    client.get(server.url("/missing"), recordInto(missing));
    ASSERT_TRUE(client.waitIdle(5.0));
    // Nothing runs before the main loop drains.
    EXPECT_EQ(get.calls + post.calls + del.calls + missing.calls, 0);
    MainQueue::instance().drain();

    EXPECT_EQ(get.calls, 1);
    EXPECT_TRUE(get.response.succeed);
    EXPECT_EQ(get.response.status, 200);
    EXPECT_EQ(get.response.body, "hi");
    EXPECT_EQ(get.thread, std::this_thread::get_id());

    EXPECT_EQ(post.response.body, "a=1&b=%E4%BD%A0");
    // No header was set on the request, so this is the type the client adds to a post by itself.
    EXPECT_EQ(server.seen().contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(del.response.body, "deleted 5");

    // succeed means that an HTTP answer arrived, not that its status was good: a 404 succeeds,
    // keeps its body and has no error text. Callers must look at status too.
    EXPECT_TRUE(missing.response.succeed);
    EXPECT_EQ(missing.response.status, 404);
    EXPECT_EQ(missing.response.body, "nope");
    EXPECT_TRUE(missing.response.error.empty());

    // A second drain must find nothing left: the total stays at 4, one call per request.
    MainQueue::instance().drain();
    EXPECT_EQ(get.calls + post.calls + del.calls + missing.calls, 4);
}

// An answer is never taken whole past the request's cap: a 1 GiB one, announced
// or streamed, stops the transfer with a clear failure; one at the cap passes.
TEST_F(HttpTest, AnAnswerPastItsCapStopsTheTransferAndFails) {
    struct Row {
        const char* path;
        std::uint64_t cap;
        bool ok;
    };
    // The chunked row has no length to refuse up front, so the cap has to hold while bytes arrive.
    // The last two rows test the boundary: "hi" is 2 bytes, so a cap of 2 lets it through and a
    // cap of 1 does not.
    for (const Row& r : {Row{"/huge", HttpRequest::kDefaultMaxBodyBytes, false},
                         Row{"/huge?chunked=1", HttpRequest::kDefaultMaxBodyBytes, false},
                         Row{"/hello", 2, true}, Row{"/hello", 1, false}}) {
        SCOPED_TRACE(std::string(r.path) + " cap " + std::to_string(r.cap));
        Completion c;
        HttpRequest req;
        req.url = server.url(r.path);
        req.maxBodyBytes = r.cap;
        // Twice the default of 10, so that a slow transfer is less likely to end in a time out
        // than at the cap.
        req.timeoutSeconds = 20;
        client.send(std::move(req), recordInto(c));
        deliver(client);
        ASSERT_EQ(c.calls, 1);
        EXPECT_EQ(c.response.succeed, r.ok);
        if (!r.ok) {
            EXPECT_EQ(c.response.error, engine::answerTooLargeError(r.cap));
            // What was received before the cap is thrown away, so a caller never sees a truncated
            // body.
            EXPECT_TRUE(c.response.body.empty());
        }
    }
}

TEST_F(HttpTest, AnswersCompleteInTheOrderTheyArrive) {
    std::vector<std::string> order;
    Completion slow, fast;
    client.get(server.url("/slow"), recordInto(slow, &order));
    client.get(server.url("/fast"), recordInto(fast, &order));
    // Deliver as a frame loop would, so each answer runs when it lands.
    for (int i = 0; i < 500 && order.size() < 2; ++i) {
        MainQueue::instance().drain();
        if (order.size() == 1) server.releaseSlow();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
}

TEST_F(HttpTest, NoAnswerFailsOnceAtTheTimeOut) {
    SilentPort silent;
    HttpRequest r;
    r.url = silent.url();
    r.timeoutSeconds = 0.3;
    Completion c;
    const auto start = std::chrono::steady_clock::now();
    client.send(r, recordInto(c));
    deliver(client);
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The lower bound sits 20 ms under the 0.3 limit to allow for clock and timer rounding; the
    // upper one is loose for busy machines, yet far below the default of 10 checked at the end.
    EXPECT_GE(waited, 0.28);
    EXPECT_LT(waited, 3.0);
    EXPECT_EQ(c.calls, 1);
    EXPECT_FALSE(c.response.succeed);
    EXPECT_EQ(c.response.status, 0);
    EXPECT_NE(c.response.error.find("timed out"), std::string::npos) << c.response.error;
    // Leaves time for a late second completion to be queued; the count must still be 1 after
    // another drain.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    MainQueue::instance().drain();
    EXPECT_EQ(c.calls, 1);
    EXPECT_DOUBLE_EQ(HttpRequest{}.timeoutSeconds, 10.0);
}

TEST_F(HttpTest, RefusedConnectionsAndForeignSchemesFail) {
    Completion refused, file, method;
    // Made on the heap so the port can be closed before the request is sent. The URL is copied out
    // first, because it is built from the object.
    SilentPort* closed = new SilentPort;
    const std::string gone = closed->url();
    delete closed;  // nothing listens there any more
    client.get(gone, recordInto(refused));
    client.get("file:///etc/passwd", recordInto(file));
    HttpRequest put;
    put.method = "PUT";
    // The address itself works for a GET, so the failure must come from the method. Like the other
    // two, it is reported through the callback rather than by send().
    put.url = server.url("/hello");
    client.send(put, recordInto(method));
    deliver(client);
    for (const Completion* c : {&refused, &file, &method}) {
        EXPECT_EQ(c->calls, 1);
        EXPECT_FALSE(c->response.succeed);
        EXPECT_FALSE(c->response.error.empty());
        EXPECT_TRUE(c->response.body.empty());
    }
}

// A redirect from `from` to `to`, URL-encoded into the /go route.
std::string redirectVia(const LoopbackServer& s, int code, const std::string& to) {
    std::string enc;
    // The characters are taken as unsigned because isalnum() is undefined for negative values.
    // Anything outside the plain set becomes its two hex digits: ':' is 0x3A, so 3 and 10 give
    // "%3A". Without this, a '&' or '?' in the target could be read as part of the /go query
    // itself.
    for (const unsigned char c : to) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
            enc.push_back(static_cast<char>(c));
        } else {
            static const char* hex = "0123456789ABCDEF";
            enc += {'%', hex[c >> 4], hex[c & 15]};
        }
    }
    return s.url("/go?code=" + std::to_string(code) + "&to=" + enc);
}

TEST_F(HttpTest, RedirectsAreFollowedAsBrowsersDo) {
    struct Row {
        int code;
        const char* method;
        const char* landing;  // how /landed was reached
    };
    // 301, 302 and 303 turn the POST into a GET without its body, hence "GET  "; 307 and 308
    // repeat method and body, hence "POST a=1 " with the empty credentials after the last space.
    for (const Row& r : std::vector<Row>{{302, "GET", "GET  "},
                                         {301, "POST", "GET  "},
                                         {302, "POST", "GET  "},
                                         {303, "POST", "GET  "},
                                         {307, "POST", "POST a=1 "},
                                         {308, "POST", "POST a=1 "}}) {
        LoopbackServer& s = server;
        s.clearLandings();
        Completion c;
        HttpRequest req;
        req.method = r.method;
        req.url = redirectVia(s, r.code, s.url("/landed"));
        if (req.method == "POST") req.body = "a=1";
        client.send(req, recordInto(c));
        deliver(client);
        EXPECT_TRUE(c.response.succeed) << r.code << " " << c.response.error;
        EXPECT_EQ(c.response.status, 200) << r.code;
        EXPECT_EQ(c.response.body, "landed") << r.code;
        // Comparing the whole list also proves that the target was reached exactly once.
        EXPECT_EQ(s.landings(), (std::vector<std::string>{r.landing})) << r.code << " " << r.method;
    }
}

// The target of a redirect is checked again, as if it were a new request: scheme, form and the
// request's own allowAddress. An empty allowAddress sets no further limit.
TEST_F(HttpTest, ARedirectGoesOnlyWhereTheRequestMayGo) {
    struct Row {
        const char* name;
        std::string to;
        std::function<bool(const std::string&)> allow;
        const char* error;  // part of the failure; "" when followed
    };
    const std::string landed = server.url("/landed");
    const std::vector<Row> rows{
        {"plain", landed, {}, ""},
        {"relative", "/landed", {}, ""},
        {"allowed by the request", landed, [](const std::string&) { return true; }, ""},
        {"refused by the request", landed, [](const std::string& u) { return u.find("/go?") != std::string::npos; },
         "not allowed"},
        {"foreign scheme", "ftp://127.0.0.1/landed", {}, "only http or https"},
        {"file", "file:///etc/passwd", {}, "only http or https"},
        {"not a URL", "http://a b/", {}, "refused"},
    };
    for (const Row& r : rows) {
        // A new capture for each row, so a line logged for an earlier row cannot satisfy this one.
        engine::LogCapture log;
        LoopbackServer& s = server;
        s.clearLandings();
        Completion c;
        HttpRequest req;
        req.url = redirectVia(s, 302, r.to);
        req.allowAddress = r.allow;
        client.send(req, recordInto(c));
        deliver(client);
        EXPECT_EQ(c.calls, 1) << r.name;
        if (std::string(r.error).empty()) {
            EXPECT_TRUE(c.response.succeed) << r.name << ": " << c.response.error;
            EXPECT_EQ(s.landings().size(), 1u) << r.name;
        } else {
            EXPECT_FALSE(c.response.succeed) << r.name;
            EXPECT_NE(c.response.error.find(r.error), std::string::npos) << r.name << ": " << c.response.error;
            EXPECT_TRUE(s.landings().empty()) << r.name;
            EXPECT_TRUE(log.contains("failed: redirect to")) << r.name;
        }
    }
}

TEST_F(HttpTest, AnEndlessRedirectStopsAfterTheLimit) {
    Completion c;
    client.get(server.url("/loop"), recordInto(c));
    deliver(client);
    EXPECT_FALSE(c.response.succeed);
    // The limit is part of the message, so changing it in the client means changing this text.
    EXPECT_NE(c.response.error.find("more than 5 redirects"), std::string::npos) << c.response.error;
}

TEST_F(HttpTest, ARefusedFirstAddressSendsNothing) {
    Completion c;
    HttpRequest req;
    req.url = server.url("/landed");
    // Refuses even the first address. The callback still comes through the queue, and the empty
    // landings show that the request did not reach the route.
    req.allowAddress = [](const std::string&) { return false; };
    client.send(req, recordInto(c));
    deliver(client);
    EXPECT_FALSE(c.response.succeed);
    EXPECT_EQ(c.response.error, "address refused");
    EXPECT_TRUE(server.landings().empty());
}

TEST_F(HttpTest, CredentialHeadersStayWithTheirHost) {
    for (const bool sameHost : {true, false}) {
        LoopbackServer& s = server;
        s.clearLandings();
        Completion c;
        HttpRequest req;
        const std::string host = sameHost ? "127.0.0.1" : "localhost";
        req.url = redirectVia(s, 302, "http://" + host + ":" + std::to_string(s.port) + "/landed");
        req.headers = {{"Authorization", "Bearer t"}};
        client.send(req, recordInto(c));
        deliver(client);
        EXPECT_TRUE(c.response.succeed) << c.response.error;
        EXPECT_EQ(s.landings(), (std::vector<std::string>{sameHost ? "GET  Bearer t" : "GET  "})) << host;
    }
}

TEST_F(HttpTest, RequestLogMasksSecretParameters) {
    engine::LogCapture log;
    Completion c;
    // Secrets stand in both the query and the body, mixed with Uid and Nick, which must stay
    // readable. "Key" and "key" are both masked.
    client.post(server.url("/echo?SessionKey=s3cr3t&Uid=7&access_token=tk"),
                "Uid=7&Key=abc123&Password=pw&OrderInfo=ord&SignKey=sig&ClientKey=dev&key=k2&Nick=x", recordInto(c));
    deliver(client);
    ASSERT_EQ(c.calls, 1);
    // The server gets the real values; only the log is masked.
    EXPECT_EQ(server.seen().sessionKey, "s3cr3t");
    EXPECT_NE(c.response.body.find("&Key=abc123&"), std::string::npos);

    const auto entries = client.requestLog();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].method, "POST");
    EXPECT_EQ(entries[0].url, server.url("/echo?SessionKey=***&Uid=7&access_token=***"));
    EXPECT_EQ(entries[0].body, "Uid=7&Key=***&Password=***&OrderInfo=***&SignKey=***&ClientKey=***&key=***&Nick=x");
    EXPECT_TRUE(log.contains("Key=***"));
    // The short values carry their '=' so that a chance "pw" or "tk" elsewhere in the log does not
    // count as a leak.
    for (const char* secret : {"abc123", "s3cr3t", "=pw", "=ord", "=sig", "=dev", "=k2", "=tk"}) {
        EXPECT_FALSE(log.contains(secret)) << secret;
    }
}

TEST_F(HttpTest, RequestsInFlightAreAnsweredWhenTheClientCloses) {
    SilentPort silent;
    Completion c;
    {
        HttpClient local;
        local.get(silent.url(), recordInto(c));
        // Gives the request time to get under way. The client is then destroyed at the end of the
        // block, long before the default time out of 10, so the error must say cancelled and not
        // timed out.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Closing the client only queues the answer; the callback runs here, after the client is gone,
    // so it must not use the client.
    MainQueue::instance().drain();
    EXPECT_EQ(c.calls, 1);
    EXPECT_FALSE(c.response.succeed);
    EXPECT_NE(c.response.error.find("cancelled"), std::string::npos);
}

TEST_F(HttpTest, ResponderAnswersWithoutTheNetwork) {
    // Returning a response answers the request on the spot; nullopt means the responder has none.
    // Names under .invalid are reserved and never resolve, so the second request fails.
    client.setResponder([](const HttpRequest& r) -> std::optional<HttpResponse> {
        if (r.url.find("/v2/") == std::string::npos) return std::nullopt;
        return HttpResponse{true, 200, R"({"IsSuccess":true})", ""};
    });
    Completion ok, none;
    client.get("http://api.invalid/v2/task", recordInto(ok));
    client.get("http://api.invalid/other", recordInto(none));
    // Even an answer that is ready at once waits for the drain, so callers see the same order of
    // events as with the network.
    EXPECT_EQ(ok.calls, 0);
    deliver(client);
    EXPECT_EQ(ok.response.body, R"({"IsSuccess":true})");
    EXPECT_EQ(none.calls, 1);
    EXPECT_FALSE(none.response.succeed);
    EXPECT_EQ(client.requestLog().size(), 2u);
}

TEST_F(HttpTest, RequestObjectReportsReadyStateStatusAndTextOnce) {
    int calls = 0;
    std::weak_ptr<engine::XMLHttpRequest> watch;
    {
        auto xhr = engine::XMLHttpRequest::create(&client);
        watch = xhr;
        EXPECT_EQ(xhr->getResponseType(), engine::XMLHttpRequest::ResponseType::Json);
        EXPECT_FALSE(xhr->send());  // not open yet
        // A refused open() does not spoil the object: the POST right after it is accepted.
        EXPECT_FALSE(xhr->open("PUT", server.url("/echo")));
        ASSERT_TRUE(xhr->open("POST", server.url("/echo")));
        xhr->setTimeout(10);
        // The handler gets a raw pointer, because a shared one would make the object own itself
        // through its handler. The pointer stays valid, as the pending request keeps the object
        // alive until the handler has run.
        xhr->registerScriptHandler([&calls, raw = xhr.get()] {
            ++calls;
            EXPECT_EQ(raw->getReadyState(), engine::XMLHttpRequest::DONE);
            EXPECT_EQ(raw->getStatus(), 200);
            EXPECT_EQ(raw->getResponseText(), "Uid=1");
            // Removes the handler while it is running, which the object has to withstand.
            raw->unregisterScriptHandler();
        });
        EXPECT_TRUE(xhr->send("Uid=1"));
        // One send per open(): a second one is refused while the first is pending and must not
        // disturb it.
        EXPECT_FALSE(xhr->send("again"));
    }
    // Only the pending request holds the object now.
    EXPECT_FALSE(watch.expired());
    deliver(client);
    EXPECT_EQ(calls, 1);
    // Once the answer is delivered the request lets go, and with the local pointer gone the object
    // is freed.
    EXPECT_TRUE(watch.expired());

    SilentPort silent;
    auto failed = engine::XMLHttpRequest::create(&client);
    failed->open("GET", silent.url());
    failed->setTimeout(0.2);
    // No handler is registered this time: the state, the status of 0 and the error text must be
    // filled in all the same.
    failed->send();
    deliver(client);
    EXPECT_EQ(failed->getReadyState(), engine::XMLHttpRequest::DONE);
    EXPECT_EQ(failed->getStatus(), 0);
    EXPECT_FALSE(failed->getErrorText().empty());
}

TEST(HttpMask, MasksOnlySecretNames) {
    // Names must match as a whole, so "Keys" and "MyKey" stay. An empty value is masked as well,
    // and empty pieces such as "&&" or a trailing '&', and a name without '=', come through
    // unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"Key=", "Key=***"},
        {"Keys=1&MyKey=2", "Keys=1&MyKey=2"},
        {"a=1&&Key=2&", "a=1&&Key=***&"},
        {"BankPassword=1&Token=2&flag", "BankPassword=***&Token=***&flag"},
        {"Tel=13900000002&ValidateCode=123456", "Tel=13900000002&ValidateCode=***"},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(engine::maskSecretParams(in), want) << in;
    EXPECT_EQ(engine::maskUrl("http://h/p?Key=1"), "http://h/p?Key=***");
    EXPECT_EQ(engine::maskUrl("http://h/p"), "http://h/p");
}

}  // namespace
