#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/ui/Widget.h"
#include "qorCore/widgets/RichElement.h"

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

namespace kx {

// A widget that shows rich elements (text runs, pictures, nodes, line
// breaks) as lines of nodes. In fixed mode (the default) it keeps its size
// and breaks text at its width per word or per character, stacks the lines
// from its top with a vertical space above each, and aligns each line left,
// centre or right; in adapt mode (ignoreContentAdaptWithSize(true)) nothing
// wraps and it takes the size of its content. Touches on link text and
// linked pictures open their URL (the handler when set, else the platform's
// opener).
//
// The layout is lazy: every change marks it dirty and it is rebuilt when the
// widget is next drawn, or at once by formatText(). Its nodes are protected
// children, replaced on the next layout.
//
// Every fresh line takes at least one character, so no text loops for ever
// however narrow the width; a split whose rest is empty adds no empty row.
//
// Markup (initWithXML) is trusted asset data: its tags load pictures and
// open URLs, so outside text such as nicknames must never be pasted into it.
class RichText : public engine::ui::Widget {
public:
    enum WrapMode { WRAP_PER_WORD = 0, WRAP_PER_CHAR = 1 };
    enum HorizontalAlignment { LEFT = 0, CENTER = 1, RIGHT = 2 };
    using OpenUrlHandler = std::function<void(const std::string&)>;
    // A tag handler: the tag's attributes to (style map, element or null).
    using TagHandler = std::function<std::pair<engine::ValueMap, RichElement*>(const engine::ValueMap&)>;

    // Keys of the defaults and of the style maps; each text is its name.
    static const std::string KEY_VERTICAL_SPACE;
    static const std::string KEY_WRAP_MODE;
    static const std::string KEY_HORIZONTAL_ALIGNMENT;
    static const std::string KEY_FONT_COLOR_STRING;
    static const std::string KEY_FONT_SIZE;
    static const std::string KEY_FONT_SMALL;
    static const std::string KEY_FONT_BIG;
    static const std::string KEY_FONT_FACE;
    static const std::string KEY_TEXT_BOLD;
    static const std::string KEY_TEXT_ITALIC;
    static const std::string KEY_TEXT_LINE;
    static const std::string VALUE_TEXT_LINE_NONE;
    static const std::string VALUE_TEXT_LINE_DEL;
    static const std::string VALUE_TEXT_LINE_UNDER;
    static const std::string KEY_TEXT_STYLE;
    static const std::string VALUE_TEXT_STYLE_NONE;
    static const std::string VALUE_TEXT_STYLE_OUTLINE;
    static const std::string VALUE_TEXT_STYLE_SHADOW;
    static const std::string VALUE_TEXT_STYLE_GLOW;
    static const std::string KEY_TEXT_OUTLINE_COLOR;
    static const std::string KEY_TEXT_OUTLINE_SIZE;
    static const std::string KEY_TEXT_SHADOW_COLOR;
    static const std::string KEY_TEXT_SHADOW_OFFSET_WIDTH;
    static const std::string KEY_TEXT_SHADOW_OFFSET_HEIGHT;
    static const std::string KEY_TEXT_SHADOW_BLUR_RADIUS;
    static const std::string KEY_TEXT_GLOW_COLOR;
    static const std::string KEY_URL;
    static const std::string KEY_ANCHOR_FONT_COLOR_STRING;
    static const std::string KEY_ANCHOR_TEXT_BOLD;
    static const std::string KEY_ANCHOR_TEXT_ITALIC;
    static const std::string KEY_ANCHOR_TEXT_LINE;
    static const std::string KEY_ANCHOR_TEXT_STYLE;
    static const std::string KEY_ANCHOR_TEXT_OUTLINE_COLOR;
    static const std::string KEY_ANCHOR_TEXT_OUTLINE_SIZE;
    static const std::string KEY_ANCHOR_TEXT_SHADOW_COLOR;
    static const std::string KEY_ANCHOR_TEXT_SHADOW_OFFSET_WIDTH;
    static const std::string KEY_ANCHOR_TEXT_SHADOW_OFFSET_HEIGHT;
    static const std::string KEY_ANCHOR_TEXT_SHADOW_BLUR_RADIUS;
    static const std::string KEY_ANCHOR_TEXT_GLOW_COLOR;

    static RichText* create();
    static RichText* createWithXML(const std::string& xml, const engine::ValueMap& defaults = {},
                                   const OpenUrlHandler& handler = nullptr);
    ~RichText() override;

    bool init() override;
    // The defaults applied, the handler kept, and the markup parsed inside
    // an outer font tag of the defaults; elements already present stay.
    // False when the markup is not well formed (the elements before the
    // fault stay, the parser logs where).
    bool initWithXML(const std::string& xml, const engine::ValueMap& defaults = {},
                     const OpenUrlHandler& handler = nullptr);

    // --- elements --------------------------------------------------------
    void pushBackElement(RichElement* element);
    void insertElement(RichElement* element, int index);
    void removeElement(int index);
    void removeElement(RichElement* element);
    // Releases every element.
    void clearElements();
    const std::vector<RichElement*>& getElements() const { return _elements; }

