// GCC 12 reports a false maybe-uninitialized inside <regex> (used here and by
// httplib's routing) when building with the sanitizers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "native/sim/webapi/WebApiServer.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Codecs.h"

namespace sim {

using nlohmann::json;

namespace {

std::optional<int64_t> toInt(const std::string& s) {
    int64_t v = 0;
    if (s.empty()) return std::nullopt;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

json refusal(const std::string& message) {
    return json{{"IsSuccess", false}, {"Message", message}};
}

int64_t num(const json& j, const char* key, int64_t def = 0) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<int64_t>() : def;
}

json& arrayAt(json& j, const char* key) {
    if (!j.contains(key) || !j[key].is_array()) j[key] = json::array();
    return j[key];
}

json& objectAt(json& j, const char* key) {
    if (!j.contains(key) || !j[key].is_object()) j[key] = json::object();
    return j[key];
}

// Page `index` (from 1) of `size` entries.
json page(const json& list, int64_t index, int64_t size) {
    json out = json::array();
    if (index < 1 || size < 1 || !list.is_array()) return out;
    const auto begin = static_cast<size_t>((index - 1) * size);
    for (size_t i = begin; i < list.size() && i < begin + static_cast<size_t>(size); ++i) out.push_back(list[i]);
    return out;
}

std::string dateText(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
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

// One parameter a path expects: "Name", "Name?" (optional), ":int" for a whole number.
struct ParamSpec {
    std::string name;
    bool optional = false;
    bool integer = false;
};

struct WebApiServer::Route {
    std::string method;
    std::regex path;
    std::vector<ParamSpec> params;
    std::string uidName;  // the parameter holding the user id; "" when the path holds it or none is needed
    std::string keyName;  // the parameter holding the session key; "" when none is needed
    int pathUser = 0;     // index of the path capture holding the user id, 0 for none
    bool answersText = false;
    Handler handler;
};

struct WebApiServer::Call {
    std::map<std::string, std::string> params;
    std::smatch path;
    json* user = nullptr;
    int64_t userId = 0;
    WebApiServer* server = nullptr;

    bool has(const std::string& name) const { return params.count(name) != 0; }
    const std::string& text(const std::string& name) const { return params.at(name); }
    int64_t integer(const std::string& name) const { return *toInt(params.at(name)); }
    int64_t pathInt(size_t i) const { return *toInt(path[i].str()); }
    json& world() { return server->_world; }
};

namespace {

std::vector<ParamSpec> specs(std::initializer_list<const char*> names) {
    std::vector<ParamSpec> out;
    for (const char* n : names) {
        ParamSpec s;
        std::string t = n;
        if (auto c = t.find(":int"); c != std::string::npos) {
            s.integer = true;
            t.erase(c);
        }
        if (!t.empty() && t.back() == '?') {
            s.optional = true;
            t.pop_back();
        }
        s.name = t;
        out.push_back(s);
    }
    return out;
}

}  // namespace

WebApiServer::WebApiServer(Options options) : _options(std::move(options)) {
    _world = _options.world.is_object() ? _options.world : json::object();
    if (!_options.statePath.empty()) {
        if (const auto text = engine::readWholeFile(_options.statePath)) {
            if (auto saved = engine::parseJson(*text); saved && saved->is_object()) {
                _world = *saved;
            } else {
                // Kept for a look later; the next change would write over it.
                std::error_code ec;
                std::filesystem::rename(_options.statePath, _options.statePath + ".corrupt", ec);
                engine::cclog("webapi: state file " + _options.statePath + " is broken; kept as " + _options.statePath +
                              ".corrupt, starting from the world file");
            }
        }
    }
    if (!_options.clock) _options.clock = [] { return std::time(nullptr); };
    _drawSeed = static_cast<unsigned>(num(_world, "drawSeed", 1));
    buildRoutes();
}

WebApiServer::~WebApiServer() {
    stop();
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
        const Reply r = handle(req.method, req.path, params);
        res.status = r.status;
        res.set_content(r.body, r.contentType.c_str());
    };
    // One request per connection: an idle kept-alive connection would hold
    // stop() for the whole keep-alive time-out.
    _server->set_keep_alive_max_count(1);
    _server->Get(".*", serve);
    _server->Post(".*", serve);
    _server->Delete(".*", serve);
    if (port == 0) {
        _port = _server->bind_to_any_port("127.0.0.1");
    } else {
        _port = _server->bind_to_port("127.0.0.1", port) ? port : -1;
    }
    if (_port <= 0) {
        engine::cclog("webapi: cannot listen on 127.0.0.1");
        _server.reset();
        _port = 0;
        return false;
    }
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
    std::lock_guard lock(_mutex);
    return _world;
}

void WebApiServer::setSessionKey(int64_t userId, const std::string& sessionKey) {
    std::lock_guard lock(_mutex);
    if (json* u = user(userId)) (*u)["SessionKey"] = sessionKey;
}

json* WebApiServer::user(int64_t id) {
    json& users = objectAt(_world, "users");
    auto it = users.find(std::to_string(id));
    return it == users.end() ? nullptr : &*it;
}

std::string WebApiServer::today() const {
    return dateText(_options.clock());
}

json& WebApiServer::newUser(const std::string& clientKey) {
    const int64_t id = num(_world, "nextUserId", 10001);
    _world["nextUserId"] = id + 1;
    json u = {{"UserId", id},
              {"Account", "guest" + std::to_string(id)},
              {"NickName", "游客" + std::to_string(id)},
              {"SessionKey", engine::md5Hex("session" + std::to_string(id) + clientKey)},
              {"ClientKey", clientKey},
              {"Guest", true},
              {"Mobile", ""},
              {"Wealth", num(_world, "startWealth", 0)},
              {"Diamond", 0},
              {"Ticket", num(_world, "startTickets", 0)}};
    u["Mails"] = _world.value("mails", json::array());
    u["Items"] = _world.value("startItems", json::object());
    json& users = objectAt(_world, "users");
    users[std::to_string(id)] = u;
    return users[std::to_string(id)];
}

void WebApiServer::persist() {
    if (_options.statePath.empty()) return;
    if (!engine::atomicWriteFile(_options.statePath, _world.dump(1)))
        engine::cclog("webapi: cannot replace " + _options.statePath);
}

WebApiServer::Reply WebApiServer::handle(const std::string& method, const std::string& path, const WebParams& params) {
    std::lock_guard lock(_mutex);
    for (const Route& r : _routes) {
        if (r.method != method) continue;
        Call call;
        call.server = this;
        if (!std::regex_match(path, call.path, r.path)) continue;
        Reply reply;
        auto answer = [&](const json& j) {
            reply.body = j.dump();
            return reply;
        };
        // A name that arrives twice means a value leaked into the parameter
        // text; the real service would read either copy, so refuse outright.
        for (const auto& [k, v] : params) {
            if (!call.params.emplace(k, v).second) return answer(refusal("Duplicate parameter " + k));
        }
        for (const auto& param : call.params) {
            const std::string& k = param.first;
            const bool known =
                std::any_of(r.params.begin(), r.params.end(), [&](const ParamSpec& s) { return s.name == k; });
            if (!known) return answer(refusal("Unknown parameter " + k));
        }
        for (const ParamSpec& s : r.params) {
            auto it = call.params.find(s.name);
            if (it == call.params.end()) {
                if (!s.optional) return answer(refusal("Missing parameter " + s.name));
                continue;
            }
            if (s.integer && !toInt(it->second)) return answer(refusal("Parameter " + s.name + " is not a number"));
        }
        for (const char* appName : {"AppId", "appId"}) {
            if (call.has(appName) && call.integer(appName) != num(_world, "appId", 0)) {
                return answer(refusal("Unknown app"));
            }
        }
        if (!r.keyName.empty()) {
            const int64_t uid = r.pathUser ? call.pathInt(static_cast<size_t>(r.pathUser)) : call.integer(r.uidName);
            json* u = user(uid);
            const std::string& key = call.text(r.keyName);
            const bool known = u && !key.empty() && u->value("SessionKey", "") == key;
            const bool external = _options.sessionValidator && _options.sessionValidator(uid, key);
            if (!known && !external) return answer(refusal("Please log in again"));
            if (!u) return answer(refusal("Unknown user"));
            call.user = u;
            call.userId = uid;
        }
        json result;
        try {
            result = r.handler(call);
        } catch (const std::exception& e) {
            engine::cclog(std::string("webapi: ") + method + " " + path + " failed: " + e.what());
            return answer(refusal("Server error"));
        }
        if (method != "GET") persist();
        if (r.answersText) {
            reply.contentType = "text/plain";
            reply.body = result.is_string() ? result.get<std::string>() : "";
            return reply;
        }
        return answer(result);
    }
    Reply missing;
    missing.status = 404;
    missing.body = refusal("Not found").dump();
    return missing;
}

void WebApiServer::buildRoutes() {
    auto add = [this](std::string method, std::string path, std::initializer_list<const char*> params,
                      std::string uidName, std::string keyName, Handler h) {
        Route r;
        r.method = std::move(method);
        r.path = std::regex(path);
        r.params = specs(params);
        r.uidName = std::move(uidName);
        r.keyName = std::move(keyName);
        r.handler = std::move(h);
        _routes.push_back(std::move(r));
        return &_routes.back();
    };
    auto ok = [](json j = json::object()) {
        j["IsSuccess"] = true;
        if (!j.contains("Message")) j["Message"] = "";
        return j;
    };
    auto userInfo = [](const json& u) {
        return json{{"UserId", u["UserId"]},
                    {"Account", u["Account"]},
                    {"NickName", u["NickName"]},
                    {"SessionKey", u["SessionKey"]},
                    {"Guest", u.value("Guest", false)}};
    };
    auto captcha = [](const std::string& code) { return engine::base64Encode("captcha:" + code); };
    auto codeOf = [this](const char* key, const char* def) { return _world.value(key, std::string(def)); };
    auto giveReward = [](json& u, const json& reward) {
        u["Wealth"] = num(u, "Wealth") + num(reward, "WealthCount");
        u["Diamond"] = num(u, "Diamond") + num(reward, "DiamondCount");
        u["Ticket"] = num(u, "Ticket") + num(reward, "TicketCount");
        json& items = objectAt(u, "Items");
        for (const json& it : reward.value("Items", json::array())) {
            const std::string id = std::to_string(num(it, "ItemId"));
            items[id] = num(items, id.c_str()) + num(it, "ItemCount");
        }
    };
    _routes.reserve(64);

    // Accounts, captchas, SMS codes and binding.
    add("POST", "/v2/User/Guest2", {"ProductKey:int", "ClientKey", "Spm?", "AppId:int"}, "", "", [=, this](Call& c) {
        const std::string clientKey = c.text("ClientKey");
        if (clientKey.empty()) return refusal("Missing device");
        json infos = json::array();
        for (auto& [id, u] : objectAt(_world, "users").items()) {
            if (u.value("ClientKey", "") == clientKey && u.value("Guest", false)) infos.push_back(userInfo(u));
        }
        if (infos.empty()) infos.push_back(userInfo(newUser(clientKey)));
        return ok({{"UserInfos", infos}, {"UserId", infos[0]["UserId"]}});
    });
    add("GET", "/v2/Login/ArithmeticValidateCode", {"Uid:int", "Key", "AppId:int", "Tel:int"}, "", "", [=](Call&) {
        return ok({{"Base64Str", captcha(codeOf("arithmeticCode", "8"))}});
    });
    add("POST", "/v2/Login/CheckArithmeticValidateCode", {"Uid:int", "Key", "AppId:int", "ValidateCode", "Tel:int"}, "",
        "", [=](Call& c) {
            return c.text("ValidateCode") == codeOf("arithmeticCode", "8") ? ok() : refusal("Wrong answer");
        });
    add("POST", "/v2/Login/SmsValidateCode", {"Uid:int", "Key", "AppId:int", "ValidateCode", "Tel:int"}, "", "",
        [=, this](Call& c) {
            if (c.text("ValidateCode") != codeOf("smsCode", "123456")) return refusal("Wrong SMS code");
            const std::string tel = c.text("Tel");
            json infos = json::array();
            for (auto& [id, u] : objectAt(_world, "users").items()) {
                if (u.value("Mobile", "") == tel) infos.push_back(userInfo(u));
            }
            if (infos.empty()) {
                json& u = newUser("sms:" + tel);
                u["Mobile"] = tel;
                u["Guest"] = false;
                u["Account"] = tel;
                infos.push_back(userInfo(u));
            }
            return ok({{"UserInfos", infos}, {"Token", engine::md5Hex("token" + tel + today())}});
        });
    add("POST", "/v2/Sms", {"UserId:int", "SessionKey", "Type:int", "Tel", "AppId:int"}, "UserId", "SessionKey",
        [](Call& c) {
            const std::string& tel = c.text("Tel");
            const bool digits = tel.size() == 11 && std::all_of(tel.begin(), tel.end(), ::isdigit);
            if (!digits) return json{{"IsSucceed", false}, {"Message", "Wrong phone number"}};
            return json{{"IsSucceed", true}, {"Message", ""}};
        });
    add("POST", "/v2/BindMobile", {"UserId:int", "SessionKey", "Code", "Tel", "AppId:int"}, "UserId", "SessionKey",
        [=](Call& c) {
            if (c.text("Code") != codeOf("smsCode", "123456")) return refusal("Wrong SMS code");
            (*c.user)["Mobile"] = c.text("Tel");
            return ok();
        });
    add("GET", "/v2/User/UserBindMobile", {"Uid:int", "Key", "AppId:int"}, "Uid", "Key", [=](Call& c) {
        const std::string m = c.user->value("Mobile", "");
        return m.empty() ? refusal("No phone bound") : ok({{"MobileNum", m}});
    });
    add("GET", "/v2/Code/ValidateCode", {"uid:int", "key", "AppId:int"}, "uid", "key", [=](Call&) {
        return ok({{"Base64Str", captcha(codeOf("captchaCode", "4711"))}});
    });
    add("POST", "/v2/Code/ValidateCode", {"Uid:int", "Key", "ValidateCode", "Tel", "AppId:int"}, "Uid", "Key",
        [=](Call& c) {
            return c.text("ValidateCode") == codeOf("captchaCode", "4711") ? ok() : refusal("Wrong captcha");
        });
    add("POST", "/v2/user/GuestNormal", {"Uid:int", "Key", "UserName", "Password", "VerifyCode", "AppId:int"}, "Uid",
        "Key", [=](Call& c) {
            if (!c.user->value("Guest", false)) return refusal("Not a guest account");
            if (c.text("VerifyCode") != codeOf("smsCode", "123456")) return refusal("Wrong SMS code");
            if (c.text("Password").empty()) return refusal("Missing password");
            (*c.user)["Guest"] = false;
            (*c.user)["Account"] = c.text("UserName");
            (*c.user)["Mobile"] = c.text("UserName");
            (*c.user)["Password"] = c.text("Password");
            return ok();
        });
    add("POST", "/user/Guest2Normal", {"uid:int", "key", "username", "AppId:int", "password", "nickname", "sex:int"},
        "uid", "key", [=](Call& c) {
            if (!c.user->value("Guest", false)) return refusal("Not a guest account");
            (*c.user)["Guest"] = false;
            (*c.user)["Account"] = c.text("username");
            (*c.user)["Password"] = c.text("password");
            (*c.user)["NickName"] = c.text("nickname");
            return ok();
        });
    add("GET", "/v2/User/RandomNick", {"Uid:int", "Key", "AppId:int"}, "Uid", "Key", [this](Call&) {
        const json names = _world.value("nicknames", json::array({"无名氏"}));
        std::mt19937 rng(_drawSeed++);
        return names.empty() ? json("无名氏") : names[rng() % names.size()];
    })->answersText = true;
    add("GET", "/update/check", {"version?", "app?", "channel?", "percentile?:int"}, "", "", [this](Call&) {
        return _world.value("update", json{{"version", ""}, {"path", ""}});
    });

    // Tasks.
    auto tasksOf = [this](Call& c) {
        json out = json::array();
        json& progress = objectAt(*c.user, "Tasks");
        for (json t : _world.value("tasks", json::array())) {
            const std::string id = std::to_string(num(t, "QuestId"));
            if (progress.contains(id)) t.update(progress[id]);
            out.push_back(t);
        }
        return out;
    };
    auto rewardOf = [](const json& task) {
        json r = {
            {"DiamondCount", 0}, {"WealthCount", 0}, {"TicketCount", 0}, {"ActiveScore", 0}, {"Items", json::array()}};
        for (const json& p : task.value("Package", json::object()).value("PackageItem", json::array())) {
            switch (num(p, "PackageType", -1)) {
                case 0:
                    r["WealthCount"] = num(r, "WealthCount") + num(p, "Param1");
                    break;
                case 2:
                    r["Items"].push_back({{"ItemId", num(p, "Param1")}, {"ItemCount", num(p, "Param2")}});
                    break;
                case 4:
                    r["TicketCount"] = num(r, "TicketCount") + num(p, "Param1");
                    break;
                case 11:
                    r["DiamondCount"] = num(r, "DiamondCount") + num(p, "Param1");
                    break;
                case 13:
                    r["ActiveScore"] = num(r, "ActiveScore") + num(p, "Param1");
                    break;
                default:
                    break;
            }
        }
        return r;
    };
    auto claimable = [](const json& t) { return num(t, "Status") > 1 && !t.value("Rewarded", false); };
    add("GET", "/v2/UserTasks", {"AppId:int", "GameId:int", "Type?:int", "Uid:int", "Key", "Channel?"}, "Uid", "Key",
        [=](Call& c) {
            json out = json::array();
            for (const json& t : tasksOf(c)) {
                const int64_t type = num(t, "QuestType");
                if (c.has("Type") ? type == c.integer("Type") : type != 7) out.push_back(t);
            }
            return out;
        });
    add("POST", R"(/v2/TaskReward/(\d+))", {"Uid:int", "Key", "AppId:int"}, "Uid", "Key", [=](Call& c) {
        const int64_t id = c.pathInt(1);
        for (const json& t : tasksOf(c)) {
            if (num(t, "QuestId") != id) continue;
            if (!claimable(t))
                return refusal(t.value("Rewarded", false) ? "Reward already taken" : "Task not finished");
            const json r = rewardOf(t);
            objectAt(*c.user, "Tasks")[std::to_string(id)]["Rewarded"] = true;
            giveReward(*c.user, r);
            return ok(r);
        }
        return refusal("No such task");
    });
    add("POST", "/v2/UserQuests", {"Uid:int", "Key", "AppId:int", "GameId:int", "Type?:int"}, "Uid", "Key",
        [=](Call& c) {
            json out = json::array();
            for (const json& t : tasksOf(c)) {
                if (c.has("Type") && num(t, "QuestType") != c.integer("Type")) continue;
                if (!claimable(t)) continue;
                json r = rewardOf(t);
                objectAt(*c.user, "Tasks")[std::to_string(num(t, "QuestId"))]["Rewarded"] = true;
                giveReward(*c.user, r);
                out.push_back(ok(r));
            }
            return out.empty() ? refusal("Nothing to collect") : out;
        });

    // Daily sign-in.
    auto signInClassOk = [this](Call& c) {
        return c.pathInt(1) == num(_world.value("signIn", json::object()), "ClassId", 1);
    };
    auto signInRecord = [this](Call& c) {
        json s = c.user->value("SignIn", json::object());
        const json rewards = _world.value("signIn", json::object()).value("Rewards", json::array());
        return json{{"Today", today()},
                    {"SignInDates", s.value("Dates", json::array())},
                    {"ContSignInTimes", num(s, "Cont")},
                    {"TotalSignInTimes", num(s, "Total")},
                    {"MaxContSignInTimes", num(s, "MaxCont")},
                    {"Rewards", rewards}};
    };
    add("GET", R"(/v2/SignIn/ClassId/(\d+)/UserId/(\d+))", {"SessionKey", "AppId:int"}, "", "SessionKey", [=](Call& c) {
        return signInClassOk(c) ? ok(signInRecord(c)) : refusal("No such sign-in");
    })->pathUser = 2;
    add("POST", R"(/v2/SignIn/ClassId/(\d+)/UserId/(\d+))", {"SessionKey", "AppId:int"}, "", "SessionKey",
        [=, this](Call& c) {
            if (!signInClassOk(c)) return refusal("No such sign-in");
            json& s = objectAt(*c.user, "SignIn");
            json& dates = arrayAt(s, "Dates");
            const std::string day = today();
            if (!dates.empty() && dates.back() == day) return refusal("Already signed in today");
            const std::string yesterday = dateText(_options.clock() - 24 * 3600);
            const int64_t cont = (!dates.empty() && dates.back() == yesterday) ? num(s, "Cont") + 1 : 1;
            dates.push_back(day);
            s["Cont"] = cont;
            s["Total"] = num(s, "Total") + 1;
            s["MaxCont"] = std::max(cont, num(s, "MaxCont"));
            const json rewards = _world.value("signIn", json::object()).value("Rewards", json::array());
            json given = json::array();
            if (!rewards.empty()) {
                const json& r = rewards[static_cast<size_t>((cont - 1) % static_cast<int64_t>(rewards.size()))];
                giveReward(*c.user, r);
                given.push_back(r);
            }
            return ok({{"ContSignInTimes", cont}, {"HasGivenReward", given}});
        })
        ->pathUser = 2;

    // Lotteries and the dated activity.
    auto findLottery = [this](int64_t id) {
        for (const json& l : _world.value("lotteries", json::array())) {
            if (num(l, "Id") == id) return l;
        }
        return json();
    };
    auto opportunities = [this, findLottery](json& u, int64_t id) {
        json& l = objectAt(u, "Lottery");
        json& day = objectAt(l, "Day");
        const std::string key = std::to_string(id);
        if (l.value("Date", "") != today()) {
            l["Date"] = today();
            day = json::object();
        }
        if (!day.contains(key)) day[key] = num(findLottery(id), "DailyCount", 1);
        return &day[key];
    };
    add("GET", "/v2/Lottery/DrawResults",
        {"LotteryId:int", "PageSize:int", "PageIndex:int", "AppId:int", "Uid?:int", "Key?"}, "", "",
        [=, this](Call& c) {
            if (findLottery(c.integer("LotteryId")).is_null()) return refusal("No such lottery");
            if (c.has("Uid") != c.has("Key"))
                return refusal("Missing parameter " + std::string(c.has("Uid") ? "Key" : "Uid"));
            if (c.has("Uid")) {
                json* u = user(c.integer("Uid"));
                if (!u || u->value("SessionKey", "") != c.text("Key")) return refusal("Please log in again");
            }
            json all = json::array();
            for (const json& r : _world.value("drawResults", json::array())) {
                if (num(r, "LotteryId") == c.integer("LotteryId")) all.push_back(r);
            }
            return ok({{"Records", page(all, c.integer("PageIndex"), c.integer("PageSize"))}});
        });
    add("POST", "/v2/Lottery/DrawResult", {"Uid:int", "Key", "LotteryId:int", "AppId:int"}, "Uid", "Key",
        [=, this](Call& c) {
            const json l = findLottery(c.integer("LotteryId"));
            if (l.is_null()) return refusal("No such lottery");
            json* left = opportunities(*c.user, c.integer("LotteryId"));
            if (left->get<int64_t>() <= 0) return refusal("No draws left today");
            *left = left->get<int64_t>() - 1;
            const json items = l.value("Items", json::array());
            int64_t total = 0;
            for (const json& it : items) total += std::max<int64_t>(0, num(it, "Weight"));
            int64_t itemId = 0;
            if (total > 0) {
                std::mt19937 rng(_drawSeed++);
                int64_t roll = static_cast<int64_t>(rng() % static_cast<uint64_t>(total));
                for (const json& it : items) {
                    roll -= std::max<int64_t>(0, num(it, "Weight"));
                    if (roll < 0) {
                        itemId = num(it, "ItemId");
                        if (itemId != 0) {
                            giveReward(*c.user, it.value("Reward", json::object()));
                            arrayAt(_world, "drawResults")
                                .push_back({{"LotteryId", num(l, "Id")},
                                            {"Nickname", c.user->value("NickName", "")},
                                            {"ItemName", it.value("ItemName", "")}});
                        }
                        break;
                    }
                }
            }
            return ok({{"ItemId", itemId}, {"Opportunities", *left}});
        });
    add("GET", "/v2/Activity/CurrentFeeValue", {"LotteryId:int"}, "", "", [=](Call& c) {
        const json l = findLottery(c.integer("LotteryId"));
        if (l.is_null()) return refusal("No such lottery");
        return ok({{"FeeValue", num(l, "FeeValue")}, {"FeeType", num(l, "FeeType")}});
    });
    add("GET", "/v2/Login/UserInfo", {"Uid:int", "Key", "AppId:int"}, "Uid", "Key", [=, this](Call& c) {
        json list = json::array();
        for (const json& l : _world.value("lotteries", json::array())) {
            list.push_back({{"Id", num(l, "Id")}, {"Count", *opportunities(*c.user, num(l, "Id"))}});
        }
        return ok({{"Lottery", list}});
    });
    add("POST", "/v2/Activity/201708", {"Uid:int", "Key", "Type:int", "AppId:int"}, "Uid", "Key", [=](Call& c) {
        json& a = objectAt(*c.user, "Activity201708");
        if (a.value("Exchanged", false)) return refusal("Already exchanged");
        a["Exchanged"] = true;
        a["Type"] = c.integer("Type");
        return ok();
    });
    add("GET", "/v2/Activity/201708/Check", {"Uid:int", "Key", "AppId:int"}, "Uid", "Key", [=](Call& c) {
        return ok({{"Exchanged", c.user->value("Activity201708", json::object()).value("Exchanged", false)}});
    });

    // Mails.
    auto mailAt = [](Call& c, int64_t id) -> json* {
        for (json& m : arrayAt(*c.user, "Mails")) {
            if (num(m, "Id") == id) return &m;
        }
        return nullptr;
    };
    auto takeAttachment = [=](json& u, json& m, json& group, json& items) {
        json& a = objectAt(m, "Attachment");
        if (a.value("Acquired", true)) return false;
        a["Acquired"] = true;
        for (const json& g : a.value("PackageItemsGroup", json::array())) {
            group.push_back(g);
            json reward;
            switch (num(g, "GiveItemType", -1)) {
                case 0:
                    reward["WealthCount"] = num(g, "GiveItemCount");
                    break;
                case 11:
                    reward["DiamondCount"] = num(g, "GiveItemCount");
                    break;
                case 4:
                    reward["TicketCount"] = num(g, "GiveItemCount");
                    break;
                case 2:
                    reward["Items"] =
                        json::array({{{"ItemId", num(g, "GiveItemParam1")}, {"ItemCount", num(g, "GiveItemCount")}}});
                    items.push_back({{"Id", num(g, "GiveItemParam1")}, {"Count", num(g, "GiveItemCount")}});
                    break;
                default:
                    break;
            }
            giveReward(u, reward);
        }
        return true;
    };
    add("GET", "/v2/mails", {"Uid:int", "Key", "AppId:int"}, "Uid", "Key",
        [](Call& c) { return arrayAt(*c.user, "Mails"); });
    add("DELETE", "/v2/mails", {"Uid:int", "Key", "AppId:int"}, "Uid", "Key", [=](Call& c) {
        json kept = json::array();
        for (const json& m : arrayAt(*c.user, "Mails")) {
            const bool pending = !m.value("Attachment", json::object()).value("Acquired", true);
            if (!m.value("Readed", false) || pending) kept.push_back(m);
        }
        (*c.user)["Mails"] = kept;
        return ok();
    });
    add("POST", "/v2/MailAttachments", {"Uid:int", "Key", "AppId:int"}, "Uid", "Key", [=](Call& c) {
        json group = json::array(), items = json::array();
        bool any = false;
        for (json& m : arrayAt(*c.user, "Mails")) any = takeAttachment(*c.user, m, group, items) || any;
        if (!any) return refusal("No attachment to collect");
        return ok({{"Attachment", {{"PackageItemsGroup", group}, {"ItemsGroup", items}}}});
    });
    add("POST", R"(/v2/MailAttachment/(\d+))", {"Uid:int", "Key", "AppId:int"}, "Uid", "Key", [=](Call& c) {
        json* m = mailAt(c, c.pathInt(1));
        if (!m) return refusal("No such mail");
        json group = json::array(), items = json::array();
        if (!takeAttachment(*c.user, *m, group, items)) return refusal("No attachment to collect");
        (*m)["Readed"] = true;
        return ok({{"Attachment", {{"PackageItemsGroup", group}, {"ItemsGroup", items}}}});
    });
    add("POST", R"(/v2/MailReaded/(\d+))", {"Uid:int", "Key", "AppId:int"}, "Uid", "Key", [=](Call& c) {
        json* m = mailAt(c, c.pathInt(1));
        if (!m) return refusal("No such mail");
        (*m)["Readed"] = true;
        return ok();
    });
    add("POST", "/v2/MailReadeds", {"Uid:int", "Key", "AppId:int"}, "Uid", "Key", [=](Call& c) {
        for (json& m : arrayAt(*c.user, "Mails")) m["Readed"] = true;
        return ok();
    });
    add("GET", "/v2/mail/mailid", {"Uid:int", "Key", "AppId:int", "MailId:int"}, "Uid", "Key", [=](Call& c) {
        json* m = mailAt(c, c.integer("MailId"));
        return m ? ok({{"Mail", *m}}) : refusal("No such mail");
    });
    add("DELETE", "/v2/mail/mailid", {"Uid:int", "Key", "AppId:int", "MailId:int"}, "Uid", "Key", [=](Call& c) {
        json& mails = arrayAt(*c.user, "Mails");
        for (size_t i = 0; i < mails.size(); ++i) {
            if (num(mails[i], "Id") == c.integer("MailId")) {
                mails.erase(i);
                return ok();
            }
        }
        return refusal("No such mail");
    });

    // Ranks, mottoes and invite codes.
    auto rankAnswer = [=, this](Call& c, const char* list, const char* flagName, int type) {
        json rank = _world.value(list, json::array());
        json self = {{"UserId", c.userId},
                     {"NickName", c.user->value("NickName", "")},
                     {"SignATure", c.user->value("Motto", "")},
                     {flagName, num(c.user->value("RBStatus", json::object()), std::to_string(type).c_str(), 1)}};
        return ok({{"Rank", rank}, {"Self", self}, {"ExpirationTime", static_cast<int64_t>(_options.clock()) + 600}});
    };
    add("GET", "/v2/Rank/UserVipRank", {"uid:int", "key", "AppId:int", "Spm?"}, "uid", "key",
        [=](Call& c) { return rankAnswer(c, "vipRank", "RBStatus", 1); });
    add("GET", "/v2/Rank/UserScoreRank", {"AppId:int", "GameId:int", "Uid:int", "Key"}, "Uid", "Key",
        [=](Call& c) { return rankAnswer(c, "scoreRank", "RbStatus", 3); });
    add("GET", "/v2/Rank/GameWinRoundRank", {"uid:int", "key", "AppId:int"}, "uid", "key", [=, this](Call&) {
        return ok({{"Rank", _world.value("winRoundRank", json::array())}});
    });
    add("POST", "/v2/Rank/EditRBStatus", {"Uid:int", "Key", "RBStatus:int", "Type:int", "AppId:int"}, "Uid", "Key",
        [=](Call& c) {
            const int64_t type = c.integer("Type"), status = c.integer("RBStatus");
            if (type != 1 && type != 3) return refusal("No such list");
            if (status != 0 && status != 1) return refusal("Wrong status");
            objectAt(*c.user, "RBStatus")[std::to_string(type)] = status;
            return ok();
        });
    add("POST", "/v2/Rank/EditSignATure", {"Uid:int", "Key", "SignATure", "AppId:int"}, "Uid", "Key", [=](Call& c) {
        if (c.text("SignATure").size() > 120) return refusal("Motto too long");
        (*c.user)["Motto"] = c.text("SignATure");
        return ok();
    });
    add("POST", "/v2/User/BindingInviteCode", {"Uid:int", "Key", "InviteCode", "AppId:int"}, "Uid", "Key",
        [=, this](Call& c) {
            if (c.user->contains("InviteCode")) return refusal("An invite code is already bound");
            const json codes = _world.value("inviteCodes", json::array());
            const std::string code = c.text("InviteCode");
            if (std::find(codes.begin(), codes.end(), json(code)) == codes.end()) return refusal("Unknown invite code");
            (*c.user)["InviteCode"] = code;
            return ok();
        });
    add("POST", "/v2/User/CheckBindingInviteCode", {"Uid:int", "Key", "AppId:int"}, "Uid", "Key",
        [=](Call& c) { return c.user->contains("InviteCode") ? refusal("An invite code is already bound") : ok(); });

    // Prizes.
    auto templateOf = [this](int64_t id) -> json* {
        for (json& t : arrayAt(_world, "prizeTemplates")) {
            if (num(t, "PrizeTemplateId") == id) return &t;
        }
        return nullptr;
    };
    auto pagedAnswer = [=](Call& c, const json& all) {
        if (c.integer("PrizeExchangeType") != 1) return refusal("Wrong exchange type");
        return ok({{"Items", page(all, c.integer("PageIndex"), c.integer("PageSize"))},
                   {"TotalNum", all.size()},
                   {"CurrentPageIndex", c.integer("PageIndex")}});
    };
    auto addressOk = [](Call& c) {
        const int n = c.has("ReceiverAddress") + c.has("ReceiverName") + c.has("ContactTel");
        return n == 0 || n == 3;
    };
    const auto pagedParams = {"Uid:int", "Key", "PageIndex:int", "PageSize:int", "AppId:int", "PrizeExchangeType:int"};
    add("GET", "/v2/Prize/PrizeTemplateList", pagedParams, "Uid", "Key",
        [=, this](Call& c) { return pagedAnswer(c, _world.value("prizeTemplates", json::array())); });
    add("POST", "/v2/Prize/MyPrizeList", pagedParams, "Uid", "Key",
        [=](Call& c) { return pagedAnswer(c, c.user->value("Prizes", json::array())); });
    add("GET", "/v2/Prize/PrizeExchangeLogList", pagedParams, "Uid", "Key",
        [=](Call& c) { return pagedAnswer(c, c.user->value("PrizeLog", json::array())); });
    add("POST", "/v2/Prize/PrizeTemplateDetail", {"Uid:int", "Key", "PrizeTemplateId:int", "AppId:int"}, "Uid", "Key",
        [=](Call& c) {
            json* t = templateOf(c.integer("PrizeTemplateId"));
            if (!t) return refusal("No such prize");
            return ok({{"PrizeName", t->value("PrizeName", "")},
                       {"StockQty", num(*t, "StockQty")},
                       {"PrizeDetail", t->value("PrizeDetail", "")}});
        });
    add("POST", "/v2/Prize/PrizeDetail", {"Uid:int", "Key", "PrizeId:int", "AppId:int"}, "Uid", "Key", [=](Call& c) {
        for (const json& p : c.user->value("Prizes", json::array())) {
            if (num(p, "PrizeId") == c.integer("PrizeId")) return ok(p);
        }
        return refusal("No such prize");
    });
    add("POST", "/v2/Prize/PrizeTicketExchange",
        {"Uid:int", "Key", "PrizeTemplateId:int", "ExchangeAmount:int", "ReceiverAddress?", "ReceiverName?",
         "ContactTel?", "AppId:int"},
        "Uid", "Key", [=, this](Call& c) {
            if (!addressOk(c)) return refusal("Incomplete address");
            json* t = templateOf(c.integer("PrizeTemplateId"));
            if (!t) return refusal("No such prize");
            const int64_t amount = c.integer("ExchangeAmount");
            if (amount < 1) return refusal("Wrong amount");
            if (num(*t, "StockQty") < amount) return refusal("Out of stock");
            if (t->value("NeedsAddress", false) && !c.has("ReceiverAddress")) return refusal("Address needed");
            const int64_t price = num(*t, "ExchangePrice") * amount;
            if (num(*c.user, "Ticket") < price) return refusal("Not enough award tickets");
            (*c.user)["Ticket"] = num(*c.user, "Ticket") - price;
            (*t)["StockQty"] = num(*t, "StockQty") - amount;
            const int64_t prizeId = num(_world, "nextPrizeId", 1);
            _world["nextPrizeId"] = prizeId + 1;
            json prize = {{"PrizeId", prizeId},
                          {"PrizeTemplateId", num(*t, "PrizeTemplateId")},
                          {"PrizeName", t->value("PrizeName", "")},
                          {"PrizeNum", amount},
                          {"PrizeDetail", t->value("PrizeDetail", "")},
                          {"PrizeType", num(*t, "PrizeType")}};
            if (c.has("ReceiverAddress")) {
                prize["Receiver"] = {{"Address", c.text("ReceiverAddress")},
                                     {"Name", c.text("ReceiverName")},
                                     {"Tel", c.text("ContactTel")}};
            }
            arrayAt(*c.user, "Prizes").push_back(prize);
            arrayAt(*c.user, "PrizeLog")
                .push_back({{"PrizeName", t->value("PrizeName", "")},
                            {"PrizeExchangeTime", static_cast<int64_t>(_options.clock())},
                            {"PrizeStatus", 0}});
            return ok();
        });
    add("POST", "/v2/Prize/PrizeExchange",
        {"Uid:int", "Key", "PrizeId:int", "ReceiverAddress?", "ReceiverName?", "ContactTel?", "AppId:int"}, "Uid",
        "Key", [=](Call& c) {
            if (!addressOk(c)) return refusal("Incomplete address");
            json& prizes = arrayAt(*c.user, "Prizes");
            for (size_t i = 0; i < prizes.size(); ++i) {
                if (num(prizes[i], "PrizeId") != c.integer("PrizeId")) continue;
                if (!c.has("ReceiverAddress") && !prizes[i].contains("Receiver")) return refusal("Address needed");
                prizes.erase(i);
                return ok();
            }
            return refusal("No such prize");
        });
    add("POST", R"(/v2/UserTicketReward/(\d+))", {"Uid:int", "Key", "Count:int", "AppId:int"}, "Uid", "Key",
        [=](Call& c) {
            json& got = objectAt(*c.user, "TicketRewards");
            const std::string id = std::to_string(c.pathInt(1));
            if (got.value(id, false)) return refusal("Already received");
            got[id] = true;
            (*c.user)["Ticket"] = num(*c.user, "Ticket") + c.integer("Count");
            return ok();
        });

    // Auction house.
    auto offers = [this]() -> json& { return arrayAt(_world, "auctions"); };
    add("GET", "/v2/Auction/AuctionItemsOrder", {"uid:int", "key", "AuctionCode", "AppId:int"}, "uid", "key",
        [=](Call& c) {
            json found = json::array();
            for (const json& o : offers()) {
                if (o.value("ItemAuctionCode", "") == c.text("AuctionCode") && num(o, "AuctionStatus") == 1) {
                    found.push_back(o);
                }
            }
            return found.empty() ? refusal("No offer with this code") : ok({{"Records", found}});
        });
    add("GET", "/v2/Auction/UserAuctionItems", {"uid:int", "key", "AppId:int"}, "uid", "key", [=, this](Call& c) {
        json records = json::array();
        const json names = _world.value("itemNames", json::object());
        for (auto& [id, count] : objectAt(*c.user, "Items").items()) {
            if (count.get<int64_t>() > 0) {
                records.push_back(
                    {{"ItemId", std::stoll(id)}, {"ItemName", names.value(id, "")}, {"ItemCount", count}});
            }
        }
        return ok({{"Records", records}});
    });
    add("GET", "/v2/Auction/MyAuctionItemsOrder", {"uid:int", "key", "AppId:int"}, "uid", "key", [=](Call& c) {
        json mine = json::array();
        for (const json& o : offers()) {
            if (num(o, "AuctioneerId") == c.userId) mine.push_back(o);
        }
        return ok({{"Records", mine}});
    });
    add("POST", "/v2/Auction/ItemAuction",
        {"Uid:int", "Key", "ItemId:int", "Price:int", "AuctionCount:int", "AppId:int"}, "Uid", "Key",
        [=, this](Call& c) {
            const int64_t count = c.integer("AuctionCount"), price = c.integer("Price");
            if (count < 1 || price < 1) return refusal("Wrong price or count");
            json& items = objectAt(*c.user, "Items");
            const std::string id = std::to_string(c.integer("ItemId"));
            if (num(items, id.c_str()) < count) return refusal("Not enough items");
            items[id] = num(items, id.c_str()) - count;
            const int64_t auctionId = num(_world, "nextAuctionId", 1);
            _world["nextAuctionId"] = auctionId + 1;
            const std::string code = "A" + std::to_string(100000 + auctionId);
            offers().push_back({{"ItemAuctionId", auctionId},
                                {"ItemAuctionCode", code},
                                {"ItemId", c.integer("ItemId")},
                                {"ItemAuctionName", _world.value("itemNames", json::object()).value(id, "")},
                                {"AuctionCount", count},
                                {"AuctionPrice", price},
                                {"AuctioneerId", c.userId},
                                {"AuctioneerNickname", c.user->value("NickName", "")},
                                {"AuctionStatus", 1},
                                {"ExpireTime", static_cast<int64_t>(_options.clock()) + 3 * 24 * 3600}});
            return ok({{"ItemAuctionCode", code}});
        });
    auto offerAt = [=](int64_t id) -> json* {
        for (json& o : offers()) {
            if (num(o, "ItemAuctionId") == id) return &o;
        }
        return nullptr;
    };
    add("POST", "/v2/Auction/ItemCancel", {"Uid:int", "Key", "AuctionId:int", "AppId:int"}, "Uid", "Key", [=](Call& c) {
        json* o = offerAt(c.integer("AuctionId"));
        if (!o || num(*o, "AuctioneerId") != c.userId) return refusal("No such offer");
        if (num(*o, "AuctionStatus") != 1) return refusal("The offer is closed");
        (*o)["AuctionStatus"] = 3;
        json& items = objectAt(*c.user, "Items");
        const std::string id = std::to_string(num(*o, "ItemId"));
        items[id] = num(items, id.c_str()) + num(*o, "AuctionCount");
        return ok();
    });
    add("POST", "/v2/Auction/BuyProps", {"Uid:int", "Key", "AuctionId:int", "AppId:int"}, "Uid", "Key",
        [=, this](Call& c) {
            json* o = offerAt(c.integer("AuctionId"));
            if (!o || num(*o, "AuctionStatus") != 1) return refusal("The offer is closed");
            if (num(*o, "AuctioneerId") == c.userId) return refusal("This is your own offer");
            const int64_t price = num(*o, "AuctionPrice");
            if (num(*c.user, "Wealth") < price) return refusal("Not enough wealth");
            (*c.user)["Wealth"] = num(*c.user, "Wealth") - price;
            if (json* seller = user(num(*o, "AuctioneerId"))) (*seller)["Wealth"] = num(*seller, "Wealth") + price;
            json& items = objectAt(*c.user, "Items");
            const std::string id = std::to_string(num(*o, "ItemId"));
            items[id] = num(items, id.c_str()) + num(*o, "AuctionCount");
            (*o)["AuctionStatus"] = 2;
            (*o)["DealerId"] = c.userId;
            (*o)["DealerNickName"] = c.user->value("NickName", "");
            (*o)["DealTime"] = static_cast<int64_t>(_options.clock());
            return ok();
        });

    // Orders, month cards, relief fund and round logs.
    auto recharge = [this](int64_t id) {
        for (const json& r : _world.value("recharges", json::array())) {
            if (num(r, "RechargeId") == id) return r;
        }
        return json();
    };
    add("POST", "/v2/Recharge/Order",
        {"Uid:int", "Key", "RechargeId:int", "AppId:int", "Channel", "platform", "OrderInfo?"}, "Uid", "Key",
        [=, this](Call& c) {
            const json r = recharge(c.integer("RechargeId"));
            if (r.is_null()) return refusal("No such package");
            const int64_t order = num(_world, "nextOrderId", 1);
            _world["nextOrderId"] = order + 1;
            arrayAt(*c.user, "Orders")
                .push_back(
                    {{"OrderId", order}, {"RechargeId", c.integer("RechargeId")}, {"Channel", c.text("Channel")}});
            return ok({{"OrderId", "SIM" + std::to_string(order)},
                       {"Price", r.value("Price", json(0))},
                       {"ProductName", r.value("Name", "")},
                       {"NotifyUrl", ""}});
        });
    add("POST", "/v2/Recharge/UserPurchaseCountCheck", {"Uid:int", "Key", "RechargeId:int", "AppId:int"}, "Uid", "Key",
        [=](Call& c) {
            const json r = recharge(c.integer("RechargeId"));
            if (r.is_null()) return refusal("No such package");
            const json bought = c.user->value("Bought", json::object());
            const int64_t n = num(bought, std::to_string(c.integer("RechargeId")).c_str());
            const int64_t limit = num(r, "PurchaseLimit", 0);
            return (limit == 0 || n < limit) ? ok() : refusal("Already bought");
        });
    auto monthCard = [this]() { return _world.value("monthCard", json::object()); };
    add("GET", "/v2/UserRechargeData/MonthCard", {"Uid:int", "Key", "AppId:int"}, "Uid", "Key", [=, this](Call& c) {
        const json m = c.user->value("MonthCard", json::object());
        return ok({{"MonthCard", monthCard()},
                   {"Days", num(m, "Days")},
                   {"HasReceived", m.value("LastReceived", "") == today()}});
    });
    add("POST", "/v2/UserRechargeData/MonthCard", {"Uid:int", "Key", "AppId:int"}, "Uid", "Key", [=, this](Call& c) {
        json& m = objectAt(*c.user, "MonthCard");
        if (num(m, "Days") <= 0) return refusal("No month card");
        if (m.value("LastReceived", "") == today()) return refusal("Already received today");
        m["LastReceived"] = today();
        m["Days"] = num(m, "Days") - 1;
        const int64_t wealth = num(monthCard(), "DailyReturnWealth");
        (*c.user)["Wealth"] = num(*c.user, "Wealth") + wealth;
        return ok({{"DailyWealth", wealth}, {"Days", m["Days"]}, {"MonthCard", monthCard()}});
    });
    add("GET", "/v2/UserRechargeData/MonthCardList", {"Uid:int", "Key", "AppId:int"}, "Uid", "Key", [=, this](Call&) {
        return ok({{"MonthCardItem", _world.value("monthCardItems", json::array())}});
    });
    auto reliefParams = {"AppId:int", "GameId:int", "Uid:int", "Key", "Channel?", "SignKey", "ClientKey"};
    auto signed_ = [this](Call& c) {
        const std::string constant = _world.value("signConstant", std::string());
        return constant.size() == 16 && c.text("SignKey") == engine::md5Hex(c.text("Key") + constant);
    };
    auto reliefState = [this](json& u) -> json& {
        json& r = objectAt(u, "Relief");
        if (r.value("Date", "") != today()) {
            r["Date"] = today();
            r["Left"] = num(_world.value("relief", json::object()), "TotalCount", 2);
        }
        return r;
    };
    auto reliefInfo = [=, this](json& u) {
        const json cfg = _world.value("relief", json::object());
        json& r = reliefState(u);
        const bool eligible = num(u, "Wealth") < num(cfg, "Threshold", 1000) && num(r, "Left") > 0;
        return json{{"Status", eligible ? 1 : 0},
                    {"Wealth", num(cfg, "Wealth", 3000)},
                    {"TotalCount", num(cfg, "TotalCount", 2)},
                    {"CurrentCount", num(r, "Left")}};
    };
    add("GET", "/v2/Game/ReliefWealth", reliefParams, "Uid", "Key", [=](Call& c) {
        if (!signed_(c)) return refusal("Bad signature");
        return ok(reliefInfo(*c.user));
    });
    add("POST", "/v2/Game/ReliefWealth", reliefParams, "Uid", "Key", [=](Call& c) {
        if (!signed_(c)) return refusal("Bad signature");
        json info = reliefInfo(*c.user);
        if (num(info, "Status") != 1) {
            info["IsSuccess"] = false;
            info["Message"] = "No relief fund for you now";
            return info;
        }
        json& r = reliefState(*c.user);
        r["Left"] = num(r, "Left") - 1;
        (*c.user)["Wealth"] = num(*c.user, "Wealth") + num(info, "Wealth");
        info = reliefInfo(*c.user);
        return ok(info);
    });
    add("GET", "/v2/GameBox/RoundLogs", {"uid:int", "key", "gameId", "appId:int", "TimeStamp:int"}, "uid", "key",
        [=, this](Call& c) {
            std::vector<int64_t> games;
            std::stringstream ss(c.text("gameId"));
            for (std::string part; std::getline(ss, part, '&');) {
                auto g = toInt(part);
                if (!g) return refusal("Parameter gameId is not a list of numbers");
                games.push_back(*g);
            }
            const int64_t since = c.integer("TimeStamp");
            int64_t newest = since;
            json data = json::array();
            for (const json& r : _world.value("roundLogs", json::array())) {
                const int64_t t = num(r, "TimeStamp");
                const json players = r.value("PlayerIds", json::array());
                const bool mine = std::find(players.begin(), players.end(), json(c.userId)) != players.end();
                if (t <= since || !mine) continue;
                if (std::find(games.begin(), games.end(), num(r, "GameId")) == games.end()) continue;
                json rec = r;
                rec.erase("PlayerIds");
                rec.erase("TimeStamp");
                data.push_back(rec);
                newest = std::max(newest, t);
            }
            return ok({{"TimeStamp", newest}, {"Data", data}});
        });
}

}  // namespace sim
