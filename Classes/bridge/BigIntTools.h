#pragma once

#include <string>
#include <vector>

// Arithmetic on big non-negative integers held as vectors of `bpe`-bit
// elements, least significant first, and their text in bases 2 to 95 (nothing
// in the game uses it). The statics hold their values from the start; `init`
// derives the same ones.
//
// The element arithmetic does not guard against overflow for factors and
// addends beyond what the radix allows: callers keep n small (at most 95).
class BigIntTools {
public:
    static int bpe;    // bits per element: 15
    static int mask;   // radix - 1
    static int radix;  // 1 << bpe
    // The 95 digits: 0-9, A-Z, a-z, then _=!@#$%^&*()[]{}|;:,.<>/?`~ \'"+-
    static std::string digitsStr;

    static void init();

    // max(ceil(bits / bpe) + 1, minSize) elements holding x.
    static std::vector<int> int2bigInt(int x, int bits, int minSize);
    // Writes n into the elements x already has.
    static void copyIntToArray(std::vector<int>& x, int n);
    // Reads digits until the first one that is not a digit of `base` (for
    // bases up to 36 lower-case letters count as upper-case); trimmed of high
    // zero elements, then padded to minSize. A base outside 2..95 reads nothing.
    static std::vector<int> str2bigInt(const std::string& text, int base, int minSize);
    // "0" for zero; "" for a base outside 2..95.
    static std::string bigInt2str(const std::vector<int>& x, int base);
    static void multIntArray(std::vector<int>& x, int n);
    static void addIntArray(std::vector<int>& x, int n);
    // x := x / n, returning the remainder; n == 0 leaves x as it is and gives 0.
    static int divIntArray(std::vector<int>& x, int n);
    static bool isZeroArray(const std::vector<int>& x);
};
