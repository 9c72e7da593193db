/*
 * Declares four kinds of text widget, which differ mainly in where their natural size comes from.
 * Three of them override getVirtualRendererSize; Widget::adaptRenderers copies that result into
 * the content size while ignore-size is on. TextField does not override it, so its natural size is
 * whatever content size it already has. The short inline setters just store a value and do not
 * resize the widget. For cloning, each class supplies a blank instance through createCloneInstance
 * and carries its state over in copyProperties.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

// Values count up from 0 in declaration order, so code that stores or casts them as numbers
// depends on this order.
enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// A layout label. With ignore-size on (the default) its size is the measured
// text; with a text area set, it wraps at the area's width.
class Text : public Widget {
public:
    static std::shared_ptr<Text> create();
    static std::shared_ptr<Text> create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;

    virtual void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    size_t getStringLength() const;
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    // The functions in TextMetrics take a font size but no font name, so a new name cannot change
    // what the fixed metric returns and no resize is made here.
    void setFontName(const std::string& name) { _fontName = name; }
    const std::string& getFontName() const { return _fontName; }
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return _textAreaSize; }
    void setTextHorizontalAlignment(TextHAlignment a) { _hAlignment = a; }
    TextHAlignment getTextHorizontalAlignment() const { return _hAlignment; }
    void setTextVerticalAlignment(TextVAlignment a) { _vAlignment = a; }
    TextVAlignment getTextVerticalAlignment() const { return _vAlignment; }
    // The text's measured size, whatever the widget's own size.
    Size getAutoRenderSize() const;
    // This is how the text reaches the widget's size: adaptRenderers asks for it and ignores a
    // result whose width and height are both zero, keeping the previous content size.
    Size getVirtualRendererSize() const override { return getAutoRenderSize(); }
    // Effects are kept for the renderer to draw; the metric ignores them.
    struct Outline {
        Color4B color;
        int size = 1;
    };
    struct Shadow {
        Color4B color;
        Size offset;
        int blur = 0;
    };
    // A second call replaces the whole outline, so leaving out size on that call puts it back to 1
    // instead of keeping the earlier thickness.
    void enableOutline(const Color4B& color, int size = 1) { _outline = Outline{color, size}; }
    // Empty while no outline is set, so test it before reading. The reference is to the member
    // itself: a later disableEffect empties what the caller holds.
    const std::optional<Outline>& getOutline() const { return _outline; }
    // Without arguments this gives a black shadow, offset by 2 and -2, with blur 0. As with the
    // outline, a new call replaces all three values together.
    void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2, -2), int blur = 0) {
        _shadow = Shadow{color, offset, blur};
    }
    const std::optional<Shadow>& getShadow() const { return _shadow; }
    // Removes the outline and the shadow.
    void disableEffect() {
        _outline.reset();
        _shadow.reset();
    }
    // Whether the text grows while pressed; off until set.
    void setTouchScaleChangeEnabled(bool enabled) { _touchScaleChange = enabled; }
    bool isTouchScaleChangeEnabled() const { return _touchScaleChange; }

    // The kind's name differs from the class name here, so code that compares descriptions must
    // look for "Label", not "Text".
    std::string getDescription() const override { return "Label"; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    // Supplies a blank object of the right type. A subclass that does not override this would be
    // cloned as a plain Text.
    std::shared_ptr<Node> createCloneInstance() const override { return Text::create(); }
    // A field added to this class must be carried over here too, or a clone will keep the field's
    // default.
    void copyProperties(const Node& source) override;

    std::string _text;
    std::string _fontName;
    // At 20 the fixed metric makes a unit 10 wide, so "abc" on one line measures 30 by 20.
    float _fontSize = 20;
    Color4B _textColor = Color4B::WHITE;
    // The width is what matters for wrapping: measureText takes a maxWidth of 0 to mean that lines
    // break at newlines alone.
    Size _textAreaSize;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    // An empty optional means no effect at all, which is distinct from an outline that is present
    // with size 0.
    std::optional<Outline> _outline;
    std::optional<Shadow> _shadow;
    bool _touchScaleChange = false;
};

// Digits drawn from a character sheet: glyph i of the sheet shows the
// character startChar + i, so punctuation after '9' stands for signs.
class TextAtlas : public Widget {
public:
    static std::shared_ptr<TextAtlas> create();
    static std::shared_ptr<TextAtlas> create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                             int itemHeight, const std::string& startCharMap);
    bool init() override;

    void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // Counts bytes. This equals the number of characters while the text is ASCII; a character that
    // takes three bytes in UTF-8 adds three.
    size_t getStringLength() const { return _text.size(); }
    const std::string& getCharMapFile() const { return _charMapFile; }
    int getItemWidth() const { return _itemWidth; }
    int getItemHeight() const { return _itemHeight; }
    char getStartChar() const { return _startChar; }
    Size getVirtualRendererSize() const override;

    std::string getDescription() const override { return "LabelAtlas"; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    std::shared_ptr<Node> createCloneInstance() const override { return TextAtlas::create(); }
    void copyProperties(const Node& source) override;

    std::string _text;
    std::string _charMapFile;
    int _itemWidth = 0;
    int _itemHeight = 0;
    // With '0' as the start, '7' is glyph 7 and ':' is glyph 10, since ':' follows '9' in ASCII.
    // Starting at '.' instead moves '0' to glyph 2, after '.' and '/'.
    char _startChar = '0';
};

// A label in a bitmap font; measured with the common metric at the font's size.
class TextBMFont : public Widget {
public:
    static std::shared_ptr<TextBMFont> create();
    static std::shared_ptr<TextBMFont> create(const std::string& text, const std::string& fntFile);
    bool init() override;

    // Changing the file does not resize the label, because its measured size depends on the font
    // size and the text, not on the font file.
    void setFntFile(const std::string& file) { _fntFile = file; }
    const std::string& getFntFile() const { return _fntFile; }
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    Size getVirtualRendererSize() const override;

    std::string getDescription() const override { return "TextBMFont"; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    std::shared_ptr<Node> createCloneInstance() const override { return TextBMFont::create(); }
    void copyProperties(const Node& source) override;

    std::string _text;
    std::string _fntFile;
    float _fontSize = 20;
};

// An editor text field. The client reads it as a template for an edit box
// (size, anchor, position, placeholder and colours) and removes it; it also
// keeps typed text for code that uses it directly.
class TextField : public Widget {
public:
    static std::shared_ptr<TextField> create();
    static std::shared_ptr<TextField> create(const std::string& placeholder, const std::string& fontName,
                                             float fontSize);
    bool init() override;

    void setPlaceHolder(const std::string& text) { _placeholder = text; }
    const std::string& getPlaceHolder() const { return _placeholder; }
    void setPlaceHolderColor(const Color4B& color) { _placeholderColor = color; }
    // Sets alpha to 255, so a translucent placeholder colour set earlier becomes opaque. Use the
    // Color4B overload to keep an alpha.
    void setPlaceHolderColor(const Color3B& color) { _placeholderColor = Color4B(color, 255); }
    const Color4B& getPlaceHolderColor() const { return _placeholderColor; }
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    void setFontSize(float size) { _fontSize = size; }
    float getFontSize() const { return _fontSize; }
    void setFontName(const std::string& name) { _fontName = name; }
    const std::string& getFontName() const { return _fontName; }
    // The switch and the limit are stored apart. Setting one leaves the other alone, so a limit
    // survives being switched off and on again, and setMaxLength by itself does not turn the
    // switch on.
    void setMaxLengthEnabled(bool on) { _maxLengthEnabled = on; }
    bool isMaxLengthEnabled() const { return _maxLengthEnabled; }
    // Characters, not bytes.
    void setMaxLength(int length) { _maxLength = length; }
    int getMaxLength() const { return _maxLength; }
    // This flag does not alter the stored text: getString still returns the characters as they
    // are, not a masked form.
    void setPasswordEnabled(bool on) { _passwordEnabled = on; }
    bool isPasswordEnabled() const { return _passwordEnabled; }
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // Stores the area without touching the content size.
    void setTextAreaSize(const Size& size) { _textAreaSize = size; }
    const Size& getTextAreaSize() const { return _textAreaSize; }

    std::string getDescription() const override { return "TextField"; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    std::shared_ptr<Node> createCloneInstance() const override { return TextField::create(); }
    void copyProperties(const Node& source) override;

    std::string _text;
    std::string _placeholder;
    std::string _fontName;
    Color4B _placeholderColor = Color4B(174, 172, 169, 255);
    Color4B _textColor = Color4B::WHITE;
    float _fontSize = 20;
    bool _maxLengthEnabled = false;
    // The limit starts at 0 with its switch off, so set a length before turning the switch on.
    int _maxLength = 0;
    bool _passwordEnabled = false;
    Size _textAreaSize;
};

}  // namespace engine::ui
