// The reader's primitive reads, each over 64 KiB of one kind of value the
// way a loader reads them one by one (big-endian int16 and int32, decimal
// floats, length-prefixed strings), next to a plain copy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "qorCore/data/InputStream.h"
#include "tools/content/BinaryWriter.h"

namespace {

constexpr size_t kBytes = 64 * 1024;

// Chooses what build() writes. The reader given to readAll() has to match it.
enum class Kind { Int16, Int32, Float, String };

// Values vary the way editor data does; strings are names of 3 to 24 bytes.
std::vector<unsigned char> build(Kind kind, int& count) {
    content::BinaryWriter out;
    count = 0;
    // The size is tested before a value is written, so the last one may run past 64 KiB but is
    // never cut short. Callers therefore use the real size of the result.
    while (out.bytes().size() < kBytes) {
        // v stays within -10000 to 10010, which fits an int16, and v * 1000 fits an int32. For
        // count 3: 23757 % 20011 - 10000 = -6254.
        const int v = (count * 7919) % 20011 - 10000;
        switch (kind) {
            case Kind::Int16:
                out.int16(v, "value");
                break;
            case Kind::Int32:
                out.int32(v * 1000, "value");
                break;
            case Kind::Float:
                out.decimal(count % 4, v, "value");
                break;
            case Kind::String:
                // Length and letter cycle separately, by 22 and by 26: count 25 gives six times
                // 'z'.
                out.string(std::string(3 + count % 22, static_cast<char>('a' + count % 26)), "value");
                break;
        }
        ++count;
    }
    return out.bytes();
}

// `read` must consume exactly one value of `kind` per call, because it is called once for each
// value written.
template <typename Read>
void readAll(benchmark::State& state, Kind kind, Read read) {
    int count = 0;
    const std::vector<unsigned char> bytes = build(kind, count);
    for (auto _ : state) {
        // Reading uses the stream up, so each iteration opens a new one over the same bytes.
        kx::InputStream stream(bytes.data(), bytes.size());
        for (int i = 0; i < count; ++i) read(stream);
        // Catches a reader of the wrong width: int32 reads over int16 data would run out of bytes
        // halfway, and the opposite mistake would stop short of the end.
        if (stream.failed() || !stream.isEnd()) state.SkipWithError("the values did not read back");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    state.counters["values"] = count;
}

void BM_ReadJInt16(benchmark::State& state) {
    readAll(state, Kind::Int16, [](kx::InputStream& s) { benchmark::DoNotOptimize(s.ReadJInt16()); });
}
BENCHMARK(BM_ReadJInt16)->Unit(benchmark::kMicrosecond);

void BM_ReadJInt32(benchmark::State& state) {
    readAll(state, Kind::Int32, [](kx::InputStream& s) { benchmark::DoNotOptimize(s.ReadJInt32()); });
}
BENCHMARK(BM_ReadJInt32)->Unit(benchmark::kMicrosecond);

void BM_ReadJFloat(benchmark::State& state) {
    readAll(state, Kind::Float, [](kx::InputStream& s) { benchmark::DoNotOptimize(s.ReadJFloat()); });
}
BENCHMARK(BM_ReadJFloat)->Unit(benchmark::kMicrosecond);

// Makes an owning std::string of each value. BM_ReadStringView reads the same data as views, so
// the difference between the two is the price of those strings.
void BM_ReadStringUTF8(benchmark::State& state) {
    readAll(state, Kind::String, [](kx::InputStream& s) {
        std::string text = s.ReadStringUTF8();
        benchmark::DoNotOptimize(text);
    });
}
BENCHMARK(BM_ReadStringUTF8)->Unit(benchmark::kMicrosecond);

void BM_ReadStringView(benchmark::State& state) {
    readAll(state, Kind::String, [](kx::InputStream& s) {
        std::string_view text = s.ReadStringView();
        benchmark::DoNotOptimize(text);
    });
}
BENCHMARK(BM_ReadStringView)->Unit(benchmark::kMicrosecond);

void BM_CopyStreamBytes(benchmark::State& state) {
    int count = 0;
    // Only the bytes matter here; the count is required by build() and not used.
    const std::vector<unsigned char> bytes = build(Kind::Int16, count);
    std::vector<unsigned char> target(bytes.size());
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        // Makes the compiler assume that the copied bytes are read, so it cannot drop the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_CopyStreamBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
