/*
 * Converts between raw bytes, encoded text and parsed JSON or XML, mostly as free functions
 * without shared state. Failures come back as an empty optional, an empty string or false, so
 * callers have to check the result. The digests share one helper that ends in hexEncode(), both
 * GBK directions share one iconv loop, and the UTF-8 helpers split text through utf8Chars()
 * whenever it needs repair. parseJson() measures nesting before it lets the parser run.
 */
#include "engine/text/Codecs.h"

#include <iconv.h>
#include <openssl/evp.h>
#include <utf8.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "engine/base/Log.h"

namespace engine {

std::string hexEncode(std::string_view bytes) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // Plain char may be signed, and a byte such as 0xAF would then shift to a negative index.
        // As unsigned it gives 10 and 15, written "af".
        const auto b = static_cast<unsigned char>(c);
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 0x0f]);
    }
    return out;
}

namespace {
std::string digestHex(std::string_view data, const EVP_MD* md) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &len, md, nullptr) != 1) return {};
    return hexEncode(std::string_view(reinterpret_cast<const char*>(digest), len));
}
}  // namespace

std::string md5Hex(std::string_view data) {
    return digestHex(data, EVP_md5());
}

std::string sha256Hex(std::string_view data) {
    return digestHex(data, EVP_sha256());
}

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// One pass whose output is not scanned again, so "%2B" yields a real plus sign rather than a
// space. "a+b%41%4" becomes "a bA%4": 4 * 16 + 1 is 65, and the last escape is too short to
// decode.
std::string decodeForm(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out.push_back(' ');
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string base64Encode(std::string_view data) {
    // Each started group of three bytes takes four characters: 4 bytes give 4 * (6 / 3) = 8. The
    // NUL that EVP_EncodeBlock adds lands on the string's own terminator.
    std::string out(4 * ((data.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (c != '\n' && c != '\r' && c != ' ' && c != '\t') clean.push_back(c);
    }
    if (clean.size() % 4 != 0) return std::nullopt;
    // Empty input is a success with an empty result, distinct from the nothing returned for broken
    // text.
    if (clean.empty()) return std::string();
    std::string out(clean.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock keeps the bytes that padding stands for; drop them.
    size_t pad = 0;
    if (clean.back() == '=') ++pad;
    if (clean.size() >= 2 && clean[clean.size() - 2] == '=') ++pad;
    // "TWE=" decodes to 3 bytes; one padding sign takes off the last, leaving "Ma".
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

namespace {
std::optional<std::string> convert(const char* to, const char* from, std::string_view in) {
    iconv_t cd = ::iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    // The extra 16 keeps the buffer usable for very short input. Its size is no limit on the
    // result: when it fills up, iconv reports E2BIG, the filled part is appended and the loop goes
    // on from where src stopped.
    std::string buf(in.size() * 4 + 16, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    bool ok = true;
    while (srcLeft > 0) {
        char* dst = buf.data();
        size_t dstLeft = buf.size();
        const size_t r = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf.data(), buf.size() - dstLeft);
        // Errors other than a full buffer end the conversion, including a multi-byte character cut
        // off at the end of the input. What was converted so far is then discarded.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    ::iconv_close(cd);
    if (!ok) return std::nullopt;
    return out;
}
}  // namespace

std::optional<std::string> gb2312ToUtf8(std::string_view gb) {
    return convert("UTF-8", "GBK", gb);
}

std::optional<std::string> utf8ToGb2312(std::string_view utf8) {
    if (!isValidUtf8(utf8)) return std::nullopt;
    return convert("GBK", "UTF-8", utf8);
}

bool isValidUtf8(std::string_view text) {
    return utf8::is_valid(text.begin(), text.end());
}

std::vector<std::string> utf8Chars(std::string_view text) {
    std::string fixed;
    if (!isValidUtf8(text)) {
        utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(fixed));
        // The view now points into the repaired copy, which therefore has to be declared outside
        // this block. The unchecked stepping below relies on the text being valid from here on.
        text = fixed;
    }
    std::vector<std::string> out;
    auto it = text.begin();
    while (it != text.end()) {
        auto start = it;
        utf8::unchecked::next(it);
        out.emplace_back(start, it);
    }
    return out;
}

size_t utf8Length(std::string_view text) {
    if (isValidUtf8(text)) return static_cast<size_t>(utf8::distance(text.begin(), text.end()));
    // Counting through the same repair keeps the length in step with the indexes utf8Substr()
    // uses.
    return utf8Chars(text).size();
}

std::string utf8Substr(std::string_view text, size_t start, size_t count) {
    const auto chars = utf8Chars(text);
    std::string out;
    // Comparing i - start avoids the overflow that start + count could have. For "héllo", start 1
    // and count 3 give "éll"; a start past the end gives "".
    for (size_t i = start; i < chars.size() && (count == std::string::npos || i - start < count); ++i) out += chars[i];
    return out;
}

int jsonNestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skipping the character after a backslash keeps an escaped quote from ending the
            // string, which would make brackets inside it count.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::optional<nlohmann::json> parseJson(std::string_view text) {
    // Has to come before the parse, so that a too deep value is never built. Depth 512 is still
    // read, 513 is not.
    if (jsonNestingDepth(text) > kMaxJsonDepth) {
        cclog("json: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels; not read");
        return std::nullopt;
    }
    auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

std::optional<float> jsonFloat(const nlohmann::json& j) {
    if (!j.is_number()) return std::nullopt;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(d);
}

std::optional<int> jsonInt(const nlohmann::json& j) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        // Compared while still unsigned: read as a signed 64-bit value, 18446744073709551615 would
        // turn into -1 and pass the range check below.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    if (!j.is_number_integer()) return std::nullopt;
    const auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

bool loadXmlString(std::string_view text, pugi::xml_document& doc, std::string_view what) {
    // load_buffer parses a private copy, so the text may be freed afterwards. After a failure the
    // document can still hold the part parsed before the error.
    const auto result = doc.load_buffer(text.data(), text.size());
    if (!result) {
        cclog(std::string(what) + ": xml load err: " + result.description() + " at offset " +
              std::to_string(result.offset));
        return false;
    }
    return true;
}

}  // namespace engine
