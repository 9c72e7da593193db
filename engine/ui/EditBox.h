#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class EditBox;

// What an edit box tells about its editing session.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* editBox) {}
    virtual void editBoxTextChanged(EditBox* editBox, const std::string& text) {}
    virtual void editBoxEditingDidEnd(EditBox* editBox) {}
    virtual void editBoxReturn(EditBox* editBox) = 0;
};

// A one-line text input. The headless build has no keyboard: the driver and
// tests type through typeText, which behaves as the platform keyboard would
// (a session begins, the text changes, editing ends, return is pressed).
// Script-style handlers hear the same session as "began", "changed", "ended"
// and "return".
class EditBox : public Widget {
public:
    enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
    enum class InputFlag {
        PASSWORD,
        SENSITIVE,
        INITIAL_CAPS_WORD,
        INITIAL_CAPS_SENTENCE,
        INITIAL_CAPS_ALL_CHARACTERS,
        LOWERCASE_ALL_CHARACTERS
    };
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };
    using ScriptHandler = std::function<void(const std::string& eventName, EditBox* sender)>;

    static std::shared_ptr<EditBox> create(const Size& size, const std::string& normalImage = "",
                                           TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void setText(const std::string& text);
    const std::string& getText() const { return _text; }
    // What the box shows: the placeholder when empty, stars for a password.
    std::string getDisplayedText() const;
    void setPlaceHolder(const std::string& text) { _placeholder = text; }
    const std::string& getPlaceHolder() const { return _placeholder; }
    void setPlaceholderFontColor(const Color3B& c) { _placeholderColor = Color4B(c, 255); }
    void setPlaceholderFontColor(const Color4B& c) { _placeholderColor = c; }
    const Color4B& getPlaceholderFontColor() const { return _placeholderColor; }
    void setPlaceholderFontSize(float size) { _placeholderFontSize = size; }
    float getPlaceholderFontSize() const { return _placeholderFontSize; }
    void setPlaceholderFontName(const std::string& name) { _placeholderFontName = name; }
    void setPlaceholderFont(const std::string& name, float size) {
        _placeholderFontName = name;
        _placeholderFontSize = size;
    }
    void setFontColor(const Color3B& c) { _fontColor = Color4B(c, 255); }
    void setFontColor(const Color4B& c) { _fontColor = c; }
    const Color4B& getFontColor() const { return _fontColor; }
    void setFontSize(float size) { _fontSize = size; }
    float getFontSize() const { return _fontSize; }
    void setFontName(const std::string& name) { _fontName = name; }
    const std::string& getFontName() const { return _fontName; }
    void setFont(const std::string& name, float size) {
        _fontName = name;
        _fontSize = size;
    }
    // In characters; 0 or below means no limit.
    void setMaxLength(int length);
    int getMaxLength() const { return _maxLength; }
    void setInputMode(InputMode mode) { _inputMode = mode; }
    InputMode getInputMode() const { return _inputMode; }
    void setInputFlag(InputFlag flag) { _inputFlag = flag; }
    InputFlag getInputFlag() const { return _inputFlag; }
    void setReturnType(KeyboardReturnType type) { _returnType = type; }
    KeyboardReturnType getReturnType() const { return _returnType; }
    const std::string& getBackgroundImage() const { return _backgroundImage; }

    void setDelegate(EditBoxDelegate* delegate) { _delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return _delegate; }
    void registerScriptEditBoxHandler(ScriptHandler handler) { _scriptHandler = std::move(handler); }
    void unregisterScriptEditBoxHandler() { _scriptHandler = nullptr; }

    // Starts an editing session (as a tap on the box does).
    void openKeyboard();
    bool isEditing() const { return _editing; }
    // Replaces the text as typed on the keyboard: what the input mode's
    // keyboard cannot type is dropped and the text is cut to the maximum
    // length; then editing ends with return.
    void typeText(const std::string& text);
    // Ends the session without return (focus lost).
    void closeKeyboard();
    // A real keyboard types into an open session key by key: text at the end
    // (filtered and cut as typeText does), the last character removed, and
    // the return key ending the session.
    void insertText(const std::string& text);
    void deleteBackward();
    void finishEditing();

    std::string getDescription() const override { return "EditBox"; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    std::shared_ptr<Node> createCloneInstance() const override;
    void copyProperties(const Node& source) override;
    void notify(const char* event);
    std::string filterTyped(const std::string& text) const;

    std::string _text;
    std::string _placeholder;
    std::string _fontName;
    std::string _placeholderFontName;
    std::string _backgroundImage;
    Color4B _fontColor = Color4B::WHITE;
    Color4B _placeholderColor = Color4B(174, 172, 169, 255);
    float _fontSize = 20;
    float _placeholderFontSize = 20;
    int _maxLength = 0;
    InputMode _inputMode = InputMode::SINGLE_LINE;
    InputFlag _inputFlag = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    KeyboardReturnType _returnType = KeyboardReturnType::DEFAULT;
    bool _editing = false;
    EditBoxDelegate* _delegate = nullptr;
    ScriptHandler _scriptHandler;
};

}  // namespace engine::ui
