/*
 * Turns UTF-8 text into line widths, wrapped lines and a block size. measureText wraps first and
 * then measures the resulting lines, and both steps go through measureLineWidth, so an installed
 * measurer affects line breaks as well as sizes. The measurer sits in one process-wide slot
 * without a lock.
 */
#include "engine/ui/TextMetrics.h"

#include <algorithm>

#include "engine/text/Codecs.h"

namespace engine::ui {

namespace {
float charUnits(const std::string& ch) {
    // UTF-8 gives one byte to ASCII alone, so the byte count tells the two widths apart.
    return ch.size() == 1 ? 1.0f : 2.0f;
}
std::shared_ptr<TextMeasurer>& measurerSlot() {
    static std::shared_ptr<TextMeasurer> m;
    return m;
}
}  // namespace

void setTextMeasurer(std::shared_ptr<TextMeasurer> measurer) {
    measurerSlot() = std::move(measurer);
}

TextMeasurer* getTextMeasurer() {
    // The slot keeps ownership; the pointer can dangle once another measurer is set.
    return measurerSlot().get();
}

float textUnits(std::string_view utf8) {
    float units = 0;
    for (const auto& ch : utf8Chars(utf8)) units += charUnits(ch);
    return units;
}

float measureLineWidth(std::string_view utf8, float fontSize) {
    if (auto* m = getTextMeasurer()) return m->lineWidth(utf8, fontSize);
    return textUnits(utf8) * fontSize / 2;
}

std::vector<std::string> wrapText(std::string_view utf8, float fontSize, float maxWidth) {
    std::vector<std::string> lines;
    std::string line;
    float width = 0;
    const float unit = fontSize / 2;
    for (const auto& ch : utf8Chars(utf8)) {
        if (ch == "\n") {
            lines.push_back(line);
            line.clear();
            width = 0;
            continue;
        }
        // Real glyphs have kerning: the line is measured whole.
        const float w = getTextMeasurer() ? measureLineWidth(line + ch, fontSize) - width : charUnits(ch) * unit;
        // The small tolerance absorbs float rounding. A character wider than maxWidth still goes
        // onto an empty line, so no blank line is emitted for it.
        if (maxWidth > 0 && width + w > maxWidth + 1e-3f && !line.empty()) {
            const auto blank = line.rfind(' ');
            std::string rest;
            // At size 20 and maxWidth 40, "ab cd" overflows at 'd': "ab" is pushed, and "c" moves
            // down to become "cd".
            if (blank != std::string::npos && ch != " ") {
                rest = line.substr(blank + 1);
                line.erase(blank);
            }
            lines.push_back(line);
            line = rest;
            width = measureLineWidth(line, fontSize);
            if (ch == " ") continue;
        }
        line += ch;
        width += w;
    }
    lines.push_back(line);
    return lines;
}

Size measureText(std::string_view utf8, float fontSize, float maxWidth) {
    // Needed because wrapText returns one empty line for empty text, which would count as a full
    // line's height.
    if (utf8.empty()) return Size(0, 0);
    const auto lines = wrapText(utf8, fontSize, maxWidth);
    float w = 0;
    for (const auto& l : lines) w = std::max(w, measureLineWidth(l, fontSize));
    return Size(w, fontSize * static_cast<float>(lines.size()));
}

}  // namespace engine::ui
