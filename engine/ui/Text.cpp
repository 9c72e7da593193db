/*
 * Implements three kinds of label and a text input box, all drawn through the renderer with the
 * node's displayed color and opacity mixed in. The labels set _ignoreSize and call adaptRenderers
 * when their text changes, so whatever feeds the measurement must be stored before that call. The
 * input box leaves its size alone when its text changes and chooses at draw time between
 * placeholder, plain text and masked text.
 */
#include "engine/ui/Text.h"

#include "engine/2d/Label.h"
#include "engine/2d/Renderer.h"
#include "engine/text/Codecs.h"
#include "engine/ui/TextMetrics.h"

namespace engine::ui {

namespace {
// Scales each channel by the node's displayed value, where 255 leaves it unchanged: 200 under 128
// gives 200 * 128 / 255 = 100, rounded down. The cast comes after the division, since the product
// does not fit in eight bits.
Color4B shown(const Color4B& c, const Node& n) {
    return Color4B(static_cast<uint8_t>(c.r * n.getDisplayedColor().r / 255),
                   static_cast<uint8_t>(c.g * n.getDisplayedColor().g / 255),
                   static_cast<uint8_t>(c.b * n.getDisplayedColor().b / 255),
                   static_cast<uint8_t>(c.a * n.getDisplayedOpacity() / 255));
}
// Typed text sits on the left, in the middle of the box's height.
TextStyle fieldStyle() {
    TextStyle style;
    style.vAlign = TextStyle::V::CENTER;
    return style;
}
}  // namespace

// --- Text ------------------------------------------------------------------------

std::shared_ptr<Text> Text::create() {
    auto t = std::make_shared<Text>();
    return t->init() ? t : nullptr;
}

std::shared_ptr<Text> Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    auto t = create();
    t->setFontName(fontName);
    t->setFontSize(fontSize);
    t->setString(text);
    return t;
}

bool Text::init() {
    Widget::init();
    _ignoreSize = true;
    return true;
}

void Text::setString(const std::string& text) {
    _text = text;
    adaptRenderers();
}

// Counts through utf8Length, so for text beyond ASCII the result differs from the byte count in
// _text.
size_t Text::getStringLength() const {
    return utf8Length(_text);
}

void Text::setFontSize(float size) {
    _fontSize = size;
    adaptRenderers();
}

void Text::setTextAreaSize(const Size& size) {
    _textAreaSize = size;
    adaptRenderers();
}

// Each axis is settled on its own: a positive area value wins, and zero or less falls back to the
// measured one. With an area of 200 by 0 and text that measures 180 by 60 when wrapped, the result
// is 200 by 60.
Size Text::getAutoRenderSize() const {
    const Size measured = measureText(_text, _fontSize, _textAreaSize.width);
    if (_textAreaSize.width <= 0 && _textAreaSize.height <= 0) return measured;
    return Size(_textAreaSize.width > 0 ? _textAreaSize.width : measured.width,
                _textAreaSize.height > 0 ? _textAreaSize.height : measured.height);
}

void Text::draw(Renderer& renderer, const AffineTransform& transform) {
    if (_text.empty()) return;
    TextStyle style;
    // Any alignment other than CENTER or RIGHT falls back to LEFT; vertically the fallback is TOP.
    style.hAlign = _hAlignment == TextHAlignment::CENTER  ? TextStyle::H::CENTER
                   : _hAlignment == TextHAlignment::RIGHT ? TextStyle::H::RIGHT
                                                          : TextStyle::H::LEFT;
    style.vAlign = _vAlignment == TextVAlignment::CENTER   ? TextStyle::V::CENTER
                   : _vAlignment == TextVAlignment::BOTTOM ? TextStyle::V::BOTTOM
                                                           : TextStyle::V::TOP;
    // The same width that getAutoRenderSize measures with; a different one could break lines where
    // the measured height did not allow for them.
    style.wrapWidth = _textAreaSize.width;
    renderer.drawTextEx(transform, Rect(0, 0, _contentSize.width, _contentSize.height), _text, _fontSize,
                        shown(_textColor, *this), style);
}

void Text::copyProperties(const Node& source) {
    Widget::copyProperties(source);
    if (const auto* t = dynamic_cast<const Text*>(&source)) {
        // Assigned directly instead of through the setters, so adaptRenderers does not run on a
        // half-copied label.
        _text = t->_text;
        _fontName = t->_fontName;
        _fontSize = t->_fontSize;
        _textColor = t->_textColor;
        _textAreaSize = t->_textAreaSize;
        _hAlignment = t->_hAlignment;
        _vAlignment = t->_vAlignment;
        _outline = t->_outline;
        _shadow = t->_shadow;
        _touchScaleChange = t->_touchScaleChange;
    }
}

// --- TextAtlas ----------------------------------------------------------------------

std::shared_ptr<TextAtlas> TextAtlas::create() {
    auto t = std::make_shared<TextAtlas>();
    return t->init() ? t : nullptr;
}

std::shared_ptr<TextAtlas> TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                             int itemHeight, const std::string& startCharMap) {
    auto t = create();
    t->setProperty(text, charMapFile, itemWidth, itemHeight, startCharMap);
    return t;
}

bool TextAtlas::init() {
    Widget::init();
    _ignoreSize = true;
    return true;
}

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                            const std::string& startCharMap) {
    _charMapFile = charMapFile;
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    // Just the first character matters: it is the one the image's first cell stands for. Without
    // one, the map starts at the digit 0.
    _startChar = startCharMap.empty() ? '0' : startCharMap[0];
    // Comes last because setString calls adaptRenderers, and the size is computed from the item
    // width and height stored above.
    setString(text);
}

