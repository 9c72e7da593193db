#include <gtest/gtest.h>

#include "engine/base/ModuleRegistry.h"
#include "engine/network/HttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/PayEventMgr.h"
#include "hall/uibehave_3/ui/shop/FirstRechargeLayer.h"
#include "hall/uibehave_3/ui/rewards/GetReliefLayer.h"
#include "hall/uibehave_3/ui/shop/OfferRules.h"
#include "hall/uibehave_3/ui/shop/PreferentialRechargeLayer.h"
#include "hall/uibehave_3/ui/rewards/ReceiveRewardsLayer.h"
#include "hall/uibehave_3/ui/shop/RechargePayLayer.h"
#include "native/MessageBoxLayer.h"
#include "native/sdk/StandInPlugins.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

using native::sdk::PluginAnswer;
using native::sdk::StandInPaymentPlugin;
using nlohmann::json;
using When = PluginAnswer::When;
namespace HC = HallConstants;
namespace OR = OfferRules;

const json kFirst = {{"id", 2},
                     {"name", "首充礼包"},
                     {"price", 6},
                     {"reward",
                      {{{"itemType", 0}, {"itemCount", 60000}},
                       {{"itemType", 11}, {"itemCount", 5}},
                       {{"itemType", 2}, {"itemId", 27}, {"itemCount", 1}},
                       {{"itemType", 2}, {"itemId", 999}, {"itemCount", 1}},
                       {{"itemType", 7}, {"itemCount", 3}, {"iconPath", "images/x.png"}, {"itemName", "礼券"}},
                       {{"itemType", 7}, {"itemCount", 4}}}}};
const json kOffer = {{"sortId", 1}, {"img", "images/PreRecharge3/offer1.png"}, {"id", 402}, {"name", "超值礼包"},
                     {"price", 6},  {"wealth", 100000}, {"diamond", 10}, {"item", {{{"itemId", 27}, {"count", 2}}}}};

class OfferRulesTest : public ScreenFixture {};

TEST_F(OfferRulesTest, RewardListsFollowEachOffersEntries) {
    services().addItemPrototype(27, {27, "改名卡"});
    const std::string W = ClientString::get("STRING_SCORE_TYPE_WEALTH");
    const json first = OR::firstRechargeRewards(kFirst, services());
    struct Row {
        json amount;
        std::string icon, name;
    };
    const std::vector<Row> rows = {
        {60000, "images/Task3/wealth.png", W},
        {5, "images/Task3/diamond.png", ClientString::get("STRING_SCORE_TYPE_DIAMOND")},
        {1, "images/Package3/default.png", "改名卡"},  // a prototype without its picture
        {1, "images/Package3/default.png", ClientString::get("STRING_SCORE_TYPE_REWARD")},
        {3, "images/x.png", "礼券"},
        {4, "images/Package3/default.png", ClientString::get("STRING_SCORE_TYPE_REWARD")},
    };
    ASSERT_EQ(first.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(first[i]["wealth"], rows[i].amount);
        EXPECT_EQ(first[i]["img"], rows[i].icon);
        EXPECT_EQ(first[i]["name"], rows[i].name);
        EXPECT_EQ(first[i]["ignoreImg"], false);
    }
    EXPECT_TRUE(OR::firstRechargeRewards(json::object(), services()).empty()) << "no reward list";

    // Wealth wins over diamonds and shows as amount 1 named by the amount.
    const json offer = OR::preferentialRewards(kOffer, services());
    ASSERT_EQ(offer.size(), 2u);
    EXPECT_EQ(offer[0]["wealth"], 1);
    EXPECT_EQ(offer[0]["name"], "100000" + W);
    EXPECT_EQ(offer[1]["wealth"], 2);
    EXPECT_EQ(offer[1]["name"], "改名卡");
    const json diamonds = OR::preferentialRewards({{"diamond", 10}}, services());
    ASSERT_EQ(diamonds.size(), 1u);
    EXPECT_EQ(diamonds[0]["name"], "10" + ClientString::get("STRING_SCORE_TYPE_DIAMOND"));
}

