#pragma once

#include <string>

#include "engine/scene/Label.h"
#include "qorCore/widgets/UILabelBase.h"

namespace kx {

// Control type 2: text in a TrueType font file (or the platform's system
// font), with bold, italics, glow, outline, shadow, underline (which wins
// over strikethrough), wrapping at the block width and shrink-to-fit. The
// font follows the language: each setString maps the stored base-language
// font to the current language's.
//
// Slots: 0 anchor, 1 enter, 2 out, 3 text key, 4 font file, 5 size,
// 6 colour (ARGB), 7 bold, 8 italics, 9-10 glow on and colour, 11-13
// outline on, colour and size, 14-18 shadow on, colour, offset x, y and blur,
// 19 strikethrough, 20 underline, 21 wrap, 22 kerning (float), 23 line
// spacing (float), 24 system font, 25 shrink.
class UILabelTTF : public CreateSimpleT<UILabelTTF, UILabelBase> {
public:
    // Every TTF label made or changed while this is set uses the system font.
    static bool globalUseSystemFont;

    UILabelTTF(const std::string& formName, const std::string& elementName,
               const UISourceControlData& record);
    ~UILabelTTF() override;

    using UILabelBase::setString;
    // The key's text, in the current language's font.
    void setString(const std::string& key) override;
    void setString(int value) override;

    // A bare engine label of a record's slots 3-24, as a TTF label's inner
    // label but with the text unchanged (no translation, no font by
    // language) and wrapping without a width; null when the font fails.
    static engine::Label* CreateLabelTTFWithUISourceControlData(const UISourceControlData& record);

    // The base-language settings every font change starts from.
    const engine::TTFConfig& getTTFSettings() const { return _ttfSettings; }
    bool isSystemFont() const { return _systemFont; }

private:
    void initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);
    // The inner label of a record; `block` sizes wrapping (width) and
    // shrinking (both sides; zero size: no shrinking).
    static engine::Label* buildLabel(const UISourceControlData& record, const engine::Size& wrapBlock,
                                     const engine::Size& shrinkBlock);
    bool usesSystemFont() const { return _systemFont || globalUseSystemFont; }

    engine::TTFConfig _ttfSettings;
    bool _systemFont = false;
};

}  // namespace kx
