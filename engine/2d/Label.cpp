/*
 * Draws text nodes in two ways: Label hands a string to the renderer's system font, and LabelAtlas
 * cuts each character from a sheet of equal glyphs. Both keep the node's content size in step with
 * the text, since the draw area, the anchor and the bounding box all come from that size. Label
 * measures its text again after a change of string, font size or dimensions, while LabelAtlas
 * multiplies cell width by length. Cloning goes through createCloneInstance and then
 * copyProperties.
 */
#include "engine/2d/Label.h"

#include "engine/2d/Renderer.h"
#include "engine/2d/Texture2D.h"
#include "engine/ui/TextMetrics.h"

namespace engine {

std::shared_ptr<Label> Label::create() {
    auto l = std::make_shared<Label>();
    return l->init() ? l : nullptr;
}

std::shared_ptr<Label> Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                                   const Size& dimensions) {
    auto l = create();
    // The fields are set directly and setString comes last, so the text is measured once, with the
    // final font size and wrap width.
    l->_fontName = font;
    l->_fontSize = fontSize;
    l->_dimensions = dimensions;
    l->setString(text);
    return l;
}

bool Label::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void Label::setString(const std::string& text) {
    _text = text;
    updateSize();
}

void Label::setSystemFontSize(float size) {
    _fontSize = size;
    updateSize();
}

void Label::setDimensions(float width, float height) {
    _dimensions = Size(width, height);
    updateSize();
}

void Label::updateSize() {
    // The font name takes no part in the measurement, so changing it needs no new size.
    const Size m = ui::measureText(_text, _fontSize, _dimensions.width);
    // Each axis is decided alone: dimensions of 200 by 0 give a width of 200 and the measured
    // height of the text wrapped at 200.
    setContentSize(Size(_dimensions.width > 0 ? _dimensions.width : m.width,
                        _dimensions.height > 0 ? _dimensions.height : m.height));
}

void Label::draw(Renderer& renderer, const AffineTransform& transform) {
    if (_text.empty()) return;
    // The text colour is multiplied by the node's displayed colour and opacity, so tints and fades
    // inherited from parents reach the text. A red of 200 under a displayed red of 128 gives 200 *
    // 128 / 255 = 100.
    const Color4B c(static_cast<uint8_t>(_textColor.r * _displayedColor.r / 255),
                    static_cast<uint8_t>(_textColor.g * _displayedColor.g / 255),
                    static_cast<uint8_t>(_textColor.b * _displayedColor.b / 255),
                    static_cast<uint8_t>(_textColor.a * _displayedOpacity / 255));
    TextStyle style;
    // This must be the width used in updateSize, or the lines drawn would not match the measured
    // height.
    style.wrapWidth = _dimensions.width;
    renderer.drawTextEx(transform, Rect(0, 0, _contentSize.width, _contentSize.height), _text, _fontSize, c, style);
}

void Label::copyProperties(const Node& source) {
    // The base copy already brings the content size, so the text is not measured again.
    Node::copyProperties(source);
    if (const auto* l = dynamic_cast<const Label*>(&source)) {
        _text = l->_text;
        _fontName = l->_fontName;
        _fontSize = l->_fontSize;
        _textColor = l->_textColor;
        _dimensions = l->_dimensions;
    }
}

std::shared_ptr<LabelAtlas> LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                               int itemHeight, int startCharMap) {
    auto l = std::make_shared<LabelAtlas>();
    if (!l->init()) return nullptr;
    l->_charMapFile = charMapFile;
    l->_itemWidth = itemWidth;
    l->_itemHeight = itemHeight;
    l->_startChar = startCharMap;
    // The size depends on the cell width and height, so they must be set before the text.
    l->setString(text);
    return l;
}

std::shared_ptr<Node> LabelAtlas::createCloneInstance() const {
    // The text starts empty because copyProperties fills in both the text and the size afterwards.
    return LabelAtlas::create("", _charMapFile, _itemWidth, _itemHeight, _startChar);
}

void LabelAtlas::setString(const std::string& text) {
    _text = text;
    // One cell is counted per byte, as in drawCharMapText, so a character that takes three bytes
    // in UTF-8 takes three cells.
    setContentSize(
        Size(static_cast<float>(_itemWidth) * static_cast<float>(text.size()), static_cast<float>(_itemHeight)));
}

void drawCharMapText(Renderer& renderer, const AffineTransform& transform, const std::string& text,
                     const std::string& charMapFile, int itemWidth, int itemHeight, int startChar,
                     const Color4B& tint) {
    // The cell sizes are divisors below, so zero or negative ones must be turned away first.
    if (text.empty() || itemWidth <= 0 || itemHeight <= 0) return;
    auto sheet = charMapFile.empty() ? nullptr : TextureCache::getInstance()->addImage(charMapFile);
    // Integer division drops a partial column at the right edge; a sheet narrower than one cell
    // gives 0 columns and falls back to the system font.
    const int columns = sheet ? sheet->getPixelsWide() / itemWidth : 0;
    const int rows = sheet ? sheet->getPixelsHigh() / itemHeight : 0;
    const float w = static_cast<float>(itemWidth), h = static_cast<float>(itemHeight);
    if (columns <= 0 || rows <= 0) {
        renderer.drawText(transform, Rect(0, 0, w * static_cast<float>(text.size()), h), text, h, tint);
        return;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast keeps bytes above 127 positive where char is signed. With startChar '0' (48),
        // the character '7' (55) is glyph 7; on a sheet of 5 columns that is column 2, row 1.
        const int glyph = static_cast<unsigned char>(text[i]) - startChar;
        // A character the sheet has no glyph for leaves its cell empty.
        if (glyph < 0 || glyph >= columns * rows) continue;
        ImageStyle style;
        style.textureRect =
            Rect(static_cast<float>(glyph % columns) * w, static_cast<float>(glyph / columns) * h, w, h);
        renderer.drawImageEx(transform, Rect(static_cast<float>(i) * w, 0, w, h), charMapFile, tint, style);
    }
}

void LabelAtlas::draw(Renderer& renderer, const AffineTransform& transform) {
    drawCharMapText(renderer, transform, _text, _charMapFile, _itemWidth, _itemHeight, _startChar,
                    Color4B(_displayedColor, _displayedOpacity));
}

void LabelAtlas::copyProperties(const Node& source) {
    Node::copyProperties(source);
    if (const auto* l = dynamic_cast<const LabelAtlas*>(&source)) {
        _text = l->_text;
        _charMapFile = l->_charMapFile;
        _itemWidth = l->_itemWidth;
        _itemHeight = l->_itemHeight;
        _startChar = l->_startChar;
    }
}

}  // namespace engine
