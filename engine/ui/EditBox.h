#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/LabelLayout.h"
#include "engine/ui/Widget.h"

namespace engine {

class Label;
class Scale9Sprite;

namespace ui {

class EditBox;

// What a text-entry box reports while the player types. Every event comes
// from the keyboard's side (a touch, typed text, the return key); setting the
// text or the placeholder from code reports nothing, so a handler may write
// the text back from editBoxTextChanged.
class EditBoxDelegate {
public:
    // Why editing ended.
    enum class EditBoxEndAction { UNKNOWN, TAB_TO_NEXT, TAB_TO_PREVIOUS, RETURN };

    virtual ~EditBoxDelegate() = default;

    // The keyboard opened on the box.
    virtual void editBoxEditingDidBegin(EditBox* /*editBox*/) {}
    // The keyboard closed.
    virtual void editBoxEditingDidEnd(EditBox* /*editBox*/) {}
    // Typing changed the text; `text` is the whole new text.
    virtual void editBoxTextChanged(EditBox* /*editBox*/, const std::string& /*text*/) {}
    // The return key closed the keyboard.
    virtual void editBoxReturn(EditBox* /*editBox*/) {}
    // Right after editBoxEditingDidEnd, with the reason.
    virtual void editBoxEditingDidEndWithAction(EditBox* /*editBox*/, EditBoxEndAction /*action*/) {}
};

// A text field: a nine-slice background, the text (or bullets for a
// password), and a placeholder shown while the text is empty.
//
// Keyboard: this host has none. A touch that ends on the box opens editing,
// as a tap on a phone opens its keyboard; tests and the runner then play the
// keyboard's part with insertText, deleteBackward, sendReturn and
// endEditing, which report to the delegate exactly what a keyboard session
// does:
//   beginEditing  -> editBoxEditingDidBegin
//   insertText    -> editBoxTextChanged (when the text changed)
//   deleteBackward-> editBoxTextChanged (when there was a character)
//   sendReturn    -> editBoxEditingDidEnd, editBoxEditingDidEndWithAction(RETURN), editBoxReturn
//   endEditing    -> editBoxEditingDidEnd, editBoxEditingDidEndWithAction(UNKNOWN)
// The keyboard has closed by the time editBoxReturn comes, so its handler
// sees a box that is no longer editing (and may open another one). One box
// edits at a time: opening one closes the other first. A box that leaves
// the stage while editing closes its keyboard (and reports it).
//
// Text: always valid UTF-8 (bytes that are not become U+FFFD, logged), never
// longer than the maximum length in characters (code points, not bytes).
// A line break ends editing like the return key in every input mode but ANY,
// which takes it as text. Otherwise the input mode, the input flag and the
// return type choose a phone keyboard's layout and habits (digits only,
// capitals): here they are kept for whoever asks, only the password flag
// changes what shows, and typed text is not filtered by them.
//
// The delegate is not retained: it must outlive the box or be cleared.
class EditBox : public Widget {
public:
    // Numbered as layouts store them.
    enum class InputMode {
        ANY = 0,  // any text, line breaks included
        EMAIL_ADDRESS,
        NUMERIC,
        PHONE_NUMBER,
        URL,
        DECIMAL,
        SINGLE_LINE,  // any text but line breaks
    };
    enum class InputFlag {
        PASSWORD = 0,  // shown as bullets
        SENSITIVE,     // not remembered by the keyboard
        INITIAL_CAPS_WORD,
        INITIAL_CAPS_SENTENCE,
        INITIAL_CAPS_ALL_CHARACTERS,
        LOWERCASE_ALL_CHARACTERS,
    };
    enum class KeyboardReturnType { DEFAULT = 0, DONE, SEND, SEARCH, GO, NEXT };

    // What a password shows per character.
    static constexpr const char* kPasswordBullet = "\u25CF";
    // Room between the box's side and its text.
    static constexpr float kTextPadding = 5.0f;

    // Pictures from files or sprite frames; an empty name means none (the
    // normal picture stands in for a missing pressed or disabled one). A
    // picture that does not load is logged and the box has no background.
    static EditBox* create(const Size& size, const std::string& normalImage,
                           TextureResType texType = TextureResType::LOCAL);
    static EditBox* create(const Size& size, const std::string& normalImage, const std::string& pressedImage,
                           const std::string& disabledImage = "",
                           TextureResType texType = TextureResType::LOCAL);
    bool initWithSizeAndBackgroundSprite(const Size& size, const std::string& normalImage,
                                         const std::string& pressedImage, const std::string& disabledImage,
                                         TextureResType texType);
    ~EditBox() override;

