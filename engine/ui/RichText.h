#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Widget.h"

namespace engine::ui {

class RichElement {
public:
    enum class Type { TEXT, IMAGE, NEWLINE };
    virtual ~RichElement() = default;
    Type getType() const { return _type; }
    int getTag() const { return _tag; }
    const Color3B& getColor() const { return _color; }
    uint8_t getOpacity() const { return _opacity; }

protected:
    RichElement(Type type, int tag, const Color3B& color, uint8_t opacity)
        : _type(type), _tag(tag), _color(color), _opacity(opacity) {}
    Type _type;
    int _tag;
    Color3B _color;
    uint8_t _opacity;
};

class RichElementText : public RichElement {
public:
    static std::shared_ptr<RichElementText> create(int tag, const Color3B& color, uint8_t opacity,
                                                   const std::string& text, const std::string& fontName,
                                                   float fontSize);
    RichElementText(int tag, const Color3B& color, uint8_t opacity, std::string text, std::string fontName,
                    float fontSize)
        : RichElement(Type::TEXT, tag, color, opacity),
          _text(std::move(text)),
          _fontName(std::move(fontName)),
          _fontSize(fontSize) {}
    const std::string& getText() const { return _text; }
    const std::string& getFontName() const { return _fontName; }
    float getFontSize() const { return _fontSize; }

private:
    std::string _text;
    std::string _fontName;
    float _fontSize;
};

class RichElementImage : public RichElement {
public:
    static std::shared_ptr<RichElementImage> create(int tag, const Color3B& color, uint8_t opacity,
                                                    const std::string& filePath);
    RichElementImage(int tag, const Color3B& color, uint8_t opacity, std::string filePath)
        : RichElement(Type::IMAGE, tag, color, opacity), _filePath(std::move(filePath)) {}
    const std::string& getFilePath() const { return _filePath; }
    // The image's own size unless given.
    void setWidth(float w) { _width = w; }
    void setHeight(float h) { _height = h; }
    Size getSize() const;

private:
    std::string _filePath;
    float _width = -1;
    float _height = -1;
};

class RichElementNewLine : public RichElement {
public:
    static std::shared_ptr<RichElementNewLine> create(int tag, const Color3B& color, uint8_t opacity) {
        return std::make_shared<RichElementNewLine>(tag, color, opacity);
    }
    RichElementNewLine(int tag, const Color3B& color, uint8_t opacity)
        : RichElement(Type::NEWLINE, tag, color, opacity) {}
};

// Text runs, images and line breaks laid out in lines. With ignore-size on
// (the default) it is one line as wide as its content; with it off it wraps
// at its width and grows in height. Sizes follow the engine's text metric; a
// line is as high as its tallest element.
//
// The markup form (createWithXML) knows <font face="" size="" color="#RRGGBB">,
// <b>, <i>, <u>, <br/> and <img src="" width="" height=""/>; text outside
// tags takes the defaults.
class RichText : public Widget {
public:
    struct Run {
        std::string text;  // empty for images
        std::string image;
        Rect rect;  // in the widget, lower-left origin
        Color3B color;
        float fontSize = 0;
    };

    static std::shared_ptr<RichText> create();
    // nullptr when the markup cannot be read.
    static std::shared_ptr<RichText> createWithXML(const std::string& xml);
    bool init() override;

    void pushBackElement(const std::shared_ptr<RichElement>& element);
    void insertElement(const std::shared_ptr<RichElement>& element, int index);
    void removeElement(int index);
    void removeElement(const std::shared_ptr<RichElement>& element);
    const std::vector<std::shared_ptr<RichElement>>& getElements() const { return _elements; }
    // Adds the elements of a markup text; false (nothing added) when it cannot be read.
    bool appendXML(const std::string& xml);

    void setVerticalSpace(float space) { _verticalSpace = space; }
    void setCharacterSpace(float space) { _characterSpace = space; }
    void setDefaultFontFace(const std::string& face) { _defaultFont = face; }
    void setDefaultFontSize(float size) { _defaultFontSize = size; }
    void setDefaultColor(const Color3B& c) { _defaultColor = c; }
    void setWrapMode(bool wrap) { _wrap = wrap; }

    // Lays the elements out and sets the size.
    void formatText();
    const std::vector<Run>& getRuns() const { return _runs; }
    // The plain text of every run, lines joined by '\n'.
    std::string getPlainText() const;

    std::string getDescription() const override { return "RichText"; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    std::shared_ptr<Node> createCloneInstance() const override { return RichText::create(); }
    void copyProperties(const Node& source) override;

    std::vector<std::shared_ptr<RichElement>> _elements;
    std::vector<Run> _runs;
    float _verticalSpace = 0;
    float _characterSpace = 0;
    std::string _defaultFont = "Arial";
    float _defaultFontSize = 20;
    Color3B _defaultColor = Color3B::WHITE;
    bool _wrap = true;
};

}  // namespace engine::ui
