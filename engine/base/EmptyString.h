#pragma once

#include <string>

namespace engine {

// One empty string for the program's life: what a getter that returns
// `const std::string&` hands out when it has nothing to show.
inline const std::string& emptyString() {
    static const std::string empty;
    return empty;
}

}  // namespace engine
