/*
 * Turns markup or hand-built elements into positioned runs that draw paints. walk flattens the
 * parsed markup into a plain element list, and formatText breaks that list into lines, then
 * rebuilds _runs and the content size. Adding or removing elements ends in formatText, so _runs
 * keeps step with _elements. The setters for spacing, defaults and wrapping only store a value,
 * which shows at the next formatText or, for the defaults, in markup parsed later.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <pugixml.hpp>

#include "engine/2d/Renderer.h"
#include "engine/base/Log.h"
#include "engine/text/Codecs.h"
#include "engine/ui/TextMetrics.h"

namespace engine::ui {

std::shared_ptr<RichElementText> RichElementText::create(int tag, const Color3B& color, uint8_t opacity,
                                                         const std::string& text, const std::string& fontName,
                                                         float fontSize) {
    return std::make_shared<RichElementText>(tag, color, opacity, text, fontName, fontSize);
}

std::shared_ptr<RichElementImage> RichElementImage::create(int tag, const Color3B& color, uint8_t opacity,
                                                           const std::string& filePath) {
    return std::make_shared<RichElementImage>(tag, color, opacity, filePath);
}

// Each side falls back on its own, with no scaling to keep proportions: a 100x50 image given only
// width 40 comes out 40x50. A width of 0 counts as given; a negative one does not.
Size RichElementImage::getSize() const {
    const Size natural = imageSizeOf(_filePath, Widget::TextureResType::LOCAL);
    return Size(_width >= 0 ? _width : natural.width, _height >= 0 ? _height : natural.height);
}

std::shared_ptr<RichText> RichText::create() {
    auto r = std::make_shared<RichText>();
    return r->init() ? r : nullptr;
}

std::shared_ptr<RichText> RichText::createWithXML(const std::string& xml) {
    auto r = create();
    return r->appendXML(xml) ? r : nullptr;
}

// With _ignoreSize on, formatText uses a limit of 0, which turns wrapping off. createWithXML uses
// the result of create unchecked, which relies on this returning true.
bool RichText::init() {
    Widget::init();
    _ignoreSize = true;
    return true;
}

void RichText::pushBackElement(const std::shared_ptr<RichElement>& e) {
    if (!e) return;
    _elements.push_back(e);
    formatText();
}

void RichText::insertElement(const std::shared_ptr<RichElement>& e, int index) {
    if (!e) return;
    // Out-of-range positions are pulled to the nearest end: with 3 elements, -2 inserts at the
    // front and 9 appends.
    const auto at = static_cast<std::ptrdiff_t>(std::clamp(index, 0, static_cast<int>(_elements.size())));
    _elements.insert(_elements.begin() + at, e);
    formatText();
}

void RichText::removeElement(int index) {
    if (index < 0 || static_cast<size_t>(index) >= _elements.size()) return;
    _elements.erase(_elements.begin() + index);
    formatText();
}

// Compares pointers, not contents, and drops every occurrence if the same element was added more
// than once.
void RichText::removeElement(const std::shared_ptr<RichElement>& e) {
    _elements.erase(std::remove(_elements.begin(), _elements.end(), e), _elements.end());
    formatText();
}

namespace {
struct Style {
    std::string face;
    float size;
    Color3B color;
};

// Takes exactly '#' and six hex digits in either case: "#FF8000" gives 255, 128, 0. Anything else
// yields nullopt, and walk then keeps the inherited colour.
std::optional<Color3B> parseColor(std::string_view s) {
    if (s.size() != 7 || s[0] != '#') return std::nullopt;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    int v[6];
    for (size_t i = 0; i < 6; ++i)
        if ((v[i] = hex(s[i + 1])) < 0) return std::nullopt;
    return Color3B(static_cast<uint8_t>(v[0] * 16 + v[1]), static_cast<uint8_t>(v[2] * 16 + v[3]),
                   static_cast<uint8_t>(v[4] * 16 + v[5]));
}

// Markup arrives in server texts (speaker lines); real markup nests a few
// levels, and a text nested deeper is refused rather than walked.
constexpr int kMaxMarkupDepth = 32;

// Appends the elements below node to out in document order. style is passed by value, so a font
// change ends with its tag. The root is depth 0, so content inside 32 nested tags is accepted and
// a 33rd level makes the whole walk fail, with out possibly part filled.
bool walk(const pugi::xml_node& node, Style style, std::vector<std::shared_ptr<RichElement>>& out, int depth) {
    if (depth > kMaxMarkupDepth) return false;
    for (const auto& n : node.children()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            out.push_back(RichElementText::create(0, style.color, 255, n.value(), style.face, style.size));
            continue;
        }
        if (n.type() != pugi::node_element) continue;
        const std::string tag = n.name();
        if (tag == "br") {
            out.push_back(RichElementNewLine::create(0, style.color, 255));
            continue;
        }
        if (tag == "img") {
            auto img = RichElementImage::create(0, style.color, 255, n.attribute("src").as_string());
            if (n.attribute("width")) img->setWidth(n.attribute("width").as_float());
            if (n.attribute("height")) img->setHeight(n.attribute("height").as_float());
            out.push_back(img);
            continue;
        }
        // Tags other than font add nothing themselves; their children are walked with the style
        // unchanged.
        Style inner = style;
        if (tag == "font") {
            if (auto a = n.attribute("face")) inner.face = a.as_string();
            // as_float gives 0 for text that is not a number, so a bad size keeps the inherited
            // one.
            if (auto a = n.attribute("size"); a && a.as_float() > 0) inner.size = a.as_float();
            if (auto a = n.attribute("color"))
                if (auto c = parseColor(a.as_string())) inner.color = *c;
        }
        if (!walk(n, inner, out, depth + 1)) return false;
    }
    return true;
}
}  // namespace

bool RichText::appendXML(const std::string& xml) {
    pugi::xml_document doc;
    // The wrapper gives the parser a single root, so bare text and several top-level tags are both
    // accepted.
    const std::string wrapped = "<rich>" + xml + "</rich>";
    // parse_ws_pcdata keeps text made only of whitespace, such as the space between two font tags,
    // which the default flags drop.
    if (!doc.load_string(wrapped.c_str(), pugi::parse_default | pugi::parse_ws_pcdata)) return false;
    // Parsed into a separate list so that a refused text leaves _elements untouched.
    std::vector<std::shared_ptr<RichElement>> parsed;
    if (!walk(doc.child("rich"), Style{_defaultFont, _defaultFontSize, _defaultColor}, parsed, 0)) {
        cclog("RichText: markup nested too deep, not shown");
        return false;
    }
    _elements.insert(_elements.end(), parsed.begin(), parsed.end());
    formatText();
    return true;
}

// Works in two passes: the first fills lines from left to right, the second stacks them once the
// total height is known. Wrapping breaks between characters, not words.
void RichText::formatText() {
    const float maxW = (!_ignoreSize && _wrap) ? _contentSize.width : 0;
    struct Line {
        std::vector<Run> runs;
        float width = 0;
        float height = 0;
    };
    std::vector<Line> lines(1);
    auto newLine = [&] { lines.emplace_back(); };
    for (const auto& e : _elements) {
        if (e->getType() == RichElement::Type::NEWLINE) {
            // A blank line has no run to give it height, so it takes the default font size instead
            // of collapsing.
            if (lines.back().height == 0) lines.back().height = _defaultFontSize;
            newLine();
            continue;
        }
        if (e->getType() == RichElement::Type::IMAGE) {
            const auto* img = static_cast<const RichElementImage*>(e.get());
            const Size s = img->getSize();
            // An image wider than the limit stays on a line that is still empty; breaking there
            // would only leave a blank line above it.
            if (maxW > 0 && lines.back().width > 0 && lines.back().width + s.width > maxW) newLine();
            Run r;
            r.image = img->getFilePath();
            r.rect = Rect(lines.back().width, 0, s.width, s.height);
            r.color = e->getColor();
            lines.back().runs.push_back(r);
            lines.back().width += s.width + _characterSpace;
            lines.back().height = std::max(lines.back().height, s.height);
            continue;
        }
        const auto* t = static_cast<const RichElementText*>(e.get());
        const float fs = t->getFontSize();
        // True while the last run of the line can take more characters. It starts false for each
        // element, since a run holds one colour and size, and is reset on every line break.
        bool open = false;
        for (const auto& ch : utf8Chars(t->getText())) {
            if (ch == "\n") {
                if (lines.back().height == 0) lines.back().height = fs;
                newLine();
                open = false;
                continue;
            }
            const float w = measureLineWidth(ch, fs);
            // The small tolerance keeps rounding in the summed widths from pushing out a character
            // that just fits.
            if (maxW > 0 && lines.back().width > 0 && lines.back().width + w > maxW + 1e-3f) {
                newLine();
                open = false;
            }
            // Taken after any newLine call, because growing the vector can move the lines and
            // leave an older reference dangling.
            Line& line = lines.back();
            if (!open) {
                Run r;
                r.rect = Rect(line.width, 0, 0, fs);
                r.color = e->getColor();
                r.fontSize = fs;
                line.runs.push_back(r);
                open = true;
            }
            line.runs.back().text += ch;
            line.runs.back().rect.size.width += w;
            line.width += w + _characterSpace;
            line.height = std::max(line.height, fs);
        }
    }
    // A closing line break does not add an empty line, which would otherwise still cost one
    // _verticalSpace.
    if (lines.back().runs.empty() && lines.size() > 1 && lines.back().height == 0) lines.pop_back();
    float total = 0, widest = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        total += lines[i].height + (i ? _verticalSpace : 0);
        // The space added after the last item is taken off again: three characters of 10 with
        // spacing 2 sum to 36 and measure 34.
        widest = std::max(widest, lines[i].width - (lines[i].runs.empty() ? 0 : _characterSpace));
    }
    _runs.clear();
    // The origin is at the lower left, so stacking runs down from the total. Heights 20 and 30
    // with spacing 5 total 55, putting the lines at y 35 and 0. Runs of one line share that bottom
    // edge whatever their height.
    float top = total;
    for (size_t i = 0; i < lines.size(); ++i) {
        top -= lines[i].height + (i ? _verticalSpace : 0);
        for (auto r : lines[i].runs) {
            r.rect.origin.y = top;
            _runs.push_back(std::move(r));
        }
    }
    setContentSize(Size(_ignoreSize ? std::max(0.0f, widest) : _contentSize.width, total));
}

// A change of y marks a new line, as runs of one line share it. Images contribute no text.
std::string RichText::getPlainText() const {
    std::string out;
    float lastY = -1;
    for (const auto& r : _runs) {
        if (lastY >= 0 && r.rect.origin.y != lastY) out += '\n';
        out += r.text;
        lastY = r.rect.origin.y;
    }
    return out;
}

void RichText::draw(Renderer& renderer, const AffineTransform& transform) {
    for (const auto& r : _runs) {
        const Color4B c(r.color, _displayedOpacity);
        if (!r.image.empty()) {
            renderer.drawImage(transform, r.rect, r.image, c);
        } else {
            TextStyle style;
            style.vAlign = TextStyle::V::CENTER;
            renderer.drawTextEx(transform, r.rect, r.text, r.fontSize, c, style);
        }
    }
}

void RichText::copyProperties(const Node& source) {
    Widget::copyProperties(source);
    if (const auto* r = dynamic_cast<const RichText*>(&source)) {
        // The element objects are shared with the source, not cloned; the copied runs let the
        // clone draw without a new layout.
        _elements = r->_elements;
        _runs = r->_runs;
        _verticalSpace = r->_verticalSpace;
        _characterSpace = r->_characterSpace;
        _defaultFont = r->_defaultFont;
        _defaultFontSize = r->_defaultFontSize;
        _defaultColor = r->_defaultColor;
        _wrap = r->_wrap;
    }
}

}  // namespace engine::ui