TEST_F(OfferRulesTest, ReliefTextMonthCardTextsAndTheCentredRow) {
    const json info{{"Wealth", 3000}, {"TotalCount", 2}, {"CurrentCount", 1}};
    EXPECT_EQ(OR::reliefText("$count$次，每次$relief$，共$count$次", info), "2次，每次3000，共2次");
    EXPECT_TRUE(OR::reliefLeft(info));
    EXPECT_FALSE(OR::reliefLeft({{"Wealth", 3000}, {"CurrentCount", 0}}));
    EXPECT_FALSE(OR::reliefLeft(json::object()));

    EXPECT_EQ(OR::wealthInWan(305000), "31" + ClientString::get("STRING_MONTHCARD_WAN"));
    EXPECT_EQ(OR::wealthInWan(300000), "30" + ClientString::get("STRING_MONTHCARD_WAN"));
    EXPECT_EQ(OR::cardPictures(ClientString::get("STRING_MONTHCARD_BAIYIN")).title, "images/MonthCard3/baiyinzi.png");
    const auto other = OR::cardPictures("周卡");
    EXPECT_EQ(other.title, "images/MonthCard3/yuekazi.png");
    EXPECT_EQ(other.content, "images/MonthCard3/yuekazi.png");
    EXPECT_EQ(OR::withItems("每日", json::array({{{"ItemName", "喇叭"}, {"ItemNum", 1}}})), "每日+喇叭x1");
    EXPECT_TRUE(OR::packageItems({{"GivePackage", json::object()}}).empty());

    struct Row {
        float view, cell;
        size_t n;
        std::optional<std::vector<float>> xs;
    };
    const std::vector<Row> rows = {
        {860, 250, 3, std::vector<float>{5, 305, 605}},  // 850 wide: 5 left over each side
        {860, 250, 1, std::vector<float>{305}},
        {861, 250, 2, std::vector<float>{155, 455}},  // half the free width, rounded down
        {860, 250, 4, std::nullopt},                  // does not fit: scrolls
    };
    for (const Row& r : rows) EXPECT_EQ(OR::centredRow(r.view, r.cell, r.n), r.xs) << r.n;

    struct Pay {
        int code;
        const char* key;
    };
    for (const Pay& p : {Pay{HC::kPaySuccess, "STRING_PAY_SUCCESS"}, Pay{HC::kPayCancel, "STRING_PAY_CANCEL"},
                         Pay{HC::kPayNowPaying, "STRING_PAY_NOW_PAYING"}, Pay{HC::kPayTimeOut, "STRING_PAY_FAIL"}})
        EXPECT_EQ(OR::monthCardPayToast(p.code), ClientString::get(p.key)) << p.code;
}

// The offers with payment plug-ins whose orders are answered at once and
// whose results the test gives.
class OfferLayersTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        engine::Device::setTargetPlatform(engine::TargetPlatform::Android);
        rt().configMgr().setAppFacts(1, 225, "vesk", 0, false, true);
        writeRes("recharge/first_recharge.json", kFirst.dump());
        makeContext({(_root / "res").string()});
        login(1001);
        services().setCurrentUserDir(userDir("u1001"));
        theConfigMgr().loadUserConfigValue();
        _ctx->payEventMgr().setCreateOrderFunc(
            [this](int64_t id, const PayEventMgr::Plugin&, PayEventMgr::OrderAnswer done) {
                orderIds.push_back(id);
                done(true, {{"IsSuccess", true}, {"OrderId", "o-" + std::to_string(id)}});
            });
    }
    std::shared_ptr<StandInPaymentPlugin> addPlugin(const std::string& name) {
        auto p = std::make_shared<StandInPaymentPlugin>(name);
        p->answers().setAnswer({HC::kPaySuccess, "", When::Held});
        rt().sdkAgent().addPaymentPlugin(name, p);
        plugins.push_back(p);
        return p;
    }
    template <typename T>
    std::shared_ptr<T> find(engine::Node* root, const std::string& name) {
        return GameClientLibUtil::seekChildByName<T>(root, name);
    }
    // `name` may be a path of names joined by "/".
    void press(engine::Node* root, const std::string& name) {
        std::shared_ptr<engine::Node> at = root->shared_from_this();
        size_t from = 0;
        for (size_t slash; at && (slash = name.find('/', from)) != std::string::npos; from = slash + 1)
            at = find<engine::Node>(at.get(), name.substr(from, slash - from));
        auto b = at ? find<engine::ui::Widget>(at.get(), name.substr(from)) : nullptr;
        ASSERT_TRUE(b) << name;
        const auto c = b->getWorldCenter();
        tap(c.x, c.y);
    }
    template <typename T>
    std::shared_ptr<T> onScene() {
        for (const auto& c : _scene->getChildren())
            if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
        return nullptr;
    }
    std::string toast() { return theHallDataMgr().toastMsg.value_or(""); }

    std::vector<std::shared_ptr<StandInPaymentPlugin>> plugins;
    std::vector<int64_t> orderIds;
};

