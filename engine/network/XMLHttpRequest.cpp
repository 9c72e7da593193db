/*
 * Wraps one HttpClient request in an object that goes from OPENED straight to DONE. open() and
 * setRequestHeader() fill _request, send() passes on a copy, and the callback stores the result
 * before it calls the handler.
 */
#include "engine/network/XMLHttpRequest.h"

namespace engine {

std::shared_ptr<XMLHttpRequest> XMLHttpRequest::create(HttpClient* client) {
    return std::make_shared<XMLHttpRequest>(client ? client : &HttpClient::getInstance());
}

XMLHttpRequest::XMLHttpRequest(HttpClient* client) : _client(client) {}

// May be repeated until send(); a refused call changes nothing.
bool XMLHttpRequest::open(const std::string& method, const std::string& url) {
    if (_sent || (method != "GET" && method != "POST" && method != "DELETE")) return false;
    _request.method = method;
    _request.url = url;
    _readyState = OPENED;
    return true;
}

void XMLHttpRequest::setRequestHeader(const std::string& name, const std::string& value) {
    _request.headers.emplace_back(name, value);
}

bool XMLHttpRequest::send(const std::string& body) {
    if (_readyState != OPENED || _sent) return false;
    _sent = true;
    _request.body = _request.method == "POST" ? body : std::string();
    // Needs an object held by a shared_ptr, as create() makes it; otherwise this throws.
    auto self = shared_from_this();
    _client->send(_request, [self](const HttpResponse& r) {
        self->_readyState = DONE;
        self->_status = r.succeed ? r.status : 0;
        self->_responseText = r.body;
        self->_error = r.error;
        // The handler may drop the last reference held elsewhere; `self` keeps
        // the object alive until it returns.
        auto handler = self->_handler;
        // Called through a copy, so the handler may unregister itself while it runs.
        if (handler) handler();
    });
    return true;
}

}  // namespace engine
