#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/2d/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/render/ImageDecoder.h"
#include "engine/text/Codecs.h"
#include "native/sim/World.h"
#include "native/sim/webapi/WebApiServer.h"

namespace sim {
namespace {

using nlohmann::json;

// The login road of the simulated web API on the project's users.
class WebApiLoginTest : public ::testing::Test {
protected:
    void SetUp() override { make(true); }
    void make(bool pinned) {
        auto w = WebApiServer::loadWorld(std::string(VESK_SOURCE_DIR "/res/sim/webapi/world.json"));
        ASSERT_TRUE(w);
        if (!pinned) {
            w->erase("arithmeticCode");
            w->erase("smsCode");
        }
        _store = std::make_shared<World>(std::string(VESK_SOURCE_DIR "/res/sim/users.json"), "");
        _server =
            std::make_unique<WebApiServer>(WebApiServer::Options{*w, _store, [] { return std::time_t(1800000000); }});
    }
    json call(const std::string& method, const std::string& path, const WebParams& params) {
        auto r = _server->handle(method, path, params);
        EXPECT_EQ(r.status, 200) << path;
        return json::parse(r.body);
    }
    WebParams app(WebParams extra) {
        WebParams p{{"AppId", "1"}};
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

    std::shared_ptr<World> _store;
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
    EXPECT_FALSE(check("13900000002", "8").value("IsSuccess", true));

    engine::LogCapture log;
    ASSERT_TRUE(check("13800000001", "8").value("IsSuccess", false));
    EXPECT_EQ(_server->sentSmsCode("13800000001").value_or(""), "123456");
    EXPECT_TRUE(log.contains("SMS to 13800000001: your login code is 123456"));
    // A used question does not send again.
    EXPECT_FALSE(check("13800000001", "8").value("IsSuccess", true));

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
        const auto& tokens = _store->find(10001)->tokens;
        ASSERT_FALSE(tokens.empty());
        EXPECT_EQ(tokens.back().token, token);
        EXPECT_EQ(tokens.back().expires, 1800000000 + 30 * 24 * 3600);
    }
    EXPECT_FALSE(smsLogin("13800000001", "123456").value("IsSuccess", true)) << "a code logs in once";
}

TEST_F(WebApiLoginTest, ANumberWithTwoAccountsGetsBothAndAnUnboundOneNone) {
    for (const std::string tel : {"13900000002", "13700000000"}) {
        captcha(tel);
        ASSERT_TRUE(check(tel, "8").value("IsSuccess", false));
    }
    const json two = smsLogin("13900000002", "123456");
    ASSERT_EQ(two["UserInfos"].size(), 2u);
    EXPECT_EQ(two["UserInfos"][0]["NickName"], "Dave");
    EXPECT_EQ(two["UserInfos"][1]["NickName"], "Erin");
    const json none = smsLogin("13700000000", "123456");
    EXPECT_TRUE(none.value("IsSuccess", false));
    EXPECT_TRUE(none["UserInfos"].empty());
}

// Guessing gets nowhere: a drawn question is void at its first wrong answer.
TEST_F(WebApiLoginTest, AWorldThatPinsNothingDrawsItsOwnQuestionsAndCodes) {
    make(false);
    const std::string tel = "13800000001";
    auto answerOf = [&] { return _server->snapshot()["captchas"].value(tel, std::string()); };
    captcha(tel);
    const std::string answer = answerOf();
    ASSERT_FALSE(answer.empty());
    const int n = std::stoi(answer);
    EXPECT_GE(n, 2);
    EXPECT_LE(n, 18);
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

}  // namespace
}  // namespace sim
