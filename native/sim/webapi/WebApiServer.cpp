// GCC 12 reports a false maybe-uninitialized inside <regex> (used by
// httplib's routing) when building with the sanitizers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "native/sim/webapi/WebApiServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Codecs.h"
#include "native/sim/webapi/WebCall.h"

namespace sim {

using nlohmann::json;
using namespace webapi;

namespace {

// What a caller past a door's limit is told, as the system tells a busy server.
constexpr const char* kBusyText = "服务器繁忙，请稍后再试";

bool isUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        if (n == 2 && c < 0xC2) return false;
        i += n;
    }
    return true;
}

// A parameter name as a refusal may repeat it: short UTF-8 text only.
std::string echoed(const std::string& name) {
    if (name.size() > WebApiServer::kMaxEchoedName || !isUtf8(name)) return "(unreadable name)";
    return name;
}

// The path values of `path` when it has the shape of `pattern`; "{X}" matches one segment.
std::optional<std::map<std::string, std::string>> matchPath(const std::string& pattern, const std::string& path) {
    std::map<std::string, std::string> values;
    size_t p = 0, q = 0;
    while (p < pattern.size()) {
        if (pattern[p] != '{') {
            if (q >= path.size() || path[q] != pattern[p]) return std::nullopt;
            ++p;
            ++q;
            continue;
        }
        const size_t close = pattern.find('}', p);
        const size_t end = std::min(path.find('/', q), path.size());
        if (end == q) return std::nullopt;
        values[pattern.substr(p + 1, close - p - 1)] = path.substr(q, end - q);
        p = close + 1;
        q = end;
    }
    if (q != path.size()) return std::nullopt;
    return values;
}

}  // namespace

WebParams parseFormText(const std::string& text) {
    WebParams out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t amp = text.find('&', pos);
        if (amp == std::string::npos) amp = text.size();
        const std::string pair = text.substr(pos, amp - pos);
        if (!pair.empty()) {
            const size_t eq = pair.find('=');
            if (eq == std::string::npos) {
                out.emplace_back(engine::decodeForm(pair), "");
            } else {
                out.emplace_back(engine::decodeForm(pair.substr(0, eq)), engine::decodeForm(pair.substr(eq + 1)));
            }
        }
        pos = amp + 1;
    }
    return out;
}

WebApiServer::WebApiServer(Options options)
    : _options(std::move(options)), _store(_options.store ? _options.store : World::inMemory()) {
    if (!_options.clock) _options.clock = [] { return std::time(nullptr); };
    {
        auto l = _store->lock();
        // A saved state holds the web world as it was left; else it starts as the resource gives it.
        if (!_store->web().is_object()) _store->web() = _options.world.is_object() ? _options.world : json::object();
        _drawSeed = static_cast<unsigned>(num(_store->web(), "drawSeed", 1));
    }
    for (auto add : {addAccountHandlers, addTaskHandlers, addMailHandlers, addRankHandlers, addPrizeHandlers,
                     addAuctionHandlers, addOrderHandlers, addLoginHandlers, addUpdateHandlers})
        add(_handlers);
    if (!complete()) engine::cclog("webapi: some requests of the table have no handler");
}

std::optional<std::string> WebApiServer::sentSmsCode(const std::string& tel) const {
    auto l = _store->lock();
    return liveSmsCode(_store->web(), tel, _options.clock());
}

WebApiServer::~WebApiServer() {
    stop();
}

bool WebApiServer::complete() const {
    return std::all_of(_handlers.begin(), _handlers.end(), [](const WebHandler& h) { return bool(h); });
}

std::optional<json> WebApiServer::loadWorld(const std::string& path) {
    const auto text = engine::readWholeFile(path);
    if (!text) {
        engine::cclog("webapi: no world file " + path);
        return std::nullopt;
    }
    auto j = engine::parseJson(*text);
    if (!j || !j->is_object()) {
        engine::cclog("webapi: world file " + path + " is not a JSON object");
        return std::nullopt;
    }
    return j;
}

