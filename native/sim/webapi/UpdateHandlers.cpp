// The app update check and the packages it points at.
#include <sstream>
#include <vector>

#include "engine/text/Codecs.h"
#include "native/sim/webapi/WebCall.h"

namespace sim::webapi {

using native::WebApi;
using nlohmann::json;

namespace {

constexpr const char* kDownloadPrefix = "/download/";
constexpr int64_t kMaxPackageSize = 8 * 1024 * 1024;

// "1.2.10" as numbers; anything past the digits of a part is ignored, so
// "3.3.8-1.0.0" reads as the shell version 3.3.8.
std::vector<int64_t> versionParts(const std::string& text) {
    std::vector<int64_t> parts;
    // Without a '-', find gives npos and substr takes the whole text; an empty text yields no
    // parts at all.
    std::string head = text.substr(0, text.find('-'));
    std::stringstream in(head);
    std::string part;
    while (std::getline(in, part, '.')) {
        int64_t n = 0;
        for (char ch : part) {
            // The bound is tested before each multiplication, so n never passes 10,000,009 and a
            // long run of digits cannot overflow.
            if (ch < '0' || ch > '9' || n > 1'000'000) break;
            n = n * 10 + (ch - '0');
        }
        parts.push_back(n);
    }
    return parts;
}

// Compares part by part as numbers once the shorter list is padded with zeros: 1.2.9 is older than
// 1.2.10, while 1.2 and 1.2.0 are equal, so neither is older.
bool older(const std::string& have, const std::string& latest) {
    auto a = versionParts(have), b = versionParts(latest);
    a.resize(std::max(a.size(), b.size()), 0);
    b.resize(a.size(), 0);
    return a < b;
}

// The package the world offers, or null when it names none.
const json* offered(const json& world) {
    // On a non-object world find returns end(), so that case gives null too. The pointer handed
    // back points into world and is good only while that entry stays in place.
    const auto it = world.find("update");
    if (it == world.end() || !it->is_object()) return nullptr;
    if (!it->value("package", json()).is_string() || it->value("version", json()).is_null()) return nullptr;
    return &*it;
}

// The same bytes for the same package in every run, so its hash is known.
std::string packageBytes(const json& update) {
    const std::string name = update.value("package", "");
    // A negative size becomes 0, which gives an empty package.
    const int64_t size = std::clamp<int64_t>(num(update, "size", 4096), 0, kMaxPackageSize);
    const std::string unit = "VESK-PACKAGE " + name + " " + update.value("version", "") + "\n";
    std::string out;
    // Whole units are appended until size is reached and the surplus is cut: a 23-byte unit and
    // size 50 give three units, 69 bytes, trimmed to 50.
    out.reserve(static_cast<size_t>(size));
    while (static_cast<int64_t>(out.size()) < size) out += unit;
    out.resize(static_cast<size_t>(size));
    return out;
}

json updateCheck(WebCall& c) {
    const json* update = offered(c.world);
    // A caller that sends no version compares as all zeros, so any version above zero is offered
    // to it.
    const std::string have = c.has("version") ? c.text("version") : "";
    if (!update || !update->value("version", json()).is_string() || update->value("version", "").empty() ||
        !older(have, update->value("version", ""))) {
        return json{{"version", ""}, {"path", ""}};
    }
    const std::string file = update->value("package", "");
    // The hash covers the same packageBytes result that serveDownload sends, so both must keep
    // using that function.
    return json{{"version", update->value("version", "")},
                {"path", c.base + kDownloadPrefix + file},
                {"sha256", engine::sha256Hex(packageBytes(*update))}};
}

}  // namespace

std::optional<WebApiServer::Reply> serveDownload(const json& world, const std::string& method,
                                                 const std::string& path) {
    if (method != "GET" || path.rfind(kDownloadPrefix, 0) != 0) return std::nullopt;
    const json* update = offered(world);
    // Only the exact package name matches; on nullopt, route goes on to serveReplay and then to
    // the 404.
    if (!update || path.substr(std::string(kDownloadPrefix).size()) != update->value("package", "")) {
        return std::nullopt;
    }
    return WebApiServer::Reply{200, "application/octet-stream", packageBytes(*update)};
}

void addUpdateHandlers(WebHandlers& h) {
    at(h, WebApi::UpdateCheck) = updateCheck;
}

}  // namespace sim::webapi
