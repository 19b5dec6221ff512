/*
 * Implements a text box that shows either its text or a placeholder over a stretchable background,
 * and takes typed input while it is the one box being edited. Text setters and typed input both
 * change _text, and refreshLabels() then brings the two labels in line with it. An editing session
 * starts in beginEditing() and ends through finishEditing(), whether by a return, another box
 * taking over, disabling or leaving the scene. Delegate callbacks may change or release the box,
 * so state is updated before they are called and the callers hold a reference meanwhile.
 */
#include "engine/ui/EditBox.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelLayout.h"
#include "engine/scene/Scale9Sprite.h"

namespace engine {
namespace ui {
namespace {
const char* const kTag = "EditBox";
const char* const kDefaultFont = "sans";

// The box holding the keyboard; not retained (a box clears it when it goes).
EditBox* gEditingBox = nullptr;

// Goes by the last four characters in any letter case: "fonts/Title.TTF" is a font file, "sans" is
// not. The unsigned char parameter matters, as std::tolower is undefined for negative char values.
bool isFontFile(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".ttf" || ext == ".otf";
}

// A font file path goes in as a TrueType font, anything else as a system
// font name. A font that does not load leaves the label's own (the label
// logs it).
void applyFont(Label* label, const std::string& name, float size) {
    if (isFontFile(name)) {
        // Starts from the label's current configuration, so settings other than the path and size
        // are kept.
        TTFConfig config = label->getTTFConfig();
        config.fontFilePath = name;
        config.fontSize = size;
        label->setTTFConfig(config);
    } else {
        label->setSystemFontSize(size);
        label->setSystemFontName(name.empty() ? kDefaultFont : name);
    }
}

// Finds bad input by a round trip: valid UTF-8 encodes back to the same bytes. The decoded text is
// returned either way, so the check only adds a warning.
std::u32string decodeChecked(const std::string& utf8, const char* what) {
    std::u32string text = text::decodeUtf8(utf8);
    if (text::encodeUtf8(text) != utf8)
        ENGINE_LOGW(kTag, "%s is not valid UTF-8; the bad bytes became U+FFFD", what);
    return text;
}
}  // namespace

EditBox::EditBox() = default;

// Drops the global pointer without calling the delegate, so getEditingBox() cannot hand out a
// destroyed box.
EditBox::~EditBox() {
    if (gEditingBox == this) gEditingBox = nullptr;
}

EditBox* EditBox::create(const Size& size, const std::string& normalImage, TextureResType texType) {
    return create(size, normalImage, "", "", texType);
}

EditBox* EditBox::create(const Size& size, const std::string& normalImage, const std::string& pressedImage,
                         const std::string& disabledImage, TextureResType texType) {
    auto* box = new EditBox();
    // Until autorelease() the box belongs to this function, so a failed init must delete it here.
    if (!box->initWithSizeAndBackgroundSprite(size, normalImage, pressedImage, disabledImage, texType)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, const std::string& normalImage,
                                              const std::string& pressedImage,
                                              const std::string& disabledImage, TextureResType texType) {
    if (!Widget::init()) return false;
    _normalImage = normalImage;
    _pressedImage = pressedImage;
    _disabledImage = disabledImage;
    _texType = texType;
    _fontName = kDefaultFont;
    _placeholderFontName = kDefaultFont;

    _textLabel = Label::createWithSystemFont("", _fontName, _fontSize);
    _placeholderLabel = Label::createWithSystemFont("", _placeholderFontName, _placeholderFontSize);
    // Both labels are required, since the font and colour setters use them without a null check.
    if (!_textLabel || !_placeholderLabel) {
        ENGINE_LOGE(kTag, "no edit box: the system font cannot be loaded");
        return false;
    }
    _textLabel->setTextColor(_fontColor);
    _placeholderLabel->setTextColor(_placeholderFontColor);
    addChild(_textLabel, 1);
    addChild(_placeholderLabel, 1);

    // The background is added before the size is set, so that onSizeChanged() has a sprite to fit.
    // A picture that cannot be loaded does not fail the init; the box then has no background.
    showBackground(_normalImage);
    setTouchEnabled(true);
    setContentSize(size);
    refreshLabels();
    return true;
}

// --- pictures -------------------------------------------------------------

void EditBox::showBackground(const std::string& picture) {
    // A missing state picture: the normal one stands in.
    const std::string& name = picture.empty() ? _normalImage : picture;
    // Nothing to do when neither the state's picture nor the normal one has a name, or when the
    // picture is already up, which spares a reload on state changes that share one picture.
    if (name.empty() || (_background && name == _shownImage)) return;
    Scale9Sprite* next = nullptr;
    // Sprite frame names may carry a leading '#', which is cut off: "#box.png" looks up "box.png".
    // The name is not empty here, so reading its first character is fine.
    if (_texType == TextureResType::PLIST)
        next = Scale9Sprite::createWithSpriteFrameName(name[0] == '#' ? name.substr(1) : name);
    else
        next = Scale9Sprite::create(name);
    if (!next) {
        ENGINE_LOGE(kTag, "background \"%s\" cannot be loaded; the box keeps what it showed", name.c_str());
        return;
    }
    // The old sprite goes only once its replacement has loaded. _shownImage changes at the same
    // point, so a picture that failed to load is tried again the next time its state comes up.
    if (_background) removeChild(_background);
    _background = next;
    _shownImage = name;
    _background->setPreferredSize(_contentSize);
    _background->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _background->setPosition(Vec2(_contentSize.width * 0.5f, _contentSize.height * 0.5f));
    // Order 0 keeps the background beneath the labels, which are added at order 1.
    addChild(_background, 0);
}

void EditBox::onPressStateChangedToNormal() { showBackground(_normalImage); }
void EditBox::onPressStateChangedToPressed() { showBackground(_pressedImage); }
void EditBox::onPressStateChangedToDisabled() { showBackground(_disabledImage); }

void EditBox::onSizeChanged() {
    Widget::onSizeChanged();
    // The background may be missing, when no picture was named or none could be loaded.
    if (_background) {
        _background->setPreferredSize(_contentSize);
        _background->setPosition(Vec2(_contentSize.width * 0.5f, _contentSize.height * 0.5f));
    }
    layoutLabels();
}

void EditBox::layoutLabels() {
    // The size can change before init has made the labels; there is nothing to place then.
    if (!_textLabel) return;
    // x and the anchor ax change together, so the text keeps its fixed edge as it grows: the left
    // edge at the padding, the middle at half the width, or the right edge at the width less the
    // padding. A centred box 200 wide has x = 100 and ax = 0.5.
    float x = kTextPadding, ax = 0;
    if (_alignment == TextHAlignment::CENTER) {
        x = _contentSize.width * 0.5f;
        ax = 0.5f;
    } else if (_alignment == TextHAlignment::RIGHT) {
        x = _contentSize.width - kTextPadding;
        ax = 1;
    }
    for (Label* label : {_textLabel, _placeholderLabel}) {
        label->setAnchorPoint(Vec2(ax, 0.5f));
        label->setPosition(Vec2(x, _contentSize.height * 0.5f));
        label->setAlignment(_alignment, TextVAlignment::CENTER);
    }
}

void EditBox::setTextHorizontalAlignment(TextHAlignment alignment) {
    _alignment = alignment;
    layoutLabels();
}

// --- text -----------------------------------------------------------------

int EditBox::getTextLength() const { return static_cast<int>(text::glyphCount(_text)); }

// Only the display is masked; _text keeps the real characters. A password of length 4 shows four
// bullets.
std::string EditBox::getDisplayText() const {
    if (_inputFlag != InputFlag::PASSWORD) return _text;
    std::string bullets;
    for (int i = getTextLength(); i > 0; --i) bullets += kPasswordBullet;
    return bullets;
}

bool EditBox::isPlaceholderShown() const { return _text.empty(); }

// Every change to _text must be followed by this call, or the labels go on showing the old state.
// Just one of the two is visible, depending on whether _text is empty; the placeholder is never
// masked.
void EditBox::refreshLabels() {
    if (!_textLabel) return;
    _textLabel->setString(getDisplayText());
    _placeholderLabel->setString(_placeHolder);
    _textLabel->setVisible(!_text.empty());
    _placeholderLabel->setVisible(_text.empty());
    layoutLabels();
}

void EditBox::setText(const std::string& text) {
    // Cutting decoded characters rather than bytes keeps a multi-byte character whole. With a
    // limit of 3, "abcde" becomes "abc"; a limit of 0 cuts nothing.
    std::u32string chars = decodeChecked(text, "the box's text");
    if (_maxLength > 0 && chars.size() > static_cast<size_t>(_maxLength)) chars.resize(_maxLength);
    // Stores the re-encoded text, not the argument, so bad bytes do not reach _text;
    // deleteBackward() relies on that to find where a character starts. The delegate is not told,
    // so a change handler can call setText() without being called again.
    _text = text::encodeUtf8(chars);
    refreshLabels();
}

// The two parts are applied one by one, so a refused size still leaves the new name in force at
// the old size.
void EditBox::setFont(const std::string& fontName, float fontSize) {
    setFontName(fontName);
    setFontSize(fontSize);
}

void EditBox::setFontName(const std::string& fontName) {
    _fontName = fontName.empty() ? kDefaultFont : fontName;
    applyFont(_textLabel, _fontName, _fontSize);
    layoutLabels();
}

void EditBox::setFontSize(float fontSize) {
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(fontSize > 0)) {
        ENGINE_LOGW(kTag, "font size %g ignored", fontSize);
        return;
    }
    _fontSize = fontSize;
    applyFont(_textLabel, _fontName, _fontSize);
    layoutLabels();
}

void EditBox::setFontColor(const Color3B& color) { setFontColor(Color4B(color, 255)); }

void EditBox::setFontColor(const Color4B& color) {
    _fontColor = color;
    _textLabel->setTextColor(color);
}

// --- placeholder ----------------------------------------------------------

void EditBox::setPlaceHolder(const std::string& text) {
    // Bad bytes are replaced as in setText(), but the length limit does not apply to the
    // placeholder.
    _placeHolder = text::encodeUtf8(decodeChecked(text, "the placeholder"));
    refreshLabels();
}

void EditBox::setPlaceholderFont(const std::string& fontName, float fontSize) {
    setPlaceholderFontName(fontName);
    setPlaceholderFontSize(fontSize);
}

void EditBox::setPlaceholderFontName(const std::string& fontName) {
    _placeholderFontName = fontName.empty() ? kDefaultFont : fontName;
    applyFont(_placeholderLabel, _placeholderFontName, _placeholderFontSize);
    layoutLabels();
}

void EditBox::setPlaceholderFontSize(float fontSize) {
    if (!(fontSize > 0)) {
        ENGINE_LOGW(kTag, "placeholder font size %g ignored", fontSize);
        return;
    }
    _placeholderFontSize = fontSize;
    applyFont(_placeholderLabel, _placeholderFontName, _placeholderFontSize);
    layoutLabels();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) { setPlaceholderFontColor(Color4B(color, 255)); }

void EditBox::setPlaceholderFontColor(const Color4B& color) {
    _placeholderFontColor = color;
    _placeholderLabel->setTextColor(color);
}

// --- keyboard settings ----------------------------------------------------

void EditBox::setMaxLength(int maxLength) {
    // Zero and negative values are both stored as 0, which means no limit.
    _maxLength = maxLength > 0 ? maxLength : 0;
    // Shortens text that is now too long. Passing _text to its own setter works because setText()
    // decodes it into a separate string before assigning.
    if (_maxLength > 0 && getTextLength() > _maxLength) setText(_text);
}

void EditBox::setInputMode(InputMode mode) {
    int v = static_cast<int>(mode);
    // The enum may hold any integer cast to it, so values outside the first and last enumerators
    // are replaced before they are stored.
    if (v < static_cast<int>(InputMode::ANY) || v > static_cast<int>(InputMode::SINGLE_LINE)) {
        ENGINE_LOGW(kTag, "unknown input mode %d taken as SINGLE_LINE", v);
        mode = InputMode::SINGLE_LINE;
    }
    _inputMode = mode;
}

void EditBox::setInputFlag(InputFlag flag) {
    int v = static_cast<int>(flag);
    if (v < static_cast<int>(InputFlag::PASSWORD) ||
        v > static_cast<int>(InputFlag::LOWERCASE_ALL_CHARACTERS)) {
        ENGINE_LOGW(kTag, "unknown input flag %d taken as INITIAL_CAPS_SENTENCE", v);
        flag = InputFlag::INITIAL_CAPS_SENTENCE;
    }
    _inputFlag = flag;
    // Switching to or from PASSWORD changes what the same text looks like, so the labels are
    // redone.
    refreshLabels();
}

void EditBox::setReturnType(KeyboardReturnType type) {
    int v = static_cast<int>(type);
    if (v < static_cast<int>(KeyboardReturnType::DEFAULT) || v > static_cast<int>(KeyboardReturnType::NEXT)) {
        ENGINE_LOGW(kTag, "unknown return type %d taken as DEFAULT", v);
        type = KeyboardReturnType::DEFAULT;
    }
    _returnType = type;
}

// --- editing --------------------------------------------------------------

EditBox* EditBox::getEditingBox() { return gEditingBox; }

// Returns true at once for a box already being edited, without a second begin callback. A disabled
// box is refused before the other box is made to give up the keyboard.
bool EditBox::beginEditing() {
    if (_editing) return true;
    if (!_enabled) {
        ENGINE_LOGW(kTag, "a disabled box does not open the keyboard");
        return false;
    }
    RefPtr<EditBox> keep(this);
    // One keyboard: the box that had it loses it first.
    if (gEditingBox) gEditingBox->endEditing();
    // Both marks are set before the callback, so a handler that calls endEditing() finds a session
    // to end.
    _editing = true;
    gEditingBox = this;
    if (_delegate) _delegate->editBoxEditingDidBegin(this);
    return true;
}

// Adds what fits of the typed text and returns whether _text changed. Outside ANY mode the first
// '\n' ends the input: it is reported through sawLineBreak and what follows it is dropped. In ANY
// mode '\n' is ordinary text and counts towards the limit.
bool EditBox::append(const std::u32string& typed, bool* sawLineBreak) {
    *sawLineBreak = false;
    size_t length = text::glyphCount(_text);
    std::u32string added;
    for (char32_t c : typed) {
        if (c == U'\r') continue;  // "\r\n" is one line break
        if (c == U'\n' && _inputMode != InputMode::ANY) {
            *sawLineBreak = true;
            break;
        }
        // Tested after the line break, so a full box still reports a return. With a limit of 5 and
        // "abc" in the box, typing "de\n" adds "de" and then sees the break.
        if (_maxLength > 0 && length >= static_cast<size_t>(_maxLength)) break;
        added += c;
        ++length;
    }
    if (added.empty()) return false;
    _text += text::encodeUtf8(added);
    return true;
}

// Returns false only when the box is not being edited; input that adds nothing still returns true.
// The text change is announced before the return, so the delegate has the final text when the
// session ends.
bool EditBox::insertText(const std::string& utf8) {
    if (!_editing) {
        ENGINE_LOGW(kTag, "text typed while the box is not editing; ignored");
        return false;
    }
    RefPtr<EditBox> keep(this);
    bool lineBreak = false;
    if (append(decodeChecked(utf8, "typed text"), &lineBreak)) {
        refreshLabels();
        notifyTextChanged();
    }
    // The handler of the change may have closed the keyboard already.
    if (lineBreak && _editing) sendReturn();
    return true;
}

bool EditBox::deleteBackward() {
    if (!_editing) {
        ENGINE_LOGW(kTag, "delete while the box is not editing; ignored");
        return false;
    }
    // Deleting from an empty box succeeds but changes nothing, so the delegate is not called.
    if (_text.empty()) return true;
    // Back over the continuation bytes to the start of the last character.
    size_t end = _text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(_text[end]) & 0xC0) == 0x80) --end;
    // Erases from the start of the last character to the end. For "aé", bytes 61 C3 A9, `end`
    // moves from 2 back to 1 and "a" is left.
    _text.erase(end);
    RefPtr<EditBox> keep(this);
    refreshLabels();
    notifyTextChanged();
    return true;
}

