/*
 * Puts a screen on a scripted web API: the responder given to the HTTP client stores a request in
 * sent and then asks answerFor for the reply, so a test changes the server by assigning that
 * function. useSimulatedServers() replaces the script with an in-process web API and a plaza that
 * share one world. The responder captures the fixture itself, so TearDown removes it before
 * anything it uses goes away.
 */
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/network/HttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "native/MessageBoxLayer.h"
#include "native/WaitingLayer.h"
#include "native/sim/SimPlaza.h"
#include "native/sim/World.h"
#include "native/sim/webapi/WebApiServer.h"
#include "screen_fixture_test.h"

namespace hall::test {

// A screen test of the login road: a web API that answers from the test
// (every request kept), the hall scenes as doubles, and helpers to press
// and type by widget name.
class LoginScreenFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        engine::HttpClient::getInstance().setResponder(
            [this](const engine::HttpRequest& r) -> std::optional<engine::HttpResponse> {
                // Stored before the answer is chosen, so requests that fail or are refused are
                // counted too.
                sent.push_back(r);
                const nlohmann::json answer = answerFor ? answerFor(r) : nlohmann::json{{"IsSuccess", false}};
                // A null answer stands for a transport failure. A refusal is an ordinary reply
                // with status 200 whose body says IsSuccess false, which is also what an unset
                // answerFor gives.
                if (answer.is_null()) return engine::HttpResponse{false, 0, "", "no answer"};
                return engine::HttpResponse{true, 200, answer.dump(), ""};
            });
        rt().configMgr().setUrl(ConfigUrlIndex::CONFIG_URL_API_DOMAIN, "https://api.test");
        makeContext({(_root / "res").string()});
        login(0);
        fakeScene("hall.uibehave_3.ui.HallScene");
        fakeScene("hall.uibehave_3.ui.GameBoxHallScene");
    }
    void TearDown() override {
        engine::HttpClient::getInstance().setResponder({});
        // Detaches the simulated plaza only if it is still the installed one, and before the
        // pointer to it is released below.
        if (plaza && rt().plazaServer() == plaza.get()) rt().setPlazaServer(nullptr);
        ScreenFixture::TearDown();
        webApi.reset();
        plaza.reset();
    }

    // The requests sent to a path ("/v2/User/Guest2").
    std::vector<engine::HttpRequest> sentTo(const std::string& path) const {
        std::vector<engine::HttpRequest> out;
        // Matches part of the URL, so host and query don't matter, but a shorter path such as
        // /v2/User/Guest would also find Guest2.
        for (const auto& r : sent)
            if (r.url.find(path) != std::string::npos) out.push_back(r);
        return out;
    }

    template <typename W = engine::ui::Widget>
    std::shared_ptr<W> widget(engine::Node* root, const std::string& name) {
        return GameClientLibUtil::seekChildByName<W>(root, name);
    }
    // Taps the widget's centre through the real touch dispatch.
    void press(engine::Node* root, const std::string& name) {
        auto w = widget(root, name);
        ASSERT_TRUE(w) << name;
        // A widget under a hidden parent can't be tapped, so the whole chain is checked. A failed
        // ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(w->isVisibleInTree()) << name;
        const auto p = w->getWorldCenter();
        tap(p.x, p.y);
        advance(0);
    }
    void type(engine::Node* root, const std::string& name, const std::string& text) {
        auto box = widget<engine::ui::EditBox>(root, name);
        ASSERT_TRUE(box) << name;
        box->typeText(text);
    }
    std::string toast() const { return theHallDataMgr().toastMsg.value_or(""); }
    int calls(const char* object, const char* method) const {
        return static_cast<int>(_runtime->callLog().find(object, method).size());
    }
    // Arguments of the latest matching call. With no such call the list is empty, so check the
    // count before indexing.
    std::vector<std::string> argsOf(const char* object, const char* method) const {
        auto found = _runtime->callLog().find(object, method);
        return found.empty() ? std::vector<std::string>{} : found.back().args;
    }

    // The simulated plaza and web API on one world of the project's users,
    // in memory: web requests are answered in process (no network, no thread).
    void useSimulatedServers() {
        const std::string res = std::string(VESK_SOURCE_DIR "/res/");
        world = std::make_shared<sim::World>(res + "sim/users.json", "");
        plaza = sim::SimPlaza::install(rt(), res, world);
        sim::WebApiServer::Options o;
        o.world = sim::WebApiServer::loadWorld(res + "sim/webapi/world.json").value_or(nlohmann::json::object());
        o.store = world;
        // Reads o.world before the options are moved into the server below. Keys that are absent
        // fall back to 0 or an empty name.
        rt().configMgr().setAppFacts(o.world.value("appId", 0), o.world.value("gameId", 0),
                                     o.world.value("appName", std::string()), 0, false, true);
        webApi = std::make_unique<sim::WebApiServer>(std::move(o));
        answerFor = [this](const engine::HttpRequest& r) -> nlohmann::json {
            const auto at = r.url.find("/v2/");
            std::string path = at == std::string::npos ? r.url : r.url.substr(at);
            std::string query;
            if (const auto q = path.find('?'); q != std::string::npos) {
                query = path.substr(q + 1);
                path = path.substr(0, q);
            }
            const auto reply = webApi->handle(r.method, path, sim::parseFormText(r.method == "POST" ? r.body : query));
            // With exceptions turned off, a body that is not JSON gives a discarded value instead
            // of throwing inside the responder.
            return nlohmann::json::parse(reply.body, nullptr, false);
        };
    }

    std::vector<engine::HttpRequest> sent;
    std::function<nlohmann::json(const engine::HttpRequest&)> answerFor;
    std::shared_ptr<sim::World> world;
    std::shared_ptr<sim::SimPlaza> plaza;
    std::unique_ptr<sim::WebApiServer> webApi;
};

}  // namespace hall::test
