// Money payments as the whole client makes them: the hall's payment bridge,
// the simulated web API's order server and the simulated device's store.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/mgrs/PayEventMgr.h"
#include "native/PlazaController.h"
#include "native/Runtime.h"
#include "native/sim/SimStore.h"
#include "native/sim/World.h"
#include "support/AppStartTest.h"

namespace {

using nlohmann::json;

class PaySettleTest : public apptest::AppStartTest {
protected:
    PaySettleTest() : AppStartTest("vesk_pay_settle_") {}

    // A start and a guest login on this data folder, as a new run of the client.
    void startAndLogin() {
        results.clear();
        if (r.context) {
            // The run before ends as the program would: the hall, the servers, the loop.
            r = app::StartupResult();
            engine::HttpClient::destroyInstance();
            engine::MainQueue::instance().drain();
            engine::Director::destroyInstance();
            engine::Director::resetInstance();
            engine::MainQueue::instance().clear();
        }
        start();
        ASSERT_TRUE(r.context);
        hall::theHallEventMgr().registerUiHandler(
            hall::HallEventType::EVENT_IAP_PLUGIN_CALL_BACK, _owner, [this](const hall::HallEventArgs& a) {
                results.push_back({a.get<int>(0), a.get<std::string>(1), hall::theHallDataMgr().replaceOrder});
            });
        auto& pc = native::thePlazaController();
        pc.setLoginType(native::GlobalDef::LOGIN_T_GUEST);
        pc.setGuestSerialId("guest-pay-test");
        pc.connectPlaza();
        ASSERT_TRUE(pump([&] { return pc.isPlazaInitFinished(); }));
        // The answers of a re-delivery at login come a few frames later.
        for (int i = 0; i < 10; ++i) engine::Director::getInstance()->step(0);
    }
    json package(int64_t id) {
        for (const json& p : hall::theConfigMgr().getVBJson())
            if (p.value("id", json()) == json(id)) return p;
        ADD_FAILURE() << "no VB package " << id;
        return json();
    }
    std::shared_ptr<native::PaymentPlugin> store() {
        auto& pay = hall::thePayEventMgr();
        pay.loadIAPPlugins();
        EXPECT_EQ(pay.getIAPCount(), 1);
        if (pay.getIAPCount() != 1) return nullptr;
        EXPECT_EQ(pay.getIAPPlugins()[0]->getPluginName(), sim::SimStore::kPluginName);
        return pay.getIAPPlugins()[0];
    }
    int64_t worldGold() {
        auto l = r.world->lock();
        return r.world->find(native::theMyself().GetId())->rec.gold;
    }
    json savedOrder() { return hall::theConfigMgr().loadPayOrderInfoJson(); }

    struct Result {
        int code;
        std::string message;
        bool replaced;
    };
    std::vector<Result> results;
    std::shared_ptr<int> _owner = std::make_shared<int>(0);
};

TEST_F(PaySettleTest, OnlyAPaidPackageCreditsAndEveryFinalResultClearsTheOrder) {
    startAndLogin();
    auto plugin = store();
    ASSERT_TRUE(plugin);
    struct Row {
        int64_t id;
        int code;
        int64_t credit;
    };
    const std::vector<Row> rows = {
        {101, hall::HallConstants::kPaySuccess, 60},
        {103, hall::HallConstants::kPayCancel, 0},
        {104, hall::HallConstants::kPayFail, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        results.clear();
        const int64_t before = native::theMyself().GetGold();
        hall::thePayEventMgr().payInPlugin(package(row.id), plugin);
        ASSERT_TRUE(pump([&] { return !results.empty(); }));
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].code, row.code);
        // An empty message: the screens show the text of the code.
        EXPECT_EQ(results[0].message, "");
        EXPECT_FALSE(results[0].replaced);
        // The hall sees the credit without a new login, and the world agrees.
        EXPECT_EQ(native::theMyself().GetGold(), before + row.credit);
        EXPECT_EQ(worldGold(), before + row.credit);
        EXPECT_TRUE(savedOrder().empty());
    }
}

TEST_F(PaySettleTest, AnOrderLeftOpenByARunThatEndedSettlesOnceAtTheNextLogin) {
    startAndLogin();
    auto plugin = store();
    ASSERT_TRUE(plugin);
    const int64_t before = native::theMyself().GetGold();
    // The store takes the money, but the run ends before its notice and result.
    hall::thePayEventMgr().payInPlugin(package(105), plugin);
    for (int i = 0; i < 20; ++i) engine::Director::getInstance()->step(0);
    ASSERT_TRUE(pump([&] { return !savedOrder().empty(); }));
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(worldGold(), before);

    startAndLogin();
    ASSERT_TRUE(pump([&] { return !results.empty(); }));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].code, hall::HallConstants::kPaySuccess);
    EXPECT_TRUE(results[0].replaced);
    EXPECT_EQ(native::theMyself().GetGold(), before + 550);
    EXPECT_EQ(worldGold(), before + 550);
    EXPECT_TRUE(savedOrder().empty());

    // Nothing is open any more: the next run hands nothing over.
    startAndLogin();
    for (int i = 0; i < 30; ++i) engine::Director::getInstance()->step(0);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(worldGold(), before + 550);
}

}  // namespace
