#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/platform/SAXParser.h"
#include "qorCore/widgets/RichText.h"

namespace kx {

// Turns what the SAX parser reads of a rich-text markup into rich elements
// appended to one rich text. Style tags push an entry on a style stack at
// their start and pop it at their end; text runs take the current style:
// colour, face, size and URL from the topmost entry that sets them, bold and
// italics from any entry, and each line and effect from the topmost entry
// that gives it, so nested line and effect tags add up.
//
// The tag registry is shared by the whole process: every visitor writes the
// built-in tags again, custom tags stay until removed.
class MyXMLVisitor : public engine::SAXDelegator {
public:
    struct Attributes {
        std::string face;  // empty: not set
        std::string url;   // empty: not set
        float fontSize = -1.0f;
        engine::Color3B color = engine::Color3B::BLACK;
        bool hasColor = false;
        bool bold = false;
        bool italics = false;
        int32_t line = 0;    // 0 none, 1 underline, 2 strikethrough
        int32_t effect = 0;  // 0 none, 1 outline, 2 shadow, 3 glow
        engine::Color3B outlineColor = engine::Color3B::BLACK;
        int32_t outlineSize = -1;
        engine::Color3B shadowColor = engine::Color3B::BLACK;
        engine::Size shadowOffset;
        int32_t shadowBlurRadius = 0;
        engine::Color3B glowColor = engine::Color3B::BLACK;
    };
    struct TagBehavior {
        bool isFontElement = false;  // a style tag: its start pushes, its end pops
        RichText::TagHandler handleVisitEnter;
    };

    explicit MyXMLVisitor(RichText* richText);
    ~MyXMLVisitor() override;

    void startElement(void* ctx, const char* name, const char** attributes) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* text, size_t length) override;

    static void setTagDescription(const std::string& tag, bool isFontElement, RichText::TagHandler handler);
    static void removeTagDescription(const std::string& tag);
    static engine::ValueMap tagAttrMapWithXMLElement(const char** attributes);
    // The rich text of the parse now running (null outside one): tag
    // handlers are shared by every rich text, so one that makes elements for
    // a widget finds its widget through this, never through a capture.
    static RichText* getParsingRichText() { return s_parsing; }

    // --- the current style -------------------------------------------------
    engine::Color3B getColor() const;
    float getFontSize() const;
    std::string getFace() const;
    std::string getURL() const;
    bool getBold() const;
    bool getItalics() const;
    bool getUnderline() const;
    bool getStrikethrough() const;
    // (on, colour, size / offset / blur): the entry that gives the effect.
    std::tuple<bool, engine::Color3B, int> getOutline() const;
    std::tuple<bool, engine::Color3B, engine::Size, int> getShadow() const;
    std::tuple<bool, engine::Color3B> getGlow() const;

    void pushBackFontElement(const Attributes& attributes) { _fontElements.push_back(attributes); }
    void popBackFontElement() {
        if (!_fontElements.empty()) _fontElements.pop_back();
    }
    void pushBackElement(RichElement* element);

private:
    static std::map<std::string, TagBehavior>& tagTables();
    Attributes styleEntryOf(const engine::ValueMap& style) const;
    const Attributes* topmost(bool (*sets)(const Attributes&)) const;

    std::vector<Attributes> _fontElements;  // the style stack
    std::vector<bool> _pushed;              // per open tag: whether its start pushed an entry
    RichText* _richText;                    // not owned
    RichText* _parsingBefore;               // the parse this one runs inside of, if any
    static RichText* s_parsing;
};

}  // namespace kx
