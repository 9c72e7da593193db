/*
 * Follows a client's update through handle(): it asks /update/check with its version, takes the
 * offered path and downloads the package. The fixture's world is a small literal with a version, a
 * package name and a size, and the tests compare the offer with the bytes served.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/text/Codecs.h"
#include "native/sim/webapi/WebApiServer.h"

namespace sim {
namespace {

using nlohmann::json;

class WebApiUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        _world = {{"appId", 1}, {"update", {{"version", "3.4.0"}, {"package", "vesk-3.4.0.apk"}, {"size", 5000}}}};
        _server = std::make_unique<WebApiServer>(WebApiServer::Options{_world, nullptr, {}});
    }
    json check(const std::string& version) {
        auto r = _server->handle("GET", "/update/check", {{"version", version}, {"app", "vesk"}});
        EXPECT_EQ(r.status, 200);
        return json::parse(r.body);
    }

    json _world;
    std::unique_ptr<WebApiServer> _server;
};

TEST_F(WebApiUpdateTest, AnOlderClientIsOfferedThePackageWithTheHashOfItsBytes) {
    const json offer = check("3.3.8-1.0.0");
    EXPECT_EQ(offer["version"], "3.4.0");
    const std::string path = offer["path"];
    const std::string prefix = _server->baseUrl() + "/download/";
    ASSERT_EQ(path.rfind(prefix, 0), 0u) << path;
    // The offer is a full address, but handle() takes only the path, so the base is cut off.
    const auto file = _server->handle("GET", path.substr(path.find("/download/")), {});
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.contentType, "application/octet-stream");
    EXPECT_EQ(file.body.size(), 5000u);
    // The hash is taken from the bytes received, so offer and download must agree on the same
    // content.
    EXPECT_EQ(offer["sha256"], engine::sha256Hex(file.body));
}

TEST_F(WebApiUpdateTest, AClientAtOrPastTheVersionIsUpToDate) {
    // Versions are compared number by number: 3.10.0 is past 3.4.0 because 10 is more than 4, and
    // 3.4 counts as 3.4.0.
    for (const char* v : {"3.4.0-1.0.0", "3.4", "3.10.0", "4"}) {
        const json answer = check(v);
        EXPECT_EQ(answer["version"], "") << v;
        EXPECT_EQ(answer["path"], "") << v;
    }
    EXPECT_EQ(check("3.3.99")["version"], "3.4.0");
    // A client that gives an empty version counts as older.
    EXPECT_EQ(check("")["version"], "3.4.0");
}

TEST_F(WebApiUpdateTest, OnlyTheOfferedPackageIsServed) {
    // The name must match whole, with nothing before or after it.
    for (const char* p :
         {"/download/other.apk", "/download/", "/download/../world.json", "/download/vesk-3.4.0.apk/x"}) {
        EXPECT_EQ(_server->handle("GET", p, {}).status, 404) << p;
    }
    EXPECT_EQ(_server->handle("POST", "/download/vesk-3.4.0.apk", {}).status, 404);
}

TEST(WebApiUpdateWorld, AWorldWithoutAnUpdateOffersNothing) {
    WebApiServer server(WebApiServer::Options{json{{"appId", 1}}, nullptr, {}});
    const json answer = json::parse(server.handle("GET", "/update/check", {{"version", "1.0.0"}}).body);
    // An empty version is also the answer for no update.
    EXPECT_EQ(answer["version"], "");
    EXPECT_EQ(server.handle("GET", "/download/vesk-3.4.0.apk", {}).status, 404);
}

}  // namespace
}  // namespace sim
