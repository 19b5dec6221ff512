#pragma once

#include <cstddef>

namespace render_test {

// The largest single request to the global operator new (vectors, strings,
// new-expressions) made, on any thread, while an instance is alive; the
// replacement operators live in LargestAllocation.cpp and cost nothing else.
// One instance at a time.
class LargestAllocation {
public:
    LargestAllocation();
    ~LargestAllocation();
    size_t bytes() const;

    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;
};

}  // namespace render_test
