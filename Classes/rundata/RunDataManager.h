#pragma once

#include <memory>
#include <vector>

namespace qor {

// A read-only game table copied from the editor tables at boot.
class RDDelegate {
public:
    virtual bool init() = 0;
    virtual ~RDDelegate() = default;
};

// Owns the run-data tables: the strategies, the score awards, the guided
// games and the items, built once by `initDatas` after the editor data loaded.
class RunDataManager {
public:
    RunDataManager() = default;
    ~RunDataManager();
    RunDataManager(const RunDataManager&) = delete;
    RunDataManager& operator=(const RunDataManager&) = delete;

    // Builds the four tables (strategies, score awards, guided games, items,
    // in this order) from the editor data, replacing any built before.
    bool initDatas();

    // The first table of class T; null when there is none.
    template <class T>
    T* getTable() const {
        for (RDDelegate* table : _tables)
            if (T* typed = dynamic_cast<T*>(table)) return typed;
        return nullptr;
    }
    const std::vector<RDDelegate*>& getTables() const { return _tables; }

    // Drops every table.
    void clear();

private:
    std::vector<RDDelegate*> _tables;  // owned
};

}  // namespace qor
