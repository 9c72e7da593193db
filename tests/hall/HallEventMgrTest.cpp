/*
 * Fixes the behaviour of the hall's event bus and of its table of event ids. A handler is
 * registered under an id together with an owner; a send runs the handlers of that id before it
 * returns, and removal goes by owner, for one id or for all. Several tests change the bus from
 * inside a running handler, since that is where the order of collecting and calling matters. Log
 * texts are compared literally, spelling included, so rewording a message breaks tests here.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/base/Log.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"

namespace hall {
namespace {

// Serves as the owner of handlers and records their calls in order. The bus writes the owner's
// type name to its log and RemoveRules compares it, so renaming this type breaks that test.
struct Screen {
    std::vector<std::string> got;
};

// A new event has to extend its range here and raise both counts.
TEST(HallEventType, HoldsExactlyTheFourRangesWithUniqueNames) {
    std::set<int> expected;
    for (int i = 0; i <= 64; ++i) expected.insert(i);
    for (int i = 1001; i <= 1047; ++i) expected.insert(i);
    for (int i = 2001; i <= 2002; ++i) expected.insert(i);
    for (int i = 3001; i <= 3013; ++i) expected.insert(i);
    std::set<int> ids;
    std::set<std::string_view> names;
    for (const auto& [name, id] : HallEventType::all()) {
        ids.insert(id);
        names.insert(name);
        EXPECT_EQ(HallEventType::byName(name), id);
    }
    // The ranges hold 65 + 47 + 2 + 13 = 127 ids. The set of ids would hide two names that share a
    // number; the length of the list reveals them.
    EXPECT_EQ(HallEventType::all().size(), 127u);
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(names.size(), 127u);
    EXPECT_EQ(HallEventType::EVENT_RECHAREGE_LAYER_CLOSE, 64);
    EXPECT_EQ(HallEventType::EVENT_TASK, 1008);
    EXPECT_EQ(HallEventType::EVENT_ROOM_MATCH_STATUS, 3007);
    EXPECT_EQ(HallEventType::byName("EVENT_ACTIVITY_API_1_WHETHER_EXCHANGE"), 2002);
    EXPECT_FALSE(HallEventType::byName("EVENT_NOT_THERE"));
}

TEST(HallEventMgr, FirstRegistrationWinsAndLogsEachCall) {
    HallEventMgr bus;
    auto s = std::make_shared<Screen>();
    engine::LogCapture log;
    bus.registerUiHandler(7, s, [s](const HallEventArgs&) { s->got.push_back("first"); });
    // Same owner and same id: this handler is dropped, neither replacing the first nor running
    // after it.
    bus.registerUiHandler(7, s, [s](const HallEventArgs&) { s->got.push_back("second"); });
    EXPECT_TRUE(bus.sendUiHandler(7));
    EXPECT_EQ(s->got, std::vector<std::string>{"first"});
    EXPECT_TRUE(log.contains("HallEventMgr.registerUiHandler ui messange eventid is 7"));
    EXPECT_TRUE(log.contains("HallEventMgr.sendUiHandler ui messange eventid is 7"));
    bus.removeUiHandler(s);
}

TEST(HallEventMgr, UnhandledIdReturnsFalseAndLogs) {
    HallEventMgr bus;
    engine::LogCapture log;
    EXPECT_FALSE(bus.sendUiHandler(HallEventType::EVENT_NEW_LETTER));
    EXPECT_TRUE(log.contains("HallEventMgr.sendUiHandler ui messange eventid is not register"));
}

TEST(HallEventMgr, TwoOwnersBothReceiveTheArguments) {
    HallEventMgr bus;
    auto a = std::make_shared<Screen>();
    auto b = std::make_shared<Screen>();
    for (auto& s : {a, b}) {
        bus.registerUiHandler(8, s, [p = s.get()](const HallEventArgs& args) {
            // An argument has to be read with the type it was sent with, which is why the send
            // below writes int64_t{500} and not a plain 500. A mismatch throws inside the handler,
            // and got would stay empty.
            p->got.push_back(std::to_string(args.get<int>(0)) + "/" + std::to_string(args.get<int64_t>(1)));
        });
    }
    EXPECT_TRUE(bus.send(8, 0, int64_t{500}));
    EXPECT_EQ(a->got, std::vector<std::string>{"0/500"});
    EXPECT_EQ(b->got, std::vector<std::string>{"0/500"});
}

TEST(HallEventMgr, DispatchUsesTheListCollectedBeforeTheFirstCall) {
    HallEventMgr bus;
    auto a = std::make_shared<Screen>();
    auto b = std::make_shared<Screen>();
    auto late = std::make_shared<Screen>();
    int calls = 0;
    // Whichever runs first removes the other and adds a newcomer.
    auto handler = [&](Screen* self, std::shared_ptr<Screen> other) {
        // The inner function holds its own screen by raw pointer but the other one by shared
        // pointer, so a registration keeps both screens alive.
        return [&, self, other](const HallEventArgs&) {
            self->got.push_back("got");
            if (++calls == 1) {
                bus.removeUiHandler(other);
                bus.registerUiHandler(5, late, [&](const HallEventArgs&) { late->got.push_back("got"); });
            }
        };
    };
    bus.registerUiHandler(5, a, handler(a.get(), b));
    bus.registerUiHandler(5, b, handler(b.get(), a));
    std::weak_ptr<Screen> weakA = a, weakB = b;
    a.reset();
    b.reset();  // the bus holds them
    EXPECT_TRUE(bus.sendUiHandler(5));
    // One of the two registrations is left. It owns its screen and its function holds the other,
    // so the removed screen has not gone either.
    ASSERT_FALSE(weakA.expired() && weakB.expired());
    EXPECT_EQ(calls, 2);  // the removed owner still got this event
    EXPECT_TRUE(late->got.empty());
    EXPECT_TRUE(bus.sendUiHandler(5));
    // The newcomer was registered during the first send and is therefore in the list collected for
    // the second.
    EXPECT_EQ(late->got.size(), 1u);
    // Dropping the registrations also destroys their functions, and with them the last references
    // to both screens.
    bus.removeUIAllMess();
    EXPECT_TRUE(weakA.expired());
    EXPECT_TRUE(weakB.expired());
}

TEST(HallEventMgr, NestedDispatchCompletesBeforeTheOuterGoesOn) {
    HallEventMgr bus;
    auto s = std::make_shared<Screen>();
    bus.registerUiHandler(1, s, [&](const HallEventArgs&) {
        s->got.push_back("outer-start");
        // Sending is a direct call, not a queued one, so handler 2 has finished when this line
        // returns.
        bus.sendUiHandler(2);
        s->got.push_back("outer-end");
    });
    bus.registerUiHandler(2, s, [&](const HallEventArgs&) { s->got.push_back("inner"); });
    bus.sendUiHandler(1);
    EXPECT_EQ(s->got, (std::vector<std::string>{"outer-start", "inner", "outer-end"}));
    bus.removeUiHandler(s);
}

TEST(HallEventMgr, RemoveRules) {
    HallEventMgr bus;
    auto s = std::make_shared<Screen>();
    auto stranger = std::make_shared<Screen>();
    engine::LogCapture log;
    bus.removeUiHandler(stranger, 3);
    EXPECT_TRUE(log.lines().empty());  // unregistered owner with an id: nothing written

    bus.registerUiHandler(3, s, [&](const HallEventArgs&) { s->got.push_back("old"); });
    bus.registerUiHandler(4, s, [&](const HallEventArgs&) { s->got.push_back("four"); });
    // Registering writes log lines as well, so the capture is emptied to leave just those of the
    // removal.
    log.clear();
    bus.removeUiHandler(s, 3);
    // The form for one id adds a tab and the id after the owner's type name; the form for all ids
    // ends with the name.
    EXPECT_TRUE(log.contains("HallEventMgr.removeUiHandler : Screen\t , eventId: 3"));
    EXPECT_FALSE(bus.sendUiHandler(3));
    EXPECT_TRUE(bus.sendUiHandler(4));

    log.clear();
    bus.removeUiHandler(s);
    EXPECT_TRUE(log.contains("HallEventMgr.removeUiHandler : Screen"));
    EXPECT_FALSE(bus.isRegistered(s.get()));
    // Registering again after a full removal takes the new handler.
    bus.registerUiHandler(3, s, [&](const HallEventArgs&) { s->got.push_back("new"); });
    bus.sendUiHandler(3);
    EXPECT_EQ(s->got.back(), "new");
    bus.removeUiHandler(s);
}

// A handler that throws (here: reading an argument of the wrong type or one
// that is missing) is logged with the event id and the reason; the handlers
// after it still hear the event and the sender goes on.
TEST(HallEventMgr, AThrowingHandlerIsLoggedAndTheNextOnesStillHearTheEvent) {
    engine::LogCapture log;
    HallEventMgr bus;
    auto failing = std::make_shared<Screen>();
    auto after = std::make_shared<Screen>();
    // Both sends below make this throw, for different reasons: 42 is stored as an int, not a
    // string, and the second send carries no argument at index 0.
    bus.registerUiHandler(9, failing, [](const HallEventArgs& a) { (void)a.get<std::string>(0); });
    bus.registerUiHandler(9, after, [&](const HallEventArgs&) { after->got.push_back("heard"); });
    EXPECT_TRUE(bus.send(9, 42));
    // The result stays true although one of the handlers failed.
    EXPECT_TRUE(bus.sendUiHandler(9));
    EXPECT_EQ(after->got, (std::vector<std::string>{"heard", "heard"}));
    int logged = 0;
    for (const auto& line : log.lines())
        if (line.find("handler of eventid 9 failed: ") != std::string::npos) ++logged;
    EXPECT_EQ(logged, 2);
    bus.removeUiHandler(failing);
    bus.removeUiHandler(after);
}

}  // namespace
}  // namespace hall
