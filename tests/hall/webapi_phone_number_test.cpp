#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "webapi_test_support.h"

namespace hall::test {
namespace {

class WebApiPhoneNumber : public WebApiFixture {
protected:
    void SetUp() override {
        WebApiFixture::SetUp();
        _apiBase = _server.base();
        makeApi();
    }
    RecordingServer _server;
};

// The captcha and SMS-login requests write the number as a whole number: a
// typed leading zero does not go out, and all zeros are one 0.
TEST_F(WebApiPhoneNumber, TheNumberGoesOutAsAWholeNumberWithoutLeadingZeros) {
    struct Case {
        const char* typed;
        const char* sent;
    } cases[] = {{"01380013800", "1380013800"}, {"0013800138000", "13800138000"}, {"000", "0"}};
    for (const auto& c : cases) api().requestSmsValidateCode(c.typed, "1");
    settle();
    std::vector<std::string> bodies;
    for (const auto& r : _server.requests()) bodies.push_back(r.body);
    for (const auto& c : cases) {
        const std::string body = std::string("Uid=10001&Key=abc123&AppId=7&ValidateCode=1&Tel=") + c.sent;
        EXPECT_NE(std::find(bodies.begin(), bodies.end(), body), bodies.end()) << c.typed;
    }
}

}  // namespace
}  // namespace hall::test
