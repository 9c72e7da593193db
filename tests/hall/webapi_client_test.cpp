#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "webapi_test_support.h"

namespace hall::test {
namespace {

using nlohmann::json;

class WebApiClient : public WebApiFixture {
protected:
    RecordingServer _server;
};

// Each answer is delivered once, with ok only for 200 to 206 and a body that is JSON (or empty).
TEST_F(WebApiClient, StatusTable) {
    struct Row {
        int status;
        const char* body;
        bool silent;
        bool ok;
        json data;
    };
    const std::vector<Row> rows = {
        {199, R"({"IsSuccess":true})", false, false, nullptr},
        {200, R"({"IsSuccess":true,"A":1})", false, true, json{{"IsSuccess", true}, {"A", 1}}},
        {204, "", false, true, nullptr},
        {206, R"([1,2])", false, true, json::array({1, 2})},
        {207, R"({"IsSuccess":true})", false, false, nullptr},
        {404, R"({"IsSuccess":false})", false, false, nullptr},
        {200, "<html>not json</html>", false, false, nullptr},
        {200, "", true, false, nullptr},  // no answer within the time-out
    };
    makeApi(0.5);
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.status) + (r.silent ? " silent" : "") + " " + r.body);
        _server.answer("/x", {r.status, r.body, r.silent});
        int calls = 0;
        bool ok = !r.ok;
        json data = "unset";
        _timeoutClient->getDataFromUrl(_server.base() + "/x", [&](bool o, const json& d, const engine::HttpResponse&) {
            ++calls;
            ok = o;
            data = d;
        });
        settle();
        settle();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(ok, r.ok);
        EXPECT_EQ(data, r.data);
    }
}

// Answers that decode but would break whoever handles them next are failures
// with a log line: a text answer that is not UTF-8 (writing it out as JSON
// throws) and JSON nested so deep that copying it runs the stack out.
TEST_F(WebApiClient, AnswersThatWouldBreakTheirHandlersAreFailures) {
    const std::string deep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
    const std::string deepest = std::string(64, '[') + std::string(64, ']');
    struct Row {
        const char* name;
        VeskResponseType type;
        std::string body;
        bool ok;
        const char* log;  // "" for none
    };
    const std::vector<Row> rows = {
        {"text, not UTF-8", VeskResponseType::STRING, "nick\xaaname", false, "is not UTF-8 text"},
        {"text, UTF-8", VeskResponseType::STRING, "快乐的小熊", true, ""},
        {"a million levels", VeskResponseType::JSON, deep, false, "nests deeper than 64 levels"},
        {"65 levels in an object", VeskResponseType::JSON, "{\"a\":" + deepest + "}", false, "nests deeper"},
        {"64 levels", VeskResponseType::JSON, deepest, true, ""},
        {"brackets inside a string do not count", VeskResponseType::JSON,
         "{\"a\":\"" + std::string(100, '[') + "\\\"\"}", true, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        _server.answer("/x", {200, r.body});
        engine::LogCapture log;
        int calls = 0;
        bool ok = !r.ok;
        json data = "unset";
        _timeoutClient->getDataFromUrl(
            _server.base() + "/x",
            [&](bool o, const json& d, const engine::HttpResponse&) {
                ++calls;
                ok = o;
                data = d;
            },
            r.type);
        settle();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(ok, r.ok);
        if (r.ok) {
            EXPECT_NO_THROW((void)data.dump());
        } else {
            EXPECT_TRUE(data.is_null());
            EXPECT_TRUE(log.contains(r.log));
        }
    }
}

TEST_F(WebApiClient, TwoRequestsGoOutAtOnceAndComeBackAsTheyComplete) {
    _server.answer("/slow", {200, "{}", true});
    makeApi(1.0);
    std::vector<std::string> order;
    _timeoutClient->getDataFromUrl(_server.base() + "/slow",
                                   [&](bool, const json&, const engine::HttpResponse&) { order.push_back("slow"); });
    _timeoutClient->postDataFromUrl(
        _server.base() + "/fast", [&](bool, const json&, const engine::HttpResponse&) { order.push_back("fast"); },
        "a=1");
    settle();
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
    EXPECT_EQ(_server.requests().size(), 2u);
}

TEST_F(WebApiClient, OnlyHttpsLeavesTheMachine) {
    struct Row {
        const char* url;
        bool allowed;
    };
    for (const Row& r : std::vector<Row>{{"https://api.example.com/v2", true},
                                         {"http://127.0.0.1:8080", true},
                                         {"http://localhost/v2", true},
                                         {"http://[::1]:80/", true},
                                         {"HTTP://127.0.0.1", true},
                                         {"http://api.example.com/v2", false},
                                         {"http://127.0.0.1.evil.com/", false},
                                         {"http://127.evil.com/", false},
                                         {"http://127.0.0.1@evil.com/", false},
                                         {"https://127.0.0.1@evil.com/", true},
                                         {"http://user@10.0.0.1/", false},
                                         {"ftp://127.0.0.1/", false},
                                         {"/v2/User/Guest2", false},
                                         {"", false}}) {
        EXPECT_EQ(VeskApiClientLua::isAllowedAddress(r.url), r.allowed) << r.url;
    }
    engine::LogCapture log;
    _apiBase = "http://api.example.com";
    makeApi();
    EXPECT_TRUE(log.contains("neither https nor loopback"));
    api().requestTaskInfo();
    settle();
    ASSERT_EQ(_delivered.size(), 1u);
    EXPECT_FALSE(_delivered[0].ok());
    EXPECT_TRUE(log.contains("VeskApiClient: refused GET http://api.example.com/v2/UserTasks"));
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("abc123"), std::string::npos) << line;
}

// The https-or-loopback rule holds for every address a request reaches: a
// loopback base that redirects elsewhere over plain http gets nothing sent there.
TEST_F(WebApiClient, ARedirectIsHeldToTheSameRule) {
    httplib::Server redirector;
    redirector.Get("/away", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("http://api.example.com/v2/UserTasks?Key=abc123");
    });
    redirector.Get("/near", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/here"); });
    redirector.Get("/here", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"IsSuccess":true})", "application/json");
    });
    redirector.set_keep_alive_max_count(1);  // so that stopping it waits for no idle connection
    const int port = redirector.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { redirector.listen_after_bind(); });
    for (int i = 0; i < 200 && !redirector.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    makeApi(2.0);
    struct Row {
        const char* path;
        bool ok;
    };
    for (const Row& r : {Row{"/away", false}, Row{"/near", true}}) {
        engine::LogCapture log;
        int calls = 0;
        bool ok = !r.ok;
        _timeoutClient->getDataFromUrl(base + r.path, [&](bool o, const json&, const engine::HttpResponse&) {
            ++calls;
            ok = o;
        });
        settle();
        EXPECT_EQ(calls, 1) << r.path;
        EXPECT_EQ(ok, r.ok) << r.path;
        if (!r.ok) {
            EXPECT_TRUE(log.contains("redirect to http://api.example.com/v2/UserTasks?Key=*** refused")) << r.path;
            for (const auto& line : log.lines()) EXPECT_EQ(line.find("abc123"), std::string::npos) << line;
        }
    }
    redirector.stop();
    serving.join();
}

}  // namespace
}  // namespace hall::test