void EditBox::notifyTextChanged() {
    if (!_delegate) return;
    std::string text = _text;  // the handler may set the text
    _delegate->editBoxTextChanged(this, text);
}

// The delegate hears of the end of editing first and of the return last, so in editBoxReturn the
// session is already over. _delegate is tested again because the earlier callbacks may have
// cleared it.
void EditBox::sendReturn() {
    if (!_editing) return;
    RefPtr<EditBox> keep(this);
    finishEditing(EditBoxDelegate::EditBoxEndAction::RETURN);
    if (_delegate) _delegate->editBoxReturn(this);
}

// Does nothing without a session, which lets setEnabled(), onExit() and a box taking over call it
// without checking.
void EditBox::endEditing() {
    if (!_editing) return;
    RefPtr<EditBox> keep(this);
    finishEditing(EditBoxDelegate::EditBoxEndAction::UNKNOWN);
}

void EditBox::finishEditing(EditBoxDelegate::EditBoxEndAction action) {
    // The session is closed before any callback runs, so a handler calling endEditing() does not
    // start a second round of end callbacks. The caller must hold a reference to the box, as a
    // handler may release it.
    _editing = false;
    if (gEditingBox == this) gEditingBox = nullptr;
    if (!_delegate) return;
    _delegate->editBoxEditingDidEnd(this);
    if (_delegate) _delegate->editBoxEditingDidEndWithAction(this, action);
}

