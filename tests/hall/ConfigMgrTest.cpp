/*
 * Checks the configuration manager over its kinds of storage: a config.ini per user, one public
 * config.ini, and JSON tables among the resources. Tests write the files or pick a user folder,
 * call a loader or getter, and compare. User values stay in the manager's fields until
 * loadUserConfigValue is called again, so a change of user needs both the new folder and a reload.
 * The public file is kept once read, so it has to be written before the first loadConfig.
 */
#include <gtest/gtest.h>

#include "HallFixture.h"
#include "engine/base/Log.h"
#include "engine/text/Clock.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"

namespace hall::test {
namespace {

using nlohmann::json;

class ConfigMgrTest : public HallFixture {
protected:
    ConfigMgr& cfg() { return theConfigMgr(); }
};

TEST_F(ConfigMgrTest, FreshUserFolderGivesDefaults) {
    services().setCurrentUserDir(userDir("fresh"));
    cfg().loadUserConfigValue();
    EXPECT_EQ(cfg()._lastHallScene, 0);
    EXPECT_EQ(cfg()._lastTaskClickDate, "");
    EXPECT_EQ(cfg()._lotteryCount, 0);
    EXPECT_EQ(cfg()._preferentialRechargeDate, "");
}

// Whole numbers beyond an int in the ini files give the default, not a wrapped value.
TEST_F(ConfigMgrTest, OutOfRangeIniNumbersGiveTheDefault) {
    const std::string dir = userDir("big");
    // The numbers are chosen to look valid if cut to 32 bits: 4294967298 is 2^32 + 2 and would
    // become 2, and -4294967295 would become 1. LastHallScene is in range and shows that the rest
    // of the file is still used. The temporary stream closes at the end of the statement, so the
    // file is complete before it is loaded.
    std::ofstream(dir + "config.ini") << "[Hall]\nLotteryTodayCount=4294967298\nUnreadLetterCount=-4294967295\n"
                                         "LastHallScene=1\n";
    // 4294967341 is 2^32 + 45 and would wrap to 45; the expected result is the default, 30.
    writeRes("config/config.ini", "[Public]\nPlazaSysMsgDiffTime=4294967341\nHallAdRepeatTime=7\n");
    services().setCurrentUserDir(dir);
    engine::LogCapture log;
    cfg().loadUserConfigValue();
    cfg().loadConfig();
    EXPECT_EQ(cfg()._lotteryCount, 0);
    EXPECT_EQ(cfg()._unreadLetterCount, 0);
    EXPECT_EQ(cfg()._lastHallScene, 1);
    EXPECT_EQ(cfg()._plazaSysMsgDiffTime, 30);
    EXPECT_EQ(cfg()._hallAdRepeatTime, 7);
    EXPECT_TRUE(log.contains("ConfigMgr: Hall.LotteryTodayCount is out of range; using 0"));
}

TEST_F(ConfigMgrTest, WritesComeBackAfterReloadAndStayPerUser) {
    const std::string a = userDir("A"), b = userDir("B");
    services().setCurrentUserDir(a);
    cfg().loadUserConfigValue();
    cfg()._lotteryTime = "20240131";
    cfg()._lotteryCount = 3;
    // The selector names the one field to copy into the file, so the time and the count need a
    // call each.
    cfg().writeStringUserConfig(ConfigStringValues::CONFIG_STRING_LOTTERY_TIME);
    cfg().writeIntUserConfig(ConfigUInt32Values::CONFIG_UINT32_LOTTERY_COUNT);

    services().setCurrentUserDir(b);
    cfg().loadUserConfigValue();
    EXPECT_EQ(cfg()._lotteryTime, "");  // B does not see A's values
    cfg()._lotteryCount = 9;
    // The 9 goes to B's file; A's count must still read 3 after switching back.
    cfg().writeIntUserConfig(ConfigUInt32Values::CONFIG_UINT32_LOTTERY_COUNT);

    services().setCurrentUserDir(a);
    cfg().loadUserConfigValue();
    EXPECT_EQ(cfg()._lotteryTime, "20240131");
    EXPECT_EQ(cfg()._lotteryCount, 3);
}

TEST_F(ConfigMgrTest, SelectorsWithoutAnEntryOnlySave) {
    services().setCurrentUserDir(userDir("u"));
    cfg().loadUserConfigValue();
    // Changed in memory without a write of its own. The two selectors below have no entry, so they
    // save the file without this value, and the reload brings back the empty string.
    cfg()._lastTaskClickDate = "01/02/24";
    cfg().writeStringUserConfig(ConfigStringValues::CONFIG_STRING_SPM);
    cfg().writeIntUserConfig(ConfigUInt32Values::CONFIG_UINT32_UI_BEHAVE);
    cfg().loadUserConfigValue();
    EXPECT_EQ(cfg()._lastTaskClickDate, "");
    EXPECT_TRUE(std::filesystem::exists(userDir("u") + "config.ini"));
}

TEST_F(ConfigMgrTest, WriteBeforeAnyLoginOnlyLogs) {
    engine::LogCapture log;
    cfg()._lastHallScene = 1;
    cfg().writeIntUserConfig(ConfigUInt32Values::CONFIG_UINT32_LAST_HALL_SCENE);
    EXPECT_TRUE(log.contains("no user is logged in"));
    // Looks in the working directory, because joining an empty user folder with the file name
    // would give just "config.ini".
    EXPECT_FALSE(std::filesystem::exists("config.ini"));
}

TEST_F(ConfigMgrTest, AddresseeDetailKeepsSlashesInsideParts) {
    services().setCurrentUserDir(userDir("addr"));
    cfg().loadUserConfigValue();
    // The parts hold a slash, which separates parts, and a backslash, so joining and splitting
    // have to keep both apart from the separators. There are six parts, and splitting the shorter
    // a/b/c form fills up to six with empty strings.
    const std::vector<std::string> parts{"1/2 Main St", "Li", "13800000000", "P", "C", "D\\x"};
    cfg()._addresseeDetail = joinAddresseeDetail(parts);
    cfg().writeStringUserConfig(ConfigStringValues::CONFIG_STRING_ADDRESSEE_DETAIL);
    // Cleared so that the value compared next must come from the file and not from memory.
    cfg()._addresseeDetail.clear();
    cfg().loadUserConfigValue();
    EXPECT_EQ(splitAddresseeDetail(cfg()._addresseeDetail), parts);
    // The plain form written by older builds still reads.
    EXPECT_EQ(splitAddresseeDetail("a/b/c"), (std::vector<std::string>{"a", "b", "c", "", "", ""}));
}

TEST_F(ConfigMgrTest, PublicFileIsReadOncePerRun) {
    writeRes("config/config.ini", "[Public]\nPlazaSysMsgDiffTime=45\n");
    cfg().loadConfig();
    EXPECT_EQ(cfg()._plazaSysMsgDiffTime, 45);
    // The key is not in the file, so this is the default.
    EXPECT_EQ(cfg()._hallAdRepeatTime, 10);
    // The file now has other values for both keys. The second loadConfig must leave it unread, so
    // both old values stay.
    writeRes("config/config.ini", "[Public]\nPlazaSysMsgDiffTime=5\nHallAdRepeatTime=3\n");
    cfg().loadConfig();
    EXPECT_EQ(cfg()._plazaSysMsgDiffTime, 45);
    EXPECT_EQ(cfg()._hallAdRepeatTime, 10);
}

TEST_F(ConfigMgrTest, EditionTests) {
    EXPECT_FALSE(cfg().isZoltClient());
    EXPECT_FALSE(cfg().isDurnelClient());
    // The edition is looked up when asked for, so the change shows without a reload.
    services().setAppType(HallConstants::APP_CLIENT_DURNEL);
    EXPECT_TRUE(cfg().isDurnelClient());
    EXPECT_FALSE(cfg().isZoltClient());
}

TEST_F(ConfigMgrTest, DefaultBankPasswordIsASetting) {
    writeRes("config/config.ini", "[Public]\nDefaultBankPassword=305174\n");
    // Called after the file is written, since the value comes from the public settings and not
    // from a constant.
    EXPECT_EQ(HallConstants::DEFAULT_BANK_PASSWORD(), "305174");
}

TEST_F(ConfigMgrTest, ReleaseChannelAlwaysUsesThePlainShopFiles) {
    // Both Ex files have an entry to offer, so getting the plain ones shows that the release
    // channel passes them over on purpose.
    writeRes("recharge/newRechargeEx.json", R"({"recharges":[{"id":"ex"}]})");
    writeRes("recharge/newRecharge.json", R"({"recharges":[{"id":"plain"}]})");
    writeRes("recharge/vbEx.json", R"({"recharges":[{"id":"vbex"}]})");
    writeRes("recharge/vb.json", R"({"recharges":[{"id":"vb"}]})");
    services().setAppChannel("release");
    EXPECT_EQ(cfg().getRechargeJson(), json::parse(R"([{"id":"plain"}])"));
    EXPECT_EQ(cfg().getVBJson(), json::parse(R"([{"id":"vb"}])"));
}

TEST_F(ConfigMgrTest, OtherChannelPrefersExAndFallsBackWithTheShopRule) {
    // The empty Ex list sends the recharge getter to the plain file, while vbEx.json has a
    // matching entry and is used directly.
    writeRes("recharge/newRechargeEx.json", R"({"recharges":[]})");
    // In the shop, an entry with no channels key is shown (1), as is "all" (2). The name "huawei"
    // matches the channel huawei_2024 (3), while an empty list (4) or another channel (5) hides
    // the entry.
    writeRes("recharge/newRecharge.json", R"({"recharges":[
        {"id":1},{"id":2,"channels":"all"},{"id":3,"channels":["huawei"]},
        {"id":4,"channels":[]},{"id":5,"channels":["oppo"]}]})");
    writeRes("recharge/vbEx.json", R"({"recharges":[{"id":"vbex","channels":["huawei"]}]})");
    services().setAppChannel("huawei_2024");
    json ids = json::array();
    for (const auto& e : cfg().getRechargeJson()) ids.push_back(e["id"]);
    EXPECT_EQ(ids, json::parse("[1,2,3]"));
    EXPECT_EQ(cfg().getVBJson()[0]["id"], "vbex");
}

