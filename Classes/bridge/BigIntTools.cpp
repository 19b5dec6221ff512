/*
 * Converts between text in bases 2 to 95 and big non-negative integers held as vectors of
 * `bpe`-bit elements, lowest first. str2bigInt sizes a zero array through int2bigInt and grows the
 * value digit by digit with multIntArray and addIntArray; bigInt2str takes it apart again with
 * divIntArray. These helpers work in place and never resize, and a carry out of the top element is
 * lost, so the caller must provide the room beforehand.
 */
#include "bridge/BigIntTools.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/base/Log.h"

namespace {

const char* const kTag = "BigIntTools";

// Half the bits of the largest power of two an int holds, so that the
// product of two elements still fits: 15 for a 32-bit int. Derived from the
// type's width rather than found by doubling until the value overflows.
constexpr int kBitsPerElement = (std::numeric_limits<int>::digits - 1) / 2;

// A character's position is its digit value, for reading and writing alike, so reordering the
// table changes the meaning of existing text.
const char kDigits[] =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_=!@#$%^&*()[]{}|;:,.<>/?`~ \\'\"+-";
static_assert(sizeof(kDigits) - 1 == 95, "95 digits");

constexpr int kMinBase = 2;
constexpr int kMaxBase = 95;

bool baseUsable(int base) { return base >= kMinBase && base <= kMaxBase; }

}  // namespace

// These three must agree: with 15 bits per element, `radix` is 32768 and `mask` 32767.
int BigIntTools::bpe = kBitsPerElement;
int BigIntTools::radix = 1 << kBitsPerElement;
int BigIntTools::mask = (1 << kBitsPerElement) - 1;
std::string BigIntTools::digitsStr = kDigits;

void BigIntTools::init() {
    bpe = kBitsPerElement;
    radix = 1 << bpe;
    mask = radix - 1;
    digitsStr = kDigits;
}

std::vector<int> BigIntTools::int2bigInt(int x, int bits, int minSize) {
    // ceil(bits / bpe) + 1, for bits of either sign.
    const int64_t needed = bits > 0 ? (static_cast<int64_t>(bits) + bpe - 1) / bpe + 1 : bits / bpe + 1;
    const int64_t size = std::max<int64_t>({needed, minSize, 0});
    std::vector<int> out(static_cast<size_t>(size), 0);
    copyIntToArray(out, x);
    return out;
}

// Low bits go first: 40000 is stored as 7232, 1, since 32768 + 7232 = 40000. Bits beyond the last
// element are dropped.
void BigIntTools::copyIntToArray(std::vector<int>& x, int n) {
    for (int& element : x) {
        element = n & mask;
        n >>= bpe;
    }
}

std::vector<int> BigIntTools::str2bigInt(const std::string& text, int base, int minSize) {
    if (!baseUsable(base)) {
        ENGINE_LOGW(kTag, "base %d is outside %d..%d; nothing read", base, kMinBase, kMaxBase);
        return std::vector<int>(static_cast<size_t>(std::max(minSize, 0)), 0);
    }
    // A generous bound: a digit below `base` needs fewer than `base` bits, so the carries below
    // stay inside the array. Three decimal digits reserve 30 bits, which makes 3 elements.
    const int64_t bits = static_cast<int64_t>(base) * static_cast<int64_t>(text.size());
    const int roomBits = static_cast<int>(std::min<int64_t>(bits, std::numeric_limits<int>::max() - bpe));
    std::vector<int> x = int2bigInt(0, roomBits, 0);
    for (char c : text) {
        const size_t found = digitsStr.find(c);
        // An unknown character ends the reading, and the digits before it still count.
        if (found == std::string::npos) break;
        int digit = static_cast<int>(found);
        // Up to base 36 letter case is ignored: "a" is found at 36 and becomes 10, like "A".
        if (base <= 36 && digit >= 36) digit -= 26;
        if (digit >= base) break;
        multIntArray(x, base);
        addIntArray(x, digit);
    }
    // Zero elements at the top are trimmed, then `minSize` pads again. "0" with `minSize` 0 yields
    // an empty vector, which bigInt2str prints as "0".
    size_t used = x.size();
    while (used > 0 && x[used - 1] == 0) --used;
    x.resize(std::max(used, static_cast<size_t>(std::max(minSize, 0))), 0);
    return x;
}

std::string BigIntTools::bigInt2str(const std::vector<int>& x, int base) {
    if (!baseUsable(base)) {
        ENGINE_LOGW(kTag, "base %d is outside %d..%d; no text", base, kMinBase, kMaxBase);
        return std::string();
    }
    if (std::any_of(x.begin(), x.end(), [](int element) { return element < 0; })) {
        ENGINE_LOGW(kTag, "a negative element is no big integer; no text");
        return std::string();
    }
    // Division overwrites its array, so it works on a copy.
    std::vector<int> rest = x;
    std::string out;
    while (!isZeroArray(rest)) {
        const int digit = divIntArray(rest, base);
        // Remainders arrive lowest digit first, hence the insertion at the front.
        out.insert(out.begin(), digitsStr[static_cast<size_t>(digit)]);
    }
    return out.empty() ? "0" : out;
}

// Carries are kept in 64 bits; `& mask` and the arithmetic shift give the
// element and the floored carry for either sign.
void BigIntTools::multIntArray(std::vector<int>& x, int n) {
    if (n == 0) return;
    int64_t carry = 0;
    for (int& element : x) {
        carry += static_cast<int64_t>(element) * n;
        element = static_cast<int>(carry & mask);
        carry >>= bpe;
    }
}

void BigIntTools::addIntArray(std::vector<int>& x, int n) {
    int64_t carry = n;
    for (int& element : x) {
        carry += element;
        element = static_cast<int>(carry & mask);
        carry >>= bpe;
        if (carry == 0) return;
    }
}

int BigIntTools::divIntArray(std::vector<int>& x, int n) {
    if (n == 0) {
        ENGINE_LOGW(kTag, "division by 0 refused");
        return 0;
    }
    int64_t remainder = 0;
    // Long division from the top element down, leaving the quotient in `x`. For 1, 1 (32769)
    // divided by 10, the top gives 0 remainder 1, then 32769 gives 3276 remainder 9.
    for (size_t i = x.size(); i-- > 0;) {
        const int64_t s = remainder * radix + x[i];
        x[i] = static_cast<int>(s / n);
        remainder = s % n;
    }
    return static_cast<int>(remainder);
}

bool BigIntTools::isZeroArray(const std::vector<int>& x) {
    return std::all_of(x.begin(), x.end(), [](int element) { return element == 0; });
}
