#pragma once

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "board/IntCoord.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

class GuideController;
class ObjJewel;
class ObjMode;
class ProduceModeAI;
struct RowColData;
namespace engine {
class Touch;
class Event;
}  // namespace engine
namespace kx {
class UIBase;
class UILabelFNT;
}  // namespace kx

// The classic 10 x 10 board of one game: the grid of cells, the four piece
// holders of the HUD form "battle", the drag of a held piece with its snap,
// landing preview and line highlight, placing, line clearing and scoring,
// the deals of the piece producer and the snapshot of the running game in
// the player data. One layer per game: a new game builds a new layer (and so
// a fresh producer). The HUD form owns the layer (a child at z 1000) and the
// layer reads the form's controls: the holders "or14", "or15", "or16",
// "or28", the board frame "tb8", the labels "tb1" (best) and "tb2" (score),
// and the anchors "or24" and "or33" of its animations.
//
// Child z orders: 0 the empty-board pictures and the all-clear animation,
// 1 the cells, 3 a held piece, 5 the guide layer, 6 the hint finger, 7 the
// arrow tip, 8 the clear effects and flying points, 9 the dragged piece and
// the combo and new-record animations.
//
// The props, game over, the guide's driver and the award bars join the board
// through the hook operations marked below; until they exist those hooks do
// nothing (or answer "no").
class GameLayer : public engine::Layer {
public:
    static constexpr int kHolderCount = 4;
    static constexpr int kRegularHolders = 3;
    static constexpr int kDelayedPickUpTag = 111;  // layer action: the pick-up while a prop is armed
    static constexpr int kPickUpMoveTag = 0;       // piece action: the move up to the finger
    static constexpr int kPickUpScaleTag = 1;      // piece action: the growth to full size
    static constexpr const char* kGameTimeKey = "gameTime";
    static constexpr int kScoreActionId = 32;  // editor action on the score label
    static constexpr int kTipActionId = 61;    // editor action on a prop tip after a tap

    // A layer for the HUD form `form` (not retained); the flag has no
    // effect. Auto-released.
    static GameLayer* create(kx::UIBase* form, bool unused);
    bool init(kx::UIBase* form, bool unused);
    ~GameLayer() override;
    void onEnter() override;

    // --- set-up, snapshot, queries --------------------------------------------
    // Holder geometry from the HUD and the board origin from the screen width
    // and "tb8".
    void initModeLocation();
    // The empty board, the cells, and the saved board (or the guide's grid).
    void drawBoard();
    // Writes the snapshot (cleared when `clear`) and saves the player data in
    // one batch.
    void saveGameData(bool clear);
    void setHighestScore(int best, std::function<void()> callback, bool animate);
    void setAllTouchEnable(bool enable);
    bool isEmptyCell(const IntCoord& cell) const { return isEmptyCell(cell.row, cell.col); }
    // Off-board cells are not empty.
    bool isEmptyCell(int row, int col) const;
    engine::Vec2 convertToJewelPos(const IntCoord& cell) const {
        return convertToJewelPos(cell.row, cell.col);
    }
    engine::Vec2 convertToJewelPos(int row, int col) const;
    void clearAllJewels();
    void clearAllModes();
    bool isPlayAllRemoveAni() const;

    // --- fit search and dealing ------------------------------------------------
    bool canFillToMapIntCoord(IntCoord anchor, int shapeId, int rotation) const;
    void calculateCanFillToMapIntCoord(std::vector<IntCoord>& anchors, int shapeId, int rotation) const;
    bool canFillToMapModeType(int shapeId, int rotation) const;
    void calculateCanFillToMapModeType(std::vector<int>& fitList, std::vector<int>& unfitList) const;
    void produceMode(bool restore);
    void produceNewMode(int holder, int shapeId, bool animate);
    bool checkModeGrey();
    int getSpaceBlockCount() const;
    int getValidModeCount() const;
    int findModeVail() const;
    static bool isSquare(int shapeId);
    static bool isLine(int shapeId);

    // --- turned shapes ----------------------------------------------------------
    // The cell of `square` when the piece's first square lies on `first`,
    // the piece turned by `rotation` degrees.
    static IntCoord newIntCoordByRotate(const IntCoord& first, int rotation, const RowColData& square);
    // Turns a (row, column) offset in place.
    static void rotate_(int rotation, int& row, int& col);

