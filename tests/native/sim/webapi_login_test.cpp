/*
 * Tests the login calls of the simulated web API by handing requests straight to the server
 * object, with no socket between. The fixture builds the server over a shared World and gives it a
 * clock that reads a field of the fixture, so a test moves time by changing that number. A phone
 * login runs in a fixed order: ask for a picture question, answer it, which sends an SMS code,
 * then log in with the code. In the pinned world the right answer is 8 and the code 123456;
 * without the pins the tests read both back from the server.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/2d/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/render/ImageDecoder.h"
#include "engine/text/Codecs.h"
#include "native/sim/World.h"
#include "native/sim/webapi/WebApiServer.h"
#include "native/sim/webapi/WebCall.h"

namespace sim {
namespace {

using nlohmann::json;

// The login road of the simulated web API on the project's users.
class WebApiLoginTest : public ::testing::Test {
protected:
    void SetUp() override { make(true); }
    // Builds a new World and a new server, so accounts, codes and limit counts of an earlier call
    // do not carry over. The tweak runs after the defaults are filled in and before the server
    // takes the options; a limit changed later would not reach it.
    void make(bool pinned, const std::function<void(WebApiServer::Options&)>& tweak = nullptr) {
        auto w = WebApiServer::loadWorld(std::string(VESK_SOURCE_DIR "/res/sim/webapi/world.json"));
        // A failed assertion here leaves this function, not a test body that called it: that test
        // would go on with the server SetUp made.
        ASSERT_TRUE(w);
        // Without these two entries the server draws the question and the code itself. They must
        // go before the world is copied into the options.
        if (!pinned) {
            w->erase("arithmeticCode");
            w->erase("smsCode");
        }
        _store = std::make_shared<World>(std::string(VESK_SOURCE_DIR "/res/sim/users.json"), "");
        // The server shares the World with the test, so a test can look at stored tokens directly.
        // The lambda reads the clock at each call, so a change of _now counts from the next
        // request on.
        WebApiServer::Options o{*w, _store, [this] { return _now; }};
        if (tweak) tweak(o);
        _server = std::make_unique<WebApiServer>(std::move(o));
    }
    // Refusals covered through this helper also come with status 200 and say so in IsSuccess; a
    // test that expects another status has to use raw().
    json call(const std::string& method, const std::string& path, const WebParams& params) {
        auto r = _server->handle(method, path, params);
        EXPECT_EQ(r.status, 200) << path;
        return json::parse(r.body);
    }
    WebParams app(WebParams extra) {
        WebParams p{{"AppId", "1"}};
        // Only the first name is looked at, so ProductKey must lead the list. {Tel} becomes AppId,
        // Uid, Key, Tel, while {ProductKey, ClientKey} just gets AppId in front. The empty test
        // comes first because extra[0] on an empty list is undefined.
        if (extra.empty() || extra[0].first != "ProductKey") p.insert(p.end(), {{"Uid", "0"}, {"Key", ""}});
        p.insert(p.end(), extra.begin(), extra.end());
        return p;
    }
    json captcha(const std::string& tel) {
        return call("GET", "/v2/Login/ArithmeticValidateCode", app({{"Tel", tel}}));
    }
    json check(const std::string& tel, const std::string& answer) {
        return call("POST", "/v2/Login/CheckArithmeticValidateCode", app({{"Tel", tel}, {"ValidateCode", answer}}));
    }
    json smsLogin(const std::string& tel, const std::string& code) {
        return call("POST", "/v2/Login/SmsValidateCode", app({{"Tel", tel}, {"ValidateCode", code}}));
    }

    WebApiServer::Reply raw(const std::string& method, const std::string& path, const WebParams& params,
                            const std::string& address) {
        return _server->handle(method, path, params, address);
    }
    // A new minute of the clock, so the doors' counts start again.
    void nextMinute() { _now += 60; }

    std::time_t _now = 1800000000;
    std::shared_ptr<World> _store;
    // Declared last, so it is destroyed first, while the clock and the World it uses still exist.
    std::unique_ptr<WebApiServer> _server;
};

TEST_F(WebApiLoginTest, AGuestDeviceGetsOneAccountWithItsSerialAndTheSameOneAgain) {
    const json first = call("POST", "/v2/User/Guest2", app({{"ProductKey", "1"}, {"ClientKey", "device-1"}}));
    ASSERT_TRUE(first.value("IsSuccess", false));
    ASSERT_EQ(first["UserInfos"].size(), 1u);
    const json account = first["UserInfos"][0];
    EXPECT_EQ(account["SerialId"], "device-1");
    EXPECT_EQ(account["LoginRight"], 1);
    EXPECT_FALSE(account.value("NickName", "").empty());
    const json again = call("POST", "/v2/User/Guest2", app({{"ProductKey", "1"}, {"ClientKey", "device-1"}}));
    EXPECT_EQ(again["UserInfos"][0]["UserId"], account["UserId"]);
    // The default given to value() is the opposite of what is expected, here true, so an answer
    // without IsSuccess fails the test instead of passing by accident.
    EXPECT_FALSE(
        call("POST", "/v2/User/Guest2", app({{"ProductKey", "1"}, {"ClientKey", ""}})).value("IsSuccess", true));
}

TEST_F(WebApiLoginTest, TheCaptchaIsAPictureAndARightAnswerSendsTheSmsCodeThatLogsInOnce) {
    const json pic = captcha("13800000001");
    ASSERT_TRUE(pic.value("IsSuccess", false));
    const auto bytes = engine::base64Decode(pic.value("Base64Str", ""));
    ASSERT_TRUE(bytes);
    auto picture = engine::decodeImageData(*bytes);
    ASSERT_TRUE(picture) << "a PNG the image decoder reads";
    EXPECT_GT(picture->getPixelsWide(), picture->getPixelsHigh());
    EXPECT_TRUE(engine::imageSizeFromHeader(*bytes));

    EXPECT_FALSE(check("13800000001", "7").value("IsSuccess", true));
    EXPECT_FALSE(_server->sentSmsCode("13800000001"));
    // The answer belongs to the number that asked.
    captcha("13800000001");
    // The right answer from the wrong number is refused and leaves the first number's question
    // open: the same answer succeeds for that number just below.
    EXPECT_FALSE(check("13900000002", "8").value("IsSuccess", true));

    // Capturing starts before the right answer is given, because the SMS line is logged during
    // that request.
    engine::LogCapture log;
    ASSERT_TRUE(check("13800000001", "8").value("IsSuccess", false));
    EXPECT_EQ(_server->sentSmsCode("13800000001").value_or(""), "123456");
    EXPECT_TRUE(log.contains("SMS to 13800000001: your login code is 123456"));
    // A used question does not send again.
    EXPECT_FALSE(check("13800000001", "8").value("IsSuccess", true));

    // One wrong code does not use up the real one; the next line still logs in with it.
    EXPECT_FALSE(smsLogin("13800000001", "654321").value("IsSuccess", true));
    const json in = smsLogin("13800000001", "123456");
    ASSERT_TRUE(in.value("IsSuccess", false));
    ASSERT_EQ(in["UserInfos"].size(), 1u);
    EXPECT_EQ(in["UserInfos"][0]["UserId"], 10001);
    const std::string token = in.value("Token", "");
    ASSERT_FALSE(token.empty());
    {
        // The plaza accepts the token for that account, for a month.
        auto lock = _store->lock();
        // This is a reference into the store, so it is used under the lock, and the block ends
        // before the next request goes to the same World.
        const auto& tokens = _store->find(10001)->tokens;
        ASSERT_FALSE(tokens.empty());
        EXPECT_EQ(tokens.back().token, credentialDigest(token)) << "kept as its digest only";
        // The clock stands still during the test, so the expiry is exact: 1800000000 + 2592000 =
        // 1802592000.
        EXPECT_EQ(tokens.back().expires, 1800000000 + 30 * 24 * 3600);
    }
    EXPECT_FALSE(smsLogin("13800000001", "123456").value("IsSuccess", true)) << "a code logs in once";
}

TEST_F(WebApiLoginTest, ANumberWithTwoAccountsGetsBothAndAnUnboundOneNone) {
    // Both codes are requested before either is used, so codes for two numbers must be able to
    // wait side by side.
    for (const std::string tel : {"13900000002", "13700000000"}) {
        captcha(tel);
        ASSERT_TRUE(check(tel, "8").value("IsSuccess", false));
    }
    const json two = smsLogin("13900000002", "123456");
    ASSERT_EQ(two["UserInfos"].size(), 2u);
    EXPECT_EQ(two["UserInfos"][0]["NickName"], "Dave");
    EXPECT_EQ(two["UserInfos"][1]["NickName"], "Erin");
    // A right code for a number without accounts is a success with an empty list, not a refusal.
    const json none = smsLogin("13700000000", "123456");
    EXPECT_TRUE(none.value("IsSuccess", false));
    EXPECT_TRUE(none["UserInfos"].empty());
}

// Guessing gets nowhere: a drawn question is void at its first wrong answer.
TEST_F(WebApiLoginTest, AWorldThatPinsNothingDrawsItsOwnQuestionsAndCodes) {
    make(false);
    const std::string tel = "13800000001";
    // Reads the pending answer at each call, so it has to be called again after a new question. A
    // number with no question gives an empty string, which is ruled out below before std::stoi
    // would throw on it.
    auto answerOf = [&] { return _server->snapshot()["captchas"].value(tel, std::string()); };
    captcha(tel);
    const std::string answer = answerOf();
    ASSERT_FALSE(answer.empty());
    const int n = std::stoi(answer);
    EXPECT_GE(n, 2);
    EXPECT_LE(n, 18);
    // Picks a wrong answer that is still in the range 2 to 18: 11 gives 12, and 18 gives 2.
    EXPECT_FALSE(check(tel, std::to_string(n == 18 ? 2 : n + 1)).value("IsSuccess", true));
    EXPECT_FALSE(check(tel, answer).value("IsSuccess", true)) << "the right answer of a voided question";
    EXPECT_FALSE(_server->sentSmsCode(tel));
    captcha(tel);
    EXPECT_TRUE(check(tel, answerOf()).value("IsSuccess", false));
    const auto code = _server->sentSmsCode(tel);
    ASSERT_TRUE(code);
    EXPECT_EQ(code->size(), 6u);
    EXPECT_TRUE(smsLogin(tel, *code).value("IsSuccess", false));
}

// An SMS code lasts five minutes and is void after five wrong tries; binding
// takes the code that was sent to that number and no other.
TEST_F(WebApiLoginTest, AnSmsCodeExpiresAndIsVoidAfterFiveWrongTries) {
    const std::string tel = "13800000001";
    // Each case starts with a freshly sent code, so the tries and the age of the case before do
    // not count.
    auto send = [&] {
        nextMinute();
        captcha(tel);
        ASSERT_TRUE(check(tel, "8").value("IsSuccess", false));
    };
    struct Case {
        const char* what;
        int wrongTries;
        std::time_t wait;
        bool logsIn;
    };
    // The last two cases sit on both sides of the limit: one second before the lifetime ends the
    // code works, at exactly the lifetime it no longer does.
    for (const Case& c : {Case{"four wrong tries", 4, 0, true}, Case{"five wrong tries", 5, 0, false},
                          Case{"just in time", 0, webapi::kSmsCodeLifetime - 1, true},
                          Case{"five minutes later", 0, webapi::kSmsCodeLifetime, false}}) {
        SCOPED_TRACE(c.what);
        send();
        // The digit is appended to five zeros, giving 000000 to 000004: six digits like a real
        // code, and never 123456.
        for (int i = 0; i < c.wrongTries; ++i) EXPECT_FALSE(smsLogin(tel, "00000" + std::to_string(i)).value("IsSuccess", true));
        _now += c.wait;
        EXPECT_EQ(smsLogin(tel, "123456").value("IsSuccess", false), c.logsIn);
    }

    // Binding: no code sent, a code sent to another number, then the right one.
    const std::string uid = "10001";
    // Gives the account a known session key, so the binding calls need no login first.
    _server->setSessionKey(10001, "k1");
    auto bind = [&](const std::string& number, const std::string& code) {
        return call("POST", "/v2/BindMobile",
                    {{"UserId", uid}, {"SessionKey", "k1"}, {"Code", code}, {"Tel", number}, {"AppId", "1"}});
    };
    auto sms = [&](const std::string& number) {
        return call("POST", "/v2/Sms", {{"UserId", uid}, {"SessionKey", "k1"}, {"Type", "1"}, {"Tel", number}, {"AppId", "1"}});
    };
    EXPECT_FALSE(bind("13700000009", "123456").value("IsSuccess", true)) << "nothing was sent";
    sms("13700000008");
    // The pinned code reads the same for both numbers, so this refusal rests on the number alone.
    EXPECT_FALSE(bind("13700000009", "123456").value("IsSuccess", true)) << "sent to another number";
    sms("13700000009");
    EXPECT_TRUE(bind("13700000009", "123456").value("IsSuccess", false));
    EXPECT_FALSE(bind("13700000009", "123456").value("IsSuccess", true)) << "a code is used once";
}

// New accounts and code requests are limited per client key and per address
// in a minute: past them, 429 with the system's busy text; the next minute opens again.
TEST_F(WebApiLoginTest, RegistrationsAndCodeRequestsAreLimitedPerKeyAndAddressAMinute) {
    // Small limits keep the loops short. Each per-key limit is below its per-address limit, so
    // repeating one key from one address meets the key limit first.
    make(true, [](WebApiServer::Options& o) {
        o.registrationsPerKey = 3;
        o.registrationsPerAddress = 5;
        o.codeRequestsPerKey = 4;
        o.codeRequestsPerAddress = 6;
    });
    auto reg = [&](const std::string& key, const std::string& address) {
        return raw("POST", "/v2/User/Guest2", app({{"ProductKey", "1"}, {"ClientKey", key}}), address);
    };
    auto code = [&](const std::string& tel, const std::string& address) {
        return raw("GET", "/v2/Login/ArithmeticValidateCode", app({{"Tel", tel}}), address);
    };
    struct Case {
        const char* what;
        // Gets the index of the try, so a row can vary the key or the address from one request to
        // the next.
        std::function<WebApiServer::Reply(int)> ask;
        int allowed;
    };
    const std::vector<Case> cases = {
        {"one device", [&](int) { return reg("dev-a", "10.0.0.1"); }, 3},
        {"one address, many devices", [&](int i) { return reg("dev-" + std::to_string(i), "10.0.0.2"); }, 5},
        {"one phone", [&](int i) { return code("13800000001", "10.0.0." + std::to_string(10 + i)); }, 4},
        {"one address, many phones", [&](int i) { return code("1370000000" + std::to_string(i), "10.0.0.3"); }, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nextMinute();
        for (int i = 0; i < c.allowed; ++i) EXPECT_EQ(c.ask(i).status, 200) << i;
        const auto refused = c.ask(c.allowed);
        EXPECT_EQ(refused.status, 429);
        EXPECT_EQ(json::parse(refused.body).value("Message", ""), "服务器繁忙，请稍后再试");
        nextMinute();
        // Index c.allowed was the refused try, so this is a fresh one; in the rows with many keys
        // it shows that the address count has started again.
        EXPECT_EQ(c.ask(c.allowed + 1).status, 200) << "a new minute";
    }
}

}  // namespace
}  // namespace sim
