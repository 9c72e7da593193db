#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/network/HttpClient.h"

namespace engine {

// The engine's web request object in the browser's shape: open, send, one
// completion handler, ready state and status. The object keeps itself alive
// until its answer has been delivered on the main loop.
class XMLHttpRequest : public std::enable_shared_from_this<XMLHttpRequest> {
public:
    enum class ResponseType { String, Json };
    enum ReadyState { UNSENT = 0, OPENED = 1, HEADERS_RECEIVED = 2, LOADING = 3, DONE = 4 };

    // `client` defaults to the shared one.
    static std::shared_ptr<XMLHttpRequest> create(HttpClient* client = nullptr);
    explicit XMLHttpRequest(HttpClient* client);

    void setResponseType(ResponseType type) { _responseType = type; }
    ResponseType getResponseType() const { return _responseType; }
    void setTimeout(double seconds) { _request.timeoutSeconds = seconds; }
    double getTimeout() const { return _request.timeoutSeconds; }

    // False for a method other than GET, POST or DELETE.
    bool open(const std::string& method, const std::string& url);
    void setRequestHeader(const std::string& name, const std::string& value);
    // Runs once, on the main loop, when the request is done (also on failure).
    void registerScriptHandler(std::function<void()> handler) { _handler = std::move(handler); }
    void unregisterScriptHandler() { _handler = nullptr; }
    // False when the request is not open or already sent.
    bool send(const std::string& body = "");

    int getReadyState() const { return _readyState; }
    long getStatus() const { return _status; }
    const std::string& getResponseText() const { return _responseText; }
    // Why it failed (time-out, refused connection), "" otherwise.
    const std::string& getErrorText() const { return _error; }

private:
    HttpClient* _client;
    HttpRequest _request;
    ResponseType _responseType = ResponseType::Json;
    std::function<void()> _handler;
    int _readyState = UNSENT;
    bool _sent = false;
    long _status = 0;
    std::string _responseText;
    std::string _error;
};

}  // namespace engine
