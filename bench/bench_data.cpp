// Reading the editor tables: a synthetic "gamedata.bin" of a realistic size
// (20 tables, 5,000 rows) loaded from memory, next to a plain copy of the
// same bytes as the floor.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/EditorDataManager.h"
#include "qorCore/data/InputStream.h"
#include "tools/content/GameDataWriter.h"

namespace {

// Columns of every kind the game uses; values repeat the way editor data
// does (ids, small texts, animation pairs), so the pools share entries.
const std::vector<unsigned char>& syntheticGameData() {
    // Built once, on the first call, and shared by both benchmarks. Each takes the reference
    // before its timed loop, so building the tables is never measured, and it stays valid until
    // the process exits.
    static const std::vector<unsigned char> bytes = [] {
        content::GameData data;
        const int kinds[] = {0, 1, 2, 4, 0, 4, 2, 0, 1, 4};
        for (int t = 0; t < 20; ++t) {
            content::GameTable table;
            table.name = "table" + std::to_string(t);
            table.kinds.assign(std::begin(kinds), std::end(kinds));
            for (int r = 0; r < 250; ++r) {
                content::GameRow row;
                for (size_t c = 0; c < table.kinds.size(); ++c) {
                    content::GameCell cell;
                    // Runs from 0 to 996. Values meet again across tables: row 0 of table 0 and
                    // row 32 of table 5 both get 0 in column 0 (32 * 31 + 5 = 997), hence the same
                    // text "text_0_0".
                    const int v = (r * 31 + static_cast<int>(c) * 7 + t) % 997;
                    if (table.kinds[c] == 0)
                        cell.text = "text_" + std::to_string(v) + "_" + std::to_string(c);
                    cell.a = table.kinds[c] == 1 ? v * 1000 : v;
                    cell.b = v % 13;
                    row.cells.push_back(cell);
                }
                // Rows carry 0 to 3 links, and the table index wraps, so table 19 points back to
                // table 0. Row 247 gets three, to rows 247, 248 and 249.
                for (int l = 0; l < r % 4; ++l) row.links.push_back({(t + 1) % 20, (r + l) % 250, l, -l});
                table.rows.push_back(std::move(row));
            }
            data.tables.push_back(std::move(table));
        }
        content::BinaryWriter out;
        content::writeGameData(data, out);
        return out.bytes();
    }();
    return bytes;
}

void BM_LoadGameData(benchmark::State& state) {
    const std::vector<unsigned char>& bytes = syntheticGameData();
    kx::EditorDataManager* manager = kx::SingletonT<kx::EditorDataManager>::getInstance();
    for (auto _ : state) {
        // A new stream for each pass, so each one parses from the first byte.
        kx::InputStream stream(bytes.data(), bytes.size());
        bool ok = manager->initGameDataWithStream(stream, "gamedata.bin");
        benchmark::DoNotOptimize(ok);
    }
    // Table 19 is the last one written, so its row count shows that the load got to the end. The
    // 19, the 250 and the 5000 below repeat the generator's loop bounds and must change with them.
    if (manager->getDataCountByType(19) != 250) state.SkipWithError("the synthetic tables did not load");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    state.counters["rows"] = 5000;
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_LoadGameData)->Unit(benchmark::kMicrosecond);

void BM_CopyGameDataBytes(benchmark::State& state) {
    const std::vector<unsigned char>& bytes = syntheticGameData();
    // Allocated before the loop, so no pass pays for it.
    std::vector<unsigned char> target(bytes.size());
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_CopyGameDataBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