    // --- defaults --------------------------------------------------------
    // Copies the known keys of the map, converted to their types.
    void setDefaults(const engine::ValueMap& defaults);
    engine::ValueMap getDefaults() const { return _defaults; }
    void setFontColor(const std::string& color);
    std::string getFontColor() const;
    engine::Color3B getFontColor3B() const;
    void setFontSize(float size);
    float getFontSize() const;
    void setFontFace(const std::string& face);
    std::string getFontFace() const;
    void setAnchorFontColor(const std::string& color);
    std::string getAnchorFontColor() const;
    engine::Color3B getAnchorFontColor3B() const;
    void setAnchorTextBold(bool enable);
    bool isAnchorTextBoldEnabled() const;
    void setAnchorTextItalic(bool enable);
    bool isAnchorTextItalicEnabled() const;
    void setAnchorTextDel(bool enable);
    bool isAnchorTextDelEnabled() const;
    void setAnchorTextUnderline(bool enable);
    bool isAnchorTextUnderlineEnabled() const;
    void setAnchorTextOutline(bool enable, const engine::Color3B& color = engine::Color3B::WHITE,
                              int size = -1);
    bool isAnchorTextOutlineEnabled() const;
    engine::Color3B getAnchorTextOutlineColor3B() const;
    int getAnchorTextOutlineSize() const;
    void setAnchorTextShadow(bool enable, const engine::Color3B& color = engine::Color3B::BLACK,
                             const engine::Size& offset = engine::Size(2.0f, -2.0f), int blurRadius = 0);
    bool isAnchorTextShadowEnabled() const;
    engine::Color3B getAnchorTextShadowColor3B() const;
    engine::Size getAnchorTextShadowOffset() const;
    int getAnchorTextShadowBlurRadius() const;
    void setAnchorTextGlow(bool enable, const engine::Color3B& color = engine::Color3B::WHITE);
    bool isAnchorTextGlowEnabled() const;
    engine::Color3B getAnchorTextGlowColor3B() const;
    void setWrapMode(WrapMode mode);
    WrapMode getWrapMode() const;
    void setHorizontalAlignment(HorizontalAlignment alignment);
    HorizontalAlignment getHorizontalAlignment() const;
    void setVerticalSpace(float space);
    float getVerticalSpace() const;

    // --- layout ----------------------------------------------------------
    void ignoreContentAdaptWithSize(bool ignore) override;
    // Lays out now when dirty.
    void formatText();
    bool isLayoutDirty() const { return _formatTextDirty; }
    // Width of the widest line and sum of the line heights (fixed mode); the
    // content size (adapt mode).
    const engine::Size& getRealSize() const { return _realSize; }
    // Lines of the last layout; 1 in adapt mode.
    int getRowCount() const { return _rowCount; }
    // The glyph sprites of every text node of the last layout, each retained
    // for the caller.
    std::vector<engine::Sprite*> getAllLetters() const;

    // --- links -----------------------------------------------------------
    void setOpenUrlHandler(const OpenUrlHandler& handler) { _handleOpenUrl = handler; }
    void openUrl(const std::string& url);

    // --- tags and colours -------------------------------------------------
    static void setTagDescription(const std::string& tag, bool isFontElement, TagHandler handler);
    static void removeTagDescription(const std::string& tag);
    // "#rgb", "#rrggbb" or "#rrggbbaa" (the first character is skipped
    // whatever it is; alpha ignored); white for any other length.
    static engine::Color3B color3BWithString(const std::string& color);
    static std::string stringWithColor3B(const engine::Color3B& color);
    static std::string stringWithColor4B(const engine::Color4B& color);

    std::string getDescription() const { return "RichText"; }

    // A default read with the table's value when the map lacks it.
    engine::Value defaultValue(const std::string& key) const;

protected:
    RichText();
    void adaptRenderers() override;

private:
    using Line = std::vector<engine::Node*>;  // retained nodes

    void formatFixed();
    void formatAdapt();
    void handleTextRenderer(const RichElementText& element);
    void handleImageRenderer(const RichElementImage& element);
    void handleCustomRenderer(engine::Node* node);
    engine::Label* makeTextNode(const RichElementText& element, const std::string& text) const;
    void addNewLine();
    void pushToLine(engine::Node* node);
    // Where a text too wide for the space left splits, in characters.
    int findSplitPositionForWord(engine::Label* measure, const std::u32string& text, float available) const;
    int findSplitPositionForChar(engine::Label* measure, const std::u32string& text, float available,
                                 float textWidth) const;
    void arrangeFixed();
    void arrangeAdapt();
    void alignLine(Line& line, float lineWidth);
    void collectLetters();
    void releaseLines();
    void addLink(engine::Node* node, const std::string& url);

    bool _formatTextDirty = true;
    std::vector<RichElement*> _elements;  // retained
    std::vector<Line> _lines;             // only while laying out
    float _leftSpaceWidth = 0;
    engine::ValueMap _defaults;
    OpenUrlHandler _handleOpenUrl;  // empty: the platform's opener
    engine::Size _realSize;
    int _rowCount = 0;
    std::vector<engine::Sprite*> _letters;  // retained
};

}  // namespace kx
