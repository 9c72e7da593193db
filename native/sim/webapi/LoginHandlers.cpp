// The login road of the simulated web API: guest registration, the picture
// captcha that guards the SMS code, and the SMS login with its login token.
#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/text/Codecs.h"
#include "native/sim/webapi/WebCall.h"

namespace sim::webapi {

using native::WebApi;
using nlohmann::json;

namespace {

constexpr int64_t kTokenLifetime = 30 * 24 * 3600;

// --- A small PNG writer: 8-bit grey, stored (uncompressed) deflate blocks ----

uint32_t crc32(const std::string& data, uint32_t crc = 0) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (unsigned char b : data) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void putBe32(std::string& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xFF));
}

void chunk(std::string& png, const char* type, const std::string& body) {
    putBe32(png, static_cast<uint32_t>(body.size()));
    const std::string typed = std::string(type, 4) + body;
    png += typed;
    putBe32(png, crc32(typed));
}

std::string encodeGreyPng(int w, int h, const std::vector<uint8_t>& px) {
    std::string raw;
    for (int y = 0; y < h; ++y) {
        raw.push_back('\0');  // no filter
        raw.append(reinterpret_cast<const char*>(px.data()) + static_cast<size_t>(y) * w, static_cast<size_t>(w));
    }
    std::string z = "\x78\x01";
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + n >= raw.size();
        z.push_back(last ? '\x01' : '\x00');
        z.push_back(static_cast<char>(n & 0xFF));
        z.push_back(static_cast<char>(n >> 8));
        z.push_back(static_cast<char>(~n & 0xFF));
        z.push_back(static_cast<char>((~n >> 8) & 0xFF));
        z.append(raw, pos, n);
        pos += n;
        if (last) break;
    }
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    putBe32(z, (b << 16) | a);
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    putBe32(ihdr, static_cast<uint32_t>(w));
    putBe32(ihdr, static_cast<uint32_t>(h));
    ihdr += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit greyscale
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", "");
    return png;
}

// 5 x 7 glyphs of the captcha's characters, one row per byte, high bit left.
const std::array<uint8_t, 7>* glyph(char c) {
    static const std::array<std::array<uint8_t, 7>, 14> font = {{
        {0x70, 0x88, 0x98, 0xA8, 0xC8, 0x88, 0x70},  // 0
        {0x20, 0x60, 0x20, 0x20, 0x20, 0x20, 0x70},  // 1
        {0x70, 0x88, 0x08, 0x10, 0x20, 0x40, 0xF8},  // 2
        {0xF8, 0x10, 0x20, 0x10, 0x08, 0x88, 0x70},  // 3
        {0x10, 0x30, 0x50, 0x90, 0xF8, 0x10, 0x10},  // 4
        {0xF8, 0x80, 0xF0, 0x08, 0x08, 0x88, 0x70},  // 5
        {0x30, 0x40, 0x80, 0xF0, 0x88, 0x88, 0x70},  // 6
        {0xF8, 0x08, 0x10, 0x20, 0x40, 0x40, 0x40},  // 7
        {0x70, 0x88, 0x88, 0x70, 0x88, 0x88, 0x70},  // 8
        {0x70, 0x88, 0x88, 0x78, 0x08, 0x10, 0x60},  // 9
        {0x00, 0x20, 0x20, 0xF8, 0x20, 0x20, 0x00},  // +
        {0x00, 0x00, 0xF8, 0x00, 0xF8, 0x00, 0x00},  // =
        {0x70, 0x88, 0x08, 0x10, 0x20, 0x00, 0x20},  // ?
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // space
    }};
    if (c >= '0' && c <= '9') return &font[static_cast<size_t>(c - '0')];
    if (c == '+') return &font[10];
    if (c == '=') return &font[11];
    if (c == '?') return &font[12];
    return &font[13];
}

// The question drawn dark on light grey, with a little noise so it reads as
// a captcha and not as text.
std::string drawQuestion(const std::string& text, unsigned seed) {
    constexpr int kScale = 4, kCell = 6 * kScale, kPad = 12;
    const int w = static_cast<int>(text.size()) * kCell + 2 * kPad, h = 7 * kScale + 2 * kPad;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h, 0xE8);
    std::mt19937 rng(seed);
    for (int i = 0; i < w * h / 12; ++i) px[rng() % px.size()] = static_cast<uint8_t>(0x90 + rng() % 0x40);
    for (size_t i = 0; i < text.size(); ++i) {
        const auto& g = *glyph(text[i]);
        const int ox = kPad + static_cast<int>(i) * kCell, oy = kPad + static_cast<int>(rng() % 5) - 2;
        for (int gy = 0; gy < 7; ++gy)
            for (int gx = 0; gx < 5; ++gx) {
                if (!(g[static_cast<size_t>(gy)] & (0x80 >> gx))) continue;
                for (int dy = 0; dy < kScale; ++dy)
                    for (int dx = 0; dx < kScale; ++dx) {
                        const int x = ox + gx * kScale + dx, y = oy + gy * kScale + dy;
                        if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = 0x30;
                    }
            }
    }
    return encodeGreyPng(w, h, px);
}

