#include "board/ProduceModeAI.h"

const std::vector<int> ProduceModeAI::_longLineVec = {19, 21, 18, 20};

ProduceModeAI::ProduceModeAI() = default;

std::vector<int> ProduceModeAI::createModeVec(int /*score*/, int /*emptyCells*/,
                                              const std::vector<int>& fitList,
                                              const std::vector<int>& /*unfitList*/) {
    std::vector<int> deal;
    for (int i = 0; i < 3 && !fitList.empty(); ++i)
        deal.push_back(fitList[static_cast<size_t>(i) % fitList.size()]);
    ++dealsSinceLongLine;
    lastDeal = deal;
    return deal;
}

bool ProduceModeAI::isSimilar(const std::vector<int>& /*deal*/) const { return false; }
bool ProduceModeAI::isSameWithModeVec(const std::vector<int>& /*deal*/) const { return false; }
bool ProduceModeAI::isAllSameInModeVec(const std::vector<int>& /*deal*/) { return false; }
bool ProduceModeAI::isAllRowLine(const std::vector<int>& /*deal*/) { return false; }
bool ProduceModeAI::isAllColLine(const std::vector<int>& /*deal*/) { return false; }
bool ProduceModeAI::isCannotFillToMap(int /*shapeId*/, const std::vector<int>& /*unfitList*/) {
    return false;
}
bool ProduceModeAI::isAllCannotFillToMap(const std::vector<int>& /*deal*/,
                                         const std::vector<int>& /*unfitList*/) {
    return false;
}
void ProduceModeAI::updateData() {}
void ProduceModeAI::reset() { deathChance = 0.0f; }