    // --- drag, snap, fit ------------------------------------------------------
    // A change of the touch switch also ends the claim of a touch whose end
    // the layer will not see any more.
    void setTouchEnabled(bool enabled) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void initTouchBegan(int holder);
    bool checkIsIn();
    void setJewelsShadow();
    bool checkDisLinesAndSetHightlight(bool mark);
    void clearHighlight();
    void clearColorShadow();
    void resetTouchedModePosition(bool immediate, int holder, std::function<void()> callback);
    void runFingerMoveAction(const engine::Vec2& from, const engine::Vec2& to);
    void runFingerTouchAction(const engine::Vec2& at);

    // --- placing, clearing, scoring -------------------------------------------
    void fillToMap();
    void setModeToMap();
    void addScore(int points, bool animate);
    void tryDeleteJewels();
    void tryDeleteJewelsLine(int line, int lineCount, bool isRow);
    // The clear points of `lines` full lines over `cells` distinct cells at
    // the current combo, shown at the effect anchor when 1 or more.
    int calculateScore(int lines, int cells);
    // m x f(L) + (combo >= 2 ? 10 x combo - 10 : 0).
    static int clearPoints(int lines, int cells, int combo);
    void addLineDieEffect(int line, int lineCount, bool isRow);
    void playDieEffect(ObjJewel* cell, int color, float delay);
    void playDieEffect(engine::Node* node, int color);
    void showScoreEffect(int points, const IntCoord& cell);
    bool showCombo(int lines, std::function<void()> callback);
    void showHighestAni();
    void showAllRemoveAni();
    void showHighestScore();
    void removeMode(int holder);
    void afterFillToMap();
    void needProduceNewMode();
    // The settling delay of a drop after its line test: 0.016 s without a
    // line, 0.82 s with one, 0.5 s more for 3 lines or more.
    static float settleDelay(bool cleared, int lines);

    // --- props: the hammer, the last-one hints, the tips -------------------------
    // One hammer: its animation, then every block falls to the bottom of its
    // column and full rows clear. Touch (HUD and layer) is off from here
    // until the fall has settled.
    void setUseHummer();
    // The hammer animation at the window's centre; `strike` runs at its
    // "bomb" event (at its end when it has none, at once without it).
    void addHammerEffect(std::function<void()> strike);
    // Every occupied cell falls to the bottom of its column, hopping first
    // unless this is the follow-up fall after a row clear.
    void hammerFallsJewels(bool followUp);
    void delaycheckRowAni();
    void delayfallsJewelsAni();
    // Clears every full row (full columns stay) and scores them; true when
    // any was cleared.
    bool checkEraseRow();
    void tryEraseRow(int row, int unused);
    // When only a turn would help: the hints under the first place where
    // `holder`'s piece fits at `rotation`, when there is any. (The pick-up's
    // hints, for a piece with exactly one place, are the hook below.)
    void showLastOneTips(int holder, int rotation);
    void clearRotatingTips();
    void showRotatingTips();
    void clearBombTips();
    void showBombTips();
    void setRotatingTip(int holder, bool show);
    void setBombTip(int holder, bool show);
    void clearModeRotation();
    // The explosive bomb: the most crowded 3 x 3 block, emptying the cells
    // under the current piece, its burst, a copy of the board, and where a
    // block dropped down a column comes to rest.
    IntCoord findBombFillToCoord() const;
    void tryDeleteJewelsByBomb();
    void addBombDieEffect();
    engine::Node* cloneTempBoard() const;
    ObjJewel* checkDownJewels(int row, int col) const;
    // Called with (rotating armed, bomb armed) whenever either changes: the
    // HUD keeps its own copy of both flags.
    void setArmedMirror(std::function<void(bool rotatingArmed, bool bombArmed)> mirror) {
        _armedMirror = std::move(mirror);
    }
    engine::Node* getRotatingTip(int holder) const;
    engine::Node* getBombTip(int holder) const;

