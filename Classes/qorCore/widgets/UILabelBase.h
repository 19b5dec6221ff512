#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UIBase.h"

namespace engine {
class Label;
}

namespace kx {

// The common base of the text widgets: one engine label as its child, every
// text looked up by key in the current language, and the widget and its
// label placed by anchor type (the label aligned to the anchor's corner of
// the block). Without an inner label (a font that did not load) every
// setString does nothing and getString is empty.
class UILabelBase : public CreateSimpleT<UILabelBase, UIBase> {
public:
    UILabelBase();
    ~UILabelBase() override;

    // Stores the type, sizes the widget to its block and, with an inner
    // label, aligns the label and moves the widget to the anchor's point of
    // the block (kept as the rest position).
    void setAnchorType(UIAnchorType type) override;

    // Shows the key's text in the current language.
    virtual void setString(const std::string& key);
    // setString of the value's decimal text.
    virtual void setString(int value);
    // The text shown (already translated).
    virtual const std::string& getString() const;
    // Stored only.
    virtual void setFormatString(const std::string& format) { _formatString = format; }
    // Lays the inner label out now.
    virtual void updateContent();
    virtual engine::Size getInnerLabelContentSize() const;
    // The widget takes the inner label's content size.
    virtual void updateContentSize();
    virtual engine::Label* getBaseLabel() { return _label; }

    const std::string& getFormatString() const { return _formatString; }

protected:
    // The block rectangle from the element's block values; the z order kept.
    void readBlock();
    // Adds the label as the only child (null: no label) and takes the
    // widget's local z order from the block.
    void setInnerLabel(engine::Label* label);

    engine::Label* _label = nullptr;  // child; null until made, or when its font failed
    std::string _formatString;
};

// ARGB of the uint pool: alpha in bits 24-31, then red, green, blue.
engine::Color4B colorFromARGB(uint32_t argb);

}  // namespace kx