TEST_F(ConfigMgrTest, ListingRuleSortAndMissingSortKey) {
    // Here a missing channels key hides the entry, unlike in the shop: d is left out although its
    // sortId is the lowest. The empty list hides e. What remains is c with 1, a with 3, then b and
    // f, which have no sortId.
    writeRes("activities/uibehave_3/activities.json", R"({"activities":[
        {"id":"a","sortId":3,"channels":"all"},{"id":"b","channels":"all"},
        {"id":"c","sortId":1,"channels":["release"]},{"id":"d","sortId":0},
        {"id":"e","sortId":2,"channels":[]},{"id":"f","channels":"all"}]})");
    engine::LogCapture log;
    json ids = json::array();
    for (const auto& e : cfg().getActivityJson()) ids.push_back(e["id"]);
    EXPECT_EQ(ids, json::parse(R"(["c","a","b","f"])"));  // without sortId last, in file order
    EXPECT_TRUE(log.contains("sortId"));
}

TEST_F(ConfigMgrTest, AdsTimeRuleRunsOnACopy) {
    // The entry with an unreadable time range stays hidden at both times.
    writeRes("hallAds/ads.json", R"({"ads":[
        {"id":"always","sortId":1,"channels":"all"},
        {"id":"later","sortId":2,"channels":"all","showTimeRange":"2030-01-01 10:00:00~2030-01-01 12:00:00"},
        {"id":"broken","sortId":3,"channels":"all","showTimeRange":"whenever"}]})");
    constexpr double kNewYear2030 = 1893456000;  // 2030-01-01 00:00:00 UTC
    // The clock starts at 09:00, an hour before the range of "later" opens, and moves on to 11:00,
    // inside it. If the first call had filtered the stored table itself, "later" would be gone by
    // the second.
    engine::ScopedFixedClock clock(kNewYear2030 + 9 * 3600);
    EXPECT_EQ(cfg().getAdsJson().size(), 1u);
    engine::Clock::advance(2 * 3600);
    const json shown = cfg().getAdsJson();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1]["id"], "later");
}

