#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "HallFixture.h"
#include "engine/base/MainQueue.h"
#include "engine/network/HttpClient.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "webapi_recorder.h"

namespace hall::test {

// One delivery of the request table: the event id (0 for a callback) and its arguments.
struct Delivered {
    int eventId = 0;
    HallEventArgs args;
    bool ok() const { return args.get<bool>(0); }
    const nlohmann::json& data() const { return args.get<nlohmann::json>(1); }
};

// A hall context, a recording server and the web API globals pointed at it.
class WebApiFixture : public HallFixture {
protected:
    void SetUp() override {
        HallFixture::SetUp();
        engine::MainQueue::instance().clear();
        _http = std::make_unique<engine::HttpClient>();
        makeApi();
    }
    void TearDown() override {
        _api.reset();
        _http.reset();
        engine::MainQueue::instance().clear();
        HallFixture::TearDown();
    }

    virtual VeskApiEnv env() {
        VeskApiEnv e = VeskApiEnv::defaults();
        e.GetUrl = [this](int id) {
            return id == ConfigUrlIndex::CONFIG_URL_API_DOMAIN         ? _apiBase
                   : id == ConfigUrlIndex::CONFIG_URL_AUTOUPDATE_CHECK ? _updateTemplate
                                                                       : std::string();
        };
        e.GetAppId = [] { return int64_t{7}; };
        e.GetGameId = [] { return int64_t{300}; };
        e.GetId = [this] { return _uid; };
        e.GetSessionKey = [this] { return _key; };
        e.getAppChannel = [] { return std::string("release"); };
        e.getSpm = [] { return std::string("spm01"); };
        e.getDeviceId = [] { return std::string("dev-1"); };
        e.getVersion = [] { return std::string("1.2"); };
        e.GetAppVersion = [] { return std::string("3.4.5"); };
        e.GetAppName = [] { return std::string("vesk"); };
        e.getSignInClassId = [this] { return _signInClass; };
        e.signConstant = [this] { return _signConstant; };
        e.percentile = [] { return 42; };
        return e;
    }

    void makeApi(double timeout = VeskApiClientLua::kTimeoutSeconds) {
        _api.reset();
        _api = std::make_unique<VeskApi>(env(), _http.get(), [this](int id, const HallEventArgs& a) {
            _delivered.push_back({id, a});
        });
        _timeoutClient = std::make_unique<VeskApiClientLua>(_http.get(), timeout);
    }
    VeskApiRequestLua& api() { return _api->request(); }

    // Delivers what has completed so far; waits for every request in flight.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(_http->waitIdle(15));
            engine::MainQueue::instance().drain();
        }
    }
    VeskApiRequestLua::Callback record() {
        return [this](bool ok, const nlohmann::json& d) { _delivered.push_back({0, HallEventArgs::of(ok, d)}); };
    }

    std::string _apiBase;
    std::string _updateTemplate;
    int64_t _uid = 10001;
    std::string _key = "abc123";
    nlohmann::json _signInClass = 3;
    std::string _signConstant = "TestSignConst16!";
    std::unique_ptr<engine::HttpClient> _http;
    std::unique_ptr<VeskApi> _api;
    std::unique_ptr<VeskApiClientLua> _timeoutClient;
    std::vector<Delivered> _delivered;
};

}  // namespace hall::test
