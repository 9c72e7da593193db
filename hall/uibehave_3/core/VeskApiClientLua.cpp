#include "hall/uibehave_3/core/VeskApiClientLua.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/text/Codecs.h"

namespace hall {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// "http://user@host:port/path" -> "host"; "[::1]" keeps its brackets off.
std::string hostOf(std::string_view rest) {
    const size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        return close == std::string_view::npos ? "" : std::string(authority.substr(1, close - 1));
    }
    return lower(authority.substr(0, authority.find(':')));
}

bool isLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "::1") return true;
    // 127.0.0.0/8, written as four decimal parts.
    if (host.rfind("127.", 0) != 0) return false;
    int parts = 0;
    size_t pos = 0;
    while (pos <= host.size()) {
        size_t dot = host.find('.', pos);
        if (dot == std::string::npos) dot = host.size();
        const std::string part = host.substr(pos, dot - pos);
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), ::isdigit) ||
            std::stoi(part) > 255) {
            return false;
        }
        ++parts;
        pos = dot + 1;
    }
    return parts == 4;
}

// Deeper than this, an answer is refused before it is decoded: copying or
// writing out a JSON value recurses once per level, so a body of a million
// "[" would run the stack out wherever the answer goes next.
constexpr int kMaxAnswerDepth = 64;

}  // namespace

bool VeskApiClientLua::isAllowedAddress(std::string_view url) {
    const std::string l = lower(url.substr(0, 8));
    if (l.rfind("https://", 0) == 0) return !hostOf(url.substr(8)).empty();
    if (l.rfind("http://", 0) == 0) return isLoopbackHost(hostOf(url.substr(7)));
    return false;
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
