/*
 * Checks which stores a simulated phone offers to which account, first from the rules alone and
 * then through sign-ins. A store entry may list the accounts that get it or the accounts that do
 * not, and the first test evaluates those lists directly. The second installs plaza and store on a
 * runtime, signs three players in one after another and reads the agent's plug-ins after each.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/base/MainQueue.h"
#include "native/Runtime.h"
#include "native/sim/SimPlaza.h"
#include "native/sim/SimStore.h"
#include "native/sim/World.h"

namespace sim {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Takes the names from the plug-ins themselves, not from the map's keys, and returns a set so that
// order does not matter in a comparison.
std::set<std::string> pluginsOf(native::Runtime& rt) {
    std::set<std::string> out;
    for (const auto& [key, plugin] : rt.sdkAgent().getIAPPlugin()) out.insert(plugin->getPluginName());
    return out;
}

TEST(StoreDevicesTest, EachPhoneHasTheStoresTheWorldGivesIt) {
    const json web = {{"stores",
                       {{{"name", "SimPay"}, {"exceptAccounts", {"frank"}}},
                        {{"name", "SimWallet"}, {"accounts", {"bob"}}},
                        {{"name", "../pictures"}},
                        {{"name", ""}}}}};
    const auto stores = SimStore::deviceStores(web);
    ASSERT_EQ(stores.size(), 2u);  // names that are not plain words are left out
    const auto& pay = stores[0];
    const auto& wallet = stores[1];
    struct Case {
        // No account and an empty account are separate values. Neither is on a list, so both get
        // SimPay and not SimWallet.
        std::optional<std::string> account;
        bool pay, wallet;
    } cases[] = {
        {std::nullopt, true, false},  // nobody signed in: the stores every phone has
        {std::string("alice"), true, false},
        {std::string(""), true, false},  // a guest
        {std::string("bob"), true, true},
        {std::string("frank"), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SimStore::offers(pay, c.account), c.pay) << c.account.value_or("<none>");
        EXPECT_EQ(SimStore::offers(wallet, c.account), c.wallet) << c.account.value_or("<none>");
    }
    // Without the list, or with a broken one, the device has the one plain store.
    for (const json& w : {json::object(), json{{"stores", "SimPay"}}, json()}) {
        // The fallback covers an object without the key, a string in place of the array, and null.
        // It carries no account list, so even frank is offered it.
        const auto plain = SimStore::deviceStores(w);
        ASSERT_EQ(plain.size(), 1u) << w.dump();
        EXPECT_EQ(plain[0].name, SimStore::kPluginName);
        EXPECT_TRUE(SimStore::offers(plain[0], std::string("frank")));
    }
}

// The simulated device follows whoever signs in: the agent offers that
// player's stores, the same plug-in objects each time.
TEST(StoreDevicesTest, ASignInLeavesThePlayersOwnStoresOnTheAgent) {
    // mkdtemp writes the final name into this array, so it has to be writable.
    char tmpl[] = "/tmp/vesk-store-XXXXXX";
    const std::string dir = std::string(mkdtemp(tmpl)) + "/";
    engine::MainQueue::instance().clear();
    {
        native::Runtime rt;
        rt.setWritablePath(dir);
        auto world = World::open(std::string(VESK_SOURCE_DIR "/res/"), dir);
        {
            // Held just for the edit and released before the installs that use the same world.
            auto l = world->lock();
            world->web() = json{{"stores",
                                 {{{"name", "SimPay"}, {"exceptAccounts", {"frank"}}},
                                  {{"name", "SimWallet"}, {"accounts", {"bob"}}}}}};
        }
        auto plaza = SimPlaza::install(rt, std::string(VESK_SOURCE_DIR "/res"), world);
        auto pay = SimStore::install(rt, world);
        ASSERT_TRUE(pay);
        EXPECT_EQ(pay->getPluginName(), SimStore::kPluginName);
        EXPECT_EQ(pluginsOf(rt), (std::set<std::string>{"SimPay"}));

        auto login = [&](const std::string& name, const std::string& typed) {
            auto& c = rt.plazaController();
            c.setUserName(name);
            c.setUserPwd(c.getUserPassword(typed));
            c.setLoginType(native::GlobalDef::LOGIN_T_USER_NAME);
            c.connectPlaza();
            // One drained step may queue another, so a sign-in can take several passes; the limit
            // of 100 ends a chain that keeps feeding itself.
            for (int i = 0; i < 100 && engine::MainQueue::instance().pending(); ++i)
                engine::MainQueue::instance().drain();
        };
        login("bob", "bob456");
        EXPECT_EQ(pluginsOf(rt), (std::set<std::string>{"SimPay", "SimWallet"}));
        login("frank", "frank123");
        EXPECT_TRUE(pluginsOf(rt).empty());
        login("alice", "alice123");
        EXPECT_EQ(pluginsOf(rt), (std::set<std::string>{"SimPay"}));
        // The object installed at the start is back after frank's sign-in had emptied the agent,
        // so it was kept and not rebuilt.
        EXPECT_EQ(rt.sdkAgent().getIAPPlugin().at("SimPay"), pay);
        // Queued steps are dropped while the runtime they may refer to still exists.
        engine::MainQueue::instance().clear();
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace sim
