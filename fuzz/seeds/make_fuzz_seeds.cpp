// Writes the seed corpora of the fuzz targets: make_fuzz_seeds <source root> <out folder>.
// Each target gets <out>/<target>/<name>; scripts/fuzz-seeds.sh writes them
// into fuzz/corpus/. Seeds are inputs a reader takes whole, so the fuzzer starts
// deep inside the decoders instead of at their first refusal:
//   layout          the layouts and animations under res/ as they are
//   resource_files  every file the resource readers take, behind the two bytes
//                   that pick the reader
//   table_packets   packet runs made by the tests' packet builder, each checked
//                   to be taken by the client
//   webapi_answers  the simulated web API's answers to each request of the target
// Files named regress-* in fuzz/corpus are inputs that found faults; this
// program never writes or removes them.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "baohuang/models/GameClientEx.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/network/HttpClient.h"
#include "fuzz/resource_tables.h"
#include "fuzz/webapi_ops.h"
#include "hall/HallContext.h"
#include "native/sim/webapi/WebApiServer.h"
#include "native/table/GameTable.h"
#include "tests/baohuang/support/PacketBuilder.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::Body;

namespace {

fs::path g_root, g_out;
std::map<std::string, int> g_counts;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "make_fuzz_seeds: cannot read %s\n", p.c_str());
        std::exit(1);
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void seed(const std::string& target, const std::string& name, const std::string& bytes) {
    const fs::path dir = g_out / target;
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << bytes;
    ++g_counts[target];
}

std::string slug(const fs::path& rel) {
    std::string s = rel.generic_string();
    for (char& c : s)
        if (c == '/') c = '_';
    return s;
}

// ---- layouts ----

void layoutSeeds() {
    for (const char* dir : {"res/ui", "res/animation"}) {
        for (const auto& e : fs::recursive_directory_iterator(g_root / dir)) {
            if (e.is_regular_file() && e.path().extension() == ".json")
                seed("layout", slug(fs::relative(e.path(), g_root / "res")), readFile(e.path()));
        }
    }
    seed("layout", "richtext.xml",
         "<font color='#FFEE00' size='24'>gold <b>bold</b><i>x</i></font><br/><img src='a.png'/>"
         "<a href='vedadiri://hall?x=1'>link</a>");
}

// ---- resource files ----

std::string picked(uint8_t reader, uint8_t pick, const std::string& bytes) {
    return std::string{char(reader), char(pick)} + bytes;
}

void resourceSeeds() {
    using namespace fuzzsupport;
    const auto& tables = hallTables();
    for (size_t i = 0; i < tables.size(); ++i) {
        const fs::path file = g_root / "res" / tables[i].path;
        if (!fs::exists(file)) continue;
        const std::string bytes = readFile(file);
        // The pick's top bit chooses the release channel; both shop rules get a seed.
        const auto other = uint8_t(i);
        const auto release = uint8_t(128 + (i + tables.size() - 128 % tables.size()) % tables.size());
        seed("resource_files", "table-" + slug(tables[i].path), picked(kHallTable, other, bytes));
        seed("resource_files", "table-release-" + slug(tables[i].path), picked(kHallTable, release, bytes));
    }
    const std::string popup = readFile(g_root / "res/config/popup.json");
    const std::string xml = "<?xml version=\"1.0\"?><root><item id=\"1\" name=\"a\">text</item><item id=\"2\"/></root>";
    seed("resource_files", "helpers-json", picked(kHallHelpers, 0, popup));
    seed("resource_files", "helpers-xml", picked(kHallHelpers, 1, xml));
    seed("resource_files", "helpers-keyvalue", picked(kHallHelpers, 2, "uid=10001&key=abc&name=%E6%B8%B8"));
    seed("resource_files", "user-orders",
         picked(kHallUserFiles, 1, R"({"orderId":"A-1","amount":6,"payType":"Alipay"})"));
    seed("resource_files", "user-config",
         picked(kHallUserFiles, 0, "[Hall]\nLastLoginDate=2025-12-30\nLastHallScene=1\n[Public]\nCount=3\n"));
    seed("resource_files", "native-ini", picked(kNativeIni, 0, readFile(g_root / "res/config/config.ini")));
    seed("resource_files", "device-store",
         picked(kDeviceStore, 0,
                R"({"sound-bg-switch":true,"sound-bg":50,"sound-ef-switch":false,"sound-ef":90,"appSpm":"spm01"})"));
    seed("resource_files", "accounts",
         picked(kAccountStore, 0,
                R"([{"loginType":1,"userId":10001,"tokenExpireTime":0,"thirdPlatformId":"","userName":"alice",)"
                R"("customFaceId":"","faceId":3},{"loginType":3,"userId":20001,"tokenExpireTime":1700000000000,)"
                R"("thirdPlatformId":"","userName":"","customFaceId":"","faceId":0}])"));
    seed("resource_files", "native-xml", picked(kNativeXml, 0, xml));
    seed("resource_files", "engine-sheet",
         picked(kEngineFiles, 0, R"({"texture":"images/cards.png","frames":{"a.png":{"rect":[0,0,2,2]}}})"));
    seed("resource_files", "engine-particle", picked(kEngineFiles, 1, R"({"duration":1.5,"texture":"p.png"})"));
    seed("resource_files", "engine-armature",
         picked(kEngineFiles, 2,
                R"({"armatures":[{"name":"hero","movements":[{"name":"run","duration":0.5,"loop":true}]}]})"));
    seed("resource_files", "engine-timeline",
         picked(kEngineFiles, 3, readFile(g_root / "res/animation/receive_rewards_ani_new_2.json")));
    seed("resource_files", "engine-image", picked(kEngineFiles, 4, readFile(g_root / "res/share/share_img.png")));
}

