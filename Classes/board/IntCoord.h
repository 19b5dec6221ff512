#pragma once

#include <cstdint>

// A cell of the classic board: row then column, rows counted from the top.
struct IntCoord {
    int32_t row = 0;
    int32_t col = 0;

    IntCoord() = default;
    IntCoord(int32_t r, int32_t c) : row(r), col(c) {}

    bool operator==(const IntCoord& other) const { return row == other.row && col == other.col; }
    bool operator!=(const IntCoord& other) const { return !(*this == other); }
};
