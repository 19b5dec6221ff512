/*
 * Lays out a list of rich elements as rows of labels, sprites and custom nodes. Elements are added
 * directly or by parsing XML, and a change to the list raises _formatTextDirty. The next
 * formatText then rebuilds everything: it fills _lines with retained nodes, positions them and
 * adds them as protected children, collects the letter sprites and lets the rows go. With a fixed
 * size, text is split to fit the width; otherwise each element becomes one unsplit node. Fonts,
 * link styles, wrapping and alignment live in the _defaults map, read through typed getters with
 * table values behind them.
 */
#include "qorCore/widgets/RichText.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SAXParser.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "qorCore/widgets/ListenerComponent.h"
#include "qorCore/widgets/MyXMLVisitor.h"

namespace kx {

// Gives each constant its own name as its text, so KEY_FONT_SIZE holds the string "KEY_FONT_SIZE".
// The tables below are keyed by these strings, so they must be constructed before a table is first
// used.
#define RICH_TEXT_KEY(name) const std::string RichText::name = #name;
RICH_TEXT_KEY(KEY_VERTICAL_SPACE)
RICH_TEXT_KEY(KEY_WRAP_MODE)
RICH_TEXT_KEY(KEY_HORIZONTAL_ALIGNMENT)
RICH_TEXT_KEY(KEY_FONT_COLOR_STRING)
RICH_TEXT_KEY(KEY_FONT_SIZE)
RICH_TEXT_KEY(KEY_FONT_SMALL)
RICH_TEXT_KEY(KEY_FONT_BIG)
RICH_TEXT_KEY(KEY_FONT_FACE)
RICH_TEXT_KEY(KEY_TEXT_BOLD)
RICH_TEXT_KEY(KEY_TEXT_ITALIC)
RICH_TEXT_KEY(KEY_TEXT_LINE)
RICH_TEXT_KEY(VALUE_TEXT_LINE_NONE)
RICH_TEXT_KEY(VALUE_TEXT_LINE_DEL)
RICH_TEXT_KEY(VALUE_TEXT_LINE_UNDER)
RICH_TEXT_KEY(KEY_TEXT_STYLE)
RICH_TEXT_KEY(VALUE_TEXT_STYLE_NONE)
RICH_TEXT_KEY(VALUE_TEXT_STYLE_OUTLINE)
RICH_TEXT_KEY(VALUE_TEXT_STYLE_SHADOW)
RICH_TEXT_KEY(VALUE_TEXT_STYLE_GLOW)
RICH_TEXT_KEY(KEY_TEXT_OUTLINE_COLOR)
RICH_TEXT_KEY(KEY_TEXT_OUTLINE_SIZE)
RICH_TEXT_KEY(KEY_TEXT_SHADOW_COLOR)
RICH_TEXT_KEY(KEY_TEXT_SHADOW_OFFSET_WIDTH)
RICH_TEXT_KEY(KEY_TEXT_SHADOW_OFFSET_HEIGHT)
RICH_TEXT_KEY(KEY_TEXT_SHADOW_BLUR_RADIUS)
RICH_TEXT_KEY(KEY_TEXT_GLOW_COLOR)
RICH_TEXT_KEY(KEY_URL)
RICH_TEXT_KEY(KEY_ANCHOR_FONT_COLOR_STRING)
RICH_TEXT_KEY(KEY_ANCHOR_TEXT_BOLD)
RICH_TEXT_KEY(KEY_ANCHOR_TEXT_ITALIC)
RICH_TEXT_KEY(KEY_ANCHOR_TEXT_LINE)
RICH_TEXT_KEY(KEY_ANCHOR_TEXT_STYLE)
RICH_TEXT_KEY(KEY_ANCHOR_TEXT_OUTLINE_COLOR)
RICH_TEXT_KEY(KEY_ANCHOR_TEXT_OUTLINE_SIZE)
RICH_TEXT_KEY(KEY_ANCHOR_TEXT_SHADOW_COLOR)
RICH_TEXT_KEY(KEY_ANCHOR_TEXT_SHADOW_OFFSET_WIDTH)
RICH_TEXT_KEY(KEY_ANCHOR_TEXT_SHADOW_OFFSET_HEIGHT)
RICH_TEXT_KEY(KEY_ANCHOR_TEXT_SHADOW_BLUR_RADIUS)
RICH_TEXT_KEY(KEY_ANCHOR_TEXT_GLOW_COLOR)
#undef RICH_TEXT_KEY

namespace {
using engine::Value;
using engine::ValueMap;

// The known defaults: the initial value of a key the constructor writes,
// and the unset value of one it leaves out (read back while it is absent).
const ValueMap& defaultTable() {
    // Built on the first call and shared by all instances. The value also fixes the type of its
    // key, because typeOf reads it from here: a new entry needs a literal of the type its getter
    // expects.
    static const ValueMap table = {
        {RichText::KEY_VERTICAL_SPACE, Value(0.0f)},
        {RichText::KEY_WRAP_MODE, Value(static_cast<int>(RichText::WRAP_PER_WORD))},
        {RichText::KEY_HORIZONTAL_ALIGNMENT, Value(static_cast<int>(RichText::LEFT))},
        {RichText::KEY_FONT_COLOR_STRING, Value("#ffffff")},
        {RichText::KEY_FONT_SIZE, Value(12.0f)},
        {RichText::KEY_FONT_FACE, Value("Verdana")},
        {RichText::KEY_ANCHOR_FONT_COLOR_STRING, Value("#0000FF")},
        {RichText::KEY_ANCHOR_TEXT_BOLD, Value(false)},
        {RichText::KEY_ANCHOR_TEXT_ITALIC, Value(false)},
        {RichText::KEY_ANCHOR_TEXT_LINE, Value(RichText::VALUE_TEXT_LINE_NONE)},
        {RichText::KEY_ANCHOR_TEXT_STYLE, Value(RichText::VALUE_TEXT_STYLE_NONE)},
    };
    return table;
}
const ValueMap& unsetTable() {
    // These keys stay absent from _defaults until a setter or setDefaults writes them. A getter
    // called before that still gets a usable value, for example an outline size of -1.
    static const ValueMap table = {
        {RichText::KEY_ANCHOR_TEXT_OUTLINE_COLOR, Value("#000000")},
        {RichText::KEY_ANCHOR_TEXT_OUTLINE_SIZE, Value(-1)},
        {RichText::KEY_ANCHOR_TEXT_SHADOW_COLOR, Value("#000000")},
        {RichText::KEY_ANCHOR_TEXT_SHADOW_OFFSET_WIDTH, Value(2.0f)},
        {RichText::KEY_ANCHOR_TEXT_SHADOW_OFFSET_HEIGHT, Value(-2.0f)},
        {RichText::KEY_ANCHOR_TEXT_SHADOW_BLUR_RADIUS, Value(0)},
        {RichText::KEY_ANCHOR_TEXT_GLOW_COLOR, Value("#000000")},
    };
    return table;
}

// The type a known key holds; Null for a key the defaults do not know.
Value::Type typeOf(const std::string& key) {
    auto it = defaultTable().find(key);
    if (it != defaultTable().end()) return it->second.getType();
    it = unsetTable().find(key);
    return it != unsetTable().end() ? it->second.getType() : Value::Type::Null;
}

// Brings a value supplied by the caller to the type the key is known to hold, so that a number
// given as text is stored as a number. Types without a case of their own become strings.
Value converted(const Value& value, Value::Type type) {
    switch (type) {
        case Value::Type::Bool:
            return Value(value.asBool());
        case Value::Type::Int:
            return Value(value.asInt());
        case Value::Type::Double:
            return Value(value.asFloat());
        default:
            return Value(value.asString());
    }
}

bool isAsciiAlnum(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Counts in code points, not bytes, so a cut cannot fall inside a UTF-8 sequence. A negative n
// gives an empty string, and an n past the end gives the whole text.
std::string prefixOf(const std::u32string& text, int n) {
    return engine::text::encodeUtf8(text.substr(0, static_cast<size_t>(std::max(0, n))));
}

// Overwrites the string of the label it measures with. Pass a label that is not going to be shown;
// its font and effects are what make the width match the final piece.
float widthOf(engine::Label* measure, const std::u32string& text, int n) {
    measure->setString(prefixOf(text, n));
    return measure->getContentSize().width;
}

// Attribute text of the outer font tag: markup characters escaped.
std::string escaped(const std::string& text) {
    // Works in one pass over the input and does not look at its own output again, so the ampersand
    // of an entity just written is not escaped a second time.
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string shortestFloat(float value) {
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float,
    // and it ignores the locale: 12.0f becomes "12" and 12.5f becomes "12.5", with a point and not
    // a comma. It writes no terminator, hence the string built from a range.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A character that is no hex digit counts as 0, so a malformed colour yields some colour and not
// an error.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}
}  // namespace

RichText::RichText() {
    for (const auto& [key, value] : defaultTable()) _defaults[key] = value;
}

RichText::~RichText() {
    // Three separate sets of references are given back here: nodes still held by rows, the
    // elements, and the letters kept since the last layout.
    releaseLines();
    clearElements();
    for (engine::Sprite* letter : _letters) letter->release();
}

RichText* RichText::create() {
    auto* richText = new RichText();
    if (!richText->init()) {
        richText->release();
        return nullptr;
    }
    richText->autorelease();
    return richText;
}

// Returns null when the XML does not parse. The half-filled object is released then, and its
// destructor gives back whatever elements it had already received.
RichText* RichText::createWithXML(const std::string& xml, const ValueMap& defaults,
                                  const OpenUrlHandler& handler) {
    auto* richText = new RichText();
    if (!richText->init() || !richText->initWithXML(xml, defaults, handler)) {
        richText->release();
        return nullptr;
    }
    richText->autorelease();
    return richText;
}

bool RichText::init() { return engine::ui::Widget::init(); }

bool RichText::initWithXML(const std::string& xml, const ValueMap& defaults, const OpenUrlHandler& handler) {
    if (!engine::ui::Widget::init()) return false;
    // Must come before the document is built, because the outer font tag takes its face, size and
    // colour from the defaults.
    setDefaults(defaults);
    _handleOpenUrl = handler;
    // The outer font element gives the document the single root that XML demands, so the caller
    // may pass plain text or several tags side by side. With untouched defaults its attributes are
    // Verdana, 12 and #ffffff. Only the attribute values are escaped; a quote in a face name would
    // otherwise end the attribute early. The caller's xml goes in as it is, since it is markup.
    std::string document = "<font face=\"" + escaped(getFontFace()) + "\" size=\"" +
                           escaped(shortestFloat(getFontSize())) + "\" color=\"" + escaped(getFontColor()) +
                           "\">";
    document += xml;
    document += "</font>";
    // Visitor and parser live on the stack and serve this one parse; the visitor is given this
    // object to work on.
    MyXMLVisitor visitor(this);
    engine::SAXParser parser;
    parser.init("UTF-8");
    parser.setDelegator(&visitor);
    return parser.parse(document);
}

// --- elements -----------------------------------------------------------------

void RichText::pushBackElement(RichElement* element) {
    if (!element) return;
    // The list owns one reference for each entry, so an element added twice is retained twice and
    // has to be removed twice.
    element->retain();
    _elements.push_back(element);
    _formatTextDirty = true;
}

void RichText::insertElement(RichElement* element, int index) {
    if (!element) return;
    element->retain();
    // Clamps the index instead of refusing it: in a list of three, -5 inserts at the front and 9
    // appends.
    const size_t at = std::min(static_cast<size_t>(std::max(0, index)), _elements.size());
    _elements.insert(_elements.begin() + static_cast<std::ptrdiff_t>(at), element);
    _formatTextDirty = true;
}

void RichText::removeElement(int index) {
    // Unlike insertElement, an index out of range changes nothing and does not mark the layout
    // dirty.
    if (index < 0 || static_cast<size_t>(index) >= _elements.size()) return;
    RichElement* element = _elements[static_cast<size_t>(index)];
    _elements.erase(_elements.begin() + index);
    element->release();
    _formatTextDirty = true;
}

void RichText::removeElement(RichElement* element) {
    // Finds the first entry with this pointer, so a second entry of the same element stays. Null
    // finds nothing, because neither way of adding accepts it.
    auto it = std::find(_elements.begin(), _elements.end(), element);
    if (it == _elements.end()) return;
    _elements.erase(it);
    element->release();
    _formatTextDirty = true;
}

// Empties the list but leaves the nodes on screen; they go when the next formatText runs.
void RichText::clearElements() {
    for (RichElement* element : _elements) element->release();
    _elements.clear();
    _formatTextDirty = true;
}

// --- defaults -------------------------------------------------------------------

Value RichText::defaultValue(const std::string& key) const {
    auto it = _defaults.find(key);
    if (it != _defaults.end()) return it->second;
    it = defaultTable().find(key);
    if (it != defaultTable().end()) return it->second;
    it = unsetTable().find(key);
    return it != unsetTable().end() ? it->second : Value();
}

void RichText::setDefaults(const ValueMap& defaults) {
    for (const auto& [key, value] : defaults) {
        const Value::Type type = typeOf(key);
        // Keys outside the two tables are dropped silently. KEY_URL and KEY_TEXT_BOLD, for
        // instance, exist as constants but have no default, so an entry for them is ignored.
        if (type != Value::Type::Null) _defaults[key] = converted(value, type);
    }
}

void RichText::setFontColor(const std::string& color) { _defaults[KEY_FONT_COLOR_STRING] = Value(color); }
std::string RichText::getFontColor() const { return defaultValue(KEY_FONT_COLOR_STRING).asString(); }
engine::Color3B RichText::getFontColor3B() const { return color3BWithString(getFontColor()); }
void RichText::setFontSize(float size) { _defaults[KEY_FONT_SIZE] = Value(size); }
float RichText::getFontSize() const { return defaultValue(KEY_FONT_SIZE).asFloat(); }
void RichText::setFontFace(const std::string& face) { _defaults[KEY_FONT_FACE] = Value(face); }
std::string RichText::getFontFace() const { return defaultValue(KEY_FONT_FACE).asString(); }
void RichText::setAnchorFontColor(const std::string& color) {
    _defaults[KEY_ANCHOR_FONT_COLOR_STRING] = Value(color);
}
std::string RichText::getAnchorFontColor() const {
    return defaultValue(KEY_ANCHOR_FONT_COLOR_STRING).asString();
}
engine::Color3B RichText::getAnchorFontColor3B() const { return color3BWithString(getAnchorFontColor()); }
void RichText::setAnchorTextBold(bool enable) { _defaults[KEY_ANCHOR_TEXT_BOLD] = Value(enable); }
bool RichText::isAnchorTextBoldEnabled() const { return defaultValue(KEY_ANCHOR_TEXT_BOLD).asBool(); }
void RichText::setAnchorTextItalic(bool enable) { _defaults[KEY_ANCHOR_TEXT_ITALIC] = Value(enable); }
bool RichText::isAnchorTextItalicEnabled() const { return defaultValue(KEY_ANCHOR_TEXT_ITALIC).asBool(); }

// Strikethrough and underline share one key, so switching one on replaces the other. Switching off
// clears the key only if it holds this very value: with underline on, setAnchorTextDel(false)
// leaves the underline alone.
void RichText::setAnchorTextDel(bool enable) {
    if (enable)
        _defaults[KEY_ANCHOR_TEXT_LINE] = Value(VALUE_TEXT_LINE_DEL);
    else if (isAnchorTextDelEnabled())
        _defaults[KEY_ANCHOR_TEXT_LINE] = Value(VALUE_TEXT_LINE_NONE);
}
bool RichText::isAnchorTextDelEnabled() const {
    return defaultValue(KEY_ANCHOR_TEXT_LINE).asString() == VALUE_TEXT_LINE_DEL;
}
void RichText::setAnchorTextUnderline(bool enable) {
    if (enable)
        _defaults[KEY_ANCHOR_TEXT_LINE] = Value(VALUE_TEXT_LINE_UNDER);
    else if (isAnchorTextUnderlineEnabled())
        _defaults[KEY_ANCHOR_TEXT_LINE] = Value(VALUE_TEXT_LINE_NONE);
}
bool RichText::isAnchorTextUnderlineEnabled() const {
    return defaultValue(KEY_ANCHOR_TEXT_LINE).asString() == VALUE_TEXT_LINE_UNDER;
}

// Outline, shadow and glow share the style key and exclude one another in the same way as the line
// settings. Switching off resets just the style; the stored colour and size remain and the getters
// go on returning them.
void RichText::setAnchorTextOutline(bool enable, const engine::Color3B& color, int size) {
    if (enable) {
        _defaults[KEY_ANCHOR_TEXT_STYLE] = Value(VALUE_TEXT_STYLE_OUTLINE);
        // Colours are kept as text, the form in which XML defaults give them. Two hex digits per
        // channel hold every 8-bit value, so color3BWithString restores the same colour.
        _defaults[KEY_ANCHOR_TEXT_OUTLINE_COLOR] = Value(stringWithColor3B(color));
        _defaults[KEY_ANCHOR_TEXT_OUTLINE_SIZE] = Value(size);
    } else if (isAnchorTextOutlineEnabled()) {
        _defaults[KEY_ANCHOR_TEXT_STYLE] = Value(VALUE_TEXT_STYLE_NONE);
    }
}
bool RichText::isAnchorTextOutlineEnabled() const {
    return defaultValue(KEY_ANCHOR_TEXT_STYLE).asString() == VALUE_TEXT_STYLE_OUTLINE;
}
engine::Color3B RichText::getAnchorTextOutlineColor3B() const {
    return color3BWithString(defaultValue(KEY_ANCHOR_TEXT_OUTLINE_COLOR).asString());
}
int RichText::getAnchorTextOutlineSize() const { return defaultValue(KEY_ANCHOR_TEXT_OUTLINE_SIZE).asInt(); }

void RichText::setAnchorTextShadow(bool enable, const engine::Color3B& color, const engine::Size& offset,
                                   int blurRadius) {
    if (enable) {
        _defaults[KEY_ANCHOR_TEXT_STYLE] = Value(VALUE_TEXT_STYLE_SHADOW);
        _defaults[KEY_ANCHOR_TEXT_SHADOW_COLOR] = Value(stringWithColor3B(color));
        _defaults[KEY_ANCHOR_TEXT_SHADOW_OFFSET_WIDTH] = Value(offset.width);
        _defaults[KEY_ANCHOR_TEXT_SHADOW_OFFSET_HEIGHT] = Value(offset.height);
        _defaults[KEY_ANCHOR_TEXT_SHADOW_BLUR_RADIUS] = Value(blurRadius);
    } else if (isAnchorTextShadowEnabled()) {
        _defaults[KEY_ANCHOR_TEXT_STYLE] = Value(VALUE_TEXT_STYLE_NONE);
    }
}
bool RichText::isAnchorTextShadowEnabled() const {
    return defaultValue(KEY_ANCHOR_TEXT_STYLE).asString() == VALUE_TEXT_STYLE_SHADOW;
}
engine::Color3B RichText::getAnchorTextShadowColor3B() const {
    return color3BWithString(defaultValue(KEY_ANCHOR_TEXT_SHADOW_COLOR).asString());
}
engine::Size RichText::getAnchorTextShadowOffset() const {
    return engine::Size(defaultValue(KEY_ANCHOR_TEXT_SHADOW_OFFSET_WIDTH).asFloat(),
                        defaultValue(KEY_ANCHOR_TEXT_SHADOW_OFFSET_HEIGHT).asFloat());
}
int RichText::getAnchorTextShadowBlurRadius() const {
    return defaultValue(KEY_ANCHOR_TEXT_SHADOW_BLUR_RADIUS).asInt();
}

void RichText::setAnchorTextGlow(bool enable, const engine::Color3B& color) {
    if (enable) {
        _defaults[KEY_ANCHOR_TEXT_STYLE] = Value(VALUE_TEXT_STYLE_GLOW);
        _defaults[KEY_ANCHOR_TEXT_GLOW_COLOR] = Value(stringWithColor3B(color));
    } else if (isAnchorTextGlowEnabled()) {
        _defaults[KEY_ANCHOR_TEXT_STYLE] = Value(VALUE_TEXT_STYLE_NONE);
    }
}
bool RichText::isAnchorTextGlowEnabled() const {
    return defaultValue(KEY_ANCHOR_TEXT_STYLE).asString() == VALUE_TEXT_STYLE_GLOW;
}
engine::Color3B RichText::getAnchorTextGlowColor3B() const {
    return color3BWithString(defaultValue(KEY_ANCHOR_TEXT_GLOW_COLOR).asString());
}

void RichText::setWrapMode(WrapMode mode) {
    // Setting the current mode again returns early, which spares a full rebuild of the children.
    if (mode == getWrapMode()) return;
    _defaults[KEY_WRAP_MODE] = Value(static_cast<int>(mode));
    _formatTextDirty = true;
}
RichText::WrapMode RichText::getWrapMode() const {
    return static_cast<WrapMode>(defaultValue(KEY_WRAP_MODE).asInt());
}
void RichText::setHorizontalAlignment(HorizontalAlignment alignment) {
    if (alignment == getHorizontalAlignment()) return;
    _defaults[KEY_HORIZONTAL_ALIGNMENT] = Value(static_cast<int>(alignment));
    _formatTextDirty = true;
}
RichText::HorizontalAlignment RichText::getHorizontalAlignment() const {
    return static_cast<HorizontalAlignment>(defaultValue(KEY_HORIZONTAL_ALIGNMENT).asInt());
}
void RichText::setVerticalSpace(float space) { _defaults[KEY_VERTICAL_SPACE] = Value(space); }
float RichText::getVerticalSpace() const { return defaultValue(KEY_VERTICAL_SPACE).asFloat(); }

// --- colours and tags -----------------------------------------------------------

engine::Color3B RichText::color3BWithString(const std::string& color) {
    auto pair = [&](size_t i) {
        return static_cast<unsigned char>(hexDigit(color[i]) * 16 + hexDigit(color[i + 1]));
    };
    if (color.size() == 4) {
        return engine::Color3B(static_cast<unsigned char>(hexDigit(color[1]) * 17),
                               static_cast<unsigned char>(hexDigit(color[2]) * 17),
                               static_cast<unsigned char>(hexDigit(color[3]) * 17));
    }
    if (color.size() == 7 || color.size() == 9) return engine::Color3B(pair(1), pair(3), pair(5));
    return engine::Color3B::WHITE;
}

std::string RichText::stringWithColor3B(const engine::Color3B& color) {
    // Room for the hash, six digits and the terminator. A channel is 8 bits wide, so %02x cannot
    // write more than two digits.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", color.r, color.g, color.b);
    return buffer;
}

std::string RichText::stringWithColor4B(const engine::Color4B& color) {
    char buffer[10];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x%02x", color.r, color.g, color.b, color.a);
    return buffer;
}

// Forwards to a static function without naming an instance, so a tag is not registered for one
// rich text in particular.
void RichText::setTagDescription(const std::string& tag, bool isFontElement, TagHandler handler) {
    MyXMLVisitor::setTagDescription(tag, isFontElement, std::move(handler));
}

void RichText::removeTagDescription(const std::string& tag) { MyXMLVisitor::removeTagDescription(tag); }

// --- links ------------------------------------------------------------------------

void RichText::openUrl(const std::string& url) {
    // A handler replaces the platform's opener completely; the URL is not passed on to the
    // application afterwards.
    if (_handleOpenUrl) {
        _handleOpenUrl(url);
        return;
    }
    if (engine::Application* app = engine::Application::getInstance()) app->openURL(url);
}

// A touch that begins and ends on the node opens the URL through the rich
// text that holds the node at that moment (none: the platform's opener).
void RichText::addLink(engine::Node* node, const std::string& url) {
    if (url.empty()) return;
    // The lambda captures the node and not this rich text. The node can outlive the text or be
    // moved to another one, so the owner is looked up when the touch arrives; a captured this
    // could be dangling by then.
    node->addComponent(ListenerComponent::create(node, url, [node](const std::string& target) {
        if (auto* owner = dynamic_cast<RichText*>(node->getParent())) {
            const engine::RefPtr<RichText> keep(owner);  // the handler may drop the text
            owner->openUrl(target);
        } else if (engine::Application* app = engine::Application::getInstance()) {
            app->openURL(target);
        }
    }));
}

// --- layout -----------------------------------------------------------------------

void RichText::ignoreContentAdaptWithSize(bool ignore) {
    if (ignore == isIgnoreContentAdaptWithSize()) return;
    // Raised before the base call, so that a layout started from inside that call would not be
    // turned away by the check in formatText.
    _formatTextDirty = true;
    engine::ui::Widget::ignoreContentAdaptWithSize(ignore);
}

void RichText::adaptRenderers() { formatText(); }

void RichText::formatText() {
    // Makes repeated calls cheap: without a change since the last layout nothing is rebuilt.
    if (!_formatTextDirty) return;
    // The old children have to go first. A custom node is the same object in each layout and must
    // be free of its parent before it is added again; the reference held by its element keeps it
    // alive in between.
    removeAllProtectedChildren();
    releaseLines();
    _leftSpaceWidth = getContentSize().width;
    // There must be a row before any element is handled, since nodes are appended to
    // _lines.back().
    _lines.emplace_back();
    if (isIgnoreContentAdaptWithSize())
        formatAdapt();
    else
        formatFixed();
    // Cleared last, so a mark set by the layout's own steps does not cause another round.
    _formatTextDirty = false;
}

void RichText::formatFixed() {
    // Kept to be put back at the end: in this mode the size is given by the caller and is not
    // derived from the content.
    const engine::Size fixedSize = getContentSize();
    for (RichElement* element : _elements) {
        switch (element->_type) {
            case RichElement::Type::TEXT:
                handleTextRenderer(*static_cast<RichElementText*>(element));
                break;
            case RichElement::Type::IMAGE:
                handleImageRenderer(*static_cast<RichElementImage*>(element));
                break;
            case RichElement::Type::CUSTOM:
                handleCustomRenderer(static_cast<RichElementCustomNode*>(element)->_customNode);
                break;
            case RichElement::Type::NEWLINE:
                addNewLine();
                break;
        }
    }
    arrangeFixed();
    // Comes after arranging, because alignment may shorten a label's string, and before
    // releaseLines, because it walks the rows.
    collectLetters();
    releaseLines();
    setContentSize(fixedSize);
}

// The layout without wrapping: a row ends only at a NEWLINE element, however long it grows. Each
// other element gives at most one node.
void RichText::formatAdapt() {
    for (RichElement* element : _elements) {
        engine::Node* node = nullptr;
        switch (element->_type) {
            case RichElement::Type::TEXT: {
                const auto& text = *static_cast<RichElementText*>(element);
                node = makeTextNode(text, text._text);
                break;
            }
            case RichElement::Type::IMAGE: {
                const auto& image = *static_cast<RichElementImage*>(element);
                engine::Sprite* sprite = engine::Sprite::create(image._filePath);
                if (sprite && (image._width != -1 || image._height != -1)) {
                    const engine::Size natural = sprite->getContentSize();
                    sprite->setContentSize(engine::Size(
                        image._width != -1 ? static_cast<float>(image._width) : natural.width,
                        image._height != -1 ? static_cast<float>(image._height) : natural.height));
                    addLink(sprite, image._url);
                }
                node = sprite;
                break;
            }
            case RichElement::Type::CUSTOM:
                node = static_cast<RichElementCustomNode*>(element)->_customNode;
                break;
            case RichElement::Type::NEWLINE:
                addNewLine();
                break;
        }
        // Reached with null after a NEWLINE, which has already opened its row, and when a label or
        // sprite could not be created. Such an element is left out.
        if (!node) continue;
        // Applies to pictures and custom nodes too, whereas the fixed layout sets colour and
        // opacity on text alone.
        node->setColor(element->_color);
        node->setOpacity(element->_opacity);
        node->retain();
        _lines.back().push_back(node);
    }
    arrangeAdapt();
    collectLetters();
    releaseLines();
}

engine::Label* RichText::makeTextNode(const RichElementText& element, const std::string& text) const {
    engine::Label* label =
        engine::FileUtils::getInstance()->isFileExist(element._fontName)
            ? engine::Label::createWithTTF(text, element._fontName, element._fontSize)
            : engine::Label::createWithSystemFont(text, element._fontName, element._fontSize);
    if (!label) return nullptr;
    // The effects are set here and not by the callers, so that each piece of a split run gets them
    // all, including its own link. Colour and opacity are left to the caller.
    const uint32_t flags = element._flags;
    if (flags & RichElementText::ITALICS_FLAG) label->enableItalics();
    if (flags & RichElementText::BOLD_FLAG) label->enableBold();
    if (flags & RichElementText::UNDERLINE_FLAG) label->enableUnderline();
    if (flags & RichElementText::STRIKETHROUGH_FLAG) label->enableStrikethrough();
    if (flags & RichElementText::URL_FLAG) const_cast<RichText*>(this)->addLink(label, element._url);
    if (flags & RichElementText::OUTLINE_FLAG)
        label->enableOutline(engine::Color4B(element._outlineColor, 255), element._outlineSize);
    if (flags & RichElementText::SHADOW_FLAG)
        label->enableShadow(engine::Color4B(element._shadowColor, 255), element._shadowOffset,
                            element._shadowBlurRadius);
    if (flags & RichElementText::GLOW_FLAG) label->enableGlow(engine::Color4B(element._glowColor, 255));
    return label;
}

void RichText::addNewLine() {
    _leftSpaceWidth = getContentSize().width;
    _lines.emplace_back();
}

void RichText::pushToLine(engine::Node* node) {
    // The node comes from a factory that auto-releases, or belongs to an element. The row's own
    // reference holds it until releaseLines, by which time it has been added as a child.
    node->retain();
    _lines.back().push_back(node);
}

// Places a run by trial: make a label of the whole rest, and if it is too wide, cut off what fits,
// open a row and try again with the remainder. With a width of 100, 30 left and a label of 80, the
// first pass cuts a piece for the 30 and the second starts with 100.
void RichText::handleTextRenderer(const RichElementText& element) {
    const float fixedWidth = getContentSize().width;
    // Decoded once, so that the split positions below are indexes of characters.
    std::u32string text = engine::text::decodeUtf8(element._text);
    // Every pass either places the whole rest or moves on by at least one
    // character or to a fresh line, so this bound is never reached by a
    // sound layout; it keeps a fault from spinning for ever.
    size_t passes = 2 * text.size() + 2;
    while (passes-- > 0) {
        engine::Label* node = makeTextNode(element, engine::text::encodeUtf8(text));
        if (!node) return;
        const float nodeWidth = node->getContentSize().width;
        const float available = _leftSpaceWidth;
        _leftSpaceWidth -= nodeWidth;
        if (_leftSpaceWidth >= 0) {
            node->setColor(element._color);
            node->setOpacity(element._opacity);
            pushToLine(node);
            return;
        }
        // The exact float comparison works because a new row is assigned this same width, and it
        // differs as soon as something with a width has been placed.
        const bool fresh = available == fixedWidth;
        int split = getWrapMode() == WRAP_PER_CHAR
                        ? findSplitPositionForChar(node, text, available, nodeWidth)
                        : findSplitPositionForWord(node, text, available);
        // A fresh line takes at least one character, or a text whose first
        // character never fits would come back whole for ever.
        if (fresh && split < 1) split = 1;
        split = std::min(split, static_cast<int>(text.size()));
        size_t restStart = static_cast<size_t>(split);
        // Drops the one space at which the row breaks, so the next row does not start with it:
        // "hello world" split at 5 leaves "world". Further spaces are kept.
        if (restStart < text.size() && text[restStart] < 0x80 && isAsciiSpace(text[restStart])) ++restStart;
        std::u32string rest = text.substr(restStart);
        // Undoes the subtraction of the full label, which is not placed. The piece that is placed
        // is charged below with its own width.
        _leftSpaceWidth = available;
        if (split > 0) {
            engine::Label* left = makeTextNode(element, prefixOf(text, split));
            if (left) {
                left->setColor(element._color);
                left->setOpacity(element._opacity);
                pushToLine(left);
                // Can go below zero when a word wider than the row is placed. The next piece then
                // finds no room and starts a new row.
                _leftSpaceWidth -= left->getContentSize().width;
            }
        }
        // An empty rest (an overflowing word, a trailing space) makes no row.
        if (rest.empty()) return;
        addNewLine();
        text = std::move(rest);
    }
    ENGINE_LOGW("ui", "RichText: gave up laying out a text run that makes no progress");
}

// Returns how many characters stay on this row; 0 sends the whole text to the next one. A break is
// possible before any character that is not an ASCII letter or digit, so text in other scripts may
// break before each character. The measuring label is left with another string.
int RichText::findSplitPositionForWord(engine::Label* measure, const std::u32string& text,
                                       float available) const {
    const int length = static_cast<int>(text.size());
    const bool fresh = available == getContentSize().width;
    // A single word has no break. On a fresh row it is placed whole and may stick out; otherwise
    // it moves to the next row.
    if (std::all_of(text.begin(), text.end(), isAsciiAlnum)) return fresh ? length : 0;
    int smallestTried = -1;
    // Goes from the right so that the first prefix that fits is the longest. In "ab cd ef" it
    // tries i = 5, the prefix "ab cd", and then i = 2, the prefix "ab". The character at i itself
    // belongs to the rest.
    for (int i = length - 2; i >= 0; --i) {
        if (isAsciiAlnum(text[static_cast<size_t>(i)])) continue;
        smallestTried = i;
        if (widthOf(measure, text, i) <= available) return i;
    }
    if (!fresh) return 0;
    // Even the shortest prefix is too wide for a full row, so it is taken and overflows. If no
    // break was found, only the last character can be one: "hello!" gives 5, which puts the mark
    // on the next row. The result may be 0, which the caller raises to 1.
    return smallestTried >= 0 ? smallestTried : length - 1;
}

int RichText::findSplitPositionForChar(engine::Label* measure, const std::u32string& text, float available,
                                       float textWidth) const {
    const int count = static_cast<int>(text.size());
    // Nothing fits in no room, and a text of no width has no estimate.
    if (available <= 0 || textWidth <= 0) return 0;
    // A guess that assumes characters of equal width, corrected by measuring: 20 characters with a
    // width of 250 and room for 100 give n = 8. If those 8 turn out too wide, n goes down until a
    // prefix fits; if they are narrower than the room, n goes up while one more still fits.
    // Usually that takes few measurements.
    int n = std::clamp(static_cast<int>(static_cast<float>(count) * available / textWidth), 0, count);
    const float width = widthOf(measure, text, n);
    if (width > available) {
        while (n > 0) {
            --n;
            if (n == 0 || widthOf(measure, text, n) <= available) break;
        }
    } else if (width < available) {
        while (n < count && widthOf(measure, text, n + 1) <= available) ++n;
    }
    return n;
}

void RichText::handleImageRenderer(const RichElementImage& element) {
    engine::Sprite* sprite = engine::Sprite::create(element._filePath);
    if (!sprite) return;
    // The sprite draws at its content size, so the size carries the scale.
    const engine::Size natural = sprite->getContentSize();
    // A side left at -1, or a picture without extent, keeps the factor 1, which also avoids a
    // division by zero. A picture of 200 by 100 with a width of 50 gets the factors 0.25 and 1 and
    // ends up 50 by 100.
    const float sx = element._width != -1 && natural.width > 0 ? element._width / natural.width : 1.0f;
    const float sy = element._height != -1 && natural.height > 0 ? element._height / natural.height : 1.0f;
    sprite->setContentSize(engine::Size(natural.width * sx, natural.height * sy));
    handleCustomRenderer(sprite);
    addLink(sprite, element._url);
}

void RichText::handleCustomRenderer(engine::Node* node) {
    if (!node) return;
    const float width = node->getContentSize().width;
    _leftSpaceWidth -= width;
    // Nodes cannot be split, so one that does not fit moves to a new row: with a width of 100, 30
    // left and a node of 40, the new row has 60 left. A node wider than a whole row leaves a
    // negative rest, which pushes the next piece down.
    if (_leftSpaceWidth < 0) {
        addNewLine();
        _leftSpaceWidth -= width;
    }
    pushToLine(node);
}

// Positions the rows from the top edge downwards. Rows beyond the fixed height are not cut off;
// their y just becomes negative.
void RichText::arrangeFixed() {
    const engine::Size fixedSize = getContentSize();
    const float verticalSpace = getVerticalSpace();
    _rowCount = static_cast<int>(_lines.size());
    float y = fixedSize.height, widest = 0, totalHeight = 0;
    for (Line& line : _lines) {
        float lineHeight = 0;
        for (engine::Node* node : line) lineHeight = std::max(lineHeight, node->getContentSize().height);
        // y becomes the bottom of the row, with the extra space above it. In a height of 100, a
        // row of 20 with a space of 5 lies at y = 75, and a node 10 high is centred in it at 80.
        // An empty row has no height and takes up just the space.
        y -= lineHeight + verticalSpace;
        float x = 0;
        for (engine::Node* node : line) {
            node->setAnchorPoint(engine::Vec2(0, 0));
            node->setPosition(engine::Vec2(x, y + (lineHeight - node->getContentSize().height) / 2));
            addProtectedChild(node, 1);
            x += node->getContentSize().width;
        }
        widest = std::max(widest, x);
        totalHeight += lineHeight;
        alignLine(line, x);
    }
    // The extent of the content, which can differ from the content size: the widest row before
    // trimming, and the row heights without the space between them.
    _realSize = engine::Size(widest, totalHeight);
}

void RichText::arrangeAdapt() {
    _rowCount = 1;
    float y = 0, totalWidth = 0;
    // The row widths are remembered because alignment needs the final content size, which is known
    // only after all rows have been measured.
    std::vector<float> widths;
    for (Line& line : _lines) {
        float x = 0, tallest = 0;
        for (engine::Node* node : line) {
            node->setAnchorPoint(engine::Vec2(0, 0));
            node->setPosition(engine::Vec2(x, y));
            addProtectedChild(node, 1);
            x += node->getContentSize().width;
            totalWidth += node->getContentSize().width;
            tallest = std::max(tallest, node->getContentSize().height);
        }
        widths.push_back(x);
        y -= tallest;
    }
    setContentSize(engine::Size(totalWidth, -y));
    _realSize = getContentSize();
    // Has to follow setContentSize, since alignLine computes its offset from the content width.
    for (size_t i = 0; i < _lines.size(); ++i) alignLine(_lines[i], widths[i]);
}

void RichText::alignLine(Line& line, float lineWidth) {
    const HorizontalAlignment alignment = getHorizontalAlignment();
    // Left alignment is what the arranging step already produced, and an empty row has no last
    // node to look at.
    if (alignment == LEFT || line.empty()) return;
    float d = 0;
    if (auto* label = dynamic_cast<engine::Label*>(line.back())) {
        const std::string& shown = label->getString();
        // Trailing spaces would make a row look shifted, so they are removed from the label itself
        // and the change in width is taken into account. A label of nothing but spaces becomes
        // empty.
        const size_t end = shown.find_last_not_of(" \t\n\r\f\v");
        const float before = label->getContentSize().width;
        label->setString(end == std::string::npos ? std::string() : shown.substr(0, end + 1));
        d = label->getContentSize().width - before;
    }
    // d is the change caused by trimming, normally zero or negative. With a content width of 100,
    // a row of 60 and a trimmed space of 4, the offset is 100 - 56 = 44 for right alignment and 22
    // for centre. A row wider than the content gets a negative offset and moves left.
    float offset = getContentSize().width - (lineWidth + d);
    if (alignment == CENTER) offset /= 2;
    for (engine::Node* node : line) node->setPositionX(node->getPositionX() + offset);
}

void RichText::collectLetters() {
    std::vector<engine::Sprite*> letters;
    for (const Line& line : _lines)
        for (engine::Node* node : line)
            if (auto* label = dynamic_cast<engine::Label*>(node))
                for (engine::Sprite* letter : label->getLetterSprites()) {
                    letter->retain();
                    letters.push_back(letter);
                }
    // The old letters are released only after the new ones have been retained, so a sprite found
    // in both lists does not lose its last reference in between.
    for (engine::Sprite* letter : _letters) letter->release();
    _letters = std::move(letters);
}

std::vector<engine::Sprite*> RichText::getAllLetters() const {
    // Each sprite is retained once more for the caller, who has to release every entry of the
    // returned copy. The list dates from the last layout; this call does not start one.
    for (engine::Sprite* letter : _letters) letter->retain();
    return _letters;
}

void RichText::releaseLines() {
    // Gives back the rows' references only. Nodes that were added as children stay alive through
    // their parent.
    for (Line& line : _lines)
        for (engine::Node* node : line) node->release();
    _lines.clear();
}

}  // namespace kx
