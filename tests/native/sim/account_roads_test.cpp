// The account roads through both simulated servers on one world: what the
// plaza or the web API changes, the next login sees.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/MainQueue.h"
#include "native/Defines.h"
#include "native/Runtime.h"
#include "native/sim/SimPlaza.h"
#include "native/sim/World.h"
#include "native/sim/webapi/WebApiServer.h"

namespace {

namespace fs = std::filesystem;
using PS = native::PlazaSession;
using nlohmann::json;

// Joins a client runtime, the simulated plaza and the web API server over one world. Tests log in
// through the plaza, change the account by either road, then read the outcome from last and args.
class AccountRoadsTest : public ::testing::Test {
protected:
    AccountRoadsTest() {
        char tmpl[] = "/tmp/vesk-roads-XXXXXX";
        // mkdtemp fills in the X's in place, so the template has to be a writable array. The slash
        // is added because the runtime and the world take dir as a path prefix.
        dir = std::string(mkdtemp(tmpl)) + "/";
        engine::MainQueue::instance().clear();
        const std::string res = std::string(VESK_SOURCE_DIR "/res/");
        rt = std::make_unique<native::Runtime>();
        rt->setWritablePath(dir);
        world = sim::World::open(res, dir);
        plaza = sim::SimPlaza::install(*rt, res, world);
        sim::WebApiServer::Options o;
        o.world = sim::WebApiServer::loadWorld(res + "sim/webapi/world.json").value_or(json::object());
        // The same world object the plaza was given: this sharing is what lets a login see a
        // change made over the web.
        o.store = world;
        // A fixed time keeps the server's answers independent of the day the test runs.
        o.clock = [] { return std::time_t{1718000000}; };
        web = std::make_unique<sim::WebApiServer>(std::move(o));
        // One recorder serves all three events. It captures e by value, because the loop variable
        // is gone by the time an event fires.
        for (int e : {PS::EVENT_LOGIN_SUCCESS, PS::EVENT_LOGIN_ERROR, PS::EVENT_MODIFY_PASSWORD})
            rt->plazaSession().RegisterScriptHandler(e, [this, e](const native::EventArgs& a) {
                last = e;
                args = a;
            });
    }
    ~AccountRoadsTest() override {
        // Queued work may still refer to the objects reset below, so it is dropped first. The
        // runtime goes after the plaza that was installed on it.
        engine::MainQueue::instance().clear();
        web.reset();
        plaza.reset();
        rt.reset();
        std::error_code ec;
        // With an error code passed in, a failed removal does not throw out of the destructor.
        fs::remove_all(dir, ec);
    }
    void run() {
        // A drained task may queue another, so one drain may not finish a login. The limit of 100
        // passes ends the loop if tasks keep queuing more.
        for (int n = 0; engine::MainQueue::instance().pending() && n < 100; ++n) engine::MainQueue::instance().drain();
    }
    void loginAs(const std::string& name, const std::string& typed) {
        auto& c = rt->plazaController();
        c.setUserName(name);
        c.setUserPwd(c.getUserPassword(typed));
        c.setLoginType(native::GlobalDef::LOGIN_T_USER_NAME);
        // Cleared so that the outcome of an earlier login cannot pass for this one's.
        last = 0;
        c.connectPlaza();
        run();
    }
    // Sends a request as the user now signed in, putting Uid, Key and AppId before the extra
    // parameters. A refusal is expected to come with status 200 too, so callers must look at
    // IsSuccess in the body.
    json keyed(const std::string& method, const std::string& path, sim::WebParams extra) {
        sim::WebParams p{
            {"Uid", std::to_string(rt->myself().GetId())}, {"Key", rt->myself().GetSessionKey()}, {"AppId", "1"}};
        p.insert(p.end(), extra.begin(), extra.end());
        const auto r = web->handle(method, path, p);
        EXPECT_EQ(r.status, 200) << path << " " << r.body;
        return json::parse(r.body, nullptr, false);
    }

