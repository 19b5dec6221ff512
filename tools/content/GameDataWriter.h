#pragma once

#include <string>
#include <vector>

#include "tools/content/BinaryWriter.h"
#include "tools/content/JsonSource.h"

namespace content {

// The editor's game tables as the builder holds them before writing.
struct GameCell {
    std::string text;  // kind 0
    long long a = 0;   // kinds 1 and 4-6: the value; kinds 2 and 3: the first of the pair
    long long b = 0;   // kinds 2 and 3: the second of the pair
};

struct GameLink {
    long long type = 0, row = 0, value1 = 0, value2 = 0;
};

struct GameRow {
    std::vector<GameLink> links;
    std::vector<GameCell> cells;  // one per column
};

struct GameTable {
    std::string name;
    std::vector<int> kinds;  // one per column
    std::vector<GameRow> rows;
};

struct GameData {
    std::vector<GameTable> tables;  // indexed by table type
};

// The JSON source:
//   {"tables": [{"name": "strategy",
//                "columns": [{"name": "score", "kind": "string"}, ...],
//                "rows": [["0,600", "0,101"],
//                         {"cells": [...], "links": [["module", 0], [1, 2, 0, 0]]}]}]}
// A table's type is its position. Column kinds are a number or one of
// "string" (0), "int" (1), "pair" (2), "short" (4); column names are for the
// reader of the source only. A cell is a string, an integer or a pair
// [a, b] by its column's kind; a column of another kind takes null. A link
// is [table, row] or [table, row, value1, value2], the table by type or name.
GameData readGameDataSource(const Json& source);
void writeGameData(const GameData& data, BinaryWriter& out);

}  // namespace content
