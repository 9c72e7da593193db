#include <gtest/gtest.h>

#include <string>

#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "native/sim/webapi/WebApiServer.h"
#include "webapi_test_support.h"

namespace hall::test {
namespace {

using nlohmann::json;
using namespace HallEventType;

// The request table and the real HTTP client against the simulated web API.
class WebApiEndToEnd : public WebApiFixture {
protected:
    void SetUp() override {
        WebApiFixture::SetUp();
        auto world = sim::WebApiServer::loadWorld(std::string(VESK_SOURCE_DIR) + "/res/sim/webapi/world.json");
        ASSERT_TRUE(world);
        _world = *world;
        _world["appId"] = 7;
        _world["signConstant"] = _signConstant;
        _server = std::make_unique<sim::WebApiServer>(sim::WebApiServer::Options{_world, "", {}, {}});
        ASSERT_TRUE(_server->start());
        _apiBase = _server->baseUrl();
        _signInClass = 1;
        _uid = 0;
        _key = "";
        makeApi();
    }
    void TearDown() override {
        if (_server) _server->stop();
        WebApiFixture::TearDown();
    }
    const Delivered& only(int eventId) {
        EXPECT_EQ(_delivered.size(), 1u);
        EXPECT_EQ(_delivered.at(0).eventId, eventId);
        return _delivered.at(0);
    }

    json _world;
    std::unique_ptr<sim::WebApiServer> _server;
};

TEST_F(WebApiEndToEnd, AGuestSignsInAndReadsTasksAndSignIn) {
    api().requestGuestRegister("device-42,serial-7");
    settle();
    const Delivered reg = only(EVENT_GUEST_REGISTER);
    ASSERT_TRUE(reg.ok());
    ASSERT_TRUE(reg.data().value("IsSuccess", false));
    const json info = reg.data()["UserInfos"].at(0);
    _uid = info["UserId"].get<int64_t>();
    _key = info["SessionKey"].get<std::string>();
    EXPECT_EQ(reg.data()["UserId"], _uid);

    // The same device gets the same guest again.
    _delivered.clear();
    api().requestGuestRegister("device-42,serial-7");
    settle();
    EXPECT_EQ(only(EVENT_GUEST_REGISTER).data()["UserId"], _uid);

    _delivered.clear();
    api().requestTaskInfo();
    settle();
    const json tasks = only(EVENT_TASK).data();
    ASSERT_TRUE(tasks.is_array());
    ASSERT_FALSE(tasks.empty());
    for (const json& t : tasks) EXPECT_NE(t.value("QuestType", 0), 7);

    _delivered.clear();
    api().requestSignInInfo();
    settle();
    const Delivered s = only(EVENT_SIGNININFO);
    ASSERT_TRUE(s.ok());
    EXPECT_TRUE(s.data().value("IsSuccess", false));
    EXPECT_EQ(theHallDataMgr().signInInfo, s.data());
    EXPECT_EQ(s.data()["TotalSignInTimes"], 0);

    _delivered.clear();
    api().requestSingInDo("1");
    settle();
    EXPECT_TRUE(only(EVENT_SIGNIN).data().value("IsSuccess", false));
    EXPECT_EQ(_delivered[0].data()["ContSignInTimes"], 1);

    _delivered.clear();
    api().requestTaskReward(101);
    settle();
    EXPECT_EQ(only(EVENT_TASK_REWARD).data()["WealthCount"], 2000);
    _delivered.clear();
    api().requestTaskReward(101);
    settle();
    EXPECT_FALSE(only(EVENT_TASK_REWARD).data().value("IsSuccess", true));

    // The relief fund checks the signature.
    _delivered.clear();
    api().requestGetReliefWealthInfo();
    settle();
    EXPECT_EQ(only(EVENT_GET_RELIEF_WEALTH_INFO).data()["TotalCount"], 2);
}

TEST_F(WebApiEndToEnd, AWrongSessionKeyIsRefusedWithAMessage) {
    _uid = 10001;
    _key = "forged";
    api().requestTaskInfo();
    settle();
    const Delivered d = only(EVENT_TASK);
    EXPECT_TRUE(d.ok());
    EXPECT_FALSE(d.data().value("IsSuccess", true));
    EXPECT_FALSE(d.data().value("Message", "").empty());
}

}  // namespace
}  // namespace hall::test