    std::string dir;
    std::unique_ptr<native::Runtime> rt;
    std::shared_ptr<sim::World> world;
    std::shared_ptr<sim::SimPlaza> plaza;
    std::unique_ptr<sim::WebApiServer> web;
    int last = 0;
    native::EventArgs args;
};

TEST_F(AccountRoadsTest, AChangedPasswordIsTheOneTheNextLoginNeeds) {
    loginAs("alice", "alice123");
    ASSERT_EQ(last, PS::EVENT_LOGIN_SUCCESS);
    rt->plazaSession().SendModifyPassword("alice123", "alice_new1");
    run();
    ASSERT_EQ(last, PS::EVENT_MODIFY_PASSWORD);
    EXPECT_EQ(native::eventArg<int64_t>(args, 0), native::UserDefine::MODIFY_PWD_ERR_SUCCESS);
    // The old password must now fail; without this check, a server that accepted both would pass.
    loginAs("alice", "alice123");
    EXPECT_EQ(last, PS::EVENT_LOGIN_ERROR);
    loginAs("alice", "alice_new1");
    EXPECT_EQ(last, PS::EVENT_LOGIN_SUCCESS);
}

TEST_F(AccountRoadsTest, AnUpgradedGuestLogsInByNumberAndPassword) {
    auto& c = rt->plazaController();
    c.setLoginType(native::GlobalDef::LOGIN_T_GUEST);
    c.setGuestSerialId("guest-serial-0001");
    c.connectPlaza();
    run();
    ASSERT_EQ(rt->myself().GetUserType(), native::UserDefine::UT_GUEST);
    // Kept to show at the end that the upgrade changed this same user and did not create a second
    // one.
    const int64_t guestId = rt->myself().GetId();
    // No SMS was sent to the number: the world's pinned code is nobody's to use.
    const json unsent =
        keyed("POST", "/v2/user/GuestNormal",
              {{"UserName", "13900000007"}, {"Password", c.getUserPassword("guest_pw1")}, {"VerifyCode", "123456"}});
    // The default is the failing value: an answer without IsSuccess reads as true here, and as
    // false where success is expected, so a missing field fails either way.
    EXPECT_FALSE(unsent.value("IsSuccess", true));
    // The picture's answer sends the code to the number.
    const auto pic = web->handle("GET", "/v2/Code/ValidateCode",
                                 {{"uid", std::to_string(guestId)}, {"key", rt->myself().GetSessionKey()}, {"AppId", "1"}});
    ASSERT_EQ(pic.status, 200) << pic.body;
    ASSERT_TRUE(keyed("POST", "/v2/Code/ValidateCode", {{"ValidateCode", "4711"}, {"Tel", "13900000007"}})
                    .value("IsSuccess", false));
    ASSERT_EQ(web->sentSmsCode("13900000007").value_or(""), "123456");
    // The code has been sent by now, so only the wrong digits differ from the request that
    // succeeds below. That later success also shows that a wrong try does not use up the code.
    const json refused =
        keyed("POST", "/v2/user/GuestNormal",
              {{"UserName", "13900000007"}, {"Password", c.getUserPassword("guest_pw1")}, {"VerifyCode", "000000"}});
    EXPECT_FALSE(refused.value("IsSuccess", true));
    // alice's number and a name that is no number are not the guest's to take.
    for (const char* taken : {"13800000001", "alice"}) {
        const json other =
            keyed("POST", "/v2/user/GuestNormal",
                  {{"UserName", taken}, {"Password", c.getUserPassword("guest_pw1")}, {"VerifyCode", "123456"}});
        EXPECT_FALSE(other.value("IsSuccess", true)) << taken;
    }
    const json answer =
        keyed("POST", "/v2/user/GuestNormal",
              {{"UserName", "13900000007"}, {"Password", c.getUserPassword("guest_pw1")}, {"VerifyCode", "123456"}});
    ASSERT_TRUE(answer.value("IsSuccess", false)) << answer.dump();
    // The number is now the login name, with the password set in the upgrade; the guest serial
    // plays no part.
    loginAs("13900000007", "guest_pw1");
    ASSERT_EQ(last, PS::EVENT_LOGIN_SUCCESS);
    EXPECT_EQ(rt->myself().GetId(), guestId);
    EXPECT_EQ(rt->myself().GetUserType(), native::UserDefine::UT_NORMAL);
}

}  // namespace
