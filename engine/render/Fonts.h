#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/TextMetrics.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// The one font every text is drawn and measured in: the file the setting
// names (VESK_FONT, or setFontFile), else the font fontconfig answers for
// Chinese. A VESK_FONT that cannot be opened gives way to fontconfig's font,
// with a log line. Opened once per pixel size.
class FontLibrary {
public:
    static FontLibrary& getInstance();
    static void destroyInstance();
    ~FontLibrary();

    // Takes effect for the sizes opened after it.
    void setFontFile(const std::string& path);
    // The file in use; empty when no font could be found.
    const std::string& getFontFile();
    // nullptr (logged once) when there is no usable font. The one font,
    // sized to pixelSize until the next call asks for another size.
    TTF_Font* font(int pixelSize);
    // Width of one line in pixels of that size; nothing without a font.
    bool lineWidth(std::string_view utf8, int pixelSize, int* width);

private:
    bool ensureInit();
    bool _ttfReady = false;
    bool _searched = false;
    bool _fromSetting = false;  // the file came from VESK_FONT
    bool _failureLogged = false;
    std::string _file;
    TTF_Font* _font = nullptr;
    int _fontSize = 0;
};

// The layout metric of a backend that draws real glyphs.
class TtfTextMeasurer : public ui::TextMeasurer {
public:
    float lineWidth(std::string_view utf8, float fontSize) override;
};

// The font fontconfig picks for Chinese text; empty when none.
std::string findChineseFont();

}  // namespace engine
