// The board layer's set-up, its saved-board restore and snapshot, and the
// small board queries.
#include "board/GameLayer.h"

#include <cstdint>

#include "board/GuideController.h"
#include "board/GuideLayer.h"
#include "board/GuideManager.h"
#include "board/ObjJewel.h"
#include "board/ObjMode.h"
#include "board/ProduceModeAI.h"
#include "bridge/CorvanSDK.h"
#include "bridge/RemoteConfig.h"
#include "challenge/DailyChallengeSystem.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"
#include "playerdata/uiData.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/widgets/UILabelFNT.h"

namespace {

const char* const kTag = "GameLayer";
// The position in this list is the holder index used by _modes, _modeSizes, _modePositions,
// _modeRotations and the saved ModeData, so reordering the names would move saved pieces to other
// holders.
const char* const kHolderControls[GameLayer::kHolderCount] = {"or14", "or15", "or16", "or28"};
constexpr const char* kBoardFrame = "tb8";
constexpr const char* kEmptyCellPicture = "img/block_di.png";
// The saved grid is one flat list, row by row: the cell (r, c) is at r * engineCol + c.
constexpr int kCells = uiData::engineRow * uiData::engineCol;

uiData* player() { return kx::SingletonT<uiData>::getInstance(); }

// A saved cell: -1 empty, else kind | colour << 8. The colour is the byte a
// restore reads back as a signed one, so a damaged negative colour saves as
// it was read instead of shifting a negative number.
int packCell(const ObjJewel* cell) {
    // Kind 1 with colour 3 gives 1 | 3 << 8 = 769, which drawBoard splits back into 1 and 3.
    // Colour -1 is masked to 255, giving 65281, and is read back as -1. The kind has to fit in the
    // low byte, or it would spill into the colour.
    if (cell->getKind() < 0) return -1;
    return cell->getKind() | ((cell->getColor() & 0xff) << 8);
}

}  // namespace

GameLayer::GameLayer() { _modeRotations.fill(0); }

GameLayer::~GameLayer() {
    // Gives back the reference drawBoard took with retain() on each cell.
    for (std::vector<ObjJewel*>& row : _jewels)
        for (ObjJewel* cell : row) cell->release();
}