// ---- table packets ----

// Input of the packet target: my chair, then [selector][U16 length][body] runs.
class Run {
public:
    explicit Run(int me) : _bytes(1, char(me)) {}
    Run& game(const native::ClientPacket& p) { return add(uint8_t(p.GetSubOpcode() - 201), p.body()); }
    Run& scene(int sceneIndex, const Body& b) { return add(uint8_t(0x80 | sceneIndex), b.bytes()); }
    const std::string& bytes() const { return _bytes; }
    int me() const { return uint8_t(_bytes[0]); }

private:
    Run& add(uint8_t selector, const std::vector<uint8_t>& body) {
        _bytes += char(selector);
        _bytes += char(body.size() & 0xFF);
        _bytes += char(body.size() >> 8);
        _bytes.append(body.begin(), body.end());
        return *this;
    }
    std::string _bytes;
};

Body playingScene(int king, int cur, const std::vector<uint8_t>& hand) {
    Body b = testsupport::sceneHead(5, {1, 2, 3, 4, -10});
    b.bx5({false, true, false, false, false}).u16(king).u16(cur).u16(king).info(1, 9, 0, 0).u16(0);
    b.cards(hand).u16x5({20, 30, int(hand.size()), 31, 0});
    for (int c = 0; c < 5; ++c) b.cards(c == 0 ? std::vector<uint8_t>{0x19} : std::vector<uint8_t>{});
    b.u8x5({0, 0, 0, 0, 1}).u8x5({2, 1, 0, 0, 0}).b(true).b(false).u16(3).u16(17);
    b.bx5({false, false, false, false, true}).bx5({true, false, false, false, false});
    return b;
}

// Every packet of a seed must be taken, or the seed starts at a refusal.
std::vector<std::string> g_logs;

void checkTaken(const std::string& name, const Run& run) {
    auto client = std::make_shared<baohuang::GameClient>(nullptr);
    auto table = std::make_shared<native::GameTable>(1);
    client->SetTable(table);
    if (run.me() < 5) table->SetChair(run.me(), client->GetMyself());
    g_logs.clear();
    const std::string& d = run.bytes();
    static constexpr int kScenes[] = {0, 101, 102, 103, 104};
    for (size_t pos = 1; pos + 3 <= d.size();) {
        const auto selector = uint8_t(d[pos]);
        const size_t len = uint8_t(d[pos + 1]) | (uint8_t(d[pos + 2]) << 8);
        std::vector<uint8_t> body(d.begin() + long(pos + 3), d.begin() + long(pos + 3 + len));
        pos += 3 + len;
        if (selector & 0x80)
            client->DeliverScenePacket(kScenes[selector & 0x7F], native::ClientPacket(0, 0, 0, body));
        else
            client->HandleGameOpcode(native::ClientPacket(0, 0, 201 + selector, std::move(body)));
    }
    for (const std::string& line : g_logs) {
        if (line.find("GameClient") != std::string::npos) {
            std::fprintf(stderr, "make_fuzz_seeds: packet seed %s: %s\n", name.c_str(), line.c_str());
            std::exit(1);
        }
    }
}

