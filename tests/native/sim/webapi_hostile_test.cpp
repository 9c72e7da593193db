#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "native/sim/webapi/WebApiServer.h"

namespace sim {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The simulated web API over a world that keeps its state in a fresh folder.
class WebApiHostile : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("vesk_hostile_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        _world = *WebApiServer::loadWorld(std::string(VESK_SOURCE_DIR "/res/sim/webapi/world.json"));
        open();
        const json reg = call("POST", "/v2/User/Guest2", {{"ProductKey", "1"}, {"ClientKey", "dev"}, {"AppId", "1"}});
        _uid = std::to_string(reg["UserId"].get<int64_t>());
        _key = reg["UserInfos"][0]["SessionKey"].get<std::string>();
    }
    void TearDown() override {
        _server.reset();
        fs::remove_all(_dir);
    }
    void open() {
        _server.reset();
        _server = std::make_unique<WebApiServer>(
            WebApiServer::Options{_world, std::make_shared<World>("", db().string(), state().string()), {}});
    }
    // The database, and the state file of earlier builds it takes in.
    fs::path db() const { return _dir / "world.db"; }
    fs::path state() const { return _dir / "world_state.json"; }
    std::string saved() const { return World::savedState(db().string()).dump(); }
    json call(const std::string& method, const std::string& path, const WebParams& params) {
        return json::parse(_server->handle(method, path, params).body);
    }
    WebParams user(WebParams extra = {}) {
        WebParams p{{"Uid", _uid}, {"Key", _key}, {"AppId", "1"}};
        p.insert(p.end(), extra.begin(), extra.end());
        return p;
    }
    int64_t tickets() {
        auto lock = _server->store().lock();
        return _server->store().find(std::stoll(_uid))->rec.awardTicket;
    }

    fs::path _dir;
    json _world;
    std::unique_ptr<WebApiServer> _server;
    std::string _uid, _key;
};