void TextAtlas::setString(const std::string& text) {
    _text = text;
    adaptRenderers();
}

// One cell per byte, with no wrapping: "1234" with cells of 20 by 30 measures 80 by 30.
Size TextAtlas::getVirtualRendererSize() const {
    return Size(static_cast<float>(_itemWidth) * static_cast<float>(_text.size()), static_cast<float>(_itemHeight));
}

void TextAtlas::draw(Renderer& renderer, const AffineTransform& transform) {
    if (_text.empty()) return;
    // The cast keeps a start character above 127 from turning negative where char is signed. White
    // as the base color leaves the tint to the node's displayed color and opacity.
    drawCharMapText(renderer, transform, _text, _charMapFile, _itemWidth, _itemHeight,
                    static_cast<unsigned char>(_startChar), shown(Color4B::WHITE, *this));
}

void TextAtlas::copyProperties(const Node& source) {
    Widget::copyProperties(source);
    if (const auto* t = dynamic_cast<const TextAtlas*>(&source)) {
        _text = t->_text;
        _charMapFile = t->_charMapFile;
        _itemWidth = t->_itemWidth;
        _itemHeight = t->_itemHeight;
        _startChar = t->_startChar;
    }
}

// --- TextBMFont ----------------------------------------------------------------------

std::shared_ptr<TextBMFont> TextBMFont::create() {
    auto t = std::make_shared<TextBMFont>();
    return t->init() ? t : nullptr;
}

std::shared_ptr<TextBMFont> TextBMFont::create(const std::string& text, const std::string& fntFile) {
    auto t = create();
    t->setFntFile(fntFile);
    t->setString(text);
    return t;
}

bool TextBMFont::init() {
    Widget::init();
    _ignoreSize = true;
    return true;
}

void TextBMFont::setString(const std::string& text) {
    _text = text;
    adaptRenderers();
}

void TextBMFont::setFontSize(float size) {
    _fontSize = size;
    adaptRenderers();
}

// Derived from the current text and font size, which is why both setters call adaptRenderers after
// storing their value.
Size TextBMFont::getVirtualRendererSize() const {
    return measureText(_text, _fontSize);
}

void TextBMFont::draw(Renderer& renderer, const AffineTransform& transform) {
    if (_text.empty()) return;
    renderer.drawText(transform, Rect(0, 0, _contentSize.width, _contentSize.height), _text, _fontSize,
                      shown(Color4B::WHITE, *this));
}

void TextBMFont::copyProperties(const Node& source) {
    Widget::copyProperties(source);
    if (const auto* t = dynamic_cast<const TextBMFont*>(&source)) {
        _text = t->_text;
        _fntFile = t->_fntFile;
        _fontSize = t->_fontSize;
    }
}

// --- TextField -------------------------------------------------------------------------

std::shared_ptr<TextField> TextField::create() {
    auto t = std::make_shared<TextField>();
    return t->init() ? t : nullptr;
}

// Sets no text, so the placeholder is what shows until setString supplies some.
std::shared_ptr<TextField> TextField::create(const std::string& placeholder, const std::string& fontName,
                                             float fontSize) {
    auto t = create();
    t->setPlaceHolder(placeholder);
    t->setFontName(fontName);
    t->setFontSize(fontSize);
    return t;
}

// Unlike the labels, the field does not set _ignoreSize here, so its box is not tied to its text.
bool TextField::init() {
    Widget::init();
    setTouchEnabled(true);
    return true;
}

// The limit cuts by character through utf8Substr, so a multi-byte character is not split: with a
// limit of 5, "abcdefg" is stored as "abcde". A limit of zero or less counts as none, even when
// enabled.
void TextField::setString(const std::string& text) {
    _text = (_maxLengthEnabled && _maxLength > 0) ? utf8Substr(text, 0, static_cast<size_t>(_maxLength)) : text;
}

void TextField::draw(Renderer& renderer, const AffineTransform& transform) {
    const Rect r(0, 0, _contentSize.width, _contentSize.height);
    // The placeholder has its own color and is never masked, even in password mode.
    if (_text.empty()) {
        if (!_placeholder.empty())
            renderer.drawTextEx(transform, r, _placeholder, _fontSize, shown(_placeholderColor, *this), fieldStyle());
        return;
    }
    // One star per character, not per byte, so an accented letter stored in two bytes shows as one
    // star. The mask is a separate string; _text keeps what was entered.
    const std::string shownText = _passwordEnabled ? std::string(utf8Length(_text), '*') : _text;
    renderer.drawTextEx(transform, r, shownText, _fontSize, shown(_textColor, *this), fieldStyle());
}

void TextField::copyProperties(const Node& source) {
    Widget::copyProperties(source);
    if (const auto* t = dynamic_cast<const TextField*>(&source)) {
        // Copied as it stands, without passing through setString, so the order in which text and
        // limit are assigned does not matter.
        _text = t->_text;
        _placeholder = t->_placeholder;
        _fontName = t->_fontName;
        _placeholderColor = t->_placeholderColor;
        _textColor = t->_textColor;
        _fontSize = t->_fontSize;
        _maxLengthEnabled = t->_maxLengthEnabled;
        _maxLength = t->_maxLength;
        _passwordEnabled = t->_passwordEnabled;
        _textAreaSize = t->_textAreaSize;
    }
}

}  // namespace engine::ui
