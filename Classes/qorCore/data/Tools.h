#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace kx {

// The framework's string and number helpers. Static functions only.
class Tools {
public:
    Tools() = delete;

    // One number of that type read from the front of the text with a string
    // stream ("12ab" gives 12); 0 when none can be read.
    static int toInt(const std::string& text);
    static unsigned int toUInt(const std::string& text);
    static unsigned long long toUInt64(const std::string& text);
    static float toFloat(const std::string& text);

    // The value written by a string stream in its default format.
    template <typename T>
    static std::string toString(T value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }

    // Splits at every character of `separators`. Empty pieces are kept and the
    // rest after the last separator is always the last piece, so "" gives one
    // empty piece and "a,,b," gives "a", "", "b", "".
    static std::vector<std::string> split(const std::string& text, const std::string& separators);
    // The same, appending to `out`.
    static void split(const std::string& text, const std::string& separators, std::vector<std::string>& out);
    static void split(std::string& text, const std::string& separators, std::vector<std::string>& out);
};

}  // namespace kx