bool WebApiServer::start(int port) {
    stop();
    _server = std::make_unique<httplib::Server>();
    auto serve = [this](const httplib::Request& req, httplib::Response& res) {
        WebParams params;
        if (req.method == "POST") {
            params = parseFormText(req.body);
        } else {
            for (const auto& [k, v] : req.params) params.emplace_back(k, v);
        }
        const Reply r = handle(req.method, req.path, params, req.remote_addr);
        res.status = r.status;
        res.set_content(r.body, r.contentType.c_str());
    };
    // One request per connection: an idle kept-alive connection would hold
    // stop() for the whole keep-alive time-out.
    _server->set_keep_alive_max_count(1);
    // A trickled header or a body shorter than its Content-Length holds one
    // worker until the time-out; there are many more workers than such callers.
    const time_t io = std::max(1, _options.ioTimeoutSeconds);
    _server->set_read_timeout(io);
    _server->set_write_timeout(io);
    _server->set_keep_alive_timeout(io);
    const size_t workers = std::max<size_t>(4, _options.workers);
    _server->new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    // A larger body is refused before it is read.
    _server->set_payload_max_length(kMaxBody);
    _server->Get(".*", serve);
    _server->Post(".*", serve);
    _server->Delete(".*", serve);
    // The library listens with a queue of five; a burst of callers past it
    // would wait out the kernel's one-second retry. The socket is kept here
    // so that its queue can be widened once it listens.
    auto listening = std::make_shared<int>(-1);
    _server->set_socket_options([listening](socket_t sock) {
        const int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        *listening = sock;
    });
    _port = port == 0 ? _server->bind_to_any_port("127.0.0.1") : (_server->bind_to_port("127.0.0.1", port) ? port : -1);
    if (_port <= 0) {
        engine::cclog("webapi: cannot listen on 127.0.0.1");
        _server.reset();
        _port = 0;
        return false;
    }
    if (*listening >= 0) ::listen(*listening, SOMAXCONN);
    _thread = std::thread([s = _server.get()] { s->listen_after_bind(); });
    // The socket is bound already, so clients may connect; this only waits
    // for the accept loop so that stop() never races its start.
    while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void WebApiServer::stop() {
    if (_server) _server->stop();
    if (_thread.joinable()) _thread.join();
    _server.reset();
    _port = 0;
}

std::string WebApiServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(_port);
}

json WebApiServer::snapshot() const {
    auto l = _store->lock();
    json out = _store->web();
    json users = json::object();
    for (const auto& [id, u] : _store->readUsers()) users[std::to_string(id)] = World::toJson(u);
    out["users"] = users;
    return out;
}

void WebApiServer::setSessionKey(int64_t userId, const std::string& sessionKey) {
    auto l = _store->lock();
    if (WorldUser* u = _store->find(userId)) _store->setSessionKey(*u, sessionKey);
}

WebApiServer::Reply WebApiServer::handle(const std::string& method, const std::string& path, const WebParams& params,
                                         const std::string& address) {
    auto l = _store->lock();
    try {
        return route(method, path, params, address);
    } catch (const std::exception& e) {
        // Nothing a request carries may stop the server: logged and answered as a failure.
        engine::cclog(std::string("webapi: ") + method + " request failed: " + e.what());
        return Reply{200, "application/json", refusal("Server error").dump()};
    }
}

WebApiServer::Reply WebApiServer::route(const std::string& method, const std::string& path, const WebParams& params,
                                        const std::string& address) {
    for (const native::WebRequest& r : native::webRequests()) {
        if (r.method != method) continue;
        const auto values = matchPath(r.path, path);
        if (!values) continue;
        WebCall call{r, *_store, _store->web(), _options.clock(), _drawSeed};
        call.base = baseUrl();
        for (const auto& [name, text] : *values) {
            const auto v = toInt(text);
            if (!v || *v < 0)
                return Reply{200, "application/json", refusal("Path value " + name + " is not a number").dump()};
            call.path[name] = *v;
        }
        if (auto refused = admit(call, params)) return Reply{200, "application/json", refused->dump()};
        if (!withinLimits(r.id, call, address)) return Reply{429, "application/json", refusal(kBusyText).dump()};
        if (auto refused = checkUser(call)) return Reply{200, "application/json", refused->dump()};
        return run(call);
    }
    if (auto file = serveDownload(_store->web(), method, path)) return *file;
    if (auto file = serveReplay(_store->web(), method, path)) return *file;
    return Reply{404, "application/json", refusal("Not found").dump()};
}

