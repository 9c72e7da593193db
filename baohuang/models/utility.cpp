/*
 * Shortens a nickname to a display width without cutting through a UTF-8 character. splitGlyphs
 * first breaks the bytes into characters with a width each, then GetShortName adds up the widths
 * and, if the name is too wide, copies leading characters until enough are kept.
 */
#include "baohuang/models/utility.h"

#include <memory>
#include <vector>

#include "engine/base/ModuleRegistry.h"

namespace baohuang {

namespace {

// begin and length count bytes of the name; width counts display units.
struct Glyph {
    size_t begin;
    size_t length;
    int width;
};

// Length a lead byte announces, or 0 for a byte that begins no character.
size_t leadLength(unsigned char b) {
    if (b >= 1 && b <= 127) return 1;
    if (b >= 192 && b <= 223) return 2;
    if (b >= 224 && b <= 239) return 3;
    if (b >= 240 && b <= 247) return 4;
    return 0;
}

bool isContinuation(unsigned char b) {
    return b >= 128 && b <= 191;
}

std::vector<Glyph> splitGlyphs(std::string_view name) {
    std::vector<Glyph> glyphs;
    size_t i = 0;
    while (i < name.size()) {
        const size_t want = leadLength(static_cast<unsigned char>(name[i]));
        if (want == 0) {
            ++i;
            continue;
        }
        // A character cut short at the end of the name keeps the bytes it has.
        size_t len = 1;
        while (len < want && i + len < name.size() && isContinuation(static_cast<unsigned char>(name[i + len]))) ++len;
        glyphs.push_back({i, len, want == 1 ? 1 : 2});
        i += len;
    }
    return glyphs;
}

}  // namespace

std::string utility::GetShortName(std::string_view name, int maxWidth, int keepWidth) {
    if (keepWidth < 0) keepWidth = maxWidth - 3;
    const std::vector<Glyph> glyphs = splitGlyphs(name);
    long total = 0;
    for (const Glyph& g : glyphs) total += g.width;
    if (total <= maxWidth) return std::string(name);

    std::string shortName;
    int width = 0;
    for (const Glyph& g : glyphs) {
        shortName.append(name.substr(g.begin, g.length));
        width += g.width;
        // Tested after the append, so the character that crosses the limit is kept. With the
        // defaults, seven wide characters total 14, over 12; the loop stops at width 10, past the
        // 9 to keep, leaving five characters and the dots.
        if (width >= keepWidth) break;
    }
    shortName += "..";
    return shortName;
}

VESK_REGISTER_MODULE("baohuang.models.utility", utility,
                     [](const engine::ModuleArgs&) { return std::make_shared<utility>(); });

}  // namespace baohuang
