#pragma once

#include <memory>
#include <string>

#include "engine/2d/Node.h"

namespace engine {

// A text node in a system font, measured by the engine's fixed metric. With
// dimensions set, it wraps at their width (a height of 0 grows with the text).
class Label : public Node {
public:
    static std::shared_ptr<Label> create();
    static std::shared_ptr<Label> createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                                       const Size& dimensions = Size::ZERO);
    static std::shared_ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                                const Size& dimensions = Size::ZERO) {
        return createWithSystemFont(text, fontFile, fontSize, dimensions);
    }
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return _fontSize; }
    void setSystemFontName(const std::string& name) { _fontName = name; }
    const std::string& getSystemFontName() const { return _fontName; }
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    void setDimensions(float width, float height);
    Size getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    void setMaxLineWidth(float width) { setDimensions(width, _dimensions.height); }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    std::shared_ptr<Node> createCloneInstance() const override { return Label::create(); }
    void copyProperties(const Node& source) override;
    void updateSize();

    std::string _text;
    std::string _fontName;
    float _fontSize = 12;
    Color4B _textColor = Color4B::WHITE;
    Size _dimensions;
};

// Draws text from a sheet of equal glyphs, left to right, row by row; glyph
// i shows the character startChar + i. Without the sheet the text is drawn
// in the system font at the glyph height.
void drawCharMapText(Renderer& renderer, const AffineTransform& transform, const std::string& text,
                     const std::string& charMapFile, int itemWidth, int itemHeight, int startChar,
                     const Color4B& tint);

// Characters from a sheet of equal glyphs; glyph i shows startChar + i.
class LabelAtlas : public Node {
public:
    static std::shared_ptr<LabelAtlas> create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                              int itemHeight, int startCharMap);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    const std::string& getCharMapFile() const { return _charMapFile; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    std::shared_ptr<Node> createCloneInstance() const override;
    void copyProperties(const Node& source) override;

    std::string _text;
    std::string _charMapFile;
    int _itemWidth = 0;
    int _itemHeight = 0;
    int _startChar = '0';
};

}  // namespace engine