    // --- text -----------------------------------------------------------
    // Clamped to the maximum length; no delegate event.
    void setText(const std::string& text);
    const std::string& getText() const { return _text; }
    // Characters (code points) of the text.
    int getTextLength() const;
    // What the text label shows: the text, or one bullet per character for a
    // password.
    std::string getDisplayText() const;

    void setFont(const std::string& fontName, float fontSize);
    // A ".ttf"/".otf" path, or a system font name.
    void setFontName(const std::string& fontName);
    void setFontSize(float fontSize);
    void setFontColor(const Color3B& color);
    void setFontColor(const Color4B& color);
    const std::string& getFontName() const { return _fontName; }
    float getFontSize() const { return _fontSize; }
    const Color4B& getFontColor() const { return _fontColor; }

    // --- placeholder ----------------------------------------------------
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return _placeHolder; }
    void setPlaceholderFont(const std::string& fontName, float fontSize);
    void setPlaceholderFontName(const std::string& fontName);
    void setPlaceholderFontSize(float fontSize);
    void setPlaceholderFontColor(const Color3B& color);
    void setPlaceholderFontColor(const Color4B& color);
    const std::string& getPlaceholderFontName() const { return _placeholderFontName; }
    float getPlaceholderFontSize() const { return _placeholderFontSize; }
    const Color4B& getPlaceholderFontColor() const { return _placeholderFontColor; }
    // Whether the placeholder is what the box shows now.
    bool isPlaceholderShown() const;

    // --- keyboard settings ------------------------------------------------
    // 0 or below: no limit. A shorter limit cuts the text at once.
    void setMaxLength(int maxLength);
    int getMaxLength() const { return _maxLength; }
    // Values outside the enumeration are logged and give the default.
    void setInputMode(InputMode mode);
    InputMode getInputMode() const { return _inputMode; }
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return _inputFlag; }
    void setReturnType(KeyboardReturnType type);
    KeyboardReturnType getReturnType() const { return _returnType; }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const { return _alignment; }

    void setDelegate(EditBoxDelegate* delegate) { _delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return _delegate; }

    // --- the keyboard's side ----------------------------------------------
    // Opens editing; false (logged) for a disabled box. Opening a box that
    // edits already changes nothing.
    bool beginEditing();
    // Types `utf8` at the end of the text, as much as the maximum length
    // lets in; false when not editing.
    bool insertText(const std::string& utf8);
    // Removes the last character; false when not editing.
    bool deleteBackward();
    // The return key: ends editing with RETURN.
    void sendReturn();
    // The keyboard goes away without return (a tap elsewhere, the back key).
    void endEditing();
    bool isEditing() const { return _editing; }
    // The box editing now, or null.
    static EditBox* getEditingBox();

    // --- parts, for tests and owners --------------------------------------
    Label* getTextLabel() const { return _textLabel; }
    Label* getPlaceholderLabel() const { return _placeholderLabel; }
    // Null when the box has no background picture.
    Scale9Sprite* getBackground() const { return _background; }

    void setEnabled(bool enabled) override;
    void onExit() override;

protected:
    EditBox();

    void onTouchEnded(Touch* touch, Event* event) override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

private:
    void finishEditing(EditBoxDelegate::EditBoxEndAction action);
    // Appends without events; true when the text changed. Sets *sawLineBreak
    // when a line break ended the typed text.
    bool append(const std::u32string& typed, bool* sawLineBreak);
    void refreshLabels();
    void layoutLabels();
    void showBackground(const std::string& picture);
    void notifyTextChanged();

    std::string _text;  // valid UTF-8, within _maxLength characters
    std::string _placeHolder;
    std::string _fontName;
    float _fontSize = 20;
    Color4B _fontColor = Color4B::WHITE;
    std::string _placeholderFontName;
    float _placeholderFontSize = 20;
    Color4B _placeholderFontColor{166, 166, 166, 255};
    int _maxLength = 0;  // <= 0: unlimited
    InputMode _inputMode = InputMode::SINGLE_LINE;
    InputFlag _inputFlag = InputFlag::INITIAL_CAPS_SENTENCE;
    KeyboardReturnType _returnType = KeyboardReturnType::DEFAULT;
    TextHAlignment _alignment = TextHAlignment::LEFT;
    bool _editing = false;
    EditBoxDelegate* _delegate = nullptr;  // not retained

    std::string _normalImage, _pressedImage, _disabledImage;
    TextureResType _texType = TextureResType::LOCAL;
    Scale9Sprite* _background = nullptr;  // child; null without a picture
    std::string _shownImage;              // the picture _background shows
    Label* _textLabel = nullptr;          // child
    Label* _placeholderLabel = nullptr;   // child
};

}  // namespace ui
}  // namespace engine
