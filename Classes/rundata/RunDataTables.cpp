/*
 * Fills the score-award, item and guided-game tables row by row from the editor data singleton,
 * whose tables have to be loaded before an `init` runs. Each `init` empties its lists first, so a
 * second call replaces the rows instead of doubling them. List cells stored as text go through the
 * parsers of `Tools`, and number pairs become animation ids through `animationIDFromPair`. An
 * empty table makes `init` fail for score awards and items, but not for the guided games.
 */
#include "rundata/RunDataTables.h"

#include "qorCore/base/SingletonT.h"
#include "qorCore/data/EditorDataManager.h"
#include "rundata/Tools.h"

namespace qor {

namespace {
const kx::EditorDataManager* editorData() { return kx::SingletonT<kx::EditorDataManager>::getInstance(); }

// One stage and its steps. The challenge's steps carry fewer columns; the
// rest keep their defaults.
GuideData readGuide(int table, int row, bool fullSteps) {
    const kx::EditorDataManager* data = editorData();
    GuideData guide;
    guide.stage = data->getValue<int>(table, row, 2);
    // The parsers append, which is fine here because `guide` is new for each row.
    Tools::praseString(data->getString(table, row, 0), guide.modeIds);
    Tools::praseString(data->getString(table, row, 1), guide.grid);
    const int links = data->getLinkDataCount(table, row);
    for (int i = 0; i < links; ++i) {
        // A link gives both the table and the row of its step, so the columns below belong to
        // table t, not to `table`.
        const int t = data->getLinkDataType(table, row, i);
        const int r = data->getLinkDataIndex(table, row, i);
        GuideStep step;
        step.holderIndex = data->getValue<int>(t, r, 1);
        Tools::praseString(data->getString(t, r, 6), step.targetCells);
        step.tipText = data->getString(t, r, 2);
        step.doneText = data->getString(t, r, 4);
        step.hintText = data->getString(t, r, 3);
        step.fingerControl = data->getString(t, r, 7);
        Tools::praseString(data->getString(t, r, 0), step.modeIds);
        Tools::praseString(data->getString(t, r, 5), step.maskControls);
        // Challenge steps stop at column 7: `onTop` and `touchEnabled` stay 0, `maskImages` and
        // `buttonName` stay empty.
        if (fullSteps) {
            Tools::praseString(data->getString(t, r, 8), step.maskImages);
            step.onTop = data->getValue<int>(t, r, 9);
            step.buttonName = data->getString(t, r, 10);
            step.touchEnabled = data->getValue<int>(t, r, 11);
        }
        guide.steps.push_back(std::move(step));
    }
    return guide;
}
}  // namespace

kx::AnimationID animationIDFromPair(const std::vector<int>& pair) {
    kx::AnimationID id;
    // Both halves are taken or neither: {12, 3} gives class 12, action 3, while {12} gives -1 and
    // -1.
    id.classId = pair.size() == 2 ? pair[0] : -1;
    id.actionId = pair.size() == 2 ? pair[1] : -1;
    id.sequenceId = 0;
    id.selfUpdate = true;
    id.playState = kx::AniPlayStateLoop;
    id.playType = kx::AniPlayTypeForward;
    return id;
}

bool RDScoreAward::init() {
    scoreAwards.clear();
    const kx::EditorDataManager* data = editorData();
    const int rows = data->getDataCountByType(kTable);
    for (int row = 0; row < rows; ++row) {
        ScoreAwardInfo info;
        info.score = data->getValue<int>(kTable, row, 0);
        info.boxAni = animationIDFromPair(data->getVector<int>(kTable, row, 1));
        info.secondAni = animationIDFromPair(data->getVector<int>(kTable, row, 2));
        info.thirdAni = animationIDFromPair(data->getVector<int>(kTable, row, 4));
        scoreAwards.push_back(std::move(info));
    }
    return !scoreAwards.empty();
}

const ScoreAwardInfo* RDScoreAward::getScoreAwardInfo(int i) const {
    // The sign test comes before the cast, which would turn -1 into a huge index. With two rows
    // loaded, index 2 gives null; a fourth row is stored but not reachable here.
    if (i < First || i > Third || static_cast<size_t>(i) >= scoreAwards.size()) return nullptr;
    // Points into the vector, so the next `init` invalidates it.
    return &scoreAwards[static_cast<size_t>(i)];
}

bool RDItem::init() {
    items.clear();
    const kx::EditorDataManager* data = editorData();
    const int rows = data->getDataCountByType(kTable);
    for (int row = 0; row < rows; ++row) {
        Item item;
        item.type = data->getValue<int>(kTable, row, 1);
        item.icon = animationIDFromPair(data->getVector<int>(kTable, row, 2));
        item.name = data->getString(kTable, row, 0);
        items.push_back(std::move(item));
    }
    return !items.empty();
}

bool RDGuideModel::init() {
    guideDatas.clear();
    challengeGuideDatas.clear();
    const kx::EditorDataManager* data = editorData();
    for (int row = 0; row < data->getDataCountByType(kGuideTable); ++row)
        guideDatas.push_back(readGuide(kGuideTable, row, true));
    for (int row = 0; row < data->getDataCountByType(kChallengeGuideTable); ++row)
        challengeGuideDatas.push_back(readGuide(kChallengeGuideTable, row, false));
    return true;
}

}  // namespace qor
