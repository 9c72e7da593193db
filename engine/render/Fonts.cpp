/*
 * Settles on one font file, opens it through SDL_ttf the first time a size is asked for, and
 * measures text with it. The work meets in font(): it starts the library, asks getFontFile() for a
 * path, opens that file, and on later calls resizes the same open face. A path from setFontFile is
 * final, while a VESK_FONT that will not open is replaced by fontconfig's choice. TtfTextMeasurer
 * takes its widths from the shared instance and falls back to an estimate when no font is usable.
 */
#include "engine/render/Fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {

namespace {
// The static holder owns the instance, so destroyInstance can empty it and the next getInstance
// starts again with no state carried over.
std::unique_ptr<FontLibrary>& slot() {
    static std::unique_ptr<FontLibrary> lib;
    return lib;
}
// Sizes are clamped so that a huge scale cannot ask for a giant glyph cache.
constexpr int kMinPixels = 4;
constexpr int kMaxPixels = 256;
}  // namespace

std::string findChineseFont() {
    std::string path;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn"));
    if (pattern) {
        // Both substitutions must come before FcFontMatch, which expects a pattern already filled
        // in with the configured rules and defaults.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            // The best match may still lack Chinese glyphs; check its languages.
            FcLangSet* langs = nullptr;
            FcChar8* file = nullptr;
            // Only FcLangDifferentLang is refused, so a font that lists the language for another
            // territory still passes.
            const bool covers =
                FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
                FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) != FcLangDifferentLang;
            // The file string belongs to match, so it is copied into path before the pattern is
            // destroyed.
            if (covers && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                path = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return path;
}

FontLibrary& FontLibrary::getInstance() {
    auto& s = slot();
    if (!s) s = std::make_unique<FontLibrary>();
    return *s;
}

void FontLibrary::destroyInstance() {
    slot().reset();
}

// The face has to be closed while the library is still running, hence before TTF_Quit.
FontLibrary::~FontLibrary() {
    if (_font) TTF_CloseFont(_font);
    if (_ttfReady) TTF_Quit();
}

bool FontLibrary::ensureInit() {
    if (!_ttfReady) {
        if (TTF_Init() != 0) {
            if (!_failureLogged) cclog(std::string("Fonts: cannot start the font library: ") + TTF_GetError());
            _failureLogged = true;
            return false;
        }
        _ttfReady = true;
    }
    return true;
}

// Marking the search as done keeps VESK_FONT and fontconfig out of it, even when path is empty.
// Pointers that font() returned earlier are dead after this call.
void FontLibrary::setFontFile(const std::string& path) {
    if (_font) TTF_CloseFont(_font);
    _font = nullptr;
    _fontSize = 0;
    _file = path;
    _searched = true;
    _fromSetting = false;
    _failureLogged = false;
}

// The lookup runs at most once, so an empty result is remembered too. A VESK_FONT that is set but
// empty counts as unset.
const std::string& FontLibrary::getFontFile() {
    if (!_searched) {
        _searched = true;
        if (const char* env = std::getenv("VESK_FONT"); env && *env) {
            _file = env;
            _fromSetting = true;
        } else {
            _file = findChineseFont();
        }
        if (_file.empty() && !_failureLogged) {
            cclog("Fonts: no font that covers Chinese was found (install fonts-wqy-microhei or set VESK_FONT)");
            _failureLogged = true;
        }
    }
    return _file;
}

TTF_Font* FontLibrary::font(int pixelSize) {
    // A request for 2 pixels gets 4, and one for 300 gets 256.
    pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
    if (_font) {
        // One face serves every size: each size opened on its own would load
        // the face's tables again (a Chinese font's are large).
        if (pixelSize != _fontSize && TTF_SetFontSize(_font, pixelSize) != 0) {
            if (!_failureLogged) cclog("Fonts: cannot size " + _file + ": " + TTF_GetError());
            _failureLogged = true;
            return nullptr;
        }
        // Recorded only after the resize worked, so a failed size is tried again on the next call.
        _fontSize = pixelSize;
        return _font;
    }
    if (!ensureInit() || getFontFile().empty()) return nullptr;
    TTF_Font* f = TTF_OpenFont(_file.c_str(), pixelSize);
    if (!f && _fromSetting) {
        // A mistyped setting would leave every text blank: the font that
        // fontconfig picks stands in, and the log says which.
        _fromSetting = false;
        const std::string wrong = _file;
        // The error text is copied before later calls can replace it.
        const std::string why = TTF_GetError();
        _file = findChineseFont();
        if (_file.empty()) {
            cclog("Fonts: cannot open VESK_FONT " + wrong + ": " + why +
                  "; fontconfig has no font that covers Chinese either (install fonts-wqy-microhei)");
            _failureLogged = true;
            return nullptr;
        }
        cclog("Fonts: cannot open VESK_FONT " + wrong + ": " + why + "; using " + _file + " instead");
        f = TTF_OpenFont(_file.c_str(), pixelSize);
    }
    if (!f) {
        if (!_failureLogged) cclog("Fonts: cannot open " + _file + ": " + TTF_GetError());
        _failureLogged = true;
        return nullptr;
    }
    _font = f;
    _fontSize = pixelSize;
    return f;
}

bool FontLibrary::lineWidth(std::string_view utf8, int pixelSize, int* width) {
    TTF_Font* f = font(pixelSize);
    if (!f) return false;
    // Empty text has width 0 only when a font is open; without one the call has already returned
    // false and left *width alone.
    if (utf8.empty()) {
        *width = 0;
        return true;
    }
    // A string_view need not end in a zero byte, which TTF_SizeUTF8 relies on.
    const std::string text(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return false;
    *width = w;
    return true;
}

float TtfTextMeasurer::lineWidth(std::string_view utf8, float fontSize) {
    // Measured at a fixed size and scaled, so that every font size measures
    // the same way and the cache holds one font.
    constexpr int kRef = 64;
    int w = 0;
    if (!FontLibrary::getInstance().lineWidth(utf8, kRef, &w)) return ui::textUnits(utf8) * fontSize / 2;
    return static_cast<float>(w) * fontSize / kRef;
}

}  // namespace engine