    // --- hooks of the props, game over, the guide and the HUD ----------------
    // Filled by the work that builds them; see GameLayerHooks.cpp.
    void dailyAward();
    void dailyChallengeAward();
    void addRotatingAni();
    void addBombAni();
    void addFingerTip();
    void addArrowTip();
    void showLastOneTips();
    void clearLastOneTips();
    void rotateMode(int holder);
    void replaceMode(int holder);
    void setUseRotating(bool armed);
    void setUseBomb(bool armed);
    bool checkGameOver();
    void showFail(std::function<void()> callback);
    void doGameOverLogic();
    void showGuideTip();
    void clearGuideTip();
    void afterGuide();
    // The guide skipped (and a stage of a later kind entered afresh): a
    // board reset to an empty board, a new hand and a score of 135.
    void skipGuide();
    void reset();
    // The framework tutorial's current teach index; -1 while none runs.
    int getTeachIndex() const;

    // --- state for the HUD, the props and the tests ------------------------------
    kx::UIBase* getForm() const { return _form; }
    ProduceModeAI* getProduceModeAI() const { return _produceModeAI.get(); }
    GuideController* getGuideController() const { return _guideController.get(); }
    ObjJewel* getJewel(int row, int col) const;
    ObjJewel* getJewel(const IntCoord& cell) const { return getJewel(cell.row, cell.col); }
    ObjMode* getMode(int holder) const;
    int getModeRotation(int holder) const;
    void setModeRotation(int holder, int rotation);
    const engine::Vec2& getModePosition(int holder) const { return _modePositions.at(holder); }
    const engine::Size& getModeSize(int holder) const { return _modeSizes.at(holder); }
    int getScore() const { return _score; }
    void setScore(int score) { _score = score; }
    int getHighestScore() const { return _highestScore; }
    int getLastScoreStep() const { return _lastScoreStep; }
    int getCombo() const { return _combo; }
    int getCurrentHolder() const { return _currentHolder; }
    bool isPickedUp() const { return _pickedUp; }
    bool isUseRotating() const { return _useRotating; }
    bool isUseBomb() const { return _useBomb; }
    bool isRotating() const { return _rotating; }
    void setRotating(bool running) { _rotating = running; }
    bool isReplacing() const { return _replacing; }
    void setReplacing(bool running) { _replacing = running; }
    bool isGuideBusy() const { return _guideBusy; }
    void setGuideBusy(bool busy) { _guideBusy = busy; }
    bool isDropInProgress() const { return _dropInProgress; }
    void setDropInProgress(bool inProgress) { _dropInProgress = inProgress; }
    bool isGameOver() const { return _isGameOver; }
    void setGameOver(bool over) { _isGameOver = over; }
    bool isNewBest() const { return _newBest; }
    bool isNewRecordShown() const { return _newRecordShown; }
    const IntCoord& getSnappedCell() const { return _snappedCell; }
    const IntCoord& getEffectAnchor() const { return _effectAnchor; }
    void setEffectAnchor(const IntCoord& cell) { _effectAnchor = cell; }
    const std::set<int>& getFullRows() const { return _fullRows; }
    const std::set<int>& getFullCols() const { return _fullCols; }
    engine::Node* getFingerTip() const { return _fingerTip; }
    float getDragFactor() const { return _dragFactor; }
    float getLift() const { return _lift; }

protected:
    GameLayer();

private:
    bool isGuideCompleted() const;
    bool isOnBoard(int row, int col) const;
    // The current holder's piece, or null.
    ObjMode* currentMode() const;
    // The squares of a held piece's shape (empty for an unknown shape).
    const std::vector<RowColData>& shapeOf(int shapeId) const;
    // The fit test of checkIsIn at the snapped cell.
    bool fitsAtSnappedCell(ObjMode* mode) const;
    // Whether every cell of the row (column) is occupied or previewed.
    bool isRowFull(int row) const;
    bool isColFull(int col) const;
    // The rejected drop (and a cancelled touch): back to the holder, then
    // settling.
    void rejectDrop(bool playSound);
    // The tips of holder k after its piece came back.
    void refreshHolderTips(int holder);
    // A HUD control by element name; null (logged) when the form lacks it.
    kx::UIBase* hudControl(const char* name) const;
    kx::UILabelFNT* scoreLabel() const;
    // The HUD's best-score text: "tb1" counts to `best` (rolling when
    // `roll`), then `callback`.
    void setHudHighestScoreText(int best, std::function<void()> callback, bool roll);
    // The active award bar gets the points, and "AwardScore" follows it.
    void addAwardScore(int points);
    // The award bar's score as stored in "AwardScore".
    void saveAwardScore();
    // The HUD starts a new game (a restored board that is already lost).
    void hudPlayAgain();
    // The guide controller's calls around a drop.
    void guideBeforeNext();
    // The HUD's award bar set to `score` without animation.
    void setHudAwardScore(int score);
    // A one-off skeletal animation at `position`, removed once it completes;
    // a missing skeleton or animation is logged and nothing stays.
    void playOnce(const char* skeleton, const char* animation, const engine::Vec2& position, int z,
                  bool languageSkin, bool removeOnComplete);

