/*
 * Drives the simulated plaza through the client's own controllers and sessions: logins, bank,
 * purchases, rooms, and what survives a restart or a damaged database. A typical test logs in,
 * sends a request, calls run() to drain the main queue, then reads the recorded event's code and
 * the client's copy of the user. Where it matters, the world's own record is compared through
 * plaza. The fixture's start() rebuilds runtime and plaza over the same folder, so saved data
 * carries over while the client begins anew. It clears steps but not last, so code() can still
 * answer with an event from before the restart.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Clock.h"
#include "native/Runtime.h"
#include "native/WaitingLayer.h"
#include "native/sim/SimPlaza.h"
#include "native/sim/webapi/WebCall.h"
#include "plaza_fixture.h"

namespace {

using namespace sim_test;

// Checks both the order of the login's events and their spacing. Each entry in steps pairs an
// event with the main-loop pass that delivered it, so two events from one pass carry the same
// number.
TEST_F(SimPlazaTest, GuestLoginDeliversSuccessThenTreeThenInitOnLaterSteps) {
    auto& c = rt->plazaController();
    c.setLoginType(native::GlobalDef::LOGIN_T_GUEST);
    c.setGuestSerialId("guest-serial-0001");
    c.connectPlaza();
    EXPECT_TRUE(steps.empty());  // nothing before the main loop runs
    run();

    // The indexes used below follow this list: 0 is the login success, 1 and 2 are the two tree
    // events, and the last entry is the end of the init. Comparing the whole list also fails the
    // test when a further recorded event slips in.
    std::vector<int> want = {PS::EVENT_LOGIN_SUCCESS,       PS::EVENT_RECEIVE_GAME_TREE_BEFORE,
                             PS::EVENT_RECEIVE_GAME_TREE,   PS::EVENT_USER_GET_BANK_WEALTH,
                             PS::EVENT_UNREAD_LETTER_COUNT, PS::EVENT_PLAZA_SYS_MSGS,
                             PS::EVENT_PLAZA_INIT_FINISHED};
    EXPECT_EQ(order(), want);
    // The comparison above lets the test go on after a mismatch, so this stops it before steps[0]
    // to steps[2] are read from a list that is too short.
    ASSERT_GE(steps.size(), 3u);
    EXPECT_LT(steps[0].second, steps[1].second);      // tree on a later step
    EXPECT_LT(steps[2].second, steps.back().second);  // init later still
    EXPECT_EQ(rt->myself().GetId(), 20001);
    EXPECT_EQ(rt->myself().GetUserType(), native::UserDefine::UT_GUEST);
    EXPECT_FALSE(rt->myself().GetSessionKey().empty());
    EXPECT_TRUE(rt->plazaController().isPlazaInitFinished());

    // The tree holds the card game 528 and its rooms.
    auto game = rt->objectMgr().GetGame(528);
    ASSERT_TRUE(game);
    auto node = game->GetGameTreeNode();
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetType(), native::GameDefine::GTI_GAME);
    EXPECT_TRUE(node->HasOption(native::GameDefine::GT_NODE_OPT_FLAG_FAST_START));
    EXPECT_EQ(node->GetParent()->GetType(), native::GameDefine::GTI_CATEGORY);
    ASSERT_GE(node->GetChildCount(), 3u);
    auto roomNode = node->GetChild(0);
    // A room is found from its tree node, whose data is the room id. The rooms of game 528 have to
    // agree with the node on both the id and the game.
    auto room = rt->scriptMgr().GetRoomInfoPtr(roomNode);
    ASSERT_TRUE(room);
    EXPECT_EQ(room->GetId(), roomNode->GetData());
    EXPECT_EQ(room->GetGameId(), 528);
    EXPECT_EQ(room->GetScoreType(), native::ScoreType::WEALTH);
    // An index past the last child answers with an empty pointer, so callers can test the result
    // instead of checking the count first.
    EXPECT_FALSE(node->GetChild(99));
    auto match = rt->objectMgr().GetRoom(52810);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->GetGameId(), 528);
    auto matchCat = rt->scriptMgr().GetCategoryInfoPtr(rt->objectMgr().GetGameTreeRoot()->GetChild(1));
    ASSERT_TRUE(matchCat);
    EXPECT_EQ(matchCat->GetType(), native::GameDefine::CATEGORY_TYPE_MATCH);
    EXPECT_TRUE(rt->objectMgr().FindItemPrototype(2));
    EXPECT_EQ(rt->objectMgr().GetPlazaSysMsgs().size(), 2u);
    // The login is remembered as the last account.
    EXPECT_EQ(rt->configMgr().GetLastLoginAccount()->loginType, native::GlobalDef::LOGIN_T_GUEST);
}

// Runs the login types over one table, where set prepares the controller and userId is the
// identity that has to come out. The folder is shared by all the cases, so the guest registered by
// the last one is still known to the world when the test logs in again after the loop.
TEST_F(SimPlazaTest, EveryLoginTypeSucceedsWithItsIdentity) {
    struct Case {
        const char* what;
        std::function<void(native::PlazaController&)> set;
        int64_t userId;
    };
    const Case cases[] = {
        {"user name",
         [](native::PlazaController& c) {
             c.setUserName("alice");
             // setUserPwd takes the form that getUserPassword makes of the typed text, not the
             // text itself.
             c.setUserPwd(c.getUserPassword("alice123"));
             c.setLoginType(native::GlobalDef::LOGIN_T_USER_NAME);
         },
         10001},
        {"mobile",
         [](native::PlazaController& c) {
             c.setUserId(10001);
             c.setAccessToken("tok-alice-mobile");
             c.setLoginMobilephoneNum("13800000001");
             c.setLoginType(native::GlobalDef::LOGIN_T_MOBILE);
         },
         10001},
        {"mobile token",
         [](native::PlazaController& c) {
             c.setUserId(10001);
             c.setAccessToken("tok-alice-mobile");
             c.setLoginType(native::GlobalDef::LOGIN_T_MOBILE_TOKEN);
         },
         10001},
        {"third platform",
         [](native::PlazaController& c) {
             c.setThirdPlatform(10002, "weixin", "tok-bob-wx", false);
             c.setLoginType(native::GlobalDef::LOGIN_T_THIRD_PLATFORM);
         },
         10002},
        {"new guest",
         [](native::PlazaController& c) {
             c.setGuestSerialId("a-device-never-seen");
             c.setLoginType(native::GlobalDef::LOGIN_T_GUEST);
         },
         900001},
    };
    for (const auto& c : cases) {
        // A restart for each case empties steps and gives a new client user. Without it, got()
        // would find the success of the case before, and a login that did nothing could pass.
        start();
        c.set(rt->plazaController());
        rt->plazaController().connectPlaza();
        run();
        EXPECT_TRUE(got(PS::EVENT_LOGIN_SUCCESS)) << c.what;
        EXPECT_FALSE(got(PS::EVENT_LOGIN_ERROR)) << c.what;
        EXPECT_EQ(rt->myself().GetId(), c.userId) << c.what;
    }
    // The new guest was registered and keeps its id on the next run.
    start();
    rt->plazaController().setGuestSerialId("a-device-never-seen");
    rt->plazaController().setLoginType(native::GlobalDef::LOGIN_T_GUEST);
    rt->plazaController().connectPlaza();
    run();
    EXPECT_EQ(rt->myself().GetId(), 900001);
}

// A refused login has to leave no trace of a user: the waiting layer closes, a toast is shown, the
// user id stays 0 and no account is remembered. The cases share one folder, so the last check
// would also notice an account saved by an earlier refusal.
TEST_F(SimPlazaTest, RefusedLoginsGiveTheirCodesAndNoSuccess) {
    using namespace native::LoginResult;
    struct Case {
        const char* what;
        std::function<void(native::PlazaController&)> set;
        int64_t code;
    };
    const Case cases[] = {
        {"wrong password",
         [](native::PlazaController& c) {
             c.setUserName("alice");
             c.setUserPwd(c.getUserPassword("not-her-password"));
             c.setLoginType(native::GlobalDef::LOGIN_T_USER_NAME);
         },
         LOGIN_ERR_PASS_WRONG},
        {"unknown user",
         [](native::PlazaController& c) {
             c.setUserName("nobody");
             c.setUserPwd(c.getUserPassword("x"));
             c.setLoginType(native::GlobalDef::LOGIN_T_USER_NAME);
         },
         LOGIN_ERR_USER_NOT_EXIST},
        {"locked user",
         [](native::PlazaController& c) {
             c.setUserName("carol");
             c.setUserPwd(c.getUserPassword("carol789"));
             c.setLoginType(native::GlobalDef::LOGIN_T_USER_NAME);
         },
         LOGIN_ERR_LOCKED},
        {"wrong token",
         [](native::PlazaController& c) {
             c.setUserId(10001);
             c.setAccessToken("stolen");
             c.setLoginType(native::GlobalDef::LOGIN_T_MOBILE_TOKEN);
         },
         LOGIN_ERR_ACCESS_TOKEN_WRONG},
        {"third platform token of another user",
         [](native::PlazaController& c) {
             // This token logs user 10002 in elsewhere in these tests. Here it comes with id
             // 10001, so the refusal shows that a token has to belong to the user who is named
             // with it.
             c.setThirdPlatform(10001, "weixin", "tok-bob-wx", false);
             c.setLoginType(native::GlobalDef::LOGIN_T_THIRD_PLATFORM);
         },
         LOGIN_ERR_ACCESS_TOKEN_WRONG},
        {"empty guest serial", [](native::PlazaController& c) { c.setLoginType(native::GlobalDef::LOGIN_T_GUEST); },
         LOGIN_ERR_USER_NOT_EXIST},
    };
    for (const auto& c : cases) {
        start();
        std::string toast;
        rt->plazaController().RegisterScriptHandler(native::PlazaController::EVENT_SHOW_TOAST_LAYER,
                                                    [&](const EventArgs& a) { toast = eventArg<std::string>(a, 0); });
        c.set(rt->plazaController());
        // Shown by hand before the login, so that finding it closed after run() proves that the
        // refusal closed it.
        native::WaitingLayer::show(true, true, 0);
        rt->plazaController().connectPlaza();
        run();
        EXPECT_FALSE(native::WaitingLayer::isShown()) << c.what;
        EXPECT_FALSE(got(PS::EVENT_LOGIN_SUCCESS)) << c.what;
        ASSERT_TRUE(got(PS::EVENT_LOGIN_ERROR)) << c.what;
        EXPECT_EQ(code(PS::EVENT_LOGIN_ERROR), c.code) << c.what;
        EXPECT_FALSE(toast.empty()) << c.what;
        EXPECT_EQ(rt->myself().GetId(), 0) << c.what;
        EXPECT_FALSE(rt->configMgr().GetLastLoginAccount()) << c.what;
    }
}

TEST_F(SimPlazaTest, LoginNeverLogsThePasswordOrItsKeptForm) {
    engine::LogCapture log;
    // Two places are searched below: the call log itself and the lines that the engine log
    // captured while echo was on.
    rt->callLog().setEcho(true);
    const std::string kept = rt->plazaController().getUserPassword("alice123");
    loginAs("alice", "alice123");
    ASSERT_TRUE(got(PS::EVENT_LOGIN_SUCCESS));
    // Three values have to stay out of the logs: the typed password, the form made of it for the
    // login, and the session key handed out on success.
    for (const std::string& secret : {std::string("alice123"), kept, rt->myself().GetSessionKey()}) {
        EXPECT_FALSE(rt->callLog().contains(secret)) << secret;
        for (const auto& line : log.lines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    // The masked call is present, so the searches above did not pass merely because nothing had
    // been logged.
    EXPECT_TRUE(rt->callLog().contains("setUserPwd(****)"));
}

// A deposit moves wealth from the carried amount to the bank. Three refusals come first and have
// to leave both amounts alone, so the accepted 1000 at the end takes the bank from 100000 to
// exactly 101000.
TEST_F(SimPlazaTest, DepositAboveCarriedWealthIsRefusedAndChangesNothing) {
    loginAs("alice", "alice123");
    const int64_t wealth = rt->myself().GetWealth();
    // One more than the user carries is the smallest amount that has to be refused.
    rt->plazaSession().SendDepositWealth(wealth + 1);
    run();
    EXPECT_EQ(code(PS::EVENT_DEPOSIT_WEALTH), native::UserDefine::DEPOSIT_WEALTH_ERR_NOTENOUGH);
    EXPECT_EQ(rt->myself().GetWealth(), wealth);
    EXPECT_EQ(plaza->findUser(10001)->bankWealth, 100000);

    // Locked wealth and nonsense amounts are refused as well.
    plaza->setWealthLocked(10001, true);
    rt->plazaSession().SendDepositWealth(10);
    run();
    EXPECT_EQ(code(PS::EVENT_DEPOSIT_WEALTH), native::UserDefine::DEPOSIT_WEALTH_ERR_LOCKED);
    // The lock is lifted before the negative amount is sent. Otherwise the refusal could come from
    // the lock, and the two causes have different codes.
    plaza->setWealthLocked(10001, false);
    rt->plazaSession().SendDepositWealth(-5);
    run();
    EXPECT_EQ(code(PS::EVENT_DEPOSIT_WEALTH), native::UserDefine::DEPOSIT_WEALTH_ERR_FAILED);
    EXPECT_EQ(rt->myself().GetWealth(), wealth);

    bool wealthField = false;
    // The field flag is sampled while the update event is being delivered and kept in a local,
    // which the test checks after run().
    rt->plazaSession().RegisterScriptHandler(PS::EVENT_USER_UPDATE, [&](const EventArgs&) {
        wealthField = rt->myself().IsFieldUpdate(native::UpdateDefine::USER_FIELD_WEALTH);
    });
    rt->plazaSession().SendDepositWealth(1000);
    run();
    EXPECT_EQ(code(PS::EVENT_DEPOSIT_WEALTH), native::UserDefine::DEPOSIT_WEALTH_ERR_SUCCESS);
    EXPECT_TRUE(wealthField);
    EXPECT_EQ(rt->myself().GetWealth(), wealth - 1000);
    EXPECT_EQ(code(PS::EVENT_USER_GET_BANK_WEALTH), 101000);
}

// Two refusals come before the accepted withdrawal: a wrong bank password, and 100001 against a
// bank of 100000. Only the 500 counts, so the carried wealth rises by 500 and the bank falls to
// 99500, before and after the restart.
TEST_F(SimPlazaTest, WithdrawalPersistsAcrossARestartOfTheWorld) {
    loginAs("alice", "alice123");
    const int64_t wealth = rt->myself().GetWealth();
    rt->plazaSession().SendWithdrawWealth("wrong", 500, native::UserDefine::BANK_VERIFY_TYPE_PWD);
    run();
    EXPECT_EQ(code(PS::EVENT_WITHDRAW_WEALTH), native::UserDefine::WITHDRAW_WEALTH_ERR_PASSWORD_WRONG);
    rt->plazaSession().SendWithdrawWealth("135790", 100001, native::UserDefine::BANK_VERIFY_TYPE_PWD);
    run();
    EXPECT_EQ(code(PS::EVENT_WITHDRAW_WEALTH), native::UserDefine::WITHDRAW_WEALTH_ERR_WEALTH_NOTENOUGH);
    rt->plazaSession().SendWithdrawWealth("135790", 500, native::UserDefine::BANK_VERIFY_TYPE_PWD);
    run();
    EXPECT_EQ(code(PS::EVENT_WITHDRAW_WEALTH), native::UserDefine::WITHDRAW_WEALTH_ERR_SUCCESS);
    EXPECT_EQ(rt->myself().GetWealth(), wealth + 500);

    // The old world is closed before the new one opens over the same folder, so the amounts
    // checked next come from disk and not from memory.
    start();
    loginAs("alice", "alice123");
    EXPECT_EQ(rt->myself().GetWealth(), wealth + 500);
    EXPECT_EQ(code(PS::EVENT_USER_GET_BANK_WEALTH), 100000 - 500);
    // The database keeps no bank password in clear text.
    EXPECT_EQ(keptBytes(dir).find("135790"), std::string::npos);
}

// A flipped byte in the database: the file is kept aside under a name no
// later damage takes, the world starts again from the seed, and it is told.
TEST_F(SimPlazaTest, AFlippedByteInTheDatabaseIsKeptAsideAndTheWorldStartsFresh) {
    const std::string db = dir + "sim/world.db";
    struct Flip {
        const char* what;
        size_t at;  // of the file; the pages are 4096 bytes
    };
    // Offset 0 is the first byte of the SQLite file header, and 4096 is the first byte of the
    // second page. The two damage the file in different places, and both have to lead to the same
    // recovery.
    const std::vector<Flip> flips = {
        {"the file's header", 0},
        {"the first table's page header", 4096},
    };
    std::vector<std::string> kept;
    for (const Flip& f : flips) {
        SCOPED_TRACE(f.what);
        loginAs("alice", "alice123");
        // Read from the world because the rounds start from different amounts: the first from the
        // seed's 100000, the second from the 100001 that the first round leaves behind.
        const int64_t bank = plaza->findUser(10001)->bankWealth;
        rt->plazaSession().SendDepositWealth(1000);
        run();
        ASSERT_EQ(plaza->findUser(10001)->bankWealth, bank + 1000);
        stop();
        // A WAL left beside the file could hold newer pages that hide the flipped byte, so the
        // database has to stand alone before it is edited.
        ASSERT_FALSE(fs::exists(db + "-wal"));
        std::string bytes = readAll(db);
        ASSERT_GT(bytes.size(), f.at);
        // XOR with a value other than zero changes any byte. At offset 0 the S that opens an
        // SQLite file, 0x53, becomes 0x09.
        bytes[f.at] = char(bytes[f.at] ^ 0x5a);
        std::ofstream(db, std::ios::binary | std::ios::trunc) << bytes;
        // The capture has to exist before start(), because the damage is found and logged while
        // the world opens.
        engine::LogCapture log;
        start();
        EXPECT_TRUE(log.contains("the saved world is damaged"));
        EXPECT_TRUE(plaza->world().damagedAtStart());
        kept.push_back(plaza->world().damagedCopy());
        // The copy has to match the damaged file byte for byte, the flipped byte included, so that
        // nothing which might still be recovered from it is lost.
        EXPECT_EQ(readAll(kept.back()), bytes);
        EXPECT_EQ(plaza->findUser(10001)->bankWealth, 100000);  // as the seed gives alice
        // The fresh database keeps changes again.
        loginAs("alice", "alice123");
        rt->plazaSession().SendDepositWealth(1);
        run();
        // This second restart finds a sound database, so the damage flag describes one start only
        // and is not carried on to later ones.
        start();
        EXPECT_FALSE(plaza->world().damagedAtStart());
        EXPECT_EQ(plaza->findUser(10001)->bankWealth, 100001);
    }
    ASSERT_EQ(kept.size(), 2u);
    // The first copy takes the plain suffix. The second finds that name in use and gets the number
    // 2.
    EXPECT_EQ(kept[0], db + ".corrupt");
    EXPECT_EQ(kept[1], db + ".corrupt.2");
    EXPECT_NE(readAll(kept[0]), readAll(kept[1]));  // the second damage left the first copy alone
}

// Goes through the bank codes for a user with a bank password, then for one without. After the
// change, the login with the new password shows that it took effect at once.
TEST_F(SimPlazaTest, BankLoginAndPasswordChangeGiveTheirCodes) {
    using namespace native::UserDefine;
    loginAs("alice", "alice123");
    auto& s = rt->plazaSession();
    s.SendCheckBankPassInit(10001);
    run();
    EXPECT_TRUE(eventArg<bool>(last.at(PS::EVENT_CHECK_BANK_PASS_INIT), 0));
    s.SendLoginBank("nope", BANK_VERIFY_TYPE_PWD);
    run();
    EXPECT_EQ(code(PS::EVENT_LOGIN_BANK), LOGIN_BANK_ERR_PASSWORD_WRONG);
    s.SendLoginBank("135790", BANK_VERIFY_TYPE_PWD);
    run();
    EXPECT_EQ(code(PS::EVENT_LOGIN_BANK), LOGIN_BANK_ERR_SUCCESS);
    // A successful bank login carries the bank's balance as its second argument.
    EXPECT_EQ(eventArg<int64_t>(last.at(PS::EVENT_LOGIN_BANK), 1), 100000);
    s.SendModifyBankPass("nope", "246802");
    run();
    EXPECT_EQ(code(PS::EVENT_MODIFY_BANK_PASS), MODIFY_BANK_PWD_ERR_INCORRECT);
    s.SendModifyBankPass("135790", "246802");
    run();
    EXPECT_EQ(code(PS::EVENT_MODIFY_BANK_PASS), MODIFY_BANK_PWD_ERR_SUCCESS);
    s.SendLoginBank("246802", BANK_VERIFY_TYPE_PWD);
    run();
    EXPECT_EQ(code(PS::EVENT_LOGIN_BANK), LOGIN_BANK_ERR_SUCCESS);

    // Bob has no bank password yet.
    start();
    rt->plazaController().setThirdPlatform(10002, "weixin", "tok-bob-wx", false);
    rt->plazaController().setLoginType(native::GlobalDef::LOGIN_T_THIRD_PLATFORM);
    rt->plazaController().connectPlaza();
    run();
    // Three requests share one run(). Each is answered by an event of its own, so no answer
    // overwrites another in last. The entries still there from alice's session hold other codes,
    // so the UNINIT codes checked below have to be bob's.
    rt->plazaSession().SendLoginBank("x", BANK_VERIFY_TYPE_PWD);
    rt->plazaSession().SendWithdrawWealth("x", 1, BANK_VERIFY_TYPE_PWD);
    rt->plazaSession().SendModifyBankPass("x", "new");
    run();
    EXPECT_EQ(code(PS::EVENT_LOGIN_BANK), LOGIN_BANK_ERR_BANKPASS_UNINIT);
    EXPECT_EQ(code(PS::EVENT_WITHDRAW_WEALTH), WITHDRAW_WEALTH_ERR_BANKPASS_UNINIT);
    EXPECT_EQ(code(PS::EVENT_MODIFY_BANK_PASS), MODIFY_BANK_PWD_ERR_UNINIT);
}

// The bank password has to come back after a restart although neither of the two files shows it as
// plain text. Finding it on the new client's user proves that it was stored, and the searches
// prove that it was not stored readably there.
TEST_F(SimPlazaTest, RememberedBankPasswordGoesOnlyToTheSecretStore) {
    loginAs("alice", "alice123");
    rt->myself().SetBankPasswd("135790");
    rt->plazaController().saveAccount();
    EXPECT_EQ(readAll(dir + "accounts.json").find("135790"), std::string::npos);
    EXPECT_EQ(readAll(dir + "secrets.bin").find("135790"), std::string::npos);
    start();
    loginAs("alice", "alice123");
    EXPECT_EQ(rt->myself().GetBankPasswd(), "135790");
}

TEST_F(SimPlazaTest, PasswordAndNicknameChanges) {
    using namespace native::UserDefine;
    loginAs("alice", "alice123");
    auto& s = rt->plazaSession();
    s.SendModifyPassword("wrong", "newpass1");
    run();
    EXPECT_EQ(code(PS::EVENT_MODIFY_PASSWORD), MODIFY_PWD_ERR_INCORRECT);
    s.SendModifyPassword("alice123", "newpass1");
    run();
    EXPECT_EQ(code(PS::EVENT_MODIFY_PASSWORD), MODIFY_PWD_ERR_SUCCESS);

    struct Case {
        std::string name;
        int64_t code;
    };
    // The order matters, because a success uses up the rename card. The refused names come first
    // and must not take it; the fifth name spends it, and the sixth, otherwise acceptable, fails
    // for want of a card. The long name has 13 characters, which is 39 bytes in UTF-8.
    const Case cases[] = {
        {"", MODIFY_NICKNAME_ERR_FAILED},
        {"一二三四五六七八九十一二三", MODIFY_NICKNAME_ERR_TOO_LONG},
        {"a<b", MODIFY_NICKNAME_ERR_HAS_INVALID_CHAR},
        {"Bob", MODIFY_NICKNAME_ERR_EXIST},
        {"爱丽丝", MODIFY_NICKNAME_ERR_SUCCESS},
        {"Alice2", MODIFY_NICKNAME_ERR_NO_ITEM},  // the one rename card is used up
    };
    for (const auto& c : cases) {
        s.SendModifyNickname(c.name);
        run();
        EXPECT_EQ(code(PS::EVENT_MODIFY_NICKNAME), c.code) << c.name;
    }
    EXPECT_EQ(rt->myself().GetNickname(), "爱丽丝");

    // The old password has to fail once the change is saved. Another restart then empties steps,
    // so the success checked after it can only belong to the login with the new password.
    start();
    loginAs("alice", "alice123");
    EXPECT_TRUE(got(PS::EVENT_LOGIN_ERROR));
    start();
    loginAs("alice", "newpass1");
    EXPECT_TRUE(got(PS::EVENT_LOGIN_SUCCESS));
    EXPECT_EQ(rt->myself().GetNickname(), "爱丽丝");
}

TEST_F(SimPlazaTest, PurchasesGiveOneResultThenTheBalancesLater) {
    using namespace native::BuyItemResult;
    loginAs("alice", "alice123");
    auto& s = rt->plazaSession();
    // One purchase that has to be refused: the mall entry, how many, the way of paying, and the
    // expected code.
    struct Case {
        int mallId, count, payType;
        int64_t code;
    };
    // Pay type 0 charges gold and 1 charges wealth, as the codes for entry 1501 and the balance
    // checks below show. A count of 0 is denied rather than treated as a purchase that costs
    // nothing.
    const Case cases[] = {
        {9999, 1, 0, BUY_ITEM_ERR_CANT_FIND},
        {1601, 1, 0, BUY_ITEM_ERR_DENYED},
        {1003, 1, 1, BUY_ITEM_ERR_DENYED},
        {1501, 10, 0, BUY_ITEM_ERR_NOT_ENOUGH_VB},
        {1501, 2, 1, BUY_ITEM_ERR_NOT_ENOUGH_WEALTH},
        {1002, 0, 0, BUY_ITEM_ERR_DENYED},
    };
    const int64_t gold = rt->myself().GetGold(), wealth = rt->myself().GetWealth();
    for (const auto& c : cases) {
        // Emptied for each case, so the count below covers this purchase alone and would show a
        // result that is delivered twice.
        steps.clear();
        s.SendBuyMallItem(c.mallId, c.count, c.payType);
        run();
        EXPECT_EQ(code(PS::EVENT_BUY_MALL), c.code) << c.mallId;
        const auto o = order();
        EXPECT_EQ(std::count(o.begin(), o.end(), int(PS::EVENT_BUY_MALL)), 1);
    }
    // After all the refusals both balances have to be untouched, which also gives the purchase
    // below a known starting point.
    EXPECT_EQ(rt->myself().GetGold(), gold);
    EXPECT_EQ(rt->myself().GetWealth(), wealth);

    steps.clear();
    s.SendBuyMallItem(1002, 5, 0);
    run();
    EXPECT_EQ(code(PS::EVENT_BUY_MALL), BUY_ITEM_ERR_SUCCESS);
    EXPECT_EQ(order(), (std::vector<int>{PS::EVENT_BUY_MALL, PS::EVENT_ITEM_UPDATE, PS::EVENT_USER_UPDATE}));
    ASSERT_EQ(steps.size(), 3u);
    // The buyer hears the result first, and the new balance follows on a later main-loop pass. A
    // client that reads its gold inside the result handler can therefore still see the old amount.
    EXPECT_LT(steps[0].second, steps[2].second);
    // Five horns cost 10 gold, 2 each, and raise the horns held from 3 to 8.
    EXPECT_EQ(rt->myself().GetGold(), gold - 10);
    EXPECT_EQ(rt->myself().GetItemByID(2)->count, 8);

    plaza->setWealthLocked(10001, true);
    s.SendBuyItemPacket(2, 1, false);
    run();
    EXPECT_EQ(code(PS::EVENT_BUY_ITEM), BUY_ITEM_ERR_WEALTH_LOCKED);
}

// Sending to everyone costs one horn: the item update names item 2, and the count falls from 3 to
// 2.
TEST_F(SimPlazaTest, SpeakerTakesAHornAndBroadcasts) {
    loginAs("alice", "alice123");
    rt->plazaSession().SendSpeakOverAll("大家好");
    run();
    EXPECT_EQ(code(PS::EVENT_ITEM_UPDATE), 2);
    const auto& m = last.at(PS::EVENT_PLAZA_MESSAGE);
    EXPECT_EQ(eventArg<int64_t>(m, 0), native::GameDefine::MSG_TYPE_ITEM_USE);
    // The value is masked before it is compared, so the message may carry further flags without
    // failing the test.
    EXPECT_EQ(eventArg<int64_t>(m, 1) & native::GameDefine::MSG_FLAG_SHOW_SCROLLER,
              native::GameDefine::MSG_FLAG_SHOW_SCROLLER);
    // The broadcast text is the sender's nickname, a full-width colon and then the message.
    EXPECT_EQ(eventArg<std::string>(m, 2), "Alice：大家好");
    EXPECT_EQ(rt->myself().GetItemByID(2)->count, 2);
    EXPECT_EQ(code(PS::EVENT_UNREAD_LETTER_COUNT), 2);
}

TEST_F(SimPlazaTest, ServerTimeAndLettersArriveAsEvents) {
    loginAs("alice", "alice123");
    {
        // The clock stays fixed until the block ends, and run() is inside it, so the server time
        // is both requested and answered under the fixed value.
        engine::ScopedFixedClock clock(1767225600);
        rt->plazaSession().SendSysSync();
        plaza->sendLetter(10001, "系统", "欢迎");
        // This user is not logged in here, so the letter must not reach alice's client. The count
        // below stays at 1.
        plaza->sendLetter(10002, "系统", "not logged in");
        run();
    }
    EXPECT_EQ(rt->plazaController().formatTimeToString(eventArg<native::NativeTime>(last.at(PS::EVENT_SERVER_TIME), 0)),
              "1767225600");
    const auto& letter = last.at(PS::EVENT_NEW_LETTER);
    EXPECT_EQ(eventArg<std::string>(letter, 3), "欢迎");
    EXPECT_EQ(std::count_if(steps.begin(), steps.end(), [](auto& s) { return s.first == PS::EVENT_NEW_LETTER; }), 1);
}

// A share reported by the hall finishes that share quest in the web API's
// task list of the user; an unknown quest changes nothing.
TEST_F(SimPlazaTest, AReportedShareFinishesTheShareQuest) {
    {
        // The lock is held just while the task list is replaced. The block ends before the login,
        // so the lock is free again when the plaza starts to work.
        auto lock = plaza->world().lock();
        plaza->world().web() = nlohmann::json::parse(
            R"({"tasks": [{"QuestId": 103, "Status": 1, "Events": [{"EventCount": 1, "CurrentCount": 0}]}]})");
    }
    loginAs("alice", "alice123");
    engine::LogCapture log;
    // No run() follows: the quest is handled within the call, so the log line and the user's
    // progress can be checked straight away.
    rt->plazaSession().SendQuestShareWechat(999);
    EXPECT_TRUE(log.contains("share of quest 999 ignored"));
    // The default object covers a user who has no task progress yet, where at() would throw.
    const nlohmann::json progress = plaza->findUser(10001)->web.value("Tasks", nlohmann::json::object());
    EXPECT_FALSE(progress.contains("999") || progress.contains("103"));
    rt->plazaSession().SendQuestShareWechat(103);
    const auto& task = plaza->findUser(10001)->web.at("Tasks").at("103");
    // The quest needs one event. The share raises the current count from 0 to 1, which meets that
    // number and moves the status from 1 to 2.
    EXPECT_EQ(task.at("Status"), 2);
    EXPECT_EQ(task.at("Events").at(0).at("CurrentCount"), 1);
    start();
    EXPECT_EQ(plaza->findUser(10001)->web.at("Tasks").at("103").at("Status"), 2);
}

// The world's small wealth interface for other servers (the table server settles into it).
TEST_F(SimPlazaTest, OtherServersAddWealthThroughTheWorld) {
    sim::World& w = plaza->world();
    // wealth() answers with an optional. Alice exists, so it is dereferenced here, while the
    // unknown user further down gives an empty one and not 0.
    const int64_t before = *w.wealth(10001);
    EXPECT_TRUE(w.addWealth(10001, 250));
    EXPECT_TRUE(w.addWealth(10001, -50));
    EXPECT_EQ(w.wealth(10001), before + 200);
    // The balance is before + 200 by now, so taking before + 201 would leave -1. Taking exactly
    // the balance is not tried here.
    EXPECT_FALSE(w.addWealth(10001, -(before + 201)));                      // below 0
    EXPECT_FALSE(w.addWealth(10001, std::numeric_limits<int64_t>::max()));  // overflow
    EXPECT_FALSE(w.addWealth(424242, 1));
    EXPECT_FALSE(w.wealth(424242));
    start();
    // The world is fetched again through plaza, because start() has replaced the one that w refers
    // to.
    EXPECT_EQ(plaza->world().wealth(10001), before + 200);
    loginAs("alice", "alice123");
    EXPECT_EQ(rt->myself().GetWealth(), before + 200);
}

// Item 601 belongs in the theme slot. It is refused for the head frame and accepted for the theme,
// so the slot and not the item decides the first answer. Taking off the head frame at the end
// removes item 501, which alice wears from the start.
TEST_F(SimPlazaTest, EquipAndUnwield) {
    using namespace native::UserDefine;
    loginAs("alice", "alice123");
    EXPECT_TRUE(rt->myself().IsItemEquiped(501, native::ITEM_SLOT_HEAD_FRAME));
    auto& s = rt->plazaSession();
    s.SendEquipSlotEquip(native::ITEM_SLOT_HEAD_FRAME, 601);
    run();
    EXPECT_EQ(code(PS::EVENT_EQUIP_SLOT_EQUIP), EQUIP_SLOT_ERR_WRONG_SLOT);
    s.SendEquipSlotEquip(native::ITEM_SLOT_THEME, 601);
    run();
    EXPECT_EQ(code(PS::EVENT_EQUIP_SLOT_EQUIP), EQUIP_SLOT_ERR_SUCCESS);
    // The app delegate is a second way to ask what is worn, and it has to agree with the change
    // just made.
    EXPECT_TRUE(native::theAppDelegateBase().isItemEquiped(601, native::ITEM_SLOT_THEME));
    s.SendEquipSlotUnwield(native::ITEM_SLOT_HEAD_FRAME);
    run();
    EXPECT_EQ(code(PS::EVENT_EQUIP_SLOT_UNWIELD), EQUIP_SLOT_ERR_SUCCESS);
    EXPECT_FALSE(rt->myself().IsItemEquiped(501, native::ITEM_SLOT_HEAD_FRAME));
}

// Follows entering a room from three sides: a fast start that opens a room session, a room the
// user cannot afford, and private rooms reached by code. The counters and starts run through the
// whole test, so later parts compare against totals, not against zero.
TEST_F(SimPlazaTest, EnteringRoomsStartsTheGameOnARoomSession) {
    loginAs("alice", "alice123");
    std::vector<EventArgs> starts;
    int exits = 0, recharge = 0;
    auto& app = rt->gameAppRuntime();
    app.RegisterScriptHandler(native::GameAppRuntime::EVENT_START_APP,
                              [&](const EventArgs& a) { starts.push_back(a); });
    app.RegisterScriptHandler(native::GameAppRuntime::EVENT_EXIT_APP, [&](const EventArgs&) { ++exits; });
    rt->roomController().RegisterScriptHandler(native::RoomController::EVENT_ADD_RECHARGE_MESSAGE_LAYER,
                                               [&](const EventArgs&) { ++recharge; });

    // Fast start takes the richest room alice can afford.
    rt->roomController().FastStartGame(rt->objectMgr().GetGame(528)->GetGameTreeNode());
    run();
    ASSERT_EQ(starts.size(), 1u);
    // The start event carries whether it succeeded, the room id and the game id, in that order.
    EXPECT_TRUE(eventArg<bool>(starts[0], 0));
    EXPECT_EQ(eventArg<int64_t>(starts[0], 1), 52802);
    EXPECT_EQ(eventArg<int64_t>(starts[0], 2), 528);
    ASSERT_TRUE(app.GetRoomSession());
    EXPECT_EQ(app.GetRoomSession()->GetId(), 52802);
    EXPECT_EQ(app.GetRoomSession()->GetGameRoom()->GetScoreType(), native::ScoreType::WEALTH);
    EXPECT_TRUE(app.IsStarted());
    app.Exit();
    // The second call comes before the queue is drained. It has to be ignored, so exits ends at 1
    // and no session is left.
    app.Exit();  // already closing
    run();
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(app.IsStarted());
    EXPECT_EQ(rt->sessionMgr().count(), 0u);

    // A wealth room below its minimum asks for a recharge instead.
    native::UserRecord poor = rt->myself().record();
    // The wealth is lowered through the client's own record without any request to the plaza. With
    // 10 the user falls below the room's minimum, and EnterRoom has to raise the recharge event.
    poor.wealth = 10;
    rt->myself().setRecord(poor);
    rt->roomController().EnterRoom(rt->objectMgr().GetRoom(52802));
    run();
    EXPECT_EQ(recharge, 1);
    // Still the one start from before, so the refused room opened nothing.
    EXPECT_EQ(starts.size(), 1u);

    // A private room of the user is joined; an unknown code is refused.
    std::string error;
    rt->roomController().RegisterScriptHandler(native::RoomController::EVENT_ENTER_GAMEBOX_ERROR,
                                               [&](const EventArgs& a) { error = eventArg<std::string>(a, 0); });
    rt->plazaController().tryEnterGameBox(808080);
    // Both codes are tried in one run. The known one answers with a join event and the unknown one
    // with an error text, so neither hides the other.
    rt->plazaController().tryEnterGameBox(123);
    run();
    const auto& join = last.at(PS::EVENT_USER_JOIN_BOX);
    EXPECT_EQ(eventArg<int64_t>(join, 0), 808080);
    EXPECT_EQ(eventArg<int64_t>(join, 1), 52820);
    EXPECT_EQ(eventArg<int64_t>(join, 2), 528);
    EXPECT_FALSE(error.empty());
}

// A save that fails makes the plaza's answer a failure and changes nothing in
// memory; after the restart every acknowledged change is there.
TEST_F(SimPlazaTest, AFailedSaveIsRefusedAndNoAcknowledgedChangeIsLost) {
    using namespace native::UserDefine;
    loginAs("alice", "alice123");
    const int64_t wealth = rt->myself().GetWealth();
    rt->plazaSession().SendDepositWealth(100);
    run();
    ASSERT_EQ(code(PS::EVENT_DEPOSIT_WEALTH), DEPOSIT_WEALTH_ERR_SUCCESS);
    const std::string db = dir + "sim/world.db";
    // Writes fail for the database's path alone. The hook holds db by reference, so it has to be
    // cleared while db is still alive.
    engine::setWriteFailureForTesting([&](const std::string& p) { return p == db; });
    // Three different kinds of change are sent while saving fails. Each has to be answered with a
    // failure of its own, and none may stay in memory: the wealth and bank checked below show just
    // the first deposit of 100.
    rt->plazaSession().SendDepositWealth(200);
    rt->plazaSession().SendModifyBankPass("135790", "246801");
    rt->plazaSession().SendBuyItemPacket(2, 1, false);
    run();
    EXPECT_EQ(code(PS::EVENT_DEPOSIT_WEALTH), DEPOSIT_WEALTH_ERR_FAILED);
    EXPECT_EQ(code(PS::EVENT_MODIFY_BANK_PASS), MODIFY_BANK_PWD_ERR_FAILED);
    EXPECT_NE(code(PS::EVENT_BUY_ITEM), native::BuyItemResult::BUY_ITEM_ERR_SUCCESS);
    EXPECT_EQ(plaza->findUser(10001)->rec.wealth, wealth - 100);
    EXPECT_EQ(plaza->findUser(10001)->bankWealth, 100100);
    // The disk has room again: the next save writes all that was acknowledged.
    engine::setWriteFailureForTesting(nullptr);
    rt->plazaSession().SendDepositWealth(1);
    run();
    ASSERT_EQ(code(PS::EVENT_DEPOSIT_WEALTH), DEPOSIT_WEALTH_ERR_SUCCESS);
    start();
    loginAs("alice", "alice123");
    // Two deposits were acknowledged, 100 and 1, so 101 has left the carried wealth and the bank
    // holds 100101. The 200 that failed shows up nowhere.
    EXPECT_EQ(rt->myself().GetWealth(), wealth - 101);
    EXPECT_EQ(code(PS::EVENT_USER_GET_BANK_WEALTH), 100101);
    // The old bank password still opens the bank, because the change to a new one was answered
    // with a failure.
    rt->plazaSession().SendLoginBank("135790", BANK_VERIFY_TYPE_PWD);
    run();
    EXPECT_EQ(code(PS::EVENT_LOGIN_BANK), LOGIN_BANK_ERR_SUCCESS);
}

// A serial that is not UTF-8 text is kept as its digest, which saves; the
// saves after it still work.
TEST_F(SimPlazaTest, TextThatIsNotUtf8StopsNoSave) {
    auto& c = rt->plazaController();
    c.setLoginType(native::GlobalDef::LOGIN_T_GUEST);
    // The bytes FF and FE never occur in UTF-8 text, so the serial cannot be stored as it stands
    // in a format that requires UTF-8.
    c.setGuestSerialId("\xFF\xFE");
    c.connectPlaza();
    run();
    EXPECT_TRUE(got(PS::EVENT_LOGIN_SUCCESS));
    loginAs("alice", "alice123");
    // This save comes after the guest with the odd serial was registered, so it would fail if that
    // record blocked later saves.
    rt->plazaSession().SendDepositWealth(5);
    run();
    EXPECT_EQ(code(PS::EVENT_DEPOSIT_WEALTH), native::UserDefine::DEPOSIT_WEALTH_ERR_SUCCESS);
    start();
    EXPECT_EQ(plaza->findUser(10001)->bankWealth, 100005);
}

// One user's row that does not read costs that user only; a copy of the
// database is set aside before the next save writes over the row.
TEST_F(SimPlazaTest, ADamagedRowKeepsTheOtherUsers) {
    loginAs("alice", "alice123");
    rt->plazaSession().SendDepositWealth(1000);
    run();
    // Makes bob's saved wealth differ from the seed's 800. Without this, the last check could not
    // tell a fall back to the seed from a row that was read.
    ASSERT_TRUE(plaza->world().apply(10002, sim::Change::ofWealth(5)));
    const int64_t alice = plaza->findUser(10001)->rec.wealth;
    // The world has to let go of the database before the test opens and edits the file through
    // SQLite directly.
    stop();
    const std::string db = dir + "sim/world.db";
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    // SQLite keeps text that does not convert to a number as text, even in a numeric column. The
    // file as a whole stays valid and just this one row has a wealth that cannot be read.
    ASSERT_EQ(sqlite3_exec(h, "UPDATE balances SET wealth = 'lots' WHERE user_id = 10002", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // An UPDATE that matches no row also returns SQLITE_OK, so the number of changed rows is
    // checked as well.
    ASSERT_EQ(sqlite3_changes(h), 1);
    sqlite3_close(h);
    engine::LogCapture log;
    start();
    EXPECT_TRUE(log.contains("a saved user is damaged (user 10002"));
    EXPECT_TRUE(plaza->world().damagedAtStart());
    EXPECT_EQ(plaza->world().damagedCopy(), db + ".corrupt");
    // The copy still holds the bad value, which shows that it was taken before the row was written
    // over.
    EXPECT_NE(readAll(db + ".corrupt").find("lots"), std::string::npos);
    EXPECT_EQ(plaza->findUser(10001)->rec.wealth, alice);
    EXPECT_EQ(plaza->findUser(10002)->rec.wealth, 800);  // as the seed gives bob
}

// Passwords and bank passwords are kept as salted, slow hashes; session keys are random.
TEST_F(SimPlazaTest, PasswordsAreKeptAsSaltedHashesAndSessionKeysAreRandom) {
    loginAs("alice", "alice123");
    const std::string first = rt->myself().GetSessionKey();
    rt->plazaSession().SendModifyBankPass("135790", "246801");
    run();
    // The world is still open, so a recent write may be in the WAL and not yet in the main file.
    // Both are searched.
    const std::string saved = keptBytes(dir);
    for (const std::string& clear :
         std::vector<std::string>{"7acce4566aa81a7f6ac2d94c04341ef0", "d3786ec2413a8cd9413bfcb24be95a73", "246801",
                                  native::MD5String("246801")})
        EXPECT_EQ(saved.find(clear), std::string::npos) << clear;
    EXPECT_EQ(saved.find(first), std::string::npos);
    EXPECT_NE(saved.find("pbkdf2-sha256$"), std::string::npos);
    const std::string a = sim::hashPassword("x"), b = sim::hashPassword("x");
    // The same password hashed twice gives two results, because each hash has its own salt.
    // Comparing hashes for equality therefore cannot check a password; passwordMatches has to do
    // it.
    EXPECT_NE(a, b);
    EXPECT_TRUE(sim::passwordMatches(a, "x"));
    EXPECT_FALSE(sim::passwordMatches(a, "y"));
    // An empty stored hash means that no password is set, and it has to match nothing, not even an
    // empty password.
    EXPECT_FALSE(sim::passwordMatches("", ""));
    // A stored value that is not in the salted format is refused even when the given text equals
    // it, so the check does not fall back to a plain comparison.
    EXPECT_FALSE(sim::passwordMatches("7acce4566aa81a7f6ac2d94c04341ef0", "7acce4566aa81a7f6ac2d94c04341ef0"));
    // The mask picks out the group and other bits. None may be set, so the file is open to its
    // owner alone.
    EXPECT_EQ(fs::status(dir + "sim/world.db").permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
    start();
    loginAs("alice", "alice123");
    EXPECT_NE(rt->myself().GetSessionKey(), first);
    EXPECT_EQ(rt->myself().GetSessionKey().size(), 32u);
}

// After the restart no name, password or login type is set on the new controller. loginPlaza has
// to take all three from the account that the first login saved, with the password in its MD5
// form.
TEST_F(SimPlazaTest, LoginPlazaRestoresTheLastSavedAccount) {
    loginAs("alice", "alice123");
    start();
    rt->plazaController().loginPlaza(false);
    run();
    EXPECT_TRUE(got(PS::EVENT_LOGIN_SUCCESS));
    EXPECT_EQ(rt->myself().GetId(), 10001);
    EXPECT_EQ(rt->myself().GetPasswd(), native::MD5String("alice123"));
    EXPECT_EQ(rt->plazaController().getLoginType(), native::GlobalDef::LOGIN_T_USER_NAME);
}

// Builds the plaza directly from a chosen file instead of through the fixture, whose start()
// demands a world that loads. A bad or missing file must not throw out of the constructor; it
// shows in loaded(), which callers have to ask.
TEST(SimPlazaWorld, ABrokenWorldGivesAnEmptyPlazaAndALogLine) {
    char tmpl[] = "/tmp/vesk-simw-XXXXXX";
    std::string d = mkdtemp(tmpl);
    // This is valid JSON, so the parser accepts it. The contents are at fault: a user with nothing
    // but an id, and a tree node of an unknown type.
    std::ofstream(d + "/bad.json") << "{\"users\": [{\"id\": 1}], \"itemPrototypes\": [], \"gameTree\": {\"id\": 1, "
                                      "\"type\": \"planet\"}}";
    engine::LogCapture log;
    native::Runtime rt;
    auto p = std::make_shared<sim::SimPlaza>(rt, d + "/bad.json", nullptr);
    EXPECT_FALSE(p->loaded());
    EXPECT_TRUE(log.contains("bad world"));
    auto missing = std::make_shared<sim::SimPlaza>(rt, d + "/none.json", nullptr);
    EXPECT_FALSE(missing->loaded());
    fs::remove_all(d);
}

}  // namespace