void packetSeeds() {
    using namespace testsupport;
    const std::vector<uint8_t> hand = {0x4E, 0x41, 0x21, 0x21, 0x5E, 0x33, 0x1D, 0x2C, 0x3B};
    struct Named {
        const char* name;
        Run run;
    };
    std::vector<Named> runs;
    runs.push_back({"round", Run(2)
                                 .game(gameStart(5, 1, hand, {33, 33, int(hand.size()), 33, 33}))
                                 .game(ascend(1, {0x5F, 0x11}))
                                 .game(outCard(2, 1, {0x19}, false, {1, 9, 0, 0}))
                                 .game(outCard(3, 2, {0x2C}, false, {1, 12, 0, 0}))
                                 .game(pass(4, 3, 2))
                                 .game(pass(0, 4, 2))});
    runs.push_back({"abdicate", Run(0)
                                    .game(gameStart(5, 0, hand, {33, 33, 33, 33, 33}))
                                    .game(abdicate(1, 0, 0x5F))
                                    .game(abdicate(2, 1, 0x21))});
    Body end;
    end.u8(0);
    for (int c = 0; c < 5; ++c) end.cards(c == 1 ? std::vector<uint8_t>{0x11, 0x12} : std::vector<uint8_t>{});
    end.i32x5({4, -1, -1, -1, -1}).i32x5({10, -20, 3, 0, 7});
    Body tools;
    tools.u16(0).u16(2).u32(1).u32(500).u32(99).u32(2).u32(501).u32(0).u16(0).u16(1).u32(7).u32(8).u32(9).u16(0);
    runs.push_back({"end-and-singles", Run(1)
                                           .game(gameStart(5, 1, hand, {33, 33, 33, 33, 33}))
                                           .game(Body().u16(4).u8(9).packet(202))
                                           .game(Body().u16(3).b(true).packet(203))
                                           .game(Body().u8x5({0, 2, 1, 0, 0}).packet(207))
                                           .game(Body().b(true).b(false).packet(209))
                                           .game(Body().u16(4).b(true).packet(210))
                                           .game(Body().packet(211))
                                           .game(Body().packet(212))
                                           .game(Body().u16(0).packet(213))
                                           .game(Body().u16(3).packet(214))
                                           .game(tools.packet(216))
                                           .game(end.packet(206))});
    runs.push_back({"scene-free", Run(0).scene(0, sceneHead(5, {1, 2, 3, 4, -5}))});
    runs.push_back({"scene-playing", Run(2).scene(4, playingScene(1, 2, {0x21, 0x5E, 0x33}))});
    runs.push_back({"scene-then-play", Run(2)
                                           .scene(4, playingScene(1, 2, {0x21, 0x5E, 0x33}))
                                           .game(outCard(3, 2, {0x21}, false, {1, 10, 0, 0}))
                                           .game(pass(4, 3, 2))});
    runs.push_back({"unseated", Run(5).game(gameStart(5, 0, {}, {33, 33, 33, 33, 33}))});
    for (const auto& r : runs) {
        checkTaken(r.name, r.run);
        seed("table_packets", r.name, r.run.bytes());
    }
}

// ---- web answers ----

