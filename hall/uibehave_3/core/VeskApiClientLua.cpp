#include "hall/uibehave_3/core/VeskApiClientLua.h"

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/network/Url.h"
#include "engine/text/Codecs.h"

namespace hall {

namespace {

// Deeper than this, an answer is refused before it is decoded: copying or
// writing out a JSON value recurses once per level, so a body of a million
// "[" would run the stack out wherever the answer goes next.
constexpr int kMaxAnswerDepth = 64;

}  // namespace

bool VeskApiClientLua::isAllowedAddress(std::string_view url) {
    return engine::isHttpsOrLoopback(url);
}

void VeskApiClientLua::getDataFromUrl(const std::string& url, Callback callback, VeskResponseType type) {
    send("GET", url, "", std::move(callback), type);
}

void VeskApiClientLua::postDataFromUrl(const std::string& url, Callback callback, const std::string& body,
                                       VeskResponseType type) {
    send("POST", url, body, std::move(callback), type);
}

void VeskApiClientLua::deleteDataFromUrl(const std::string& url, Callback callback, VeskResponseType type) {
    send("DELETE", url, "", std::move(callback), type);
}

void VeskApiClientLua::send(const char* method, const std::string& url, const std::string& body, Callback callback,
                            VeskResponseType type) {
    if (!isAllowedAddress(url)) {
        engine::cclog(std::string("VeskApiClient: refused ") + method + " " + engine::maskUrl(url) +
                      ": a web API address must be https unless it is loopback");
        engine::MainQueue::instance().post([callback = std::move(callback)] {
            engine::HttpResponse none;
            none.error = "refused address";
            if (callback) callback(false, nullptr, none);
        });
        return;
    }
    engine::HttpRequest req;
    req.method = method;
    req.url = url;
    req.body = body;
    req.timeoutSeconds = _timeout;
    // A redirect must not carry the keys in the address somewhere the base could not be.
    req.allowAddress = [](const std::string& to) { return isAllowedAddress(to); };
    http().send(std::move(req), [callback = std::move(callback), type, url](const engine::HttpResponse& resp) {
        bool ok = resp.succeed && resp.status >= 200 && resp.status <= 206;
        nlohmann::json data;
        if (ok && type == VeskResponseType::STRING) {
            // A JSON string holds UTF-8 only; anything else would fail whoever writes it out.
            if (engine::isValidUtf8(resp.body)) {
                data = resp.body;
            } else {
                engine::cclog("VeskApiClient: the answer of " + engine::maskUrl(url) + " is not UTF-8 text");
                ok = false;
            }
        } else if (ok && !resp.body.empty()) {
            if (engine::jsonNestingDepth(resp.body) > kMaxAnswerDepth) {
                engine::cclog("VeskApiClient: the answer of " + engine::maskUrl(url) + " nests deeper than " +
                              std::to_string(kMaxAnswerDepth) + " levels");
                ok = false;
            } else if (auto decoded = engine::parseJson(resp.body)) {
                data = std::move(*decoded);
            } else {
                engine::cclog("VeskApiClient: the answer of " + engine::maskUrl(url) + " is not JSON");
                ok = false;
            }
        }
        if (callback) callback(ok, data, resp);
    });
}

}  // namespace hall