// --- The handlers -------------------------------------------------------------

// The guest's serial is kept as its digest only: the answer names it when the
// caller gave it (the device's key), else none.
json accountOf(WebCall& c, WorldUser& u, const std::string& serial = "") {
    json info = userInfo(u, c.store.sessionKeyFor(u));
    info["LoginRight"] = u.locked ? 0 : 1;
    info["SerialId"] = credentialMatches(u.guestSerial, serial) ? serial : std::string();
    return info;
}

// The device's guests; a device seen for the first time gets one, whose
// serial is the device's key, so the plaza finds it by that serial.
json guestRegister(WebCall& c) {
    const std::string clientKey = c.text("ClientKey");
    if (clientKey.empty()) return refusal("Missing device");
    json infos = json::array();
    std::vector<int64_t> mine;
    for (const auto& [id, u] : c.store.readUsers())
        if (u.isGuest() && credentialMatches(u.clientKey, clientKey)) mine.push_back(id);
    for (int64_t id : mine) {
        WorldUser& u = *c.store.find(id);
        if (u.guestSerial.empty()) u.guestSerial = credentialDigest(clientKey);
        infos.push_back(accountOf(c, u, clientKey));
    }
    if (infos.empty()) {
        WorldUser u;
        u.rec.userType = native::UserDefine::UT_GUEST;
        u.clientKey = credentialDigest(clientKey);
        u.guestSerial = credentialDigest(clientKey);
        u.rec.wealth = num(c.world, "startWealth", 0);
        u.rec.awardTicket = num(c.world, "startTickets", 0);
        const json start = c.world.value("startItems", json::object());
        for (const auto& [id, count] : start.items()) {
            if (auto n = toInt(id); n && count.is_number_integer())
                u.addItems(static_cast<int>(*n), count.get<int64_t>());
        }
        WorldUser& added = c.store.addUser(std::move(u));
        added.rec.account = "guest" + std::to_string(added.rec.id);
        added.rec.nickname = "游客" + std::to_string(added.rec.id);
        infos.push_back(accountOf(c, added, clientKey));
    }
    return ok({{"UserInfos", infos}, {"UserId", infos[0]["UserId"]}});
}

// A world that pins the answer (scripts type it) gets a question with that
// answer; otherwise each phone gets a new question.
json arithmeticCaptcha(WebCall& c) {
    const std::string tel = c.text("Tel");
    int a = 0, b = 0;
    if (auto pinned = toInt(codeOf(c, "arithmeticCode", "")); pinned && *pinned >= 0 && *pinned <= 18) {
        a = static_cast<int>(*pinned / 2);
        b = static_cast<int>(*pinned - a);
    } else {
        std::mt19937 rng(c.drawSeed++);
        a = 1 + static_cast<int>(rng() % 9);
        b = 1 + static_cast<int>(rng() % 9);
    }
    objectAt(c.world, "captchas")[tel] = std::to_string(a + b);
    const std::string question = std::to_string(a) + "+" + std::to_string(b) + "=?";
    return ok({{"Base64Str", engine::base64Encode(drawQuestion(question, c.drawSeed++))}});
}

// A right answer sends the SMS code to the phone: the simulated server's log
// shows it, and tests read it from the world.
json arithmeticCheck(WebCall& c) {
    const std::string tel = c.text("Tel");
    json& captchas = objectAt(c.world, "captchas");
    const auto it = captchas.find(tel);
    const bool right = it != captchas.end() && it->is_string() && c.text("ValidateCode") == it->get<std::string>();
    // The question is void after one answer, right or wrong: a wrong one asks for a new question.
    if (it != captchas.end()) captchas.erase(it);
    if (!right) return refusal("Wrong answer");
    sendSmsCode(c, tel, "login");
    return ok({{"Message", "验证码已发送"}});
}

// The code sent to the phone logs in every account bound to it, with one
// login token the plaza accepts for each.
json smsLogin(WebCall& c) {
    const std::string tel = c.text("Tel");
    if (auto wrong = takeSmsCode(c, tel, c.text("ValidateCode"))) return refusal(*wrong);
    const std::string token = randomHex(16);
    const int64_t expires = static_cast<int64_t>(c.now) + kTokenLifetime;
    json infos = json::array();
    std::vector<int64_t> holders;
    for (const auto& [id, u] : c.store.readUsers())
        if (u.mobile == tel) holders.push_back(id);
    for (int64_t id : holders) {
        WorldUser& u = *c.store.find(id);
        u.tokens.push_back({credentialDigest(token), expires});
        infos.push_back(accountOf(c, u));
    }
    return ok({{"UserInfos", infos}, {"Token", token}});
}

}  // namespace

void addLoginHandlers(WebHandlers& h) {
    at(h, WebApi::GuestRegister) = guestRegister;
    at(h, WebApi::ArithmeticCaptcha) = arithmeticCaptcha;
    at(h, WebApi::ArithmeticCheck) = arithmeticCheck;
    at(h, WebApi::SmsLogin) = smsLogin;
}

}  // namespace sim::webapi
