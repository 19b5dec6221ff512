#pragma once

// The board of BoardFixture.h with the pack's editor actions (the tips' pop
// and a new piece's appearance), an empty board and empty holders, the HUD's
// copies of the armed flags recorded, and helpers that read and write the
// grid as text and find the falling copies and skeletal animations.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/AudioEngine.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/testing/TempFiles.h"
#include "qorCore/action/CorvanActionCreater.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/animation/Spine.h"
#include "qorCore/data/EditorDataManager.h"
#include "tests/board/BoardFixture.h"

namespace boardtest {

inline kx::CorvanActionDataManager* editorActions() {
    return kx::SingletonT<kx::CorvanActionDataManager>::getInstance();
}

class PropsTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        editorActions()->clear();
        kx::CorvanActionCreater::init();
        ASSERT_TRUE(editorActions()->initWithFile("gameaction.bin"));
        build();
        layer->clearAllModes();
        layer->clearAllJewels();
        layer->setArmedMirror([this](bool rotating, bool bomb) { mirror = {rotating, bomb}; });
        clearJavaCalls();
    }
    void TearDown() override {
        editorActions()->clear();
        BoardTest::TearDown();
    }

    // A block of `color` (kind color + 1, so a moved block shows both).
    void occupy(int r, int c, int color = 1) {
        ObjJewel* cell = layer->getJewel(r, c);
        cell->setKind(color + 1);
        cell->setColor(color);
        cell->setSpriteColor(color);
        cell->setShowColor(color);
        cell->getMainSprite()->setVisible(true);
    }
    // Ten rows of ten: '.' an empty cell, a digit a block of that colour.
    void setGrid(const std::vector<std::string>& rows) {
        layer->clearAllJewels();
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c)
                if (rows[r][c] != '.') occupy(r, c, rows[r][c] - '0');
    }
    // The board as setGrid writes it; a block whose kind is not its colour
    // + 1 shows as '?', and a cell whose main picture disagrees with its
    // kind as '!'.
    std::vector<std::string> grid() const {
        std::vector<std::string> rows(10, std::string(10, '.'));
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                const ObjJewel* cell = layer->getJewel(r, c);
                if (cell->getMainSprite()->isVisible() != !cell->isEmpty())
                    rows[r][c] = '!';
                else if (!cell->isEmpty())
                    rows[r][c] = cell->getKind() == cell->getColor() + 1
                                     ? static_cast<char>('0' + cell->getColor())
                                     : '?';
            }
        return rows;
    }
    // The board's kinds only: '#' occupied, '.' empty.
    std::vector<std::string> kinds() const {
        std::vector<std::string> rows(10, std::string(10, '.'));
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c)
                if (!layer->isEmptyCell(r, c)) rows[r][c] = '#';
        return rows;
    }
    int occupiedCount() const { return 100 - layer->getSpaceBlockCount(); }

    // Cells on the layer that are not board cells: the hammer's falling copies.
    std::vector<ObjJewel*> copies() const {
        std::vector<ObjJewel*> out;
        for (engine::Node* child : layer->getChildren()) {
            auto* cell = dynamic_cast<ObjJewel*>(child);
            if (!cell) continue;
            bool onBoard = false;
            for (int r = 0; r < 10 && !onBoard; ++r)
                for (int c = 0; c < 10 && !onBoard; ++c) onBoard = layer->getJewel(r, c) == cell;
            if (!onBoard) out.push_back(cell);
        }
        return out;
    }
    std::vector<kx::Spine*> spines(int z) const {
        std::vector<kx::Spine*> out;
        for (engine::Node* child : layer->getChildren())
            if (auto* spine = dynamic_cast<kx::Spine*>(child))
                if (spine->getLocalZOrder() == z) out.push_back(spine);
        return out;
    }
    static std::string animationOf(kx::Spine* spine) {
        return spine->getAnimationName(spine->getState()->getCurrent(0));
    }
    bool touchOn() const { return layer->isTouchEnabled() && form->isTouchEnable(); }
    static int plays(const char* sound) { return engine::AudioEngine::getPlayCount(sound); }

    // Holder k's piece picked up (a move, so no armed prop's delay) and held
    // with its first square, turned as the piece is, on `cell`'s centre.
    void pickUpOver(int k, const IntCoord& cell) {
        et::touchDown(layer->getModePosition(k));
        et::touchMove(layer->getModePosition(k) + engine::Vec2(2, 2));
        et::step(8);
        et::touchMove(fingerOver(k, cell));
        et::step(1);
    }
    // The piece picked up over `cell` and released there.
    void dropAt(int k, const IntCoord& cell) {
        pickUpOver(k, cell);
        et::touchUp(fingerOver(k, cell));
    }
    // Where the finger that went down on holder k's centre puts the picked-up
    // piece's first square on `cell`'s centre.
    engine::Vec2 fingerOver(int k, const IntCoord& cell) const {
        ObjMode* piece = layer->getMode(k);
        const engine::Vec2 first =
            piece->getJewels().front()->convertToWorldSpace(engine::Vec2::ZERO) - piece->getPosition();
        return layer->convertToJewelPos(cell) - first - engine::Vec2(0, layer->getLift());
    }
    // Frames stepped until the drop in hand has settled (at most 200).
    void settle() {
        for (int i = 0; i < 200 && layer->isDropInProgress(); ++i) et::step(1);
    }

    // The HUD's copies of (rotating armed, bomb armed) as the layer last
    // wrote them.
    std::pair<bool, bool> mirror{false, false};
};

// A "hammer" skeleton put in front of the pack for the life of the object;
// the cached skeleton is dropped before and after so each side loads its own.
class HammerVariant {
public:
    explicit HammerVariant(const std::string& text) {
        unload();
        _root.write("EFFECT/hammer.json", text);
    }
    ~HammerVariant() { unload(); }
    // The pack's skeleton text with every `from` replaced by `to`.
    static std::string packText(const std::string& from, const std::string& to) {
        std::string text = engine::FileUtils::getInstance()->getStringFromFile("EFFECT/hammer.json");
        EXPECT_NE(text.find(from), std::string::npos) << from;
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    }
    static void unload() {
        kx::SingletonT<kx::EditorDataManager>::getInstance()->unloadSpineAnimation("hammer");
    }

    HammerVariant(const HammerVariant&) = delete;
    HammerVariant& operator=(const HammerVariant&) = delete;

private:
    engine::testing::TempAssetRoot _root;
};

}  // namespace boardtest
