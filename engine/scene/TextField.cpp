/*
 * Lets a label be edited from the keyboard, with at most one field attached at a time. The
 * platform calls InputMethod, which passes typed text and deletions to the field in gAttached; the
 * field changes _inputText, rebuilds what the label shows through refreshDisplay, and only then
 * tells its delegate. Attaching and detaching follow the same order, so a delegate sees the
 * finished state.
 */
#include "engine/scene/TextField.h"

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/LabelLayout.h"

namespace engine {
namespace {
const char* const kTag = "TextField";

// The field receiving typed text; not retained (a field clears it when it
// detaches or goes).
TextField* gAttached = nullptr;

// Decoding and encoding again replaces bad bytes, and any difference from the input shows there
// were some. Since text enters _inputText only through here, deleteBackward can rely on whole
// characters.
std::string checkedUtf8(const std::string& utf8, const char* what) {
    std::string valid = text::encodeUtf8(text::decodeUtf8(utf8));
    if (valid != utf8) ENGINE_LOGW(kTag, "%s is not valid UTF-8; the bad bytes became U+FFFD", what);
    return valid;
}
}  // namespace

TextField::TextField() = default;

TextField::~TextField() {
    // Nobody to report to any more: the delegate may be gone before us.
    if (gAttached == this) gAttached = nullptr;
}

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    auto* field = new TextField();
    field->init();
    field->setSystemFontSize(fontSize);
    field->setSystemFontName(fontName);
    // The field still has its initial reference here, so release destroys it rather than leaving
    // it to the pool.
    if (!field->getFont()) {
        // The label logged why.
        field->release();
        return nullptr;
    }
    field->_placeholder = checkedUtf8(placeholder, "the placeholder");
    field->refreshDisplay();
    field->autorelease();
    return field;
}

// --- text -------------------------------------------------------------------

void TextField::setText(const std::string& text) {
    _inputText = checkedUtf8(text, "the field's text");
    refreshDisplay();
}

void TextField::setPlaceholder(const std::string& text) {
    _placeholder = checkedUtf8(text, "the placeholder");
    refreshDisplay();
}

void TextField::setInputColor(const Color4B& color) {
    _inputColor = color;
    refreshDisplay();
}

void TextField::setPlaceholderColor(const Color4B& color) {
    _placeholderColor = color;
    refreshDisplay();
}

void TextField::setCursorEnabled(bool enabled) {
    _cursorEnabled = enabled;
    refreshDisplay();
}

// The cursor is added to the displayed string only, never to _inputText. An empty field shows its
// placeholder until a cursor takes its place, so with the cursor disabled the placeholder stays
// even while attached.
void TextField::refreshDisplay() {
    const bool cursor = _cursorEnabled && isAttachedWithIME();
    _placeholderShown = _inputText.empty() && !cursor;
    setTextColor(_placeholderShown ? _placeholderColor : _inputColor);
    Label::setString(_placeholderShown ? _placeholder : _inputText + (cursor ? kCursor : ""));
}

// --- input method -------------------------------------------------------------

bool TextField::isAttachedWithIME() const { return gAttached == this; }

bool TextField::attachWithIME() {
    if (isAttachedWithIME()) return true;
    if (!isRunning()) {
        ENGINE_LOGW(kTag, "a field off the stage cannot take the keyboard");
        return false;
    }
    // Delegate handlers may drop the last outside reference to the field; this one keeps it alive
    // until the function returns.
    RefPtr<TextField> keep(this);
    // One keyboard: the field that had it loses it first.
    if (gAttached) gAttached->detachWithIME();
    gAttached = this;
    refreshDisplay();
    if (_delegate) _delegate->onTextFieldAttachWithIME(this);
    return true;
}

bool TextField::detachWithIME() {
    if (!isAttachedWithIME()) return false;
    RefPtr<TextField> keep(this);
    // Cleared first, so refreshDisplay leaves out the cursor and a handler that calls
    // detachWithIME again gets false instead of recursing.
    gAttached = nullptr;
    refreshDisplay();
    if (_delegate) _delegate->onTextFieldDetachWithIME(this);
    return true;
}

// A line break ends the input: "ab\r\ncd" adds "ab", reports it, then detaches, and "cd" is
// dropped. A lone "\n" only detaches. Looking at single bytes works because UTF-8 never uses these
// values inside a longer character.
void TextField::insertText(const std::string& utf8) {
    const std::string typed = checkedUtf8(utf8, "typed text");
    std::string added;
    bool lineBreak = false;
    for (char c : typed) {
        if (c == '\r') continue;  // "\r\n" is one line break
        if (c == '\n') {
            lineBreak = true;
            break;
        }
        added += c;
    }
    RefPtr<TextField> keep(this);
    if (!added.empty()) {
        _inputText += added;
        refreshDisplay();
        if (_delegate) _delegate->onTextFieldInsertText(this, added);
    }
    // The handler may have detached the field already.
    if (lineBreak) detachWithIME();
}

void TextField::deleteBackward() {
    // Also keeps size() - 1 below from wrapping; the delegate hears nothing.
    if (_inputText.empty()) return;
    // Back over the continuation bytes to the start of the last character.
    size_t start = _inputText.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(_inputText[start]) & 0xC0) == 0x80) --start;
    const std::string deleted = _inputText.substr(start);
    _inputText.erase(start);
    RefPtr<TextField> keep(this);
    refreshDisplay();
    if (_delegate) _delegate->onTextFieldDeleteBackward(this, deleted);
}

void TextField::onExit() {
    // A field that leaves the screen cannot keep the keyboard.
    detachWithIME();
    Label::onExit();
}

// --- the platform's side ----------------------------------------------------------

TextField* InputMethod::getAttachedField() { return gAttached; }

// True means a field received the text, even if that text closed the keyboard or added nothing.
bool InputMethod::insertText(const std::string& utf8) {
    if (!gAttached) {
        ENGINE_LOGW(kTag, "text typed with no field attached; ignored");
        return false;
    }
    gAttached->insertText(utf8);
    return true;
}

bool InputMethod::deleteBackward() {
    if (!gAttached) {
        ENGINE_LOGW(kTag, "delete with no field attached; ignored");
        return false;
    }
    gAttached->deleteBackward();
    return true;
}

bool InputMethod::close() { return gAttached && gAttached->detachWithIME(); }

}  // namespace engine