TEST_F(OfferLayersTest, FirstRechargeOffersOneButtonPerPlugInOrPaysAtOnceWithOne) {
    struct Case {
        int plugins;
        int buttons;
        bool narrowed;
        size_t orders;
    };
    for (const Case& c : {Case{1, 0, false, 1}, Case{2, 2, true, 0}, Case{3, 3, false, 0}, Case{0, 0, false, 0}}) {
        SCOPED_TRACE(c.plugins);
        plugins.clear();
        for (const char* n : {"Pay0", "Pay1", "Pay2"}) rt().sdkAgent().removePaymentPlugin(n);
        orderIds.clear();
        for (int i = 0; i < c.plugins; ++i) addPlugin("Pay" + std::to_string(i));
        auto dlg = FirstRechargeLayer::create();
        // With one plug-in the order is made while the dialog is built.
        EXPECT_EQ(orderIds.size(), c.orders);
        EXPECT_EQ(dlg->payButtonCount(), c.buttons);
        if (c.buttons > 0) {
            const float width = dlg->payList()->getContentSize().width;
            EXPECT_EQ(width < 660, c.narrowed) << width;
            EXPECT_TRUE(find<engine::ui::Widget>(dlg.get(), "pay_btn_Pay1"));
        }
    }
}

TEST_F(OfferLayersTest, FirstRechargePaidShowsTheRewardsMarksTheUserAndLeaves) {
    addPlugin("Pay0");
    addPlugin("Pay1");
    watch(HallEventType::EVENT_REFRESH_FIRST_RECHARGE);
    auto dlg = FirstRechargeLayer::create();
    _scene->addChild(dlg);
    advance(1);
    press(dlg.get(), "pay_btn_Pay1");
    ASSERT_EQ(orderIds, (std::vector<int64_t>{2}));
    ASSERT_TRUE(plugins[1]->answers().answerHeld());
    EXPECT_FALSE(onScene<ReceiveRewardsLayer>()) << "the rewards come after half a second";
    EXPECT_EQ(toast(), "") << "no toast on success";
    advance(0.6);
    auto rewards = onScene<ReceiveRewardsLayer>();
    ASSERT_TRUE(rewards);
    EXPECT_EQ(rewards->rewards().size(), kFirst["reward"].size());
    EXPECT_FALSE(dlg->getParent());
    EXPECT_EQ(busPosts(HallEventType::EVENT_REFRESH_FIRST_RECHARGE), 1);
    EXPECT_EQ(theConfigMgr()._firstRechargeUsed, 1);
    // Kept in this user's file, not another's.
    theConfigMgr().loadUserConfigValue();
    EXPECT_EQ(theConfigMgr()._firstRechargeUsed, 1);
    services().setCurrentUserDir(userDir("u1002"));
    theConfigMgr().loadUserConfigValue();
    EXPECT_EQ(theConfigMgr()._firstRechargeUsed, 0);
}

