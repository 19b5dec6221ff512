#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Label.h"

namespace engine {

class TextField;

// What a text field reports about its input method. Every call comes after
// the change it reports, so the handler sees the field as it is now (and may
// detach it, or take it off the stage). Setting the text or the placeholder
// from code reports nothing.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;

    // The field now receives what is typed.
    virtual void onTextFieldAttachWithIME(TextField* /*field*/) {}
    // The field no longer receives what is typed.
    virtual void onTextFieldDetachWithIME(TextField* /*field*/) {}
    // `text` (valid UTF-8) was added at the end of the field's text.
    virtual void onTextFieldInsertText(TextField* /*field*/, const std::string& /*text*/) {}
    // `deleted`, the last character, was taken off the field's text.
    virtual void onTextFieldDeleteBackward(TextField* /*field*/, const std::string& /*deleted*/) {}
};

// A one-line text label the player types into: it shows its text, or its
// placeholder (in the placeholder colour) while the text is empty. With the
// cursor enabled, an attached field shows a bar after its text in place of
// the placeholder, so the player sees where typing goes.
//
// Input method: typing reaches a field only while it is attached. One field
// is attached at a time: attaching one detaches the other first (which
// reports it). The platform glue, or a test playing its part, types through
// InputMethod below. Only a field on the stage can attach; a field that
// leaves the stage detaches (and reports it); a field that goes away while
// attached lets the input method go without reporting.
//
// Text: always valid UTF-8 (bytes that are not become U+FFFD, logged). A line
// break typed ends the entry like a keyboard's return key: the text before it
// is inserted, then the field detaches.
//
// The label's string is what the field shows; setString sets the text. The
// delegate is not retained: it must outlive the field or be cleared.
class TextField : public Label {
public:
    // What an attached field with the cursor enabled shows after its text.
    static constexpr const char* kCursor = "|";

    // A system-font field (any font name stands for the system font, see
    // Label); null, logged, when the font cannot be loaded.
    static TextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);
    ~TextField() override;

    // --- text -----------------------------------------------------------
    // No delegate call.
    void setText(const std::string& text);
    const std::string& getText() const { return _inputText; }
    void setString(const std::string& text) override { setText(text); }
    void setPlaceholder(const std::string& text);
    const std::string& getPlaceholder() const { return _placeholder; }
    // Whether the placeholder is what the field shows now.
    bool isPlaceholderShown() const { return _placeholderShown; }

    void setInputColor(const Color4B& color);
    const Color4B& getInputColor() const { return _inputColor; }
    void setPlaceholderColor(const Color4B& color);
    const Color4B& getPlaceholderColor() const { return _placeholderColor; }

    void setCursorEnabled(bool enabled);
    bool isCursorEnabled() const { return _cursorEnabled; }

    void setDelegate(TextFieldDelegate* delegate) { _delegate = delegate; }
    TextFieldDelegate* getDelegate() const { return _delegate; }

    // --- input method -----------------------------------------------------
    // Makes this the field receiving typed text; true when it is (also when
    // it was already). False, logged, for a field off the stage.
    bool attachWithIME();
    // Ends the input; true when the field was attached (and reported it).
    bool detachWithIME();
    bool isAttachedWithIME() const;

    void onExit() override;

protected:
    TextField();

private:
    friend class InputMethod;
    // What the input method types; the field is attached.
    void insertText(const std::string& utf8);
    void deleteBackward();
    void refreshDisplay();

    std::string _inputText;  // valid UTF-8
    std::string _placeholder;
    Color4B _inputColor = Color4B::WHITE;
    Color4B _placeholderColor{127, 127, 127, 255};
    bool _cursorEnabled = false;
    bool _placeholderShown = true;
    TextFieldDelegate* _delegate = nullptr;  // not retained
};

// The platform's soft keyboard as the engine sees it: the entry points the
// platform glue (or a test) calls as the player types. Each goes to the
// attached field; with none attached it changes nothing and answers false.
class InputMethod {
public:
    InputMethod() = delete;

    // The field receiving typed text now, or null.
    static TextField* getAttachedField();
    // Types `utf8` at the end of the attached field's text.
    static bool insertText(const std::string& utf8);
    // Takes the last character off the attached field's text (nothing
    // reported when the text is empty).
    static bool deleteBackward();
    // The system closed the keyboard (the back key, a switch of app): the
    // attached field detaches.
    static bool close();
};

}  // namespace engine
