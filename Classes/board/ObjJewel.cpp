/*
 * Draws one board cell from five stacked sprites, which init creates once, all hidden. Later calls
 * swap textures, visibility and opacity instead of adding or removing children. The cell's state
 * and its pictures are changed separately, so a caller that changes one has to see to the other.
 */
#include "board/ObjJewel.h"

#include "engine/actions/ActionAppearance.h"
#include "engine/scene/Sprite.h"

// A colour number is an index into this table, 0 for blue up to 7 for orange, so reordering it
// recolours the cells.
const char* const ObjJewel::kColorPictures[kColorCount] = {
    "img/blue.png",    "img/red.png",    "img/green.png",    "img/purple.png",
    "img/skyblue.png", "img/yellow.png", "img/purple_1.png", "img/orange.png",
};

namespace {

// A picture of the pack; a missing file (logged by the sprite) still gives a
// sprite, so a cell always has its five children.
engine::Sprite* picture(const char* file, engine::Node* parent, int z) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) sprite = engine::Sprite::create();
    sprite->setVisible(false);
    parent->addChild(sprite, z);
    return sprite;
}

bool isColor(int color) { return color >= 0 && color < ObjJewel::kColorCount; }

}  // namespace

ObjJewel* ObjJewel::create() {
    ObjJewel* cell = new ObjJewel();
    if (!cell->init()) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool ObjJewel::init() {
    if (!Node::init()) return false;
    _showColor = _color;
    _main = picture(kColorPictures[0], this, 1);
    _shadow = picture(kColorPictures[0], this, 0);
    _shadow->setOpacity(kShadowOpacity);
    _highlight = picture(kColorPictures[0], this, 2);
    _hint = picture(kHintPicture, this, 1);
    _grey = picture(kGreyPicture, this, 2);
    // Lets a fade of the cell itself reach its sprites.
    setCascadeOpacityEnabled(true);
    return true;
}

// Changes pictures only: _color and visibility stay as they are. A colour out of range, such as
// -1, keeps the old pictures but still resets the shadow's opacity.
void ObjJewel::setSpriteColor(int color) {
    if (isColor(color)) {
        _main->setTexture(kColorPictures[color]);
        _shadow->setTexture(kColorPictures[color]);
        _highlight->setTexture(kColorPictures[color]);
    }
    _shadow->setOpacity(kShadowOpacity);
}

void ObjJewel::setHighlightSprite(int color) {
    // Stored even when out of range; the picture then stays the previous one.
    _showColor = color;
    if (isColor(color)) _highlight->setTexture(kColorPictures[color]);
}

// Marks the cell empty without hiding anything; the sprites stay as they are until FadeAll or
// another call hides them.
void ObjJewel::die() {
    _clearMark = false;
    _kind = -1;
}

// Hides everything at once, with no animation.
void ObjJewel::FadeAll() {
    _main->setVisible(false);
    _highlight->setVisible(false);
    _grey->setVisible(false);
    _hint->setVisible(false);
    _shadow->setVisible(false);
}

void ObjJewel::showGreyFadeIn(float seconds) {
    // A fade still running would go on changing the opacity against the new one.
    _grey->stopAllActions();
    _grey->setVisible(true);
    _grey->setOpacity(0);
    _grey->runAction(engine::FadeIn::create(seconds));
}

void ObjJewel::showGreyFadeOut(float seconds) {
    _grey->stopAllActions();
    _grey->setVisible(true);
    _grey->setOpacity(255);
    // Ends fully transparent, but the sprite still counts as visible.
    _grey->runAction(engine::FadeOut::create(seconds));
}

ObjJewel* ObjJewel::clone() const {
    ObjJewel* copy = create();
    if (!copy) return nullptr;
    copy->_kind = _kind;
    copy->_main->setVisible(_kind >= 0);
    copy->_color = _color;
    copy->setSpriteColor(_color);
    // Takes the cell's own colour, so a different highlight colour on the source is not carried
    // over. Clear mark, highlight, hint and grey are not copied either.
    copy->_showColor = _color;
    return copy;
}
