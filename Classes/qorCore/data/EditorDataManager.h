#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace kx {

class AnimationData;
class InputStream;
class SpineAnimationData;

// The content editor's game tables ("gamedata.bin") and its system variables
// ("Scene/questvar.bin").
//
// A table type has named columns of one value kind each; a row holds one cell
// per column and a list of links to rows of other tables. A cell is a 16-bit
// index into the pool of its column's kind, and each pool holds every distinct
// value of one load once, so equal values share one entry. Game code never
// sees the layout: it asks for counts, typed values and links by
// (table type, row, column). Every lookup out of range answers a default.
class EditorDataManager {
public:
    // The kind of a column's values (see the table in the .cpp).
    using BaseDataElementType = int;

    struct GameDataType {
        std::string name;
        std::vector<BaseDataElementType> elementTypes;  // one per column
    };

    struct SystemVariateListener {
        int callKind = 0;  // 0: called before the store, 1: after, 2: queued to the next frame
        std::function<void(int oldValue, int newValue)> func;
    };

    EditorDataManager() = default;

    // --- loading ------------------------------------------------------------
    // Replaces the tables with those of the file. A missing or empty file logs
    // "LoadFile :<path> Failed!"; a truncated or malformed one logs one line;
    // both leave the tables as they were (empty at boot) and return false.
    bool initGameDataWithFile(const std::string& path);
    bool initGameDataWithStream(InputStream& stream, const std::string& name);
    // Reads the system variables: resizes them to the file's count (existing
    // values kept) and sets the kinds the file lists. Same failure rules.
    bool initSystemVariatesAndQuestVarWithFile(const std::string& path);
    bool initSystemVariatesWithStream(InputStream& stream, const std::string& name);

    // --- tables -------------------------------------------------------------
    int getDataCountByType(int type) const;
    // The number of cells of row 0; 0 for a type without rows.
    int getElementCountByType(int type) const;
    BaseDataElementType getElementType(int type, int column) const;  // -1 when out of range
    const std::vector<GameDataType>& getGameDataTypes() const { return _types; }

    // The integer of a kind 1, 4, 5 or 6 cell, converted to T; 0 otherwise.
    template <typename T>
    T getValue(int type, int row, int column) const {
        static_assert(std::is_arithmetic<T>::value, "getValue reads numbers");
        return static_cast<T>(intValue(type, row, column));
    }
    // The text of a kind 0 cell; otherwise one shared empty string.
    template <typename T = std::string>
    const std::string& getString(int type, int row, int column) const {
        static_assert(std::is_same<T, std::string>::value, "getString reads std::string");
        return stringValue(type, row, column);
    }
    // The {a, b} pair of a kind 2 or 3 cell; otherwise one shared empty vector.
    template <typename T = int>
    const std::vector<int>& getVector(int type, int row, int column) const {
        static_assert(std::is_same<T, int>::value, "getVector reads std::vector<int>");
        return pairValue(type, row, column);
    }
    // The pooled value of the cell (an int, the pair vector or the string by
    // the column's kind); null out of range, for kinds outside 0-6 or when
    // the pool lacks the index.
    const void* getData(int type, int row, int column) const;

    // -1 when type or row is out of range.
    int getLinkDataCount(int type, int row) const;
    // The link's fields, sign-extended from 16 bits; -1 when type, row or the
    // link index is out of range.
    int getLinkDataType(int type, int row, int link) const;
    int getLinkDataIndex(int type, int row, int link) const;
    int getLinkDataValue1(int type, int row, int link) const;
    int getLinkDataValue2(int type, int row, int link) const;

    // --- system variables ---------------------------------------------------
    int getSystemVariateCount() const { return static_cast<int>(_systemValues.size()); }
    // The value, sign-extended; -1 when the index is out of range.
    int getSystemVariateValue(int index) const;
    int getSystemVariateKind(int index) const;  // -1 when out of range
    // Stores the low 16 bits and tells the variable's listener, by its call kind.
    void setSystemVariateValue(int index, int value);
    // Adds delta with 16-bit wrap-around; no listener is told.
    void changeSystemVariateValue(int index, int delta);
    // Variables whose kind is above 1 go back to 0.
    void resetLocalLSystemVariates();
    void clearAllSystemVariates();
    // Installs (an empty function removes) the change listener of a variable.
    void setSystemVariateListener(int index, int callKind, std::function<void(int, int)> func);

    // Empties tables, pools, system variables and listeners.
    void clear();

    // --- animation data caches (EditorDataAnimationCache.cpp) ---------------
    // Clip animation data by class (its stem from the scene common data) or
    // stem: loaded from "ANIMATION/<stem>.actor" once and kept; null (and
    // nothing kept) when it does not load.
    std::shared_ptr<AnimationData> getAnimationDataBy(int classId);
    std::shared_ptr<AnimationData> getAnimationDataBy(const std::string& stem);
    // Skeletal animation data, kept by skeleton name (the atlas name matters
    // only on the first request); null (and nothing kept) when it does not load.
    std::shared_ptr<SpineAnimationData> getSpineAnimationDataBy(int classId);
    std::shared_ptr<SpineAnimationData> getSpineAnimationDataBy(const std::string& skeleton,
                                                                const std::string& atlas);
    // Seconds of the animation named by the action index; -1 when there is none.
    float getSpineAnimationDurationBy(int classId, int actionIndex);
    // Drops a kept skeleton and its page textures ("EFFECT/<page>") from the
    // texture cache; nothing when it is not kept.
    void unloadSpineAnimation(const std::string& skeleton);
    // Drops every kept clip and skeleton (their textures stay cached).
    void clearAnimationCaches();

private:
    // The rows of one table type: every row has one cell per column, so the
    // cells of row r are cells[r * columns, (r + 1) * columns).
    struct TableRows {
        size_t columns = 0;
        size_t count = 0;
        std::vector<unsigned short> cells;  // pool index per cell
        std::vector<uint32_t> linkStart;    // per row, and one past the last: the row's first link
        std::vector<short> links;           // four values per link
    };
    struct Tables {
        std::vector<GameDataType> types;
        std::vector<TableRows> rows;  // per type
        std::vector<int> intPool;
        std::vector<std::string> stringPool;
        std::vector<std::vector<int>> pairPool;
    };
    bool parseGameData(InputStream& stream, Tables& out, const char*& what) const;
    // The kind of the cell's column and its pool index; false out of range.
    bool cellAt(int type, int row, int column, BaseDataElementType& kind, unsigned short& index) const;
    // The rows of the type and the row's position among them; false out of range.
    bool rowAt(int type, int row, const TableRows*& rows, size_t& position) const;
    int linkField(int type, int row, int link, int field) const;
    int intValue(int type, int row, int column) const;
    const std::string& stringValue(int type, int row, int column) const;
    const std::vector<int>& pairValue(int type, int row, int column) const;

    std::vector<signed char> _systemKinds;    // one kind per variable
    std::vector<short> _systemValues;         // one value per variable, same length as the kinds
    std::vector<GameDataType> _types;         // indexed by table type
    std::vector<TableRows> _rows;             // per table type
    std::vector<int> _intPool;                // kinds 1, 4, 5, 6
    std::vector<std::string> _stringPool;     // kind 0
    std::vector<std::vector<int>> _pairPool;  // kinds 2, 3; always two values
    std::unordered_map<int, SystemVariateListener> _listeners;                            // by variable index
    std::unordered_map<std::string, std::shared_ptr<AnimationData>> _clipAnimationCache;  // by stem
    std::unordered_map<std::string, std::shared_ptr<SpineAnimationData>> _spineAnimationCache;  // by skeleton
};

}  // namespace kx
