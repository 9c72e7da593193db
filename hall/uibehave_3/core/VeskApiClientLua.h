#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/network/HttpClient.h"

namespace hall {

// The engine's response types: the answer decoded as JSON, or its raw text.
enum class VeskResponseType { JSON, STRING };

// The thin client under the request table: one operation per HTTP method.
// The callback gets (ok, data, request object) once, on the main loop. ok is
// true for a completed exchange with status 200 to 206; data is null for
// "nothing" (a failure or an empty body), the decoded answer for the JSON type
// and a JSON string for the text type. A JSON-type body that is not JSON, or
// nests deeper than 64 levels, and a text body that is not UTF-8 are failures
// with a log line. Nothing is retried or queued.
class VeskApiClientLua {
public:
    using Callback = std::function<void(bool ok, const nlohmann::json& data, const engine::HttpResponse& request)>;
    static constexpr double kTimeoutSeconds = 10.0;

    // The engine's shared client unless another one is given.
    // The time-out may only be shortened by tests that wait for one.
    explicit VeskApiClientLua(engine::HttpClient* http = nullptr, double timeoutSeconds = kTimeoutSeconds)
        : _http(http), _timeout(timeoutSeconds) {}

    void getDataFromUrl(const std::string& url, Callback callback, VeskResponseType type = VeskResponseType::JSON);
    void postDataFromUrl(const std::string& url, Callback callback, const std::string& body,
                         VeskResponseType type = VeskResponseType::JSON);
    void deleteDataFromUrl(const std::string& url, Callback callback, VeskResponseType type = VeskResponseType::JSON);

    // Session keys and signatures travel in these requests, so only https
    // leaves the machine; plain http is for loopback (the simulated web API).
    static bool isAllowedAddress(std::string_view url);

private:
    void send(const char* method, const std::string& url, const std::string& body, Callback callback,
              VeskResponseType type);
    engine::HttpClient& http() { return _http ? *_http : engine::HttpClient::getInstance(); }

    engine::HttpClient* _http;
    double _timeout;
};

VeskApiClientLua& theVeskApiClientLua();

}  // namespace hall
