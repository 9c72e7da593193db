#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Types.h"

namespace engine::ui {

// The deterministic text metric of the headless engine: an ASCII character is
// one unit wide, any other character two; a unit is half the font size and a
// line is one font size high. Layout code that measures text sees the same
// numbers on every machine.
//
// A backend that draws real glyphs installs its measurer, so that what a
// layout measures is what the user sees; line heights stay one font size.
// Headless runs and tests keep the fixed metric.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual float lineWidth(std::string_view utf8, float fontSize) = 0;
};
// nullptr restores the fixed metric.
void setTextMeasurer(std::shared_ptr<TextMeasurer> measurer);
TextMeasurer* getTextMeasurer();

float textUnits(std::string_view utf8);
float measureLineWidth(std::string_view utf8, float fontSize);
// Lines after breaking at '\n' and, when maxWidth > 0, wherever a line would
// grow wider than maxWidth (after the last blank when there is one).
std::vector<std::string> wrapText(std::string_view utf8, float fontSize, float maxWidth);
// The size of the wrapped text: widest line by line count.
Size measureText(std::string_view utf8, float fontSize, float maxWidth = 0);

}  // namespace engine::ui
