/*
 * Checks how the client logic rotates system messages, names and finds plug-in modules, remembers
 * the guest serial and picks a VB package. The rotation tests edit the live message list, advance
 * the scheduler by hand under a fixed clock and read the posted events. The guest tests compare
 * the plain store with the secret store, down to the bytes on disk. The package tests cover
 * chooseVbPackage with plain numbers first, then the method that works out rate and shortfall for
 * it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/base/ModuleRegistry.h"
#include "engine/text/Clock.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "native/Defines.h"
#include "tests/hall/clientlogic_fixture_test.h"

namespace hall::test {
namespace {

using nlohmann::json;

// ---- System-message rotation ----

class RotationTest : public LogicFixture {
protected:
    // Listening needs the context's event bus, which exists once the base set-up is done. The
    // fixed clock decides whether a message's time range is current, while the ticks come from
    // step().
    void SetUp() override {
        LogicFixture::SetUp();
        listen(HallEventType::EVENT_PLAZA_MESSAGE);
        _clock.emplace(1'700'000'000);
    }
    void TearDown() override {
        _clock.reset();
        LogicFixture::TearDown();
    }
    std::optional<engine::ScopedFixedClock> _clock;
    std::vector<std::string> contents() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.args.get<std::string>(2));
        return out;
    }
    json& messages() { return _ctx->hallDataMgr().plazaSysMessage; }
    // A repeat of 0 sets no limit. Without a range the key is left out altogether.
    static json msg(const std::string& content, int repeat = 0, const std::string& range = "") {
        json m = {{"content", content}, {"repeatTimes", repeat}, {"playedTimes", 0}};
        if (!range.empty()) m["validTimeRange"] = range;
        return m;
    }
};

// With steps of one second the first post comes at 1. After 29 more the time is 30 and nothing new
// is sent; at 31 the interval of 30 has passed and b follows, and at 61 the list wraps round to a.
TEST_F(RotationTest, FirstTickPostsThenEveryInterval) {
    _ctx->configMgr()._plazaSysMsgDiffTime = 30;
    messages() = json::array({msg("a"), msg("b")});
    _logic->startPlazaSysMsgTimer();
    step(1.0f);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].args.get<int>(0), static_cast<int>(native::GameDefine::MSG_TYPE_SYSTEM));
    EXPECT_EQ(events[0].args.get<int>(1), static_cast<int>(native::GameDefine::MSG_FLAG_SHOW_SCROLLER));
    step(1.0f, 29);
    EXPECT_EQ(events.size(), 1u);
    step(1.0f);
    EXPECT_EQ(contents(), (std::vector<std::string>{"a", "b"}));
    step(1.0f, 30);
    EXPECT_EQ(contents(), (std::vector<std::string>{"a", "b", "a"}));
}

TEST_F(RotationTest, StartingTwiceLeavesOneTimer) {
    _ctx->configMgr()._plazaSysMsgDiffTime = 2;
    messages() = json::array({msg("a")});
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    const size_t before = scheduler->entryCount();
    _logic->startPlazaSysMsgTimer();
    // The second start must not leave the first timer running beside it, as two entries would
    // double the posts.
    _logic->startPlazaSysMsgTimer();
    EXPECT_EQ(scheduler->entryCount(), before + 1);
    step(1.0f);
    EXPECT_EQ(events.size(), 1u);
    _logic->stopPlazaSysMsgTimer();
    step(1.0f, 5);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_FALSE(_logic->schedulerID.has_value());
}

TEST_F(RotationTest, SpentMessagesLeaveFutureOnesWait) {
    _ctx->configMgr()._plazaSysMsgDiffTime = 1;
    messages() = json::array({msg("once", 1), msg("future", 0, "2099-01-01 00:00:00~2099-12-31 00:00:00"),
                              msg("past", 0, "2000-01-01 00:00:00~2000-12-31 00:00:00"), msg("always")});
    _logic->startPlazaSysMsgTimer();
    step(1.0f, 12);
    // "once" plays once; "future" is skipped each turn and stays; "past" goes.
    const auto sent = contents();
    for (const auto& c : sent) EXPECT_TRUE(c == "once" || c == "always") << c;
    EXPECT_EQ(std::count(sent.begin(), sent.end(), std::string("once")), 1);
    EXPECT_GE(sent.size(), 5u);
    std::vector<std::string> left;
    for (const auto& m : messages()) left.push_back(m["content"]);
    // A message is removed once it is used up or its range has ended. One whose range lies ahead
    // is kept for later.
    EXPECT_EQ(left, (std::vector<std::string>{"future", "always"}));
}

TEST_F(RotationTest, AnEmptyListStopsTheRotation) {
    messages() = json::array();
    _logic->startPlazaSysMsgTimer();
    // The first tick finds nothing to send and ends the timer itself, clearing schedulerID without
    // a call to stopPlazaSysMsgTimer.
    step(1.0f);
    EXPECT_FALSE(_logic->schedulerID.has_value());
    EXPECT_TRUE(events.empty());
}

// ---- Plug-in modules ----

TEST_F(LogicFixture, PluginModuleNamesFollowTheBuild) {
    // The plug-in name is used twice, in the package and in the layer name; Ex is added to the
    // package alone.
    const json entry = {{"pluginName", "Shop"}};
    const bool is64 = sizeof(void*) == 8;
    EXPECT_EQ(_logic->getPluginEntryByJson(entry),
              is64 ? "plugin.veskPluginShop.src.64bit.ShopBtnLayer" : "plugin.veskPluginShop.src.ShopBtnLayer");
    EXPECT_EQ(_logic->getPluginEntryByJsonEx(entry),
              is64 ? "plugin.veskPluginShopEx.src.64bit.ShopBtnLayer" : "plugin.veskPluginShopEx.src.ShopBtnLayer");
    // A null entry, a missing key, an empty name, a number and a name with path characters each
    // give an empty module name, and the entry then counts as not existing.
    for (const json& bad :
         {json(), json::object(), json{{"pluginName", ""}}, json{{"pluginName", 3}}, json{{"pluginName", "../x"}}}) {
        EXPECT_EQ(_logic->getPluginEntryByJson(bad), "") << bad.dump();
        EXPECT_FALSE(_logic->isPluginEntryExist(bad)) << bad.dump();
    }
}

TEST_F(LogicFixture, APluginExistsWhenEitherModuleIsRegistered) {
    const json entry = {{"pluginName", "ZzProbe"}};
    EXPECT_FALSE(_logic->isPluginEntryExist(entry));
    {
        // Each registration lives for its own block, so the two names are tried one at a time, and
        // the last check finds neither.
        engine::ScopedModule ex(_logic->getPluginEntryByJsonEx(entry),
                                std::function<std::shared_ptr<int>(const engine::ModuleArgs&)>(
                                    [](const engine::ModuleArgs&) { return std::make_shared<int>(1); }));
        EXPECT_TRUE(_logic->isPluginEntryExist(entry));
    }
    {
        engine::ScopedModule plain(_logic->getPluginEntryByJson(entry),
                                   std::function<std::shared_ptr<int>(const engine::ModuleArgs&)>(
                                       [](const engine::ModuleArgs&) { return std::make_shared<int>(1); }));
        EXPECT_TRUE(_logic->isPluginEntryExist(entry));
    }
    EXPECT_FALSE(_logic->isPluginEntryExist(entry));
}

// ---- Guest login ----

// The serial logs the device in with no further check: it is kept in the
// secret store, never in the plain key-value store.
TEST_F(LogicFixture, GuestLoginKeepsTheSerialInTheSecretStoreUnlessKept) {
    // This opens the secret store in the same folder the fixture gives the engine for writing, so
    // the scan below covers what either side puts there.
    _rt->setWritablePath((_root / "data").string());
    auto& plain = engine::UserDefault::getInstance();
    _logic->guestLoginPlaza("serial-1");
    EXPECT_FALSE(plain.hasKey("GuestSerial"));
    EXPECT_EQ(_rt->secretStore().get("GuestSerial").value_or(""), "serial-1");
    EXPECT_EQ(_logic->getGuestSerial(), "serial-1");
    EXPECT_EQ(_rt->plazaController().getLoginType(), native::GlobalDef::LOGIN_T_GUEST);
    EXPECT_EQ(_rt->plazaController().getGuestSerialId(), "serial-1");
    EXPECT_TRUE(calls().contains("connectPlaza"));
    for (const auto& f : std::filesystem::directory_iterator(_root / "data")) {
        std::ifstream in(f.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find("serial-1"), std::string::npos) << f.path();
    }

    // The second argument logs in with the given serial but leaves the remembered one alone.
    _logic->guestLoginPlaza("serial-2", true);
    EXPECT_EQ(_logic->getGuestSerial(), "serial-1");
    EXPECT_EQ(_rt->plazaController().getGuestSerialId(), "serial-2");

    // A new serial replaces the remembered one and any plain leftover.
    plain.setStringForKey("GuestSerial", "old-plain");
    _logic->guestLoginPlaza("serial-3");
    EXPECT_FALSE(plain.hasKey("GuestSerial"));
    EXPECT_EQ(_logic->getGuestSerial(), "serial-3");
}

TEST_F(LogicFixture, AGuestSerialInThePlainStoreMovesToTheSecretStoreOnce) {
    auto& plain = engine::UserDefault::getInstance();
    plain.setStringForKey("GuestSerial", "serial-old");
    ASSERT_TRUE(plain.flush());

    // Without a secret store the serial stays where it is and still works.
    EXPECT_EQ(_logic->getGuestSerial(), "serial-old");
    EXPECT_TRUE(plain.hasKey("GuestSerial"));
    // With no secret store to take it, the new serial is not written to the plain store either;
    // the old one stays remembered.
    _logic->guestLoginPlaza("serial-new");
    EXPECT_EQ(plain.getStringForKey("GuestSerial"), "serial-old");

    // The store has to be open before the context is rebuilt, because the move is made while the
    // context starts.
    _rt->setWritablePath((_root / "data").string());
    // The hall's start moves it: from then on it is only in the secret store.
    makeContext({(_root / "res").string()});
    EXPECT_FALSE(plain.hasKey("GuestSerial"));
    {
        std::ifstream in(plain.filePath(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find("serial-old"), std::string::npos);
    }
    EXPECT_EQ(_logic->getGuestSerial(), "serial-old");

    // A later run finds it in the secret store.
    native::SecretStore again;
    // A second store object on the same folder has to read the serial from disk, so this shows it
    // was really saved.
    again.open((_root / "data").string());
    EXPECT_EQ(again.get("GuestSerial").value_or(""), "serial-old");
}

// ---- VB package choice ----

TEST(VbPackageChoice, SmallestCoverElseLargest) {
    // A package is worth price times rate plus extraCount2. At rate 10 that is 60, 12 * 10 + 20 =
    // 140 and 100, the text extra counting as 0; the entry with no price is passed over. At rate 5
    // it is 30, 80 and 50.
    const json packages = json::array({{{"id", 6}, {"price", 6}, {"extraCount2", 0}},
                                       {{"id", 12}, {"price", 12}, {"extraCount2", 20}},
                                       {{"id", 0}, {"name", "no price"}},
                                       {{"id", 10}, {"price", 10}, {"extraCount2", "x"}}});
    struct Case {
        const char* what;
        double shortfall;
        int rate;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"XiaoMi: none covers 100, largest (80)", 100, 5, 12},
        {"release: 60, 140, 100; smallest cover is 100", 100, 10, 10},
        {"release: exact cover of 60", 60, 10, 6},
        {"release: 61 takes 100", 61, 10, 10},
        {"nothing missing", 0, 10, std::nullopt},
        {"negative shortfall", -5, 10, std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = chooseVbPackage(packages, c.shortfall, c.rate);
        EXPECT_EQ(got ? std::optional<int>((*got)["id"].get<int>()) : std::nullopt, c.expected) << c.what;
    }
    EXPECT_FALSE(chooseVbPackage(json::array(), 10, 10).has_value());
}

// Here the amounts are 300 and 100, so list order must not decide. A missing extraCount2 counts as
// 0.
TEST(VbPackageChoice, AnExactCoverBeatsALargerEarlierPackage) {
    const json packages = json::array({{{"id", 1}, {"price", 30}}, {{"id", 2}, {"price", 10}}});
    EXPECT_EQ((*chooseVbPackage(packages, 100, 10))["id"], 2);
}

class VbChoiceTest : public LogicFixture {
protected:
    void SetUp() override {
        LogicFixture::SetUp();
        // The context already exists at this point, so the packages must be read when they are
        // asked for, not at its start.
        writeRes("recharge/vb.json", R"({"recharges": [{"id": 6, "price": 6, "extraCount2": 0},
                                                      {"id": 12, "price": 12, "extraCount2": 20}]})");
    }
};

TEST_F(VbChoiceTest, TheChannelSetsTheRateAndTheUsersVbCounts) {
    native::UserRecord u;
    u.gold = 40;
    _rt->myself().setRecord(u);
    // release: amounts 60 and 140; 100 missing, less the 40 held = 60.
    auto got = _logic->checkRightVbRechargePay(100);
    ASSERT_TRUE(got);
    EXPECT_EQ((*got)["id"], 6);
    // With true the held 40 is ignored: the full 100 is above 60, so the package worth 140 is
    // chosen.
    got = _logic->checkRightVbRechargePay(100, true);
    ASSERT_TRUE(got);
    EXPECT_EQ((*got)["id"], 12);
    EXPECT_FALSE(_logic->checkRightVbRechargePay(40).has_value());
}

TEST_F(VbChoiceTest, XiaoMiHalvesTheRate) {
    // The bridge takes its platform when a context is built, so the switch makes a new one and
    // repoints _logic before the logic is used.
    setPlatform(engine::TargetPlatform::Android);
    engine::PlatformCalls::instance().findClass(engine::kAndroidAppHelperClass)->setAnswer("getAppChannel", "XiaoMi");
    auto got = _logic->checkRightVbRechargePay(100, true);
    ASSERT_TRUE(got);
    EXPECT_EQ((*got)["id"], 12);  // 30 and 80: none covers, the largest
}

}  // namespace
}  // namespace hall::test
