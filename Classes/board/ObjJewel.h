#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

// One cell of a board or one square of a piece: a kind (-1 empty, 0 or more
// occupied: the shape id that filled it, 1 for a pre-filled or piece square),
// a colour index, the colour the highlight last received, a clear mark, and
// five pictures that the board shows and hides one by one:
//   main       the colour picture, shown exactly while the cell is occupied;
//   shadow     the drop preview on an empty cell (opacity 128, colour picture);
//   highlight  the line-completion highlight (colour picture);
//   hint       "img/hint.png": the cells a guided step allows;
//   grey       "img/gray.png": a piece that fits nowhere, a lost board.
// All five are hidden after creation; the node cascades opacity, so fading
// the cell fades them all.
class ObjJewel : public engine::Node {
public:
    static constexpr int kColorCount = 8;
    // The colour pictures, by colour index.
    static const char* const kColorPictures[kColorCount];
    static constexpr const char* kHintPicture = "img/hint.png";
    static constexpr const char* kGreyPicture = "img/gray.png";
    static constexpr uint8_t kShadowOpacity = 128;

    // A new empty cell (kind -1, colour 0); null when the node cannot be
    // initialised.
    static ObjJewel* create();
    bool init() override;

    // Colours 0 to 7 give the main, shadow and highlight pictures that
    // colour's picture; any other value changes no picture. The shadow goes
    // back to opacity 128 either way. The colour itself is not stored.
    void setSpriteColor(int color);
    // Stores the shown colour; 0 to 7 also give the highlight that picture.
    void setHighlightSprite(int color);
    // Clear mark off, kind -1; the pictures stay as they are until the
    // clear effect hides them.
    void die();
    // Hides all five pictures.
    void FadeAll();
    // The grey picture shown at opacity 0 (255), fading in (out).
    void showGreyFadeIn(float seconds);
    void showGreyFadeOut(float seconds);
    // A new cell of the same kind (main shown when occupied) and colour.
    ObjJewel* clone() const;

    bool isEmpty() const { return _kind < 0; }
    int getKind() const { return _kind; }
    void setKind(int kind) { _kind = kind; }
    int getColor() const { return _color; }
    void setColor(int color) { _color = color; }
    int getShowColor() const { return _showColor; }
    void setShowColor(int color) { _showColor = color; }
    bool isClearMark() const { return _clearMark; }
    void setClearMark(bool mark) { _clearMark = mark; }

    engine::Sprite* getMainSprite() const { return _main; }
    engine::Sprite* getShadowSprite() const { return _shadow; }
    engine::Sprite* getHighlight() const { return _highlight; }
    engine::Sprite* getHintSprite() const { return _hint; }
    engine::Sprite* getGreySprite() const { return _grey; }

protected:
    ObjJewel() = default;

private:
    bool _clearMark = false;  // set on the cells of a full line, cleared by die()
    int _kind = -1;
    int _color = 0;
    int _showColor = 0;
    // Children of this node (owned by the node tree).
    engine::Sprite* _main = nullptr;
    engine::Sprite* _shadow = nullptr;
    engine::Sprite* _highlight = nullptr;
    engine::Sprite* _hint = nullptr;
    engine::Sprite* _grey = nullptr;
};
