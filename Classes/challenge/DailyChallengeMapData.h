#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

// The content of the daily challenge: the tangram maps ("Json/sevenqiaobaner.json",
// file type 1) and the table of piece shapes ("Json/Puz.json", file type 2),
// loaded once at boot and read only afterwards.
//
// Boards are 10 x 10; a cell index i of a map's strings and arrays is
// (row i / 10, column i % 10), row 0 at the top. Whatever a file holds, a
// loaded map never reaches outside that grid: longer terrains, tangrams and
// stone pages are cut to it, and more than eight pieces to the eight holders.
class DailyChallengeMapData {
public:
    static constexpr int kBoardSize = 10;
    static constexpr int kHolderCount = 8;

    struct MapData {
        int version = 0;  // kept; nothing reads it
        int id = 0;       // kept; nothing reads it
        int type = 0;     // kept; nothing reads it
        int mode = 0;     // kept; nothing reads it
        // Shape id of the piece of holder i; a negative id leaves the holder empty.
        std::vector<int> pieces;
        // page[r][c] non-zero: cell (r, c) holds a stone. At most 10 x 10.
        std::vector<std::vector<int>> page;
        // One digit per cell, at most 100: 0 = the cell belongs to the board,
        // anything else = outside it (a character that is not a digit counts as 1).
        std::vector<int> terrain;
    };

    // A piece shape (from the shape file): `value` and `count` are its two
    // header numbers, `cells` its squares as (x, y), x to the right, y upward,
    // the first square (0, 0).
    // A solution piece (from a map's "tangram"): `value` is its number in the
    // array, `count` its number of cells, `cells` its cells as (row, column).
    struct BlockData {
        int value = 0;
        int count = 0;
        std::vector<std::pair<int, int>> cells;
    };

    // Created empty on first use, never destroyed before the process ends.
    static DailyChallengeMapData* getinstance();

    // Reads the JSON file through the engine's file utilities and parses it as
    // `type` in one pass, without building a document. A missing file or text
    // that is not JSON logs a line and adds nothing.
    void loadFile(const char* path, int type);
    // Type 1 appends maps and their solutions, type 2 appends shapes, other
    // types do nothing. Only a non-empty array root is read; members of the
    // wrong JSON type read as missing (0, empty).
    void parse(const rapidjson::Document& document, int type);

    // Null for a map number or shape id outside the tables (the callers' ids
    // come from stored progress and from the map data itself).
    MapData* getMapData(int mapNumber);
    BlockData* getBlockData(int shapeId);
    // A copy of the map's solution; empty for a map number outside the table.
    std::vector<BlockData> getSolution(int mapNumber) const;

    int getMapCount() const { return static_cast<int>(_maps.size()); }
    int getBlockCount() const { return static_cast<int>(_blocks.size()); }

    // Empties every table (the boot loads into empty tables; tests reset them).
    void clear();

private:
    DailyChallengeMapData() = default;
    class Reader;  // builds the tables from the events of a JSON text

    std::vector<std::unique_ptr<MapData>> _maps;      // by map number
    std::vector<std::unique_ptr<BlockData>> _blocks;  // by shape id
    std::vector<std::vector<BlockData>> _solutions;   // by map number, same length as _maps
};
