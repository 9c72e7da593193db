#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Bytes as lower-case hexadecimal, two characters a byte.
std::string hexEncode(std::string_view bytes);
// MD5 digest as 32 lower-case hexadecimal characters.
std::string md5Hex(std::string_view data);
// SHA-256 digest as 64 lower-case hexadecimal characters.
std::string sha256Hex(std::string_view data);

std::string base64Encode(std::string_view data);
// Nothing for text that is not valid base64.
std::optional<std::string> base64Decode(std::string_view text);

// Form and URL decoding: "+" is a space and "%XX" the byte XX; a "%" not
// followed by two hexadecimal digits stays as it is.
std::string decodeForm(std::string_view text);

// The servers speak GB2312 (read as its superset GBK, which Chinese Windows
// servers actually emit). Nothing when the input cannot be converted: a
// half-converted text would be silently wrong.
std::optional<std::string> gb2312ToUtf8(std::string_view gb);
std::optional<std::string> utf8ToGb2312(std::string_view utf8);

// UTF-8 helpers. Invalid sequences are counted and cut as one U+FFFD each, so
// text from outside never breaks a loop.
bool isValidUtf8(std::string_view text);
size_t utf8Length(std::string_view text);
// One entry per character, each the bytes of that character.
std::vector<std::string> utf8Chars(std::string_view text);
// `count` characters from character `start`; clamped to the text.
std::string utf8Substr(std::string_view text, size_t start, size_t count = std::string::npos);

// Deepest nesting of arrays and objects a file may have. Copying, comparing
// and writing a JSON value recurse once per level (and an indented dump grows
// with the square of the depth), so a deeper document is refused at the door.
inline constexpr int kMaxJsonDepth = 512;

// JSON without exceptions: nothing (and a log line when that is the reason)
// for text that is not JSON or nests deeper than kMaxJsonDepth.
std::optional<nlohmann::json> parseJson(std::string_view text);
// The deepest nesting of arrays and objects in the text, strings skipped;
// the text need not be valid JSON.
int jsonNestingDepth(std::string_view text);

// A JSON number read as a float, or nothing when it is no number or outside
// the float range (a file's 1e300 must not turn into infinity).
std::optional<float> jsonFloat(const nlohmann::json& j);
// A whole JSON number that fits an int, or nothing (2^32 + 5 must not wrap to 5).
std::optional<int> jsonInt(const nlohmann::json& j);

// Loads XML text into `doc`; false (with a log line naming `what`) when broken.
bool loadXmlString(std::string_view text, pugi::xml_document& doc, std::string_view what = "xml");

}  // namespace engine