TEST_F(ConfigMgrTest, BrokenAndMissingFilesGiveDefaults) {
    writeRes("config/popup.json", "{ not json");
    writeRes("config/face.json", R"({"face": 12})");
    engine::LogCapture log;
    EXPECT_TRUE(cfg().getPopupJson().empty());
    EXPECT_TRUE(log.contains("not valid JSON"));
    EXPECT_TRUE(cfg().getPrizeJson().empty());
    EXPECT_TRUE(log.contains("prize/prizes.jsonopen field"));
    // With no file the result is still an object, so callers can look up keys in it.
    EXPECT_TRUE(cfg().getSignInJson().is_object());
    // The face entry is a plain number and not a table.
    EXPECT_EQ(cfg().getFaceJson(), 12);
    // Read once: a file that appears later is not looked for again.
    writeRes("prize/prizes.json", R"({"prizes":[{"prizeId":1}]})");
    // The failed read is remembered too, so the getter keeps giving the empty table.
    EXPECT_TRUE(cfg().getPrizeJson().empty());
}

// Files that parse but would be unsafe to hold: each gives the default and a log line.
TEST_F(ConfigMgrTest, ResourceFilesTooDeepOrOutOfRangeGiveDefaults) {
    // Deep enough to use up the stack of code that calls itself once per level. The brackets
    // balance, so depth is the one thing wrong with the file.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    writeRes("config/popup.json", R"({"popups":[{"sortId":1,"x":)" + deep + "}]}");
    writeRes("config/face.json", R"({"face": 4294967308})");
    // Open and close tags match in number, so this file too is refused for its depth and not for
    // bad markup.
    writeRes("config/deep.xml", [] {
        std::string s;
        for (int i = 0; i < 100000; ++i) s += "<a>";
        for (int i = 0; i < 100000; ++i) s += "</a>";
        return s;
    }());
    writeRes("config/ok.xml", R"(<list><item id="1">one</item></list>)");
    engine::LogCapture log;
    EXPECT_TRUE(cfg().getPopupJson().empty());
    EXPECT_TRUE(log.contains("popup.json is not valid JSON; using an empty table"));
    EXPECT_EQ(cfg().getFaceJson(), 0);  // 2^32 + 12 must not wrap to 12
    EXPECT_TRUE(GameClientLibUtil::loadXml(services(), "config/deep.xml").empty());
    EXPECT_TRUE(log.contains("xml load err: config/deep.xml"));
    // The small file is the counter-check: the loader still accepts ordinary XML and puts elements
    // under "children", with their content in "text".
    EXPECT_EQ(GameClientLibUtil::loadXml(services(), "config/ok.xml")["children"][0]["text"], "one");
}

