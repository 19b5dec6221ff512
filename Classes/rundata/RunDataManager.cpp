#include "rundata/RunDataManager.h"

#include "rundata/RDStrategy.h"
#include "rundata/RunDataTables.h"

namespace qor {

RunDataManager::~RunDataManager() { clear(); }

bool RunDataManager::initDatas() {
    clear();
    RDDelegate* tables[] = {new RDStrategy(), new RDScoreAward(), new RDGuideModel(), new RDItem()};
    for (RDDelegate* table : tables) {
        // A table that finds its editor table empty stays empty; the game
        // copes with each (see the tables).
        table->init();
        _tables.push_back(table);
    }
    return true;
}

void RunDataManager::clear() {
    for (RDDelegate* table : _tables) delete table;
    _tables.clear();
}

}  // namespace qor