// Each hostile request gets a clean refusal; afterwards a normal request is still saved.
TEST_F(WebApiHostile, HostileRequestsAreRefusedAndSavingGoesOn) {
    struct Row {
        const char* name;
        const char* method;
        std::string path;
        WebParams params;
        const char* message;
    };
    const std::string longName(100, 'n');
    const std::vector<Row> rows = {
        {"value not UTF-8",
         "POST",
         "/v2/User/Guest2",
         {{"ProductKey", "1"}, {"ClientKey", "\xFF"}, {"AppId", "1"}},
         "Parameter ClientKey is not UTF-8 text"},
        {"name not UTF-8",
         "POST",
         "/v2/User/Guest2",
         {{"ProductKey", "1"}, {"Client\xFFKey", "d"}, {"AppId", "1"}},
         "Parameter (unreadable name) is not UTF-8 text"},
        {"path id past 64 bits", "POST", "/v2/UserTicketReward/99999999999999999999", user({{"Count", "1"}}),
         "Path value RewardId is not a number"},
        {"count that would wrap", "POST", "/v2/UserTicketReward/5", user({{"Count", "9223372036854775807"}}),
         "Wrong count"},
        {"page size that would wrap", "GET", "/v2/Prize/PrizeTemplateList",
         user({{"PageIndex", "2"}, {"PageSize", "4611686018427387904"}, {"PrizeExchangeType", "1"}}),
         "Wrong page size"},
        {"value too long", "POST", "/v2/Rank/EditSignATure", user({{"SignATure", std::string(5000, 'x')}}),
         "Parameter SignATure is too long"},
        {"long name not echoed", "GET", "/v2/mails", user({{longName, "1"}}), "Unknown parameter (unreadable name)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const json a = call(r.method, r.path, r.params);
        EXPECT_FALSE(a.value("IsSuccess", true));
        EXPECT_EQ(a.value("Message", ""), r.message);
    }
    EXPECT_EQ(tickets(), _world.value("startTickets", 0));
    const json reg = call("POST", "/v2/User/Guest2", {{"ProductKey", "1"}, {"ClientKey", "after"}, {"AppId", "1"}});
    EXPECT_TRUE(reg.value("IsSuccess", false));
    const std::string saved = this->saved();
    EXPECT_NE(saved.find(credentialDigest("after")), std::string::npos);
    EXPECT_EQ(saved.find("\"after\""), std::string::npos) << "a device key is kept as its digest only";
    EXPECT_EQ(saved.find("99999999999999999999"), std::string::npos);
}

TEST_F(WebApiHostile, ABodyAboveTheLimitIsRefusedUnreadAndNotKept) {
    ASSERT_TRUE(_server->start());
    httplib::Client c("127.0.0.1", _server->port());
    const std::string body = "ProductKey=1&AppId=1&ClientKey=" + std::string(WebApiServer::kMaxBody, 'z');
    auto r = c.Post("/v2/User/Guest2", body, "text/plain");
    ASSERT_TRUE(r);
    EXPECT_NE(r->status, 200);
    EXPECT_EQ(saved().find("zzzz"), std::string::npos);
    auto fine = c.Post("/v2/User/Guest2", "ProductKey=1&ClientKey=small&AppId=1", "application/x-www-form-urlencoded");
    ASSERT_TRUE(fine);
    EXPECT_TRUE(json::parse(fine->body).value("IsSuccess", false));
    _server->stop();
}

// A save that fails (here: a full disk)
// makes the request fail and leaves nothing changed; no acknowledged change
// is lost at the restart.
TEST_F(WebApiHostile, AFailedSaveIsAFailedRequestAndNothingChanges) {
    const std::string path = "/v2/SignIn/ClassId/1/UserId/" + _uid;
    const WebParams p{{"SessionKey", _key}, {"AppId", "1"}};
    const std::string file = db().string();
    engine::setWriteFailureForTesting([&](const std::string& p) { return p == file; });
    engine::LogCapture log;
    const json refused = call("POST", path, p);
    EXPECT_FALSE(refused.value("IsSuccess", true));
    EXPECT_EQ(refused.value("Message", ""), kNotKeptText);
    EXPECT_EQ(call("GET", path, p)["TotalSignInTimes"], 0);
    EXPECT_TRUE(log.contains("cannot save the state"));
    engine::setWriteFailureForTesting(nullptr);
    EXPECT_TRUE(call("POST", path, p).value("IsSuccess", false));
    open();
    EXPECT_EQ(call("GET", path, p)["TotalSignInTimes"], 1);
}

TEST_F(WebApiHostile, LeftoverTemporaryFilesAreRemovedAtTheNextStart) {
    const fs::path leftover = _dir / "world_state.json.tmp.999999";
    std::ofstream(leftover) << "half a save";
    engine::LogCapture log;
    open();
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(log.contains("removed the leftover"));
    EXPECT_TRUE(fs::exists(db()));
}

// Only a ticket reward the user has earned is paid, and once.
TEST_F(WebApiHostile, OnlyAnEarnedTicketRewardIsPaidAndOnce) {
    {
        auto lock = _server->store().lock();
        _server->store().find(std::stoll(_uid))->web["TicketRewards"] = {{"7", false}};
    }
    const int64_t start = tickets();
    for (const char* id : {"0", "1000", "1099", "9223372036854775807"}) {
        const json a = call("POST", std::string("/v2/UserTicketReward/") + id, user({{"Count", "1"}}));
        EXPECT_EQ(a.value("Message", ""), "No such reward") << id;
    }
    EXPECT_EQ(tickets(), start);
    EXPECT_TRUE(call("POST", "/v2/UserTicketReward/7", user({{"Count", "1"}})).value("IsSuccess", false));
    EXPECT_EQ(call("POST", "/v2/UserTicketReward/7", user({{"Count", "1"}})).value("Message", ""),
              "Already received");
    EXPECT_EQ(tickets(), start + 1);
}

// Slow callers (a header trickled byte by byte, a body shorter than its
// Content-Length, a connection that sends nothing) each hold one worker until
// the time-out; the requests of everyone else are answered meanwhile.
TEST_F(WebApiHostile, SlowConnectionsLeaveOtherRequestsAnswered) {
    _server.reset();
    // In memory: what is measured is the server's workers, not the disk's fsync.
    WebApiServer::Options o{_world, World::inMemory(), {}};
    o.ioTimeoutSeconds = 4;
    o.workers = 96;
    _server = std::make_unique<WebApiServer>(std::move(o));
    ASSERT_TRUE(_server->start());
    constexpr int kSlow = 64;
    std::vector<int> sockets;
    for (int i = 0; i < kSlow; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(_server->port()));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        const std::string start = i % 3 == 0   ? "POST /v2/User/Guest2 HTTP/1.1\r\nHost: x\r\nContent-Length: 500\r\n\r\nProd"
                                  : i % 3 == 1 ? "GET /v2/mails HTTP/1.1\r\nHo"
                                               : "";
        if (!start.empty()) {
            ASSERT_EQ(::send(fd, start.data(), start.size(), MSG_NOSIGNAL), ssize_t(start.size()));
        }
        sockets.push_back(fd);
    }
    httplib::Client c("127.0.0.1", _server->port());
    c.set_connection_timeout(3);
    c.set_read_timeout(3);
    auto r = c.Post("/v2/User/Guest2", "ProductKey=1&ClientKey=patient&AppId=1", "application/x-www-form-urlencoded");
    ASSERT_TRUE(r) << "answered while 64 connections are slow";
    EXPECT_TRUE(json::parse(r->body).value("IsSuccess", false));
    // The answer came while the slow callers were still held: none of their
    // connections has been ended yet.
    int stillOpen = 0;
    for (int fd : sockets) {
        char b;
        const ssize_t n = ::recv(fd, &b, 1, MSG_DONTWAIT | MSG_PEEK);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) ++stillOpen;
    }
    EXPECT_EQ(stillOpen, kSlow);
    // After the time-out the server has given up on the slow ones: at most an
    // error answer, then the end of the connection.
    for (int fd : sockets) {
        timeval tv{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        char buf[512];
        ssize_t n = 0;
        while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) {
        }
        EXPECT_EQ(n, 0) << "closed by the server";
    }
    for (int s : sockets) ::close(s);
    _server->stop();
}