TEST_F(ConfigMgrTest, PluginListsFallBackIndependently) {
    // The Ex file has a top list but no bottom list, so the top buttons come from it and the
    // bottom ones from the plain file. The top list is sorted by pluginPositionId, which puts y
    // (1) before x (2).
    writeRes("plugin/pluginlistEx.json", R"({"top":[{"n":"x","pluginPositionId":2},{"n":"y","pluginPositionId":1}]})");
    writeRes("plugin/pluginlist.json", R"({"top":[{"n":"p"}],"bottom":[{"n":"b","pluginPositionId":1}]})");
    EXPECT_EQ(cfg().getTopBtnsJson()[0]["n"], "y");
    EXPECT_EQ(cfg().getBottomBtnsJson()[0]["n"], "b");
}

TEST_F(ConfigMgrTest, ExtraActivityTakesTheFirstMatch) {
    writeRes("images/addin/hall/extra_activity/extra_activity.json", R"({"extraActivity":[
        {"channel":"all","imgPath":"a.png"},{"channel":"release","imgPath":"b.png","url":"http://x"}]})");
    // The empty result shows that the second entry, the one with a url, is not taken in place of
    // the first.
    EXPECT_TRUE(cfg().getExtraActivityJson().empty());
}

TEST_F(ConfigMgrTest, ShareInfoBeforeTheGameTreeUsesTheClientName) {
    // The file has no imagePath, so the icon expected below has to be filled in by the getter.
    writeRes("config/ShareInfo.json", R"({"text":"来$GameName$玩","title":"t"})");
    const json& info = cfg().getShareInfo();
    EXPECT_EQ(info["text"], "来Vesk游戏中心玩");
    // Searches for the ending because the getter may put the resource folder in front of it.
    EXPECT_NE(info["imagePath"].get<std::string>().find("images/addin/game/logo/icon.png"), std::string::npos);
}