// Each request of the target, answered by the simulated web API over the
// HTTP client's responder; the answer is kept as the target's input for
// that request with status 200.
void webSeeds() {
    auto world = sim::WebApiServer::loadWorld((g_root / "res/sim/webapi/world.json").string());
    if (!world) std::exit(1);
    sim::WebApiServer::Options o;
    o.world = *world;
    o.clock = [] { return std::time_t(1767139200); };
    sim::WebApiServer server(std::move(o));

    hall::HallContext ctx;
    engine::HttpClient http;
    hall::VeskApiEnv env = fuzzsupport::fuzzEnv();
    // The simulated world's own app and signature, so that its answers are
    // the successful ones; the target reads the answers, not these.
    const int64_t appId = world->value("appId", 0), gameId = world->value("gameId", 0);
    const std::string sign = world->value("signConstant", std::string());
    int64_t uid = 0;
    env.GetAppId = [appId] { return appId; };
    env.GetGameId = [gameId] { return gameId; };
    env.signConstant = [sign] { return sign; };
    env.GetId = [&uid] { return uid; };
    std::string answer;
    http.setResponder([&](const engine::HttpRequest& r) {
        const std::string rest = r.url.substr(r.url.find('/', r.url.find("//") + 2));
        const size_t q = rest.find('?');
        sim::WebParams params = sim::parseFormText(q == std::string::npos ? "" : rest.substr(q + 1));
        for (auto& p : sim::parseFormText(r.body)) params.push_back(std::move(p));
        const auto reply = server.handle(r.method, rest.substr(0, q), params);
        answer = reply.body;
        engine::HttpResponse out;
        out.succeed = true;
        out.status = reply.status;
        out.body = reply.body;
        return std::optional<engine::HttpResponse>(out);
    });
    hall::VeskApi api(env, &http, [](int, const hall::HallEventArgs&) {});
    const auto& ops = fuzzsupport::webApiOps();
    std::string all;
    for (size_t i = 0; i < ops.size(); ++i) {
        answer.clear();
        ops[i](api.request(), [](bool, const json&) {});
        engine::MainQueue::instance().drain();
        if (i == 0) {
            // The guest registration made the user the other requests act for.
            const json j = json::parse(answer, nullptr, false);
            if (j.is_object() && j.contains("UserId") && j["UserId"].is_number_integer())
                uid = j["UserId"].get<int64_t>();
            if (uid) server.setSessionKey(uid, "abc123");
            // The key the server drew is random; the seed carries the one
            // set above, so the same tree always makes the same seeds.
            const std::string field = "\"SessionKey\":\"";
            for (size_t at = answer.find(field); at != std::string::npos; at = answer.find(field, at)) {
                at += field.size();
                const size_t end = answer.find('"', at);
                if (end == std::string::npos) break;
                answer.replace(at, end - at, "abc123");
            }
        }
        if (answer.empty() || answer.size() > 0xFFFF) continue;
        std::string in{char(i), char(0), char(answer.size() & 0xFF), char(answer.size() >> 8)};
        in += answer;
        seed("webapi_answers", "answer-" + std::to_string(i), in);
        all += in;
    }
    // A whole session's answers in a row, as the hall meets them.
    seed("webapi_answers", "session", all);
}

// The table server's input is a run of client packets: a byte choosing the
// sub-opcode (1 to 7, the init 1000, an unknown one), a length byte and the
// body. Each kind alone with a few bodies, then a long mixed run that keeps a
// round going through its phases.
void tableServerSeeds() {
    constexpr int kKinds = 9;  // as the target's table of sub-opcodes
    const std::vector<std::string> bodies = {std::string(), std::string(1, '\0'), std::string(1, '\1'),
                                             std::string("\3\0\1\2", 4)};
    for (int k = 0; k < kKinds; ++k) {
        for (size_t b = 0; b < bodies.size(); ++b) {
            std::string run;
            for (int repeat = 0; repeat < 3; ++repeat) {
                run += static_cast<char>(k);
                run += static_cast<char>(bodies[b].size());
                run += bodies[b];
            }
            seed("table_server", "sub" + std::to_string(k) + "-body" + std::to_string(b), run);
        }
    }
    std::string mixed;
    for (int turn = 0; turn < 40; ++turn) {
        const int k = turn % kKinds;
        const std::string& body = bodies[turn % bodies.size()];
        mixed += static_cast<char>(k);
        mixed += static_cast<char>(body.size());
        mixed += body;
    }
    seed("table_server", "mixed", mixed);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <source root> <out folder>\n");
        return 2;
    }
    engine::setLogSink([](const std::string& line) { g_logs.push_back(line); });
    g_root = argv[1];
    g_out = argv[2];
    layoutSeeds();
    resourceSeeds();
    packetSeeds();
    webSeeds();
    tableServerSeeds();
    for (const auto& [target, n] : g_counts) std::printf("%s: %d seeds\n", target.c_str(), n);
    return 0;
}