    kx::UIBase* _form = nullptr;  // the HUD form "battle"; it owns this layer
    std::unique_ptr<ProduceModeAI> _produceModeAI;
    std::array<engine::Vec2, kHolderCount> _modePositions{};
    std::array<engine::Size, kHolderCount> _modeSizes{};  // zero for a holder the HUD lacks
    // engineRow x engineCol cells, children of the layer; retained here too.
    std::vector<std::vector<ObjJewel*>> _jewels;
    std::array<ObjMode*, kHolderCount> _modes{};  // children of the layer; null for an empty holder
    // The props' tips over each holder; null until the props set them up.
    std::array<engine::Node*, kHolderCount> _rotatingTips{};
    std::array<engine::Node*, kHolderCount> _bombTips{};
    std::array<int, kHolderCount> _modeRotations{};  // 0, 90, 180 or 270
    float _dragFactor = 1.0f;
    float _lift = 160.0f;
    engine::Vec2 _dragOrigin;
    int _currentHolder = -1;
    bool _useRotating = false;
    bool _rotating = false;
    bool _replacing = false;
    bool _useBomb = false;
    // Props
    // The HUD's copies of the two armed flags; empty while no HUD listens.
    std::function<void(bool, bool)> _armedMirror;
    bool _pickedUp = false;
    bool _guideBusy = false;
    // The guide controller's drop-in-progress flag: set while a drop is
    // being handled.
    bool _dropInProgress = false;
    // Guided first game
    // Its driver; it keeps the overlay (a child at z 2 or 5). Null only
    // until set-up made it.
    std::unique_ptr<GuideController> _guideController;
    // One finger at a time: set from a claimed touch-began to its end.
    bool _touchClaimed = false;
    IntCoord _snappedCell{-1, -1};
    IntCoord _effectAnchor{-1, -1};
    int _score = 0;
    int _combo = 0;
    std::set<int> _fullRows;
    std::set<int> _fullCols;
    int _highestScore = 0;
    // best / 500 up to 10,000, best / 5,000 above: the last step reported.
    int _lastScoreStep = 0;
    // Game over and revive
public:
    // A watched revive video: every occupied cell is empty at once and fades
    // out over 0.5 s, 1 point per emptied cell; the held pieces stay and the
    // game plays on.
    void revive();
    // The closing burst of a lost board, row after row 0.15 s apart, then
    // `callback`.
    void showFailAfter(std::function<void()> callback);
    // The game-over form ("lose_new" after a new best score, else "lose"),
    // the end-of-game counters and events.
    void popupLoseForm();
    // The game-over form's play-again: closes the form named `formName`,
    // then, while the HUD form and this layer live, the HUD's new game.
    std::function<void()> losePlayAgainCallback(const char* formName);
    // Nothing calls it.
    void registBible();

private:
    // The revive offer "continue": its countdown, its two buttons and the
    // video's answer.
    void showReviveOffer();
    // From the start of a fail sequence to the revive (or to the end of the
    // game): a second settling that finds the same lost board starts none.
    bool _failRunning = false;
    bool _newRecordShown = false;
    engine::Node* _fingerTip = nullptr;  // child at z 6 once the tips are set up
    engine::Node* _arrowTip = nullptr;   // child at z 7 once the tips are set up
    bool _newBest = false;
    bool _recordPlayed = false;
    bool _isGameOver = false;
};
