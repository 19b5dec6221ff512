/*
 * Holds the pieces that RichText keeps in its element list and turns into scene nodes when it lays
 * itself out. Elements carry data only: the base has the kind, tag, colour and opacity, and the
 * subclasses add what their kind needs. The layout switches on the kind and then casts statically
 * to the subclass, so the two have to agree. The setters here mark nothing dirty, so a list that
 * already holds the element does not notice the change.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {
class Node;
}

namespace kx {

// One piece of a rich text: a text run with its own font and effects, a
// picture, any node, or a forced line break. Elements are reference
// counted; every create makes, initialises and auto-releases one.
class RichElement : public engine::Ref {
public:
    enum class Type : int32_t { TEXT = 0, IMAGE = 1, CUSTOM = 2, NEWLINE = 3 };

    ~RichElement() override = default;
    bool init(int tag, const engine::Color3B& color, uint8_t opacity);
    bool equalType(Type type) const { return _type == type; }
    void setColor(const engine::Color3B& color) { _color = color; }

    // Decides which static_cast the layout makes. An element whose _type names another subclass
    // would be read as the wrong class, so the initial TEXT suits RichElementText alone.
    Type _type = Type::TEXT;
    int32_t _tag = 0;  // free for the caller
    engine::Color3B _color;
    uint8_t _opacity = 255;
};

class RichElementText : public RichElement {
public:
    // Flags of a text run.
    enum : uint32_t {
        // Each flag is a single bit, so they combine with a bitwise or: bold and underlined is 2 |
        // 4 = 6.
        ITALICS_FLAG = 1,
        BOLD_FLAG = 2,
        UNDERLINE_FLAG = 4,
        STRIKETHROUGH_FLAG = 8,
        URL_FLAG = 16,
        OUTLINE_FLAG = 32,
        SHADOW_FLAG = 64,
        GLOW_FLAG = 128,
    };

    static RichElementText* create(int tag, const engine::Color3B& color, uint8_t opacity,
                                   const std::string& text, const std::string& fontName, float fontSize,
                                   uint32_t flags = 0, const std::string& url = "",
                                   const engine::Color3B& outlineColor = engine::Color3B::WHITE,
                                   int outlineSize = -1,
                                   const engine::Color3B& shadowColor = engine::Color3B::BLACK,
                                   const engine::Size& shadowOffset = engine::Size(2, -2),
                                   int shadowBlurRadius = 0,
                                   const engine::Color3B& glowColor = engine::Color3B::WHITE);

    std::string _text;
    std::string _fontName;
    float _fontSize = 0;
    uint32_t _flags = 0;
    // Used only when URL_FLAG is set as well, and an empty string adds no link even then.
    std::string _url;
    engine::Color3B _outlineColor;
    int32_t _outlineSize = -1;
    engine::Color3B _shadowColor;
    engine::Size _shadowOffset;
    int32_t _shadowBlurRadius = 0;
    engine::Color3B _glowColor;
};

class RichElementImage : public RichElement {
public:
    static RichElementImage* create(int tag, const engine::Color3B& color, uint8_t opacity,
                                    const std::string& filePath, const std::string& url = "");
    void setWidth(int width) { _width = width; }
    void setHeight(int height) { _height = height; }
    void setUrl(const std::string& url) { _url = url; }

    std::string _filePath;
    // The two sides are independent: a width of 50 with a height of -1 changes the width and
    // leaves the height as it is, so the proportions are not kept.
    int32_t _width = -1;  // -1: the picture's own
    int32_t _height = -1;
    std::string _url;
};

class RichElementCustomNode : public RichElement {
public:
    static RichElementCustomNode* create(int tag, const engine::Color3B& color, uint8_t opacity,
                                         engine::Node* node);
    ~RichElementCustomNode() override;

    engine::Node* _customNode = nullptr;  // retained, released with the element
};

class RichElementNewLine : public RichElement {
public:
    static RichElementNewLine* create(int tag, const engine::Color3B& color, uint8_t opacity);
};

}  // namespace kx
