/*
 * Builds rich elements from SAX callbacks. startElement looks the tag up in a shared registry and
 * runs its handler on the attributes; a returned style map becomes an entry on the style stack, a
 * returned element goes to the rich text. textHandler reads the stack through getters that search
 * it from the top and makes one text element per run. endElement undoes what the matching start
 * pushed, so _pushed and _fontElements have to stay in step. The constructor publishes the rich
 * text being parsed and the destructor puts the previous one back.
 */
#include "qorCore/widgets/MyXMLVisitor.h"

#include <tuple>

namespace kx {

namespace {
using engine::Value;
using engine::ValueMap;

bool has(const ValueMap& map, const std::string& key) { return map.find(key) != map.end(); }
// The key must be present, as the result of find is used unchecked; callers ask has() first.
const Value& at(const ValueMap& map, const std::string& key) { return map.find(key)->second; }

// A style map of one key per attribute present, the attribute's text as value.
void copyIf(const ValueMap& attributes, const char* name, const std::string& key, ValueMap& style) {
    // A missing attribute leaves its key out altogether, so styleEntryOf keeps the field unset and
    // an outer entry can still supply it.
    auto it = attributes.find(name);
    if (it != attributes.end()) style[key] = Value(it->second.asString());
}

std::pair<ValueMap, RichElement*> styleOnly(ValueMap style) { return {std::move(style), nullptr}; }

// Handlers only collect attribute text under RichText keys; turning it into numbers and colours is
// left to styleEntryOf. An image or line break returns an element and an empty style map instead.
void registerBuiltIns() {
    using R = RichText;
    // With none of the three attributes the map is empty, so startElement pushes nothing and the
    // tag's end pops nothing.
    MyXMLVisitor::setTagDescription("font", true, [](const ValueMap& a) {
        ValueMap s;
        copyIf(a, "size", R::KEY_FONT_SIZE, s);
        copyIf(a, "color", R::KEY_FONT_COLOR_STRING, s);
        copyIf(a, "face", R::KEY_FONT_FACE, s);
        return styleOnly(s);
    });
    MyXMLVisitor::setTagDescription("b", true, [](const ValueMap&) {
        return styleOnly({{R::KEY_TEXT_BOLD, true}});
    });
    MyXMLVisitor::setTagDescription("i", true, [](const ValueMap&) {
        return styleOnly({{R::KEY_TEXT_ITALIC, true}});
    });
    MyXMLVisitor::setTagDescription("del", true, [](const ValueMap&) {
        // Strikethrough and underline share one key, so one map gives only one of them. Text gets
        // both when the two tags are nested and each has its own stack entry.
        return styleOnly({{R::KEY_TEXT_LINE, R::VALUE_TEXT_LINE_DEL}});
    });
    MyXMLVisitor::setTagDescription("u", true, [](const ValueMap&) {
        return styleOnly({{R::KEY_TEXT_LINE, R::VALUE_TEXT_LINE_UNDER}});
    });
    MyXMLVisitor::setTagDescription("small", true, [](const ValueMap&) {
        return styleOnly({{R::KEY_FONT_SMALL, true}});
    });
    MyXMLVisitor::setTagDescription("big", true, [](const ValueMap&) {
        return styleOnly({{R::KEY_FONT_BIG, true}});
    });
    MyXMLVisitor::setTagDescription("img", false, [](const ValueMap& a) -> std::pair<ValueMap, RichElement*> {
        const std::string src = has(a, "src") ? at(a, "src").asString() : "";
        // Without a source there is neither style nor element, so the tag adds nothing to the rich
        // text.
        if (src.empty()) return {ValueMap(), nullptr};
        RichElementImage* image = RichElementImage::create(0, engine::Color3B::WHITE, 255, src);
        // -1 stands for a missing attribute. A negative number in the markup is treated the same
        // way, while 0 is passed on to the image.
        const int height = has(a, "height") ? at(a, "height").asInt() : -1;
        const int width = has(a, "width") ? at(a, "width").asInt() : -1;
        if (height >= 0) image->setHeight(height);
        if (width >= 0) image->setWidth(width);
        return {ValueMap(), image};
    });
    // Without an href the map stays empty, and the tag does not bring in the anchor style.
    MyXMLVisitor::setTagDescription("a", true, [](const ValueMap& a) {
        ValueMap s;
        copyIf(a, "href", R::KEY_URL, s);
        return styleOnly(s);
    });
    MyXMLVisitor::setTagDescription("br", false, [](const ValueMap&) -> std::pair<ValueMap, RichElement*> {
        // White is only a placeholder, here and for images: startElement replaces it with the
        // current colour.
        return {ValueMap(), RichElementNewLine::create(0, engine::Color3B::WHITE, 255)};
    });
    MyXMLVisitor::setTagDescription("outline", true, [](const ValueMap& a) {
        // The kind is set even without attributes, so a bare outline tag still pushes an entry.
        // The same holds for shadow and glow.
        ValueMap s{{R::KEY_TEXT_STYLE, R::VALUE_TEXT_STYLE_OUTLINE}};
        copyIf(a, "color", R::KEY_TEXT_OUTLINE_COLOR, s);
        copyIf(a, "size", R::KEY_TEXT_OUTLINE_SIZE, s);
        return styleOnly(s);
    });
    MyXMLVisitor::setTagDescription("shadow", true, [](const ValueMap& a) {
        ValueMap s{{R::KEY_TEXT_STYLE, R::VALUE_TEXT_STYLE_SHADOW}};
        copyIf(a, "color", R::KEY_TEXT_SHADOW_COLOR, s);
        copyIf(a, "offsetWidth", R::KEY_TEXT_SHADOW_OFFSET_WIDTH, s);
        copyIf(a, "offsetHeight", R::KEY_TEXT_SHADOW_OFFSET_HEIGHT, s);
        copyIf(a, "blurRadius", R::KEY_TEXT_SHADOW_BLUR_RADIUS, s);
        return styleOnly(s);
    });
    MyXMLVisitor::setTagDescription("glow", true, [](const ValueMap& a) {
        ValueMap s{{R::KEY_TEXT_STYLE, R::VALUE_TEXT_STYLE_GLOW}};
        copyIf(a, "color", R::KEY_TEXT_GLOW_COLOR, s);
        return styleOnly(s);
    });
}
}  // namespace

std::map<std::string, MyXMLVisitor::TagBehavior>& MyXMLVisitor::tagTables() {
    // Built on first use, so tags can be registered even while other globals are still being
    // initialised.
    static std::map<std::string, TagBehavior> tables;
    return tables;
}

RichText* MyXMLVisitor::s_parsing = nullptr;

// The initialiser saves the outer parse's pointer before the body overwrites s_parsing, which lets
// a handler run a second parse inside the first.
MyXMLVisitor::MyXMLVisitor(RichText* richText) : _richText(richText), _parsingBefore(s_parsing) {
    registerBuiltIns();
    s_parsing = richText;
}

// Nested visitors must be destroyed in the reverse order of their creation, as locals are;
// otherwise s_parsing would be left on the wrong rich text.
MyXMLVisitor::~MyXMLVisitor() { s_parsing = _parsingBefore; }

void MyXMLVisitor::setTagDescription(const std::string& tag, bool isFontElement,
                                     RichText::TagHandler handler) {
    // An existing entry for the tag is replaced. An empty handler is accepted, and startElement
    // then treats the tag like an unknown one.
    tagTables()[tag] = TagBehavior{isFontElement, std::move(handler)};
}

void MyXMLVisitor::removeTagDescription(const std::string& tag) { tagTables().erase(tag); }

ValueMap MyXMLVisitor::tagAttrMapWithXMLElement(const char** attributes) {
    ValueMap map;
    // The list is flat and ends with a null: name, value, name, value. A null list gives an empty
    // map, a last name without a value is dropped, and for a repeated name the later value wins.
    for (size_t i = 0; attributes && attributes[i] && attributes[i + 1]; i += 2)
        map[attributes[i]] = Value(std::string(attributes[i + 1]));
    return map;
}

// Searches from the innermost entry outwards and returns null when none matches. The pointer leads
// into _fontElements, so it must not be kept across a push or pop. The test is a plain function
// pointer, so the lambdas passed in cannot capture.
const MyXMLVisitor::Attributes* MyXMLVisitor::topmost(bool (*sets)(const Attributes&)) const {
    for (auto it = _fontElements.rbegin(); it != _fontElements.rend(); ++it)
        if (sets(*it)) return &*it;
    return nullptr;
}

engine::Color3B MyXMLVisitor::getColor() const {
    // Asks hasColor and not the colour itself, because the default black of an unset entry is also
    // a colour that markup can choose.
    const Attributes* a = topmost([](const Attributes& e) { return e.hasColor; });
    return a ? a->color : engine::Color3B::WHITE;
}
float MyXMLVisitor::getFontSize() const {
    // The marker is assigned and compared as the same literal, so exact comparison of floats works
    // here.
    const Attributes* a = topmost([](const Attributes& e) { return e.fontSize != -1.0f; });
    return a ? a->fontSize : 12.0f;
}
std::string MyXMLVisitor::getFace() const {
    const Attributes* a = topmost([](const Attributes& e) { return !e.face.empty(); });
    return a ? a->face : "fonts/Marker Felt.ttf";
}
std::string MyXMLVisitor::getURL() const {
    const Attributes* a = topmost([](const Attributes& e) { return !e.url.empty(); });
    return a ? a->url : "";
}
bool MyXMLVisitor::getBold() const {
    // False means "not set" and not "off", so an inner entry cannot cancel bold: a link whose
    // anchor style is not bold still shows bold inside a bold tag. Italics work the same way.
    return topmost([](const Attributes& e) { return e.bold; }) != nullptr;
}
bool MyXMLVisitor::getItalics() const {
    return topmost([](const Attributes& e) { return e.italics; }) != nullptr;
}
bool MyXMLVisitor::getUnderline() const {
    return topmost([](const Attributes& e) { return e.line == 1; }) != nullptr;
}
bool MyXMLVisitor::getStrikethrough() const {
    return topmost([](const Attributes& e) { return e.line == 2; }) != nullptr;
}
std::tuple<bool, engine::Color3B, int> MyXMLVisitor::getOutline() const {
    const Attributes* a = topmost([](const Attributes& e) { return e.effect == 1; });
    return a ? std::make_tuple(true, a->outlineColor, a->outlineSize)
             : std::make_tuple(false, engine::Color3B::WHITE, -1);
}
std::tuple<bool, engine::Color3B, engine::Size, int> MyXMLVisitor::getShadow() const {
    // Colour, offset and blur come from one entry and are not mixed across nested shadows. The
    // offset (2, -2) is returned only together with false.
    const Attributes* a = topmost([](const Attributes& e) { return e.effect == 2; });
    return a ? std::make_tuple(true, a->shadowColor, a->shadowOffset, a->shadowBlurRadius)
             : std::make_tuple(false, engine::Color3B::BLACK, engine::Size(2, -2), 0);
}
std::tuple<bool, engine::Color3B> MyXMLVisitor::getGlow() const {
    const Attributes* a = topmost([](const Attributes& e) { return e.effect == 3; });
    return a ? std::make_tuple(true, a->glowColor) : std::make_tuple(false, engine::Color3B::WHITE);
}

// Has to run before the new entry is pushed, because the small and big sizes are worked out from
// the size around the tag. Fields that the map does not mention keep their unset values.
MyXMLVisitor::Attributes MyXMLVisitor::styleEntryOf(const ValueMap& style) const {
    using R = RichText;
    Attributes e;
    // An explicit size wins over small, and small over big. Inside size 20 a small tag gives 16
    // and another one within it 12.8; a big tag inside 16 gives 20.
    if (has(style, R::KEY_FONT_SIZE))
        e.fontSize = at(style, R::KEY_FONT_SIZE).asFloat();
    else if (has(style, R::KEY_FONT_SMALL))
        e.fontSize = getFontSize() * 0.8f;
    else if (has(style, R::KEY_FONT_BIG))
        e.fontSize = getFontSize() * 1.25f;
    if (has(style, R::KEY_FONT_COLOR_STRING)) {
        e.color = R::color3BWithString(at(style, R::KEY_FONT_COLOR_STRING).asString());
        e.hasColor = true;
    }
    if (has(style, R::KEY_FONT_FACE)) e.face = at(style, R::KEY_FONT_FACE).asString();
    if (has(style, R::KEY_TEXT_BOLD)) e.bold = true;
    if (has(style, R::KEY_TEXT_ITALIC)) e.italics = true;
    if (has(style, R::KEY_TEXT_LINE)) {
        const std::string line = at(style, R::KEY_TEXT_LINE).asString();
        if (line == R::VALUE_TEXT_LINE_DEL)
            e.line = 2;
        else if (line == R::VALUE_TEXT_LINE_UNDER)
            e.line = 1;
    }
    // Comes after the colour, bold and italic keys, so in a map that holds both, the anchor style
    // replaces them.
    if (has(style, R::KEY_URL)) {
        e.url = at(style, R::KEY_URL).asString();
        // A link takes the rich text's anchor style.
        const RichText& rt = *_richText;
        e.color = rt.getAnchorFontColor3B();
        e.hasColor = true;
        e.bold = rt.isAnchorTextBoldEnabled();
        e.italics = rt.isAnchorTextItalicEnabled();
        if (rt.isAnchorTextUnderlineEnabled()) e.line = 1;
        // An entry holds one line value, so when the anchor has both, strikethrough replaces the
        // underline.
        if (rt.isAnchorTextDelEnabled()) e.line = 2;
        if (rt.isAnchorTextOutlineEnabled()) {
            e.effect = 1;
            e.outlineColor = rt.getAnchorTextOutlineColor3B();
            e.outlineSize = rt.getAnchorTextOutlineSize();
        }
        if (rt.isAnchorTextShadowEnabled()) {
            e.effect = 2;
            e.shadowColor = rt.getAnchorTextShadowColor3B();
            e.shadowOffset = rt.getAnchorTextShadowOffset();
            e.shadowBlurRadius = rt.getAnchorTextShadowBlurRadius();
        }
        // The effect is a single value too. Being tested last, glow wins over shadow, and shadow
        // over outline; the colours of the others are filled in but not looked up.
        if (rt.isAnchorTextGlowEnabled()) {
            e.effect = 3;
            e.glowColor = rt.getAnchorTextGlowColor3B();
        }
    }
    // Follows the link part, so an effect named in the same map takes precedence over the
    // anchor's.
    if (has(style, R::KEY_TEXT_STYLE)) {
        const std::string kind = at(style, R::KEY_TEXT_STYLE).asString();
        if (kind == R::VALUE_TEXT_STYLE_OUTLINE) {
            e.effect = 1;
            if (has(style, R::KEY_TEXT_OUTLINE_COLOR))
                e.outlineColor = R::color3BWithString(at(style, R::KEY_TEXT_OUTLINE_COLOR).asString());
            if (has(style, R::KEY_TEXT_OUTLINE_SIZE))
                e.outlineSize = at(style, R::KEY_TEXT_OUTLINE_SIZE).asInt();
        } else if (kind == R::VALUE_TEXT_STYLE_SHADOW) {
            e.effect = 2;
            if (has(style, R::KEY_TEXT_SHADOW_COLOR))
                e.shadowColor = R::color3BWithString(at(style, R::KEY_TEXT_SHADOW_COLOR).asString());
            // The offset changes only when both parts are given; with one alone it stays as it
            // was.
            if (has(style, R::KEY_TEXT_SHADOW_OFFSET_WIDTH) && has(style, R::KEY_TEXT_SHADOW_OFFSET_HEIGHT))
                e.shadowOffset = engine::Size(at(style, R::KEY_TEXT_SHADOW_OFFSET_WIDTH).asFloat(),
                                              at(style, R::KEY_TEXT_SHADOW_OFFSET_HEIGHT).asFloat());
            if (has(style, R::KEY_TEXT_SHADOW_BLUR_RADIUS))
                e.shadowBlurRadius = at(style, R::KEY_TEXT_SHADOW_BLUR_RADIUS).asInt();
        } else if (kind == R::VALUE_TEXT_STYLE_GLOW) {
            e.effect = 3;
            if (has(style, R::KEY_TEXT_GLOW_COLOR))
                e.glowColor = R::color3BWithString(at(style, R::KEY_TEXT_GLOW_COLOR).asString());
        }
    }
    return e;
}

void MyXMLVisitor::startElement(void*, const char* name, const char** attributes) {
    bool pushed = false;
    auto it = tagTables().find(name ? name : "");
    // An unknown tag runs no handler but still records a false below, so the text inside it is
    // kept in the surrounding style.
    if (it != tagTables().end() && it->second.handleVisitEnter) {
        // A copy: the handler may change the registry.
        const TagBehavior behavior = it->second;
        std::pair<ValueMap, RichElement*> result =
            behavior.handleVisitEnter(tagAttrMapWithXMLElement(attributes));
        // An empty map means no style, so the stack is left alone.
        if (!result.first.empty()) {
            pushBackFontElement(styleEntryOf(result.first));
            pushed = true;
        }
        // Done after the push, so an element returned together with a style takes its colour and
        // URL from that style. Elements of other types keep the colour their handler gave them.
        if (RichElement* element = result.second) {
            if (element->equalType(RichElement::Type::NEWLINE)) {
                element->setColor(getColor());
            } else if (element->equalType(RichElement::Type::IMAGE)) {
                element->setColor(getColor());
                static_cast<RichElementImage*>(element)->setUrl(getURL());
            }
            pushBackElement(element);
        }
        // Only a style tag's end pops what its start pushed.
        pushed = pushed && behavior.isFontElement;
    }
    // Every start adds exactly one flag, known tag or not, which is why endElement can ignore the
    // name. For a font tag with a size around a line break the flags are true, then false; the
    // break's end pops only its flag, and the font's end pops the style as well.
    _pushed.push_back(pushed);
}

void MyXMLVisitor::endElement(void*, const char*) {
    // An end without a start is ignored.
    if (_pushed.empty()) return;
    if (_pushed.back()) popBackFontElement();
    _pushed.pop_back();
}

void MyXMLVisitor::textHandler(void*, const char* text, size_t length) {
    // The run is bounded by length and not by a terminating null.
    const std::string run(text, length);
    uint32_t flags = 0;
    if (getItalics()) flags |= RichElementText::ITALICS_FLAG;
    if (getBold()) flags |= RichElementText::BOLD_FLAG;
    if (getUnderline()) flags |= RichElementText::UNDERLINE_FLAG;
    if (getStrikethrough()) flags |= RichElementText::STRIKETHROUGH_FLAG;
    const std::string url = getURL();
    // The flag is derived from the URL found on the stack, so it is set exactly when the element
    // carries a non-empty one.
    if (!url.empty()) flags |= RichElementText::URL_FLAG;
    const auto [outline, outlineColor, outlineSize] = getOutline();
    const auto [shadow, shadowColor, shadowOffset, shadowBlur] = getShadow();
    const auto [glow, glowColor] = getGlow();
    if (outline) flags |= RichElementText::OUTLINE_FLAG;
    if (shadow) flags |= RichElementText::SHADOW_FLAG;
    if (glow) flags |= RichElementText::GLOW_FLAG;
    // Outline, shadow and glow values are passed even when the effect is off; they are then the
    // getters' fallbacks, and the missing flag marks them as unused.
    pushBackElement(RichElementText::create(0, getColor(), 255, run, getFace(), getFontSize(), flags, url,
                                            outlineColor, outlineSize, shadowColor, shadowOffset, shadowBlur,
                                            glowColor));
}

void MyXMLVisitor::pushBackElement(RichElement* element) { _richText->pushBackElement(element); }

}  // namespace kx
