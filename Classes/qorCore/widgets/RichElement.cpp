/*
 * Makes the pieces a rich text is built from. Each create fills the fields of its own class and
 * then passes the object to finish, which sets the shared fields and the type and auto-releases
 * it. A caller that wants to keep the element beyond that has to retain it.
 */
#include "qorCore/widgets/RichElement.h"

#include "engine/scene/Node.h"

namespace kx {

namespace {
// The type must match T: MyXMLVisitor::startElement relies on it when it casts an element to
// RichElementImage without a further check.
template <class T>
T* finish(T* element, int tag, const engine::Color3B& color, uint8_t opacity, RichElement::Type type) {
    element->init(tag, color, opacity);
    element->_type = type;
    element->autorelease();
    return element;
}
}  // namespace

// Returns true in every case, so finish can drop the result.
bool RichElement::init(int tag, const engine::Color3B& color, uint8_t opacity) {
    _tag = tag;
    _color = color;
    _opacity = opacity;
    return true;
}

RichElementText* RichElementText::create(int tag, const engine::Color3B& color, uint8_t opacity,
                                         const std::string& text, const std::string& fontName, float fontSize,
                                         uint32_t flags, const std::string& url,
                                         const engine::Color3B& outlineColor, int outlineSize,
                                         const engine::Color3B& shadowColor, const engine::Size& shadowOffset,
                                         int shadowBlurRadius, const engine::Color3B& glowColor) {
    auto* e = new RichElementText();
    e->_text = text;
    e->_fontName = fontName;
    e->_fontSize = fontSize;
    // Flags are stored as given, and the effect values below are kept whether or not their flag is
    // set.
    e->_flags = flags;
    e->_url = url;
    e->_outlineColor = outlineColor;
    e->_outlineSize = outlineSize;
    e->_shadowColor = shadowColor;
    e->_shadowOffset = shadowOffset;
    e->_shadowBlurRadius = shadowBlurRadius;
    e->_glowColor = glowColor;
    return finish(e, tag, color, opacity, Type::TEXT);
}

RichElementImage* RichElementImage::create(int tag, const engine::Color3B& color, uint8_t opacity,
                                           const std::string& filePath, const std::string& url) {
    auto* e = new RichElementImage();
    e->_filePath = filePath;
    e->_url = url;
    return finish(e, tag, color, opacity, Type::IMAGE);
}

RichElementCustomNode* RichElementCustomNode::create(int tag, const engine::Color3B& color, uint8_t opacity,
                                                     engine::Node* node) {
    auto* e = new RichElementCustomNode();
    e->_customNode = node;
    // The element shares ownership of the node, and the destructor gives this reference back. A
    // null node is accepted, so both places test for it.
    if (node) node->retain();
    return finish(e, tag, color, opacity, Type::CUSTOM);
}

RichElementCustomNode::~RichElementCustomNode() {
    if (_customNode) _customNode->release();
}

RichElementNewLine* RichElementNewLine::create(int tag, const engine::Color3B& color, uint8_t opacity) {
    return finish(new RichElementNewLine(), tag, color, opacity, Type::NEWLINE);
}

}  // namespace kx