// --- widget ---------------------------------------------------------------

void EditBox::onTouchEnded(Touch* touch, Event* event) {
    // Keeps the box alive through the base class's touch handling, which may run code that
    // releases it. The isRunning() test below then leaves the keyboard closed for a box no longer
    // in a running scene.
    RefPtr<EditBox> keep(this);
    Widget::onTouchEnded(touch, event);
    // Like a tap on a phone: lifting the finger on the box opens the keyboard.
    if (hitTest(touch->getLocation()) && isRunning()) beginEditing();
}

void EditBox::setEnabled(bool enabled) {
    // Ends the session first, so a disabled box is not left holding the keyboard.
    if (!enabled) endEditing();
    Widget::setEnabled(enabled);
}

void EditBox::onExit() {
    // A box that leaves the screen cannot keep the keyboard.
    endEditing();
    Widget::onExit();
}

// Makes a bare box of the same size; with empty names no background is loaded. The pictures, fonts
// and text come from copySpecialProperties().
Widget* EditBox::createCloneInstance() { return EditBox::create(_contentSize, "", "", ""); }

// Copies settings and text but not the editing session, so a clone of a box being edited starts
// out idle. A model that is not an EditBox copies nothing here.
void EditBox::copySpecialProperties(Widget* model) {
    auto* box = dynamic_cast<EditBox*>(model);
    if (!box) return;
    _normalImage = box->_normalImage;
    _pressedImage = box->_pressedImage;
    _disabledImage = box->_disabledImage;
    _texType = box->_texType;
    // Must follow the picture names and texture type, which showBackground() reads.
    updatePressState();
    setFont(box->_fontName, box->_fontSize);
    setFontColor(box->_fontColor);
    setPlaceholderFont(box->_placeholderFontName, box->_placeholderFontSize);
    setPlaceholderFontColor(box->_placeholderFontColor);
    setInputMode(box->_inputMode);
    setInputFlag(box->_inputFlag);
    setReturnType(box->_returnType);
    setTextHorizontalAlignment(box->_alignment);
    // Set before the text, so setText() applies the model's limit and not the clone's earlier one.
    setMaxLength(box->_maxLength);
    setPlaceHolder(box->_placeHolder);
    setText(box->_text);
    // Both boxes now report to the same delegate object, which can tell them apart by the box
    // passed to each callback.
    _delegate = box->_delegate;
}

}  // namespace ui
}  // namespace engine
