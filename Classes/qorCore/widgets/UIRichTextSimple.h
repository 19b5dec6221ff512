#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "qorCore/base/CreateT.h"
#include "qorCore/widgets/UILabelBase.h"

namespace engine::ui {
class Layout;
class ListView;
}  // namespace engine::ui

namespace kx {

class RichElement;
class RichText;

// Control type 12: a translated markup text laid out by a rich text with the
// record's font, size, colour and line spacing, optionally inside a
// scrolling list. It adds the tags "aniplayer" (an editor animation inline)
// and "netImage" (a picture fetched from an http(s) URL, a local default
// shown until it arrives). A URL whose download failed is not fetched again
// by the same widget; a download that ends after the widget is gone does
// nothing but free its picture.
//
// Markup is asset data: its tags load pictures, open URLs and download, so
// outside text such as nicknames must never be shown through it.
//
// Slots: 0 anchor, 1 enter, 2 out, 3 text key, 4 single line, 5 font face,
// 6 font colour (RGB), 7 font size (float), 8 vertical space (float),
// 9 scrollable.
class UIRichTextSimple : public CreateT<UIRichTextSimple, UILabelBase> {
public:
    UIRichTextSimple(const std::string& formName, const std::string& elementName,
                     const UISourceControlData& record);
    // A text in an editor rectangle (top-left origin), without UI data.
    UIRichTextSimple(const std::string& key, const engine::Rect& rect, bool singleLine, float verticalSpace);
    ~UIRichTextSimple() override;

    void setAnchorType(UIAnchorType type) override;
    using UILabelBase::setString;
    // Stores the key and shows its translated markup, laid out now.
    void setString(const std::string& key) override;
    void setString(int value) override;
    // With true: translates, parses and lays out, keeping key and placement.
    void setString(const std::string& key, bool layoutOnly);
    // The last key given to setString.
    const std::string& getString() const override { return _textKey; }

    int getRenderElementsRowCount() const;
    // (real width, vertical space x rows + real height); zero without text.
    engine::Size getRealSize();
    // Registers "aniplayer" and "netImage" (process-wide, as every tag).
    static void addAniPlayerTagDescription();

    RichText* getRichText() const { return _richText; }
    engine::ui::ListView* getListView() const { return _list; }
    // Whether a download of the URL failed for this widget.
    bool hasFailedUrl(const std::string& url) const { return _failedUrls.count(url) > 0; }

private:
    void initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);
    void initWith(const std::string& key, const engine::Rect& rect, bool singleLine, float verticalSpace);
    void layOut(const std::string& text);
    static std::pair<engine::ValueMap, RichElement*> netImageTag(const engine::ValueMap& attributes);
    static UIRichTextSimple* widgetOf(RichText* richText);

    bool _scrollable = false;
    bool _singleLine = false;
    std::string _textKey;
    RichText* _richText = nullptr;          // child (or the item's); null when it could not be made
    engine::ui::ListView* _list = nullptr;  // scrollable only
    engine::ui::Layout* _item = nullptr;    // scrollable only
    int32_t _width = 0, _height = 0;
    float _verticalSpace = 0;
    engine::Size _realSize;
    std::set<std::string> _failedUrls;
    std::shared_ptr<char> _alive = std::make_shared<char>(0);  // downloads keep a weak copy
};

}  // namespace kx