GameLayer* GameLayer::create(kx::UIBase* form, bool unused) {
    // The reference from new goes to the autorelease pool on success and is dropped on failure, so
    // a caller that wants to keep the layer must add it to a parent or retain it.
    GameLayer* layer = new GameLayer();
    if (!layer->init(form, unused)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GameLayer::init(kx::UIBase* form, bool /*unused*/) {
    if (!Layer::init()) return false;
    ENGINE_LOGI(kTag, "<<<<<<<<<<<<<<<<<<<%d>>>>>>>>>>>>>>>>>>>", 99999999);
    _isGameOver = false;
    dailyAward();
    dailyChallengeAward();

    _form = form;
    GuideLayer* overlay = GuideLayer::create();
    if (overlay) addChild(overlay, GuideController::kOnTopZOrder);
    _guideController = std::make_unique<GuideController>(this, overlay, form);
    uiData* data = player();
    _produceModeAI = std::make_unique<ProduceModeAI>();
    // The policy values are set before produceMode(true) runs below, so they are already in place
    // for the first pieces.
    _produceModeAI->policyLevel = data->AllGameCounter;
    _produceModeAI->deathMode = RemoteConfig::getDeathModeConfig();
    _produceModeAI->modePolicy = RemoteConfig::getModePolicyConfig();

    _highestScore = data->HighestScore;
    _score = data->GameScore;
    if (kx::UILabelFNT* label = scoreLabel()) label->setString(_score, false);
    setHighestScore(data->HighestScore, std::function<void()>(), false);

    setTouchMode(TouchMode::ONE_BY_ONE);
    if (_form) _form->setTouchEnable(true);
    setTouchEnabled(true);

    // This has to precede drawBoard: it sets engineStarX and engineStarY, from which
    // convertToJewelPos places each cell.
    initModeLocation();
    drawBoard();
    produceMode(true);
    addRotatingAni();
    addBombAni();
    addFingerTip();
    addArrowTip();
    _guideController->init();

    // A restored game that already holds the record, and a first game at 0,
    // show no new-record animation.
    if (_score == _highestScore) _newRecordShown = true;
    // A score of 0 is what marks a new game, so a restored game still at 0 has its counters reset
    // too. The save runs after drawBoard and produceMode, so the snapshot holds the cells and
    // pieces as they left them.
    if (_score == 0) {
        data->GameTime = 0;
        data->ReviveCount = 0;
        data->useRatoteNum = 0;
        data->useHummerNum = 0;
        CorvanSDK::trackEvent("clickStart");
        saveGameData(false);
    }
    // In memory; the time reaches the settings store with the next save.
    schedule([](float) { ++player()->GameTime; }, 1.0f, kGameTimeKey);
    return true;
}

void GameLayer::onEnter() {
    Layer::onEnter();
    // A restored board that was already lost starts a new game at once.
    if (checkGameOver()) hudPlayAgain();
}

// Returns null, with a warning, when there is no form or no such control; callers have to check.
kx::UIBase* GameLayer::hudControl(const char* name) const {
    kx::UIBase* control = _form ? _form->findChildByName(_form->getFormName(), name) : nullptr;
    if (!control) ENGINE_LOGW(kTag, "the HUD form has no control \"%s\"", name);
    return control;
}

// Unlike hudControl this stays silent, and it also returns null when "tb2" is not a bitmap-font
// label.
kx::UILabelFNT* GameLayer::scoreLabel() const {
    kx::UIBase* control = _form ? _form->findChildByName(_form->getFormName(), "tb2") : nullptr;
    return dynamic_cast<kx::UILabelFNT*>(control);
}

void GameLayer::initModeLocation() {
    for (int k = 0; k < kHolderCount; ++k) {
        kx::UIBase* holder = hudControl(kHolderControls[k]);
        if (!holder) {
            // The holder stays unused: a zero rectangle takes no touch.
            _modeSizes[k] = engine::Size();
            continue;
        }
        _modeSizes[k] = holder->getContentSize();
        _modePositions[k] = holder->getWorldPosition();
    }
    const float screenWidth = engine::Director::getInstance()->getVisibleSize().width;
    // Centres the columns and then moves half a cell in, to the middle of the first one. With a
    // width of 720 and 8 columns of 80, for example, (720 - 640) * 0.5 + 40 = 80. The cast drops
    // any fraction.
    uiData::engineStarX = static_cast<int>((screenWidth - uiData::engineSpaceW * uiData::engineCol) * 0.5f +
                                           uiData::engineSpaceW / 2);
    // Without the frame, engineStarY keeps the value it had, and the rows are placed from that.
    if (kx::UIBase* frame = hudControl(kBoardFrame)) {
        // The first row's centres lie half a cell below the frame's top edge.
        uiData::engineStarY = static_cast<int>(frame->getWorldPosition().y +
                                               frame->getContentSize().height / 2 - uiData::engineSpaceW / 2);
    }
}

void GameLayer::drawBoard() {
    for (int r = 0; r < uiData::engineRow; ++r) {
        for (int c = 0; c < uiData::engineCol; ++c) {
            engine::Sprite* empty = engine::Sprite::create(kEmptyCellPicture);
            if (!empty) continue;
            empty->setPosition(convertToJewelPos(r, c));
            addChild(empty, 0);
        }
    }
    // Cells of an earlier board hold two references, the parent's and the one in _jewels; both are
    // given up before the table is rebuilt.
    for (std::vector<ObjJewel*>& row : _jewels)
        for (ObjJewel* cell : row) {
            cell->removeFromParent();
            cell->release();
        }
    _jewels.assign(uiData::engineRow, std::vector<ObjJewel*>());
    for (int r = 0; r < uiData::engineRow; ++r) {
        for (int c = 0; c < uiData::engineCol; ++c) {
            ObjJewel* cell = ObjJewel::create();
            // The extra reference keeps the pointer in _jewels valid even if the cell is taken off
            // the layer.
            cell->retain();
            // Kind -1 is the mark of an empty cell. The object itself exists for every position,
            // so filling or clearing a cell changes its state and never the table.
            cell->setKind(-1);
            cell->getMainSprite()->setVisible(false);
            cell->setPosition(convertToJewelPos(r, c));
            addChild(cell, 1);
            _jewels[r].push_back(cell);
        }
    }

    // While the guide is unfinished the board comes from the guide's own cells, and the return
    // below leaves the saved GridData unread.
    if (!isGuideCompleted()) {
        for (const std::pair<int, int>& at : kx::SingletonT<GuideManager>::getInstance()->getCurrentGrid()) {
            if (!isOnBoard(at.first, at.second)) {
                ENGINE_LOGW(kTag, "guide cell (%d, %d) is off the board; skipped", at.first, at.second);
                continue;
            }
            ObjJewel* cell = _jewels[at.first][at.second];
            cell->setKind(1);
            cell->getMainSprite()->setVisible(true);
        }
        return;
    }

    const std::vector<int>& grid = player()->GridData;
    if (grid.size() != static_cast<size_t>(kCells))
        ENGINE_LOGW(kTag, "GridData holds %zu values, %d expected; the cells it lacks stay empty",
                    grid.size(), kCells);
    int odd = 0;
    for (int r = 0; r < uiData::engineRow; ++r) {
        for (int c = 0; c < uiData::engineCol; ++c) {
            const size_t index = static_cast<size_t>(r * uiData::engineCol + c);
            if (index >= grid.size()) continue;
            const int v = grid[index];
            if (v == -1) continue;
            // Every other value is an occupied cell, its low byte the kind.
            const int color = static_cast<int8_t>((v >> 8) & 0xff);
            // Counts damaged values for the warning without rejecting them. For example, -2 has
            // high bits set and a colour of -1, so it is counted, yet it still fills its cell with
            // kind 254.
            if (color < 0 || color >= ObjJewel::kColorCount || (v & ~0xffff) != 0) ++odd;
            ObjJewel* cell = _jewels[r][c];
            cell->setKind(v & 255);
            cell->getMainSprite()->setVisible(true);
            cell->setColor(color);
            cell->setSpriteColor(color);
            cell->setShowColor(color);
        }
    }
    if (odd > 0)
        ENGINE_LOGW(kTag, "GridData: %d cells hold a value that is not a saved block; they show as blocks",
                    odd);
}

// Copies the live game into the player data and saves it. With `clear` set it writes an empty
// board, empty holders and score 0 instead, but leaves the cells and pieces on screen alone; the
// best score and the challenge total are stored either way. The loops also stop at the size of
// _jewels, so cells not yet built are saved as empty.
void GameLayer::saveGameData(bool clear) {
    uiData* data = player();
    data->GridData.assign(static_cast<size_t>(kCells), -1);
    for (int r = 0; r < uiData::engineRow && r < static_cast<int>(_jewels.size()); ++r)
        for (int c = 0; c < uiData::engineCol && c < static_cast<int>(_jewels[r].size()); ++c)
            data->GridData[static_cast<size_t>(r * uiData::engineCol + c)] =
                clear ? -1 : packCell(_jewels[r][c]);
    data->ModeData.assign(uiData::kModeSlots, -1);
    for (int k = 0; k < kHolderCount; ++k)
        if (!clear && _modes[k]) data->ModeData[static_cast<size_t>(k)] = _modes[k]->getShapeId();
    data->GameScore = clear ? 0 : _score;
    data->setHighestScore(_highestScore);
    saveAwardScore();
    data->ChallengeTotalScore = DailyChallengeSystem::getinstance()->getTotalScore();
    // A failed save is only logged; the values set above stay in the player data.
    if (!data->saveUserData()) ENGINE_LOGW(kTag, "the board snapshot waits in the settings store");
}

// Steps are 500 wide up to 10000 and 5000 wide above it: 9999 gives 19, 10000 gives 20 and 12000
// gives 2. Step numbers from the two ranges therefore cannot be compared with each other.
void GameLayer::setHighestScore(int best, std::function<void()> callback, bool animate) {
    _highestScore = best;
    // Kept in the unit addScore compares: a step reported once is not
    // reported again in this game.
    _lastScoreStep = best <= 10000 ? best / 500 : best / 5000;
    player()->setHighestScore(best);
    setHudHighestScoreText(best, std::move(callback), animate);
}

void GameLayer::setHudHighestScoreText(int best, std::function<void()> callback, bool roll) {
    kx::UIBase* control = _form ? _form->findChildByName(_form->getFormName(), "tb1") : nullptr;
    kx::UILabelFNT* label = dynamic_cast<kx::UILabelFNT*>(control);
    // With no label there is nothing to roll, so the callback runs at once and whatever waits for
    // it still goes on.
    if (!label) {
        if (callback) callback();
        return;
    }
    label->finishDelay = 0;
    // Assigned before setString, so the callback is in place when the new number starts. An empty
    // one replaces any callback left from an earlier call.
    label->finishedCallback = std::move(callback);
    label->setString(best, roll);
}

void GameLayer::setAllTouchEnable(bool enable) {
    if (_form) _form->setTouchEnable(enable);
    setTouchEnabled(enable);
}

// Measures the table actually built, not engineRow and engineCol, so before drawBoard every
// position counts as off the board. The row is checked before it is used as an index.
bool GameLayer::isOnBoard(int row, int col) const {
    return row >= 0 && row < static_cast<int>(_jewels.size()) && col >= 0 &&
           col < static_cast<int>(_jewels[row].size());
}

ObjJewel* GameLayer::getJewel(int row, int col) const {
    return isOnBoard(row, col) ? _jewels[row][col] : nullptr;
}

// Null means either an empty holder or an index out of range.
ObjMode* GameLayer::getMode(int holder) const {
    return holder >= 0 && holder < kHolderCount ? _modes[holder] : nullptr;
}

int GameLayer::getModeRotation(int holder) const {
    return holder >= 0 && holder < kHolderCount ? _modeRotations[holder] : 0;
}

void GameLayer::setModeRotation(int holder, int rotation) {
    if (holder >= 0 && holder < kHolderCount) _modeRotations[holder] = rotation;
}

// A position off the board is not empty, so a caller testing where a block fits needs no bounds
// check of its own.
bool GameLayer::isEmptyCell(int row, int col) const {
    return isOnBoard(row, col) && _jewels[row][col]->isEmpty();
}

// Rows run downwards, so y falls as the row grows. With a start of (80, 900) and cells of 80 by
// 80, row 2, column 3 lies at (320, 740). The indices are not checked.
engine::Vec2 GameLayer::convertToJewelPos(int row, int col) const {
    return engine::Vec2(static_cast<float>(uiData::engineStarX + col * uiData::engineSpaceW),
                        static_cast<float>(uiData::engineStarY - row * uiData::engineSpaceH));
}

// Empties the cells in place: the objects stay in the table and on the layer, and their colours
// are left as they were.
void GameLayer::clearAllJewels() {
    for (std::vector<ObjJewel*>& row : _jewels)
        for (ObjJewel* cell : row) {
            cell->setKind(-1);
            cell->getMainSprite()->setVisible(false);
        }
}

void GameLayer::clearAllModes() {
    for (int k = 0; k < kHolderCount; ++k) {
        // Removal may free the piece, so the pointer is cleared right after it. The holder's
        // rotation is not reset here.
        if (_modes[k]) _modes[k]->removeFromParent();
        _modes[k] = nullptr;
    }
}

// True only when no cell is occupied, which includes a table that has not been built yet.
bool GameLayer::isPlayAllRemoveAni() const {
    for (const std::vector<ObjJewel*>& row : _jewels)
        for (const ObjJewel* cell : row)
            if (cell->getKind() != -1) return false;
    return true;
}

bool GameLayer::isGuideCompleted() const {
    return kx::SingletonT<GuideManager>::getInstance()->isCompleted();
}
