/*
 * Runs the editing session of a text input and draws its text over an optional background image. A
 * session opens with openKeyboard, takes text through typeText, insertText or deleteBackward, and
 * closes with or without a return. Typed text passes filterTyped and then setText, which applies
 * the length limit, while text set from code skips the filter. The _editing flag guards the
 * session, and notify reports its steps to the delegate first and the script handler second.
 */
#include "engine/ui/EditBox.h"

#include <algorithm>

#include "engine/2d/Renderer.h"
#include "engine/text/Codecs.h"

namespace engine::ui {

std::shared_ptr<EditBox> EditBox::create(const Size& size, const std::string& normalImage, TextureResType) {
    auto e = std::make_shared<EditBox>();
    if (!e->init()) return nullptr;
    e->_backgroundImage = normalImage;
    e->setContentSize(size);
    return e;
}

bool EditBox::init() {
    Widget::init();
    setTouchEnabled(true);
    // The lambda captures nothing and takes the box from its argument, so the stored listener
    // holds no reference that would keep the box alive.
    addClickEventListener([](Widget* w) { static_cast<EditBox*>(w)->openKeyboard(); });
    return true;
}

std::shared_ptr<Node> EditBox::createCloneInstance() const {
    return EditBox::create(_contentSize, _backgroundImage);
}

void EditBox::setText(const std::string& text) {
    // The limit counts UTF-8 characters, not bytes, so a multi-byte character is not split. With a
    // limit of 3, "abcde" becomes "abc". No event is raised here; the typing methods call notify
    // themselves.
    _text = _maxLength > 0 ? utf8Substr(text, 0, static_cast<size_t>(_maxLength)) : text;
}

void EditBox::setMaxLength(int length) {
    _maxLength = length;
    // Text already in the box is cut at once, so a lowered limit holds without waiting for the
    // next edit.
    if (_maxLength > 0) _text = utf8Substr(_text, 0, static_cast<size_t>(_maxLength));
}

std::string EditBox::getDisplayedText() const {
    if (_text.empty()) return _placeholder;
    // One star per character rather than per byte, so a two-byte letter shows as a single star.
    if (_inputFlag == InputFlag::PASSWORD) return std::string(utf8Length(_text), '*');
    return _text;
}

void EditBox::notify(const char* event) {
    if (_delegate) {
        const std::string e = event;
        if (e == "began")
            _delegate->editBoxEditingDidBegin(this);
        else if (e == "changed")
            _delegate->editBoxTextChanged(this, _text);
        else if (e == "ended")
            _delegate->editBoxEditingDidEnd(this);
        else if (e == "return")
            _delegate->editBoxReturn(this);
    }
    if (_scriptHandler) {
        // Calls a copy, because the handler may unregister or replace itself while it runs, which
        // would destroy the function being executed.
        auto h = _scriptHandler;
        h(event, this);
    }
}

void EditBox::openKeyboard() {
    if (_editing) return;
    _editing = true;
    // A handler may drop the last outside reference to the box; this one keeps it alive until
    // notify returns. The box must therefore be owned by a shared_ptr.
    auto keep = shared_from_this();
    notify("began");
}

void EditBox::closeKeyboard() {
    if (!_editing) return;
    // Cleared before the event goes out, so a handler that calls closeKeyboard again returns at
    // the first check.
    _editing = false;
    auto keep = shared_from_this();
    notify("ended");
}

std::string EditBox::filterTyped(const std::string& text) const {
    std::string out;
    for (const auto& ch : utf8Chars(text)) {
        // Multi-byte characters map to '\0', which matches none of the digit or symbol tests, so
        // the number modes drop them.
        const char c = ch.size() == 1 ? ch[0] : '\0';
        const bool digit = c >= '0' && c <= '9';
        bool keep = true;
        switch (_inputMode) {
            case InputMode::NUMERIC:
                keep = digit;
                break;
            case InputMode::DECIMAL:
                // Characters are judged one by one, not as a number: "1a.5" gives "1.5", and
                // "1.2.3" passes unchanged.
                keep = digit || c == '.';
                break;
            case InputMode::PHONE_NUMBER:
                keep = digit || c == '+' || c == '*' || c == '#';
                break;
            case InputMode::SINGLE_LINE:
                keep = ch != "\n" && ch != "\r";
                break;
            // ANY, EMAIL_ADDRESS and URL let everything through, line breaks included.
            default:
                break;
        }
        if (keep) out += ch;
    }
    return out;
}

void EditBox::typeText(const std::string& text) {
    auto keep = shared_from_this();
    // Does nothing if a session is already open, so "began" is not sent twice.
    openKeyboard();
    setText(filterTyped(text));
    notify("changed");
    _editing = false;
    notify("ended");
    notify("return");
}

void EditBox::insertText(const std::string& text) {
    if (!_editing) return;
    auto keep = shared_from_this();
    // The limit applies to the joined text: with a limit of 5 and "abcd" in the box, typing "xyz"
    // leaves "abcdx".
    setText(_text + filterTyped(text));
    notify("changed");
}

void EditBox::deleteBackward() {
    if (!_editing || _text.empty()) return;
    auto keep = shared_from_this();
    // The count is unsigned, so empty text has to be turned away above before n - 1 is formed.
    const size_t n = utf8Length(_text);
    setText(utf8Substr(_text, 0, n - 1));
    notify("changed");
}

void EditBox::finishEditing() {
    if (!_editing) return;
    auto keep = shared_from_this();
    // The session is already closed when "ended" and "return" arrive, so a handler may open a new
    // one.
    _editing = false;
    notify("ended");
    notify("return");
}

void EditBox::draw(Renderer& renderer, const AffineTransform& transform) {
    const Rect r(0, 0, _contentSize.width, _contentSize.height);
    if (!_backgroundImage.empty()) {
        ImageStyle style;
        style.scale9 = true;
        renderer.drawImageEx(transform, r, _backgroundImage, Color4B(_displayedColor, _displayedOpacity), style);
    }
    // Tested on the real text, since the shown text may be the placeholder; it picks which size
    // and colour to use.
    const bool empty = _text.empty();
    const std::string shownText = getDisplayedText();
    if (!shownText.empty()) {
        TextStyle style;
        style.vAlign = TextStyle::V::CENTER;
        // The text starts a little inside the box's frame.
        const Rect inner(4, 0, std::max(0.0f, r.size.width - 8), r.size.height);
        renderer.drawTextEx(transform, inner, shownText, empty ? _placeholderFontSize : _fontSize,
                            empty ? _placeholderColor : _fontColor, style);
    }
}

// The delegate and the editing state are not carried over, so a copy does not report to the
// source's delegate.
void EditBox::copyProperties(const Node& source) {
    Widget::copyProperties(source);
    if (const auto* e = dynamic_cast<const EditBox*>(&source)) {
        _text = e->_text;
        _placeholder = e->_placeholder;
        _fontName = e->_fontName;
        _placeholderFontName = e->_placeholderFontName;
        _backgroundImage = e->_backgroundImage;
        _fontColor = e->_fontColor;
        _placeholderColor = e->_placeholderColor;
        _fontSize = e->_fontSize;
        _placeholderFontSize = e->_placeholderFontSize;
        _maxLength = e->_maxLength;
        _inputMode = e->_inputMode;
        _inputFlag = e->_inputFlag;
        _returnType = e->_returnType;
        _scriptHandler = e->_scriptHandler;
    }
}

}  // namespace engine::ui