TEST_F(OfferLayersTest, FirstRechargeFailuresAreToastsAndTheOfferStays) {
    auto plugin = addPlugin("Pay0");
    addPlugin("Pay1");
    auto dlg = FirstRechargeLayer::create();
    _scene->addChild(dlg);
    advance(1);
    struct Case {
        int code;
        std::optional<std::string> message;
        std::string toast;
    };
    const std::vector<Case> cases = {
        {HC::kPayCancel, "", ClientString::get("STRING_PAY_CANCEL")},
        {HC::kPayFail, "卡被拒", "卡被拒"},
        {HC::kPayNetworkError, R"({"Message":"网络断开"})", "网络断开"},
        {HC::kPayTimeOut, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        theHallDataMgr().toastMsg.reset();
        press(dlg.get(), "pay_btn_Pay0");
        ASSERT_TRUE(plugin->answers().answerHeldWith(c.code, *c.message));
        EXPECT_EQ(toast(), c.toast);
        EXPECT_TRUE(dlg->getParent());
    }
    // A result of another request is not this dialog's.
    theHallDataMgr().toastMsg.reset();
    theHallEventMgr().send(HallEventType::EVENT_IAP_PLUGIN_CALL_BACK, HC::kPayCancel, std::string(""),
                           PayEventMgr::Plugin(), int64_t{9999}, true);
    EXPECT_EQ(toast(), "");
    advance(1);
    EXPECT_EQ(theConfigMgr()._firstRechargeUsed, 0);
}

TEST_F(OfferLayersTest, DiscountOfferClosedUnboughtLeadsToTheReliefWhileGrantsAreLeft) {
    struct Case {
        const char* name;
        json relief;
        bool inGame;
        bool reliefOpens;
        bool event;
    };
    const std::vector<Case> cases = {
        {"grants left", {{"Wealth", 3000}, {"TotalCount", 2}, {"CurrentCount", 1}}, false, true, false},
        {"none left", {{"Wealth", 3000}, {"TotalCount", 2}, {"CurrentCount", 0}}, false, false, false},
        {"unknown", json::object(), false, false, false},
        {"in game", {{"Wealth", 3000}, {"TotalCount", 2}, {"CurrentCount", 1}}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        watch(HallEventType::EVENT_PREFERENTIAL_RECHAREGE_LAYER_CLOSE);
        theHallDataMgr().reliefWealthInfo = c.relief;
        auto dlg = PreferentialRechargeLayer::create(kOffer);
        dlg->setInGame(c.inGame);
        _scene->addChild(dlg, 3);
        advance(1);
        const size_t clicks = audio().effects.size();
        press(dlg.get(), "close_btn");
        EXPECT_EQ(audio().effects.size(), clicks + 1);
        advance(1);
        EXPECT_FALSE(dlg->getParent());
        auto relief = onScene<GetReliefLayer>();
        EXPECT_EQ(bool(relief), c.reliefOpens);
        EXPECT_EQ(busPosts(HallEventType::EVENT_PREFERENTIAL_RECHAREGE_LAYER_CLOSE), c.event ? 1 : 0);
        if (relief) relief->removeFromParent();
        _posted.clear();
    }
}

TEST_F(OfferLayersTest, DiscountOfferBoughtShowsItsRewardsAndNoRelief) {
    theHallDataMgr().reliefWealthInfo = {{"Wealth", 3000}, {"TotalCount", 2}, {"CurrentCount", 1}};
    auto dlg = PreferentialRechargeLayer::create(kOffer);
    _scene->addChild(dlg, 3);
    advance(1);
    press(dlg.get(), "bg_img");
    EXPECT_EQ(toast(), ClientString::get("STRING_FAILED_TO_GET_DATA")) << "no plug-in";
    EXPECT_TRUE(dlg->getParent());
    dlg->removeFromParent();

    // The plug-ins are loaded as the offer is built.
    auto a = addPlugin("Pay0");
    addPlugin("Pay1");
    dlg = PreferentialRechargeLayer::create(kOffer);
    _scene->addChild(dlg, 3);
    advance(1);
    press(dlg.get(), "bg_img");
    auto chooser = onScene<RechargePayLayer>();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->getLocalZOrder(), PreferentialRechargeLayer::kChooserZ);
    advance(1);
    press(chooser.get(), "pay_item_Pay0/default_btn");
    ASSERT_EQ(orderIds, (std::vector<int64_t>{402}));
    ASSERT_TRUE(a->answers().answerHeldWith(HC::kPayFail, ""));
    ASSERT_TRUE(native::MessageBoxLayer::current());
    EXPECT_EQ(native::MessageBoxLayer::current()->getText(), ClientString::get("STRING_PAY_FAIL"));
    native::MessageBoxLayer::current()->removeFromParent();
    advance(0.5);

    press(chooser.get(), "pay_item_Pay0/default_btn");
    ASSERT_TRUE(a->answers().answerHeld());
    EXPECT_EQ(toast(), ClientString::get("STRING_PAY_SUCCESS"));
    EXPECT_TRUE(dlg->bought());
    advance(0.6);
    auto rewards = onScene<ReceiveRewardsLayer>();
    ASSERT_TRUE(rewards);
    EXPECT_EQ(rewards->rewards().size(), 2u);
    EXPECT_FALSE(dlg->getParent());
    EXPECT_FALSE(chooser->getParent());
    EXPECT_FALSE(onScene<GetReliefLayer>());
}

// The relief dialog against a recorded web API.
class ReliefLayerTest : public OfferLayersTest {
protected:
    void SetUp() override {
        OfferLayersTest::SetUp();
        engine::HttpClient::getInstance().setResponder(
            [this](const engine::HttpRequest& r) -> std::optional<engine::HttpResponse> {
                sent.push_back(r);
                return engine::HttpResponse{true, 200, answer, ""};
            });
        rt().configMgr().setUrl(ConfigUrlIndex::CONFIG_URL_API_DOMAIN, "https://api.test");
        writeRes("config/config.ini", "[Public]\nWebApiSignConstant=0123456789abcdef\n");
        makeContext({(_root / "res").string()});
        login(1001);
        rt().myself().setSessionKey("s3ss10n");
    }
    void TearDown() override {
        engine::HttpClient::getInstance().setResponder({});
        OfferLayersTest::TearDown();
    }
    size_t sentWith(const std::string& method) {
        size_t n = 0;
        for (const auto& r : sent) n += r.url.find("/v2/Game/ReliefWealth") != std::string::npos && r.method == method;
        return n;
    }
    std::vector<engine::HttpRequest> sent;
    std::string answer = R"({"IsSuccess":true,"Message":"","Wealth":3000,"TotalCount":2,"CurrentCount":1})";
};

TEST_F(ReliefLayerTest, TheTipNamesTheGrantAndAClaimIsSentOnce) {
    theHallDataMgr().reliefWealthInfo = {{"Wealth", 3000}, {"TotalCount", 2}, {"CurrentCount", 2}};
    auto dlg = GetReliefLayer::create();
    _scene->addChild(dlg);
    advance(1);
    EXPECT_EQ(dlg->tip()->getString().find("$"), std::string::npos) << dlg->tip()->getString();
    EXPECT_NE(dlg->tip()->getString().find("3000"), std::string::npos);
    sent.clear();
    dlg->onGetBtnClick();
    EXPECT_FALSE(dlg->getButton()->isEnabled()) << "one claim at a time";
    EXPECT_EQ(sentWith("POST"), 1u);
    advance(0.1);
    auto rewards = onScene<ReceiveRewardsLayer>();
    ASSERT_TRUE(rewards);
    EXPECT_EQ(rewards->rewards()[0]["wealth"], 3000);
    EXPECT_FALSE(dlg->getParent());
    EXPECT_EQ(sentWith("GET"), 0u);
}

TEST_F(ReliefLayerTest, ARefusedClaimToastsFetchesTheStateAgainAndCloses) {
    answer = R"({"IsSuccess":false,"Message":"今日已领完"})";
    theHallDataMgr().reliefWealthInfo = {{"Wealth", 3000}, {"TotalCount", 2}, {"CurrentCount", 1}};
    auto dlg = GetReliefLayer::create();
    _scene->addChild(dlg);
    advance(1);
    sent.clear();
    dlg->onGetBtnClick();
    advance(0.1);
    EXPECT_EQ(toast(), "今日已领完");
    EXPECT_FALSE(onScene<ReceiveRewardsLayer>());
    EXPECT_EQ(sentWith("GET"), 1u);
    EXPECT_FALSE(dlg->getParent());

    // Opened with no relief state, it closes at once.
    theHallDataMgr().reliefWealthInfo = json::object();
    auto empty = GetReliefLayer::create();
    _scene->addChild(empty);
    advance(0.1);
    EXPECT_FALSE(empty->getParent());
}

}  // namespace
}  // namespace hall::test
