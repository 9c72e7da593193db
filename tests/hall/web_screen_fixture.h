#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/network/HttpClient.h"
#include "engine/ui/Button.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "screen_fixture_test.h"

namespace hall::test {

// A screen test whose web requests are answered by the test: each request's
// path gets the body given for it in `answers` (a path with no answer fails
// in transport), and every request is kept in `sent`.
class WebScreenFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        beforeContext();
        rt().configMgr().setUrl(ConfigUrlIndex::CONFIG_URL_API_DOMAIN, "https://api.test");
        rt().configMgr().setUrl(ConfigUrlIndex::CONFIG_URL_AUTOUPDATE_CHECK,
                                "https://update.test/update/check?version=$appversion$&app=$app$");
        // The relief fund is asked for with a signature.
        writeRes("config/config.ini", "[Public]\nWebApiSignConstant=VeskSimSign2024!\n");
        // The request table reads its addresses when the context is made.
        makeContext({(_root / "res").string()});
        engine::HttpClient::getInstance().setResponder(
            [this](const engine::HttpRequest& r) -> std::optional<engine::HttpResponse> {
                sent.push_back(r);
                const auto it = answers.find(pathOf(r.url));
                if (it == answers.end()) return engine::HttpResponse{false, 0, "", "no answer"};
                return engine::HttpResponse{true, 200, it->second, ""};
            });
    }
    void TearDown() override {
        engine::HttpClient::getInstance().setResponder({});
        ScreenFixture::TearDown();
    }
    // Runs before the context is made (the platform, for instance, is read then).
    virtual void beforeContext() {}

    static std::string pathOf(const std::string& url) {
        const auto scheme = url.find("://");
        const auto start = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
        if (start == std::string::npos) return "/";
        return url.substr(start, url.find('?', start) - start);
    }
    std::vector<std::string> sentPaths() const {
        std::vector<std::string> out;
        for (const auto& r : sent) out.push_back(pathOf(r.url));
        return out;
    }
    // Taps a visible button below `root` by its name.
    void tapIn(engine::Node* root, const char* name) {
        auto b = GameClientLibUtil::seekChildByName<engine::ui::Button>(root, name);
        ASSERT_TRUE(b) << name;
        const auto size = b->getContentSize();
        const auto p = b->convertToWorldSpace({size.width / 2, size.height / 2});
        tap(p.x, p.y);
    }

    std::map<std::string, std::string> answers;
    std::vector<engine::HttpRequest> sent;
};

}  // namespace hall::test