TEST_F(ConfigMgrTest, PayOrderIsPerUserAndClears) {
    services().setCurrentUserDir(userDir("A"));
    cfg().writePayOrderInfo(json{{"orderId", "42"}});
    EXPECT_EQ(cfg().loadPayOrderInfoJson(), (json{{"orderId", "42"}}));
    services().setCurrentUserDir(userDir("B"));
    // User B has no order file, and A's order must not show through.
    EXPECT_TRUE(cfg().loadPayOrderInfoJson().empty());
    services().setCurrentUserDir(userDir("A"));
    // Writing an empty object is how an order is cleared; the next load gives an empty table and
    // not order 42.
    cfg().writePayOrderInfo(json::object());
    EXPECT_TRUE(cfg().loadPayOrderInfoJson().empty());
}

}  // namespace
}  // namespace hall::test

namespace hall::test {
namespace {

TEST_F(HallFixture, ShippedResourcesLoad) {
    // Builds the context on the source tree's own res folder, so this test fails when a shipped
    // file is missing, broken or filtered down to nothing. The manager is fetched afterwards
    // because it belongs to the new context.
    makeContext({std::string(VESK_SOURCE_DIR "/res")});
    auto& cfg = theConfigMgr();
    EXPECT_FALSE(cfg.getPopupJson().empty());
    EXPECT_FALSE(cfg.getRechargeJson().empty());
    EXPECT_FALSE(cfg.getVBJson().empty());
    EXPECT_FALSE(cfg.getDiamondJson().empty());
    EXPECT_FALSE(cfg.getActivityRechargeJson().empty());
    EXPECT_FALSE(cfg.getTopBtnsJson().empty());
    EXPECT_FALSE(cfg.getBottomBtnsJson().empty());
    EXPECT_FALSE(cfg.getAdsJson().empty());
    EXPECT_FALSE(cfg.getActivityJson().empty());
    EXPECT_FALSE(cfg.getPrizeJson().empty());
    EXPECT_FALSE(cfg.getAwardJson().empty());
    EXPECT_FALSE(cfg.getGeographyJson().empty());
    EXPECT_FALSE(cfg.getApproachJson().empty());
    EXPECT_TRUE(cfg.getSignInJson().contains("SignInClassId"));
    EXPECT_TRUE(cfg.getLotteryJson().contains("LotteryItems"));
    EXPECT_EQ(cfg.getFaceJson(), 12);
    EXPECT_TRUE(cfg.getExtraActivityJson().contains("url"));
    // The images the default share record and the app-URL share point at.
    for (const char* image : {"images/addin/game/logo/icon.png", "share/share_img.png"}) {
        // These paths are used by share code as plain strings, so a renamed image would not show
        // up in the JSON checks above.
        EXPECT_TRUE(std::filesystem::exists(services().fullPathForFilename(image))) << image;
    }
    cfg.loadConfig();
    EXPECT_EQ(cfg._hallAdRepeatTime, 10);
    // Just the length is checked, so the shipped setting may change as long as it keeps six
    // characters.
    EXPECT_EQ(HallConstants::DEFAULT_BANK_PASSWORD().size(), 6u);
}

}  // namespace
}  // namespace hall::test