// A damaged state file is kept aside under a new name each time, so that a
// second damage never writes over the first copy.
TEST_F(WebApiHostile, EachDamagedStateIsKeptUnderItsOwnName) {
    _server.reset();
    for (const char* damage : {"{\"users\": [1", "\x01 not json"}) {
        std::ofstream(state(), std::ios::trunc) << damage;
        engine::LogCapture log;
        World w("", (_dir / "older.db").string(), state().string());
        EXPECT_TRUE(w.damagedAtStart());
        EXPECT_TRUE(log.contains("the saved state is damaged; kept as"));
    }
    EXPECT_EQ(readAll(_dir / "world_state.json.corrupt"), "{\"users\": [1");
    EXPECT_EQ(readAll(_dir / "world_state.json.corrupt.2"), "\x01 not json");
    open();
}

// A state saved before credentials were kept as digests still logs its guest
// in by the device key; the next save keeps the key as its digest only.
TEST_F(WebApiHostile, AnOlderStateWithClearCredentialsStaysReadable) {
    _server.reset();
    fs::remove(db());  // a folder an earlier build wrote
    std::ofstream(state(), std::ios::trunc)
        << R"({"nextUserId": 900100, "users": [{"id": 900050, "userType": -100, "account": "guest900050",
              "clientKey": "old-device", "guestSerial": "old-device",
              "tokens": [{"token": "old-token", "expires": 0}]}]})";
    open();
    {
        auto lock = _server->store().lock();
        const WorldUser* u = _server->store().find(900050);
        ASSERT_TRUE(u);
        EXPECT_TRUE(u->hasToken("old-token", 0));
        EXPECT_TRUE(credentialMatches(u->guestSerial, "old-device"));
    }
    const json reg = call("POST", "/v2/User/Guest2", {{"ProductKey", "1"}, {"ClientKey", "old-device"}, {"AppId", "1"}});
    ASSERT_TRUE(reg.value("IsSuccess", false)) << reg.dump();
    EXPECT_EQ(reg["UserInfos"][0]["UserId"], 900050);
    EXPECT_EQ(reg["UserInfos"][0]["SerialId"], "old-device");
    const std::string saved = this->saved();
    EXPECT_EQ(saved.find("old-device"), std::string::npos);
    EXPECT_EQ(saved.find("old-token"), std::string::npos);
}

}  // namespace
}  // namespace sim
