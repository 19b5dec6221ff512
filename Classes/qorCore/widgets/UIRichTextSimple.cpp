/*
 * Shows a translated markup text, built either from a UI record or from a plain rectangle, and
 * both builds end in setString. That call translates the key, has layOut parse and format the
 * markup, then runs setAnchorType, which aligns the text or sizes the scrolling list around it.
 * While the markup is parsed, the two tag handlers turn attributes into inline nodes. A picture
 * download may end much later and run setString again with the stored key, so its callback first
 * checks that the widget still exists.
 */
#include "qorCore/widgets/UIRichTextSimple.h"

#include <cstdio>

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "qorCore/animation/AniPlayer.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/MultiLanguageManager.h"
#include "qorCore/server/ServerFunction.h"
#include "qorCore/widgets/AnchorPlacement.h"
#include "qorCore/widgets/MyXMLVisitor.h"
#include "qorCore/widgets/RichText.h"
#include "qorCore/widgets/UILabelTTF.h"

namespace kx {

namespace {
// The values index the record's slots, so a new entry in the middle would shift the reads of all
// later ones.
enum Slot : size_t {
    kSlotAnchor = 0,
    kSlotEnter,
    kSlotOut,
    kSlotText,
    kSlotSingleLine,
    kSlotFace,
    kSlotColor,
    kSlotSize,
    kSlotVerticalSpace,
    kSlotScrollable,
};

using engine::Value;
using engine::ValueMap;

std::string translated(const std::string& key) {
    return SingletonT<MultiLanguageManager>::getInstance()->getString(key, 1, true);
}
float designHeight() { return SingletonT<GlobleConfig>::getInstance()->designSize.height; }

// The fallback stands only for an absent attribute; one that is present but empty gives the empty
// string.
std::string text(const ValueMap& a, const char* key, const std::string& fallback) {
    auto it = a.find(key);
    return it == a.end() ? fallback : it->second.asString();
}
// Callers pass -1 as the fallback where they must tell "not given" from a real number.
float number(const ValueMap& a, const char* key, float fallback) {
    auto it = a.find(key);
    return it == a.end() ? fallback : it->second.asFloat();
}

// Stands in for a tag that cannot be shown, so the handlers return an element even for bad
// attributes.
RichElement* newLine() { return RichElementNewLine::create(0, engine::Color3B::WHITE, 255); }

// The node a custom element holds: an empty node of the child's size, the
// child at its centre.
engine::Node* holder(engine::Node* child, const engine::Size& size) {
    engine::Node* node = engine::Node::create();
    node->setContentSize(size);
    node->setCascadeOpacityEnabled(true);
    child->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    node->addChild(child);
    return node;
}

// The sprite shows the texture; a given side sets its size, the texture's
// own size the other (0 for a side neither gives).
void showTexture(engine::Sprite* sprite, engine::Texture2D* texture, int width, int height) {
    if (texture) sprite->initWithTexture(texture);
    if (width == -1 && height == -1) return;
    // A single given side does not keep the picture's proportions: width 50 with a 200x100 texture
    // gives 50x100.
    const engine::Size own = texture ? texture->getContentSize() : engine::Size::ZERO;
    sprite->setContentSize(engine::Size(width != -1 ? static_cast<float>(width) : own.width,
                                        height != -1 ? static_cast<float>(height) : own.height));
}

// A missing name, a missing or negative action, or an animation that cannot be made turns the tag
// into a line break. The animation loops from the moment the text is parsed.
std::pair<ValueMap, RichElement*> aniPlayerTag(const ValueMap& a) {
    const std::string name = text(a, "name", "");
    const int action = static_cast<int>(number(a, "action", -1));
    if (action < 0 || name.empty()) return {ValueMap(), newLine()};
    AniPlayer* player = AniPlayer::create(name, action, 0, true, AniPlayStateLoop, AniPlayTypeForward);
    if (!player || !player->getPlayer()) return {ValueMap(), newLine()};
    const float scaleX = number(a, "scaleX", 1.0f), scaleY = number(a, "scaleY", 1.0f);
    const engine::Rect box = player->getPlayer()->getCollisionBox();
    // The layout reserves the scaled collision box: a 40x30 box with scaleX 2 takes 80x30 in the
    // line.
    const engine::Size size(scaleX * box.size.width, scaleY * box.size.height);
    player->setColor(RichText::color3BWithString(text(a, "color", "#ffffff")));
    player->setContentSize(size);
    player->setScaleX(scaleX);
    player->setScaleY(scaleY);
    engine::Node* node = holder(player, size);
    return {ValueMap(), RichElementCustomNode::create(0, engine::Color3B::WHITE, 255, node)};
}
}  // namespace

UIRichTextSimple::UIRichTextSimple(const std::string& formName, const std::string& elementName,
                                   const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

UIRichTextSimple::UIRichTextSimple(const std::string& key, const engine::Rect& rect, bool singleLine,
                                   float verticalSpace) {
    initWith(key, rect, singleLine, verticalSpace);
}

UIRichTextSimple::~UIRichTextSimple() = default;

void UIRichTextSimple::initWith(const std::string& formName, const std::string& elementName,
                                const UISourceControlData& record) {
    init();
    setUIElementName(formName, elementName);
    initZOrderFromBlock();
    initPlacementFromBlock();
    // Fractions are cut off, so a block 101.5 wide counts as 101 in the placement sums.
    _width = static_cast<int32_t>(getBlockRect().size.width);
    _height = static_cast<int32_t>(getBlockRect().size.height);
    initActionsFromSlots(record, kSlotEnter, kSlotOut);
    const std::string shown = translated(readStringSlot(record, kSlotText));
    _singleLine = readIntSlot(record, kSlotSingleLine) == 1;
    _verticalSpace = readFloatSlot(record, kSlotVerticalSpace);
    _scrollable = readIntSlot(record, kSlotScrollable) == 1;

    _richText = RichText::create();
    // _list and _item are still null here even if the record asks for scrolling. setString and
    // setAnchorType therefore test _richText before they touch either.
    if (!_richText) return;
    _richText->setContentSize(getContentSize());
    if (!UILabelTTF::globalUseSystemFont) _richText->setFontFace(readStringSlot(record, kSlotFace));
    _richText->setFontSize(readFloatSlot(record, kSlotSize));
    // The bytes are red, green and blue from the top down: 0xFF8000 gives 255, 128, 0. The casts
    // drop anything above the low 24 bits.
    const uint32_t rgb = readUIntSlot(record, kSlotColor);
    _richText->setFontColor(RichText::stringWithColor3B(engine::Color3B(static_cast<unsigned char>(rgb >> 16),
                                                                        static_cast<unsigned char>(rgb >> 8),
                                                                        static_cast<unsigned char>(rgb))));
    _richText->setVerticalSpace(_verticalSpace);
    _richText->setCascadeColorEnabled(true);
    _richText->setCascadeOpacityEnabled(true);
    // The tags must be known before setString below parses the first markup.
    addAniPlayerTagDescription();
    if (!_scrollable) {
        addChild(_richText);
    } else {
        _list = engine::ui::ListView::create();
        _list->setMagneticAllowedOutOfBoundary(false);
        _list->setCascadeColorEnabled(true);
        _list->setCascadeOpacityEnabled(true);
        _list->setClippingEnabled(true);
        _list->setDirection(_singleLine ? engine::ui::ScrollView::Direction::HORIZONTAL
                                        : engine::ui::ScrollView::Direction::VERTICAL);
        _list->setBounceEnabled(true);
        _list->setScrollBarEnabled(true);
        _list->setTouchEnabled(true);
        _list->setContentSize(engine::Size(static_cast<float>(_width), static_cast<float>(_height)));
        // Integer halves, as in setAnchorType: a width of 301 gives -150. Both places must round
        // alike or text and list drift apart.
        _list->setPosition(
            engine::Vec2(static_cast<float>(-(_width / 2)), static_cast<float>(-(_height / 2))));
        // The list scrolls items, so the rich text sits in a single item that setAnchorType
        // resizes to the text's real size.
        _item = engine::ui::Layout::create();
        _item->setTouchEnabled(true);
        _item->setCascadeColorEnabled(true);
        _item->setCascadeOpacityEnabled(true);
        _item->addChild(_richText);
        _list->pushBackCustomItem(_item);
        addChild(_list);
    }
    // Must come after the rich text hangs below this widget: parsing calls netImageTag, which
    // climbs from the rich text to its widget and starts no download if it finds none. The anchor
    // slot is read afterwards, when there is text to place.
    setString(shown);
    initAnchorFromSlot(record, kSlotAnchor);
    initHiddenFromBlock();
}

// Sets no font face, size or colour, so the rich text keeps its own, and leaves _scrollable false,
// so no list is made.
void UIRichTextSimple::initWith(const std::string& key, const engine::Rect& rect, bool singleLine,
                                float verticalSpace) {
    init();
    _width = static_cast<int32_t>(rect.size.width);
    _height = static_cast<int32_t>(rect.size.height);
    setBlockRect(rect);
    // The rectangle counts y down from the top while nodes count it up: with a design height of
    // 640, a rectangle at y 100 and 40 high has its middle at 120 and lands at 520.
    const engine::Vec2 position(rect.getMidX(), designHeight() - rect.getMidY());
    setPosition(position);
    setSavedPosition(position);
    setContentSize(rect.size);
    _singleLine = singleLine;
    _verticalSpace = verticalSpace;
    _richText = RichText::create();
    if (!_richText) return;
    _richText->setContentSize(getContentSize());
    _richText->setVerticalSpace(verticalSpace);
    _richText->setCascadeColorEnabled(true);
    _richText->setCascadeOpacityEnabled(true);
    addAniPlayerTagDescription();
    addChild(_richText);
    setString(key);
    setAnchorType(kAnchorCenter);
}

// Callers must have checked _richText. Parsing runs the tag handlers, so this call can also start
// downloads.
void UIRichTextSimple::layOut(const std::string& text) {
    _richText->clearElements();
    _richText->initWithXML(text);
    _richText->ignoreContentAdaptWithSize(_singleLine);
    _richText->formatText();
}

void UIRichTextSimple::setString(const std::string& key) {
    if (!_richText) return;
    // Kept as the key, not the translation, so that a finished download can translate and lay out
    // the same text again.
    _textKey = key;
    layOut(translated(key));
    setCascadeColorAndOpacityEnabled(true);
    // Setting the same type again is not idle: the centred offset and the list's inner size depend
    // on the height of the new text.
    setAnchorType(getAnchorType());
}

// The digits pass through the translation lookup like any other key.
void UIRichTextSimple::setString(int value) { setString(std::to_string(value)); }

void UIRichTextSimple::setString(const std::string& key, bool layoutOnly) {
    if (!layoutOnly) {
        setString(key);
    } else if (_richText) {
        // _textKey stays as it was, so getString and a layout after a download still use the
        // earlier key.
        layOut(translated(key));
    }
}

int UIRichTextSimple::getRenderElementsRowCount() const { return _richText ? _richText->getRowCount() : 0; }

engine::Size UIRichTextSimple::getRealSize() {
    if (!_richText) return engine::Size::ZERO;
    const engine::Size& real = _richText->getRealSize();
    // Adds one vertical space per row: 3 rows, a space of 4 and a real height of 60 give 72. The
    // figures are those of the last formatText, so format before asking.
    _realSize =
        engine::Size(real.width, _verticalSpace * static_cast<float>(_richText->getRowCount()) + real.height);
    return _realSize;
}

void UIRichTextSimple::setAnchorType(UIAnchorType type) {
    UIBase::setAnchorType(type);
    setContentSize(getBlockRect().size);
    if (!_richText) return;
    const int halfW = _width / 2, halfH = _height / 2;
    if (_scrollable) {
        // Formatting comes first because getRealSize reads its results.
        _richText->formatText();
        const engine::Size real = getRealSize();
        _item->setContentSize(real);
        // y puts the text's centre half a view below the item's top: a real height of 300 and a
        // _height of 100 give 250. A single line is centred on its own width, wrapped text on the
        // view's.
        _richText->setPosition(
            engine::Vec2(_singleLine ? real.width / 2 : static_cast<float>(halfW), real.height - halfH));
        _list->doLayout();
        _list->setInnerContainerSize(engine::Size(static_cast<float>(_width), real.height));
        setPosition(anchorPositionOf(*this, engine::Vec2(0.5f, 0.5f)));
        setSavedPosition(getPosition());
        return;
    }
    switch (type) {
        case kAnchorCenter:
            _richText->setHorizontalAlignment(RichText::CENTER);
            // The real height read next must belong to the new alignment. A text 60 high in a
            // block of 100 gets y -20, and one as high as the block gets 0.
            _richText->formatText();
            _richText->setPositionY((_richText->getRealSize().height - static_cast<float>(_height)) / 2);
            break;
        case kAnchorTopLeft:
            _richText->setHorizontalAlignment(RichText::LEFT);
            _richText->setPositionY(0);
            break;
        case kAnchorTopRight:
            _richText->setHorizontalAlignment(RichText::RIGHT);
            _richText->setPositionY(0);
            break;
        case kAnchorTopCenter:
            _richText->setHorizontalAlignment(RichText::CENTER);
            _richText->setPositionY(0);
            break;
        // Other anchor types keep the alignment and y that were set last.
        default:
            break;
    }
    _richText->formatText();
    setSavedPosition(getPosition());
}

// Climbs parents because a scrolling text lies several nodes below its widget. Gives null for a
// null rich text or one used outside such a widget.
UIRichTextSimple* UIRichTextSimple::widgetOf(RichText* richText) {
    for (engine::Node* n = richText; n; n = n->getParent())
        if (auto* widget = dynamic_cast<UIRichTextSimple*>(n)) return widget;
    return nullptr;
}

// A texture already cached under the URL is shown at once. Otherwise the default picture, if any,
// fills in, and a download starts unless the text has no widget or the URL has failed before.
std::pair<ValueMap, RichElement*> UIRichTextSimple::netImageTag(const ValueMap& a) {
    const std::string url = text(a, "url", "");
    if (url.empty()) return {ValueMap(), newLine()};
    const int width = static_cast<int>(number(a, "width", -1));
    const int height = static_cast<int>(number(a, "height", -1));
    engine::Sprite* sprite = engine::Sprite::create();
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    engine::Texture2D* texture = cache->getTextureForKey(url);
    UIRichTextSimple* widget = widgetOf(MyXMLVisitor::getParsingRichText());
    if (!texture) {
        const std::string fallback = text(a, "default", "");
        if (!fallback.empty()) texture = cache->addImage(fallback);
        if (widget && !widget->hasFailedUrl(url)) {
            sprite->retain();  // until the download ends
            // The weak copy does not keep the widget alive; it expires when the widget's _alive
            // member is destroyed.
            std::weak_ptr<char> alive = widget->_alive;
            SingletonT<ServerFunction>::getInstance()->cacheImage(
                url, [sprite, widget, alive, url, width, height](engine::Texture2D* fetched) {
                    // The sprite is held by its own reference, so it may be used even if the
                    // widget is gone. Its release must stay ahead of the early return, or the
                    // reference would leak.
                    if (fetched) showTexture(sprite, fetched, width, height);
                    sprite->release();
                    if (alive.expired()) return;
                    // Must precede the new layout, which parses the same tag again: without the
                    // entry a failing URL would be requested over and over.
                    if (!fetched) widget->_failedUrls.insert(url);
                    // The picture's own size decides the layout: lay out again.
                    if (width == -1 || height == -1) widget->setString(widget->_textKey);
                });
        }
    }
    showTexture(sprite, texture, width, height);
    // Comes after showTexture because the holder copies the sprite's size at this moment. A later
    // download resizes only the sprite, which is why a tag lacking a side needs a new layout.
    engine::Node* node = holder(sprite, sprite->getContentSize());
    return {ValueMap(), RichElementCustomNode::create(0, engine::Color3B::WHITE, 255, node)};
}

// Runs for each widget built, setting the same two handlers again. They are static and know no
// widget, so netImageTag has to find its own through the rich text being parsed.
void UIRichTextSimple::addAniPlayerTagDescription() {
    RichText::setTagDescription("aniplayer", false, aniPlayerTag);
    RichText::setTagDescription("netImage", false, netImageTag);
}

}  // namespace kx
