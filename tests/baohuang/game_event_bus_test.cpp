/*
 * Checks the event names and payload types, the delivery of posted events to scene nodes, and the
 * registry through which views find each other. A listener belongs to a node, and postEvent calls
 * the listeners directly, in the order of their place in the scene. Each test therefore needs a
 * running scene, which the fixture builds on a new director. The view registry lives only as long
 * as the visit, and vesk().release() ends one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "baohuang/Loader.h"
#include "baohuang/models/GameEventEnum.h"
#include "baohuang/models/ViewManager.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/event/Event.h"

namespace {

using namespace baohuang;

class GameEventBusTest : public ::testing::Test {
protected:
    // The scene must be running before any listener is added, because delivery depends on the
    // nodes being on stage. The release clears any visit left by an earlier test.
    void SetUp() override {
        engine::Director::resetInstance();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        vesk().release();
    }
    // The visit goes first, then the scene, then the director, so nothing is torn down while
    // something built on it is still in use.
    void TearDown() override {
        vesk().release();
        scene.reset();
        engine::Director::destroyInstance();
    }
    // A layer in the running scene that records who heard what.
    std::shared_ptr<engine::Layer> layer(engine::Node* parent, int z, const std::string& who) {
        // who is captured by copy, since the argument is gone when the event comes. The parent
        // keeps the layer alive, so callers may ignore the returned pointer.
        auto l = engine::Layer::create();
        parent->addChild(l, z);
        addEvent(GameEvents::E_GAME_START, l.get(), [this, who](engine::EventCustom*) { heard.push_back(who); });
        return l;
    }

    std::shared_ptr<engine::Scene> scene;
    std::vector<std::string> heard;
};

TEST_F(GameEventBusTest, TableHoldsTheSixtyFourNamesOnceEachWithTheirPayloads) {
    const auto& table = gameEventTable();
    ASSERT_EQ(table.size(), 64u);
    // Sets drop duplicates, so sizes of 64 prove that no key and no name occurs twice. Two keys
    // with one name would mix up their listeners.
    std::set<std::string> keys, names;
    for (const auto& e : table) {
        keys.insert(e.key);
        names.insert(e.name);
    }
    EXPECT_EQ(keys.size(), 64u);
    EXPECT_EQ(names.size(), 64u);
    // The voice event is posted under a name of its own and must not be looked up in this table.
    EXPECT_EQ(names.count(kVoiceEvent), 0u);

    struct Row {
        const char* key;
        const char* name;
        std::type_index payload;
    };
    // Samples pinned letter by letter, since a name cannot always be derived from its key:
    // E_TABLE_USER_CHANGE stands for event_user_change. The payload type is what listeners must
    // ask for.
    const Row rows[] = {
        {"E_GAME_START", "event_game_start", typeid(NoPayload)},
        {"E_GAME_USER_COME", "event_game_user_come", typeid(UserPayload)},
        {"E_GAME_USER_LEFT", "event_game_user_left", typeid(ChairPayload)},
        {"E_GAME_USER_CHAT", "event_game_user_chat", typeid(UserChatPayload)},
        {"E_TABLE_USER_CHANGE", "event_user_change", typeid(NoPayload)},
        {"E_PASS", "event_game_pass", typeid(PassPayload)},
        {"E_OUTCARD", "event_game_outcard", typeid(OutCardPayload)},
        {"E_GAME_RESULT", "event_game_result", typeid(GameResultPayload)},
        {"E_USER_RECCONNECT", "event_user_reconnect", typeid(ChairPayload)},
        {"E_DENG_JI", "event_deng_ji", typeid(DengJiPayload)},
        {"E_PROTECT_REVOLT_SINGLE", "event_protect_signle", typeid(NoPayload)},
        {"E_SHOW_USERINFO", "event_show_userinfo", typeid(ViewIndexPayload)},
        {"E_BOX_DISMISS", "event_box_dismiss", typeid(BoxDismissPayload)},
        {"E_TOUCH_SHOW_BOX_RESULT", "event_touch_show_result", typeid(NoPayload)},
        {"E_STAND_UP_ANS", "event_game_stand_up_ans", typeid(StandUpAnsPayload)},
        {"E_EVENT_KICKED_BY_SYS", "event_on_kicked_by_sys", typeid(NoPayload)},
        {"E_EVENT_INTERACTIVE_ITEM2", "event_interactive_item2", typeid(InteractiveItem2Payload)},
        {"E_EVENT_WEB_TASK_REWARD", "event_web_task_reward", typeid(WebTaskRewardPayload)},
        {"E_EVENT_USER_SITDOWN", "event_user_sitdown", typeid(SitDownPayload)},
        {"E_EVENT_USER_INFO_CHANGE", "event_user_info_change", typeid(UserPayload)},
        {"E_EVENT_UPDATE_WEALTH", "event_update_wealth", typeid(UserUpdatePayload)},
        {"E_EVENT_UPDATE_SCORE", "event_update_score", typeid(UserUpdatePayload)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(gameEventName(r.key), r.name);
        const auto it = std::find_if(table.begin(), table.end(),
                                     [&](const GameEventInfo& e) { return std::string(e.key) == r.key; });
        // An ASSERT, because the iterator is dereferenced on the next line.
        ASSERT_NE(it, table.end());
        EXPECT_EQ(it->payload, r.payload);
    }
    // An unknown key gives an empty name and does not throw.
    EXPECT_TRUE(gameEventName("E_NOPE").empty());
}

// Order follows what is drawn in front: children from the highest z down to 0, then the parent
// itself, then children with negative z. Here that is 5, 2, 0, the table, and the background at
// -1.
TEST_F(GameEventBusTest, FrontMostListenerHearsFirstAndTheBackgroundAfterTheScene) {
    auto root = layer(scene.get(), 0, "table");
    layer(root.get(), -1, "background");
    layer(root.get(), 2, "z2");
    layer(root.get(), 5, "z5");
    layer(root.get(), 0, "z0");
    postEvent(GameEvents::E_GAME_START);
    EXPECT_EQ(heard, (std::vector<std::string>{"z5", "z2", "z0", "table", "background"}));
}

TEST_F(GameEventBusTest, PayloadIsSharedDeliveryIsSynchronousAndListenersDieWithTheirNode) {
    auto a = engine::Layer::create();
    auto b = engine::Layer::create();
    scene->addChild(a, 1);
    scene->addChild(b, 0);
    // Addresses are collected, not copies, so the test can tell whether all listeners got the same
    // payload object.
    std::vector<const DengJiPayload*> seen;
    auto read = [&](engine::EventCustom* e) { seen.push_back(e->getUserDataAs<DengJiPayload>()); };
    addEvent(GameEvents::E_DENG_JI, a.get(), read);
    addEvent(GameEvents::E_DENG_JI, b.get(), read);
    addEvent(GameEvents::E_DENG_JI, b.get(), read);  // twice: two calls

    postEvent(GameEvents::E_DENG_JI, DengJiPayload{{}, true});
    // Checked straight after the post with no frame run in between, which shows that delivery
    // happens inside postEvent: one call from a, two from b.
    ASSERT_EQ(seen.size(), 3u);
    ASSERT_NE(seen[0], nullptr);
    EXPECT_TRUE(seen[0]->ascended);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[1], seen[2]);

    // Off stage: not called; gone: never again.
    seen.clear();
    // The local pointer keeps b alive, so this is a node off stage, not a destroyed one. Its two
    // listeners fall silent and only a is called.
    b->removeFromParent();
    postEvent(GameEvents::E_DENG_JI, DengJiPayload{});
    EXPECT_EQ(seen.size(), 1u);
    // Drops the test's own reference; removing the children then drops the scene's, and the
    // listener goes with the node.
    a.reset();
    scene->removeAllChildren();
    seen.clear();
    postEvent(GameEvents::E_DENG_JI, DengJiPayload{});
    EXPECT_TRUE(seen.empty());
    postEvent(GameEvents::E_FAN);  // nobody listens: nothing happens
}

// A post from inside a listener is not queued: the inner event is fully handled before the outer
// listener continues, so "play" lands between the two init entries.
TEST_F(GameEventBusTest, AListenerMayPostAndTheNestedPostCompletesInside) {
    auto l = engine::Layer::create();
    scene->addChild(l);
    std::vector<std::string> order;
    addEvent(GameEvents::E_GAME_INIT, l.get(), [&](engine::EventCustom*) {
        order.push_back("init");
        postEvent(GameEvents::E_GAMEPLAY);
        order.push_back("init done");
    });
    addEvent(GameEvents::E_GAMEPLAY, l.get(), [&](engine::EventCustom* e) {
        // An event posted without a payload carries an empty value, so a listener has to check
        // before reading one.
        EXPECT_FALSE(e->getUserData().has_value());
        order.push_back("play");
    });
    postEvent(GameEvents::E_GAME_INIT);
    EXPECT_EQ(order, (std::vector<std::string>{"init", "play", "init done"}));
}

TEST_F(GameEventBusTest, ViewRegistryKeepsTheLastViewPerKeyAndForgetsGoneViews) {
    auto vm = ViewManager::getInstance();
    EXPECT_EQ(vm, ViewManager::getInstance());
    auto clock1 = engine::Node::create();
    auto clock2 = engine::Node::create();
    vm->setView(ViewKey::GAME_CLOCK, clock1);
    // A second view under the same key replaces the first silently; nothing has to be removed
    // beforehand.
    vm->setView(ViewKey::GAME_CLOCK, clock2);
    EXPECT_EQ(vm->getView(ViewKey::GAME_CLOCK), clock2);
    // Setting nullptr clears the entry, and it reads the same as a key that was never set.
    vm->setView(ViewKey::GAME_CLOCK, nullptr);
    EXPECT_EQ(vm->getView(ViewKey::GAME_CLOCK), nullptr);
    EXPECT_EQ(vm->getView(ViewKey::GAME_BOXRESULT), nullptr);

    auto chat = engine::Node::create();
    vm->setView(ViewKey::GAME_CHAT, chat);
    // The test held the only reference, so the registry does not own its views. Callers must
    // expect nullptr from getView at any time.
    chat.reset();
    EXPECT_EQ(vm->getView(ViewKey::GAME_CHAT), nullptr);

    // The key's text is pinned exactly as it stands, apart from the constant's own name.
    EXPECT_STREQ(ViewKey::GAME_ENDCARD, "GAME_ENDCATD");
    EXPECT_STREQ(ViewKey::Game_SETTING, "GAME_SETTING");
}

// After the release the next getInstance() builds a new registry, so views of one table cannot
// turn up at the next, even though the scene itself still exists here.
TEST_F(GameEventBusTest, EachVisitHasItsOwnViewRegistry) {
    auto first = ViewManager::getInstance();
    first->setView(ViewKey::GAME_SCENE, scene);
    vesk().release();
    auto second = ViewManager::getInstance();
    EXPECT_NE(first, second);
    EXPECT_EQ(second->size(), 0u);
    EXPECT_EQ(second->getView(ViewKey::GAME_SCENE), nullptr);
}

}  // namespace