// The parameters against the table: each known, once, readable, not too long,
// present unless optional, a whole number where one is expected.
std::optional<json> WebApiServer::admit(WebCall& call, const WebParams& params) {
    for (const auto& [k, v] : params) {
        if (!isUtf8(k) || !isUtf8(v)) return refusal("Parameter " + echoed(k) + " is not UTF-8 text");
        if (v.size() > kMaxValue || k.size() > kMaxValue) return refusal("Parameter " + echoed(k) + " is too long");
        // A name that arrives twice means a value leaked into the parameter
        // text; the real service would read either copy, so refuse outright.
        if (!call.params.emplace(k, v).second) return refusal("Duplicate parameter " + echoed(k));
        if (!call.request.param(k)) return refusal("Unknown parameter " + echoed(k));
    }
    for (const native::WebParam& s : call.request.params) {
        auto it = call.params.find(s.name);
        if (it == call.params.end()) {
            if (!s.optional) return refusal("Missing parameter " + s.name);
            continue;
        }
        if (s.number && !toInt(it->second)) return refusal("Parameter " + s.name + " is not a number");
    }
    for (const char* appName : {"AppId", "appId"}) {
        if (call.has(appName) && call.integer(appName) != num(call.world, "appId", 0)) return refusal("Unknown app");
    }
    return std::nullopt;
}

bool WebApiServer::withinLimits(native::WebApi id, const WebCall& call, const std::string& address) {
    using W = native::WebApi;
    const char* door = nullptr;
    std::string key;
    int perKey = 0, perAddress = 0;
    if (id == W::GuestRegister) {
        door = "register";
        key = call.text("ClientKey");
        perKey = _options.registrationsPerKey;
        perAddress = _options.registrationsPerAddress;
    } else if (id == W::ArithmeticCaptcha || id == W::ArithmeticCheck || id == W::Sms) {
        // Every one of them draws a question or sends a code to the phone.
        door = "code";
        key = call.text("Tel");
        perKey = _options.codeRequestsPerKey;
        perAddress = _options.codeRequestsPerAddress;
    } else {
        return true;
    }
    const int64_t minute = static_cast<int64_t>(_options.clock()) / 60;
    if (minute != _limitMinute) {
        _limitMinute = minute;
        _doorCounts.clear();
    }
    int& byKey = _doorCounts[std::string(door) + " key " + key];
    int* byAddress = address.empty() ? nullptr : &_doorCounts[std::string(door) + " address " + address];
    if (byKey >= perKey || (byAddress && *byAddress >= perAddress)) {
        engine::cclog(std::string("webapi: too many ") + door + " requests this minute from " +
                      (address.empty() ? std::string("in process") : address));
        return false;
    }
    ++byKey;
    if (byAddress) ++*byAddress;
    return true;
}

std::optional<json> WebApiServer::checkUser(WebCall& call) {
    if (!call.request.keyed) return std::nullopt;
    const native::WebParam* up = call.request.userParam();
    const native::WebParam* kp = call.request.keyParam();
    if (!up || !kp) return refusal("Server error");
    const int64_t uid = call.path.count(up->name) ? call.pathValue(up->name) : call.integer(up->name);
    WorldUser* u = _store->find(uid);
    if (!u || !_store->sessionKeyMatches(*u, call.text(kp->name))) return refusal("Please log in again");
    call.user = u;
    call.userId = uid;
    return std::nullopt;
}

WebApiServer::Reply WebApiServer::run(WebCall& call) {
    const bool changes = call.request.method != "GET";
    // Everything the request changes is kept by one save after it, or not at all.
    World::Transaction t(*_store);
    // Found again inside the transaction, so that a refused save puts the caller back as well.
    if (call.user) call.user = _store->find(call.userId);
    json result;
    try {
        result = _handlers[static_cast<size_t>(call.request.id)](call);
    } catch (const std::exception& e) {
        t.rollback();
        engine::cclog(std::string("webapi: ") + call.request.method + " " + call.request.path + " failed: " + e.what());
        return Reply{200, "application/json", refusal("Server error").dump()};
    }
    // A change that is not saved is not acknowledged: it is undone and refused.
    // A reading request saves only when it went through the ledger.
    if ((changes || t.applied()) && !t.commit())
        result = refusal(kNotKeptText);
    else if (!changes && !t.applied())
        t.release();
    Reply reply;
    if (call.request.answersText) {
        reply.contentType = "text/plain";
        reply.body = result.is_string() ? result.get<std::string>() : "";
        return reply;
    }
    reply.body = result.dump(-1, ' ', false, json::error_handler_t::replace);
    return reply;
}

}  // namespace sim
