#include <gtest/gtest.h>

#include "engine/base/ModuleRegistry.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/common/AppShare.h"
#include "tests/hall/clientlogic_fixture_test.h"

// What the hall context plugs together: the bridge's calls into the client
// logic, the channel the resource tables filter by, the share home page.
namespace hall::test {
namespace {

using PS = native::PlazaSession;
using nlohmann::json;

class WiringTest : public LogicFixture {};

TEST_F(WiringTest, TheBridgeStartsAndStopsTheRealRotation) {
    native::PlazaSysMsg m;
    m.content = "hello";
    _rt->objectMgr().setPlazaSysMsgs({m});
    _rt->fire(_rt->plazaSession(), PS::EVENT_PLAZA_SYS_MSGS);
    EXPECT_TRUE(_logic->schedulerID.has_value());

    _ctx->hallEventMgr().hooks().requestGetReliefWealthInfo = [] {};
    _rt->fire(_rt->plazaSession(), PS::EVENT_LOGIN_SUCCESS);
    EXPECT_FALSE(_logic->schedulerID.has_value());
    EXPECT_TRUE(_ctx->hallDataMgr().plazaSysMessage.empty());
}

TEST_F(WiringTest, ABoxJoinGoesThroughTheRealUpdateGate) {
    auto room = std::make_shared<native::RoomInfo>();
    room->id = 300;
    room->gameId = 225;
    _rt->objectMgr().setGameTree(nullptr, {}, {{300, room}});
    auto app = std::make_shared<native::GameAppInfo>();
    app->gameId = 225;
    app->builtIn = false;
    app->installed = false;
    _rt->plazaController().addGameApp(app);

    _rt->fire(_rt->plazaSession(), PS::EVENT_USER_JOIN_BOX, {int64_t{1}, int64_t{300}, int64_t{225}});
    EXPECT_TRUE(calls().contains("updateGameApp(225)")) << calls().dump();
    EXPECT_FALSE(calls().contains("EnterRoom"));

    app->installed = true;  // the download has finished
    app->updateStatus = 3;
    calls().clear();
    _rt->fire(_rt->plazaSession(), PS::EVENT_USER_JOIN_BOX, {int64_t{1}, int64_t{300}, int64_t{225}});
    EXPECT_TRUE(calls().contains("EnterRoom")) << calls().dump();
}

TEST_F(WiringTest, TheResourceTablesFilterByThePlatformChannel) {
    writeRes("recharge/vbEx.json", R"({"recharges":[{"id":"ex","price":6}]})");
    writeRes("recharge/vb.json", R"({"recharges":[{"id":"plain","price":6}]})");
    setPlatform(engine::TargetPlatform::Android);
    engine::PlatformCalls::instance().findClass(engine::kAndroidAppHelperClass)->setAnswer("getAppChannel", "huawei");
    EXPECT_EQ(_ctx->services().appChannel(), "huawei");
    EXPECT_EQ(_ctx->configMgr().getVBJson().at(0).at("id"), "ex");
}

TEST_F(WiringTest, TheDefaultShareLinksTheConfiguredHomePage) {
    const std::string builtIn = AppShare::homePageUrl();
    writeRes("config/config.ini", "[Public]\nHomePageUrl=https://home.example.org/vesk\n");
    makeContext({(_root / "res").string()});
    EXPECT_EQ(AppShare::defaultRecord().at("url"), "https://home.example.org/vesk");
    EXPECT_EQ(AppShare::defaultRecord().at("siteUrl"), "https://home.example.org/vesk");
    // The next run without the setting links the built-in page again.
    writeRes("config/config.ini", "[Public]\n");
    makeContext({(_root / "res").string()});
    EXPECT_EQ(AppShare::homePageUrl(), builtIn);
}

// Each context makes its own globals and reaches them through itself: a
// manager a test made outside it is never taken over, and one a test needs
// goes in through Options.
TEST_F(WiringTest, AManagerMadeOutsideIsNotTakenOverAndAnInjectedOneIsUsed) {
    _logic = nullptr;
    _helper = nullptr;
    _pay = nullptr;
    _ctx.reset();
    {
        VeskClientLogic leftOver;
        EXPECT_EQ(VeskClientLogic::current(), nullptr);
        HallContext::Options o;
        o.searchPaths = {(_root / "res").string()};
        HallContext context{std::move(o)};
        EXPECT_EQ(VeskClientLogic::current(), &context.clientLogic());
        EXPECT_NE(VeskClientLogic::current(), &leftOver);
    }
    EXPECT_EQ(VeskClientLogic::current(), nullptr);
    HallContext::Options o;
    o.searchPaths = {(_root / "res").string()};
    auto own = std::make_unique<VeskAppHelper>();
    VeskAppHelper* injected = own.get();
    o.appHelper = std::move(own);
    _ctx = std::make_unique<HallContext>(std::move(o));
    EXPECT_EQ(&theVeskAppHelper(), injected);
    EXPECT_EQ(&_ctx->appHelper(), injected);
    _ctx.reset();
    EXPECT_EQ(VeskAppHelper::current(), nullptr);
}

// The web API modules hand out a real reference to the context's tables.
TEST_F(WiringTest, TheWebApiModulesHoldTheTablesTheyHandOut) {
    auto& registry = engine::ModuleRegistry::instance();
    auto request = registry.create<VeskApiRequestLua>("hall.uibehave_3.core.VeskApiRequestLua");
    auto client = registry.create<VeskApiClientLua>("hall.uibehave_3.core.VeskApiClientLua");
    ASSERT_TRUE(request && client);
    EXPECT_EQ(request.get(), &theVeskApiRequestLua());
    EXPECT_EQ(client.get(), &theVeskApiClientLua());
    std::weak_ptr<VeskApi> api = _ctx->veskApi();
    _logic = nullptr;
    _helper = nullptr;
    _pay = nullptr;
    _ctx.reset();
    // The holders keep the tables alive; the last one lets them go.
    EXPECT_FALSE(api.expired());
    request.reset();
    client.reset();
    EXPECT_TRUE(api.expired());
}

}  // namespace
}  // namespace hall::test
