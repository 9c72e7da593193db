// Random bytes as the answers of the web API, through the real client path:
// VeskApiClientLua's status and JSON handling, then the answer handlers of
// VeskApiRequestLua that read fields and store them in the shared hall data.
// The HTTP client answers from its responder, so nothing leaves the process
// and every run is the same for the same bytes.
//
// Input: answers in a row, each [request][status][U16 length][body]; a status
// byte with 0x40 set puts the body's parts into the fields the handlers read,
// 0x80 makes the exchange fail. After
// each one the delivered values and the stored data are written out as JSON
// (as a screen or a log line would) and checked: a failed answer stores nothing,
// and nothing a handler throws is left to the main loop to swallow.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/network/HttpClient.h"
#include "fuzz/webapi_ops.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"

namespace {

using fuzzsupport::fuzzEnv;
using fuzzsupport::kStatuses;
using hall::VeskApiRequestLua;
using nlohmann::json;
using Cb = VeskApiRequestLua::Callback;

const std::vector<fuzzsupport::Op>& ops() {
    return fuzzsupport::webApiOps();
}

// The answer the responder gives next.
engine::HttpResponse g_answer;
std::vector<hall::HallEventArgs> g_delivered;

// The fields the handlers read, each given the text of one part of the bytes
// (parts split at 0x01), so that values of every type reach them soon.
std::string shaped(const std::string& raw) {
    static const char* const kFields[] = {"IsSuccess", "TimeStamp", "Data", "Status", "Message"};
    std::string out = "{";
    size_t start = 0;
    for (const char* field : kFields) {
        if (start > raw.size()) break;
        size_t end = raw.find('\x01', start);
        if (end == std::string::npos) end = raw.size();
        if (out.size() > 1) out += ',';
        out += std::string("\"") + field + "\":" + raw.substr(start, end - start);
        start = end + 1;
    }
    return out + "}";
}

struct World {
    hall::HallContext ctx;
    engine::HttpClient http;
    std::unique_ptr<hall::VeskApi> api;
    World() {
        http.setResponder([](const engine::HttpRequest&) { return std::optional<engine::HttpResponse>(g_answer); });
        // Recorded, then on to the hall bus as the app would have it.
        api = std::make_unique<hall::VeskApi>(fuzzEnv(), &http, [](int id, const hall::HallEventArgs& a) {
            g_delivered.push_back(a);
            hall::theHallEventMgr().sendUiHandler(id, a);
        });
    }
};

// What the shared data holds of web answers.
json stored() {
    const hall::HallDataMgr& d = hall::theHallDataMgr();
    return {{"signInInfo", d.signInInfo},
            {"reliefWealthInfo", d.reliefWealthInfo},
            {"gameBoxRecordList", d.gameBoxRecordList},
            {"lastRoundLog", d.lastRoundLog ? json(*d.lastRoundLog) : json()}};
}

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World* world = [] {
        // The main loop logs and swallows what a callback throws; here that
        // is a fault of the answer handling, so it stops the run.
        engine::setLogSink([](const std::string& line) {
            if (line.rfind("main loop callback failed", 0) == 0) {
                std::fprintf(stderr, "%s\n", line.c_str());
                std::abort();
            }
        });
        engine::MainQueue::instance().clear();
        return new World;
    }();
    hall::theHallDataMgr().clean();
    VeskApiRequestLua& api = world->api->request();
    const Cb record = [](bool ok, const json& d) { g_delivered.push_back(hall::HallEventArgs::of(ok, d)); };

    size_t pos = 0;
    while (pos + 4 <= size) {
        const uint8_t op = data[pos];
        const uint8_t status = data[pos + 1];
        const size_t len = data[pos + 2] | (data[pos + 3] << 8);
        pos += 4;
        const size_t n = len < size - pos ? len : size - pos;
        g_answer = engine::HttpResponse{};
        g_answer.status = kStatuses[status % std::size(kStatuses)];
        g_answer.succeed = g_answer.status != 0 && !(status & 0x80);
        g_answer.error = g_answer.succeed ? "" : "fuzzed failure";
        const std::string raw(reinterpret_cast<const char*>(data + pos), n);
        g_answer.body = (status & 0x40) ? shaped(raw) : raw;
        pos += n;

        const json before = stored();
        g_delivered.clear();
        ops()[op % ops().size()](api, record);
        engine::MainQueue::instance().drain();

        const json after = stored();
        (void)after.dump();
        check(after["signInInfo"].is_object() && after["reliefWealthInfo"].is_object() &&
              after["gameBoxRecordList"].is_array());
        // The round-log cursor goes back out as it came: a whole number from 0 up.
        check(!hall::theHallDataMgr().lastRoundLog || *hall::theHallDataMgr().lastRoundLog >= 0);
        for (const hall::HallEventArgs& a : g_delivered) {
            const bool ok = a.size() > 0 && a.get<bool>(0);
            for (size_t i = 1; i < a.size(); ++i) {
                if (const json* j = std::any_cast<json>(&a.values()[i])) (void)j->dump();
            }
            // A failed answer leaves the shared data as it was.
            if (!ok) check(after == before);
        }
    }
    return 0;
}
