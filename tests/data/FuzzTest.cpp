/*
 * Feeds damaged input to five loaders and then queries whatever they accepted. Each entry of
 * kLoaders pairs a function that yields a valid file with one that loads a stream and walks the
 * resulting data, one step past both ends where the getters take an index. The test first proves
 * that the valid bytes load, then runs the same function over truncated and corrupted copies.
 * Results for damaged copies are not compared with anything: a failure shows as a crash, a hang or
 * a sanitizer report.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "DataTestSupport.h"
#include "qorCore/data/InputStream.h"
#include "rundata/RDStrategy.h"
#include "rundata/RunDataTables.h"
#include "tests/support/DamagedCopies.h"
#include "tests/support/LogCapture.h"
#include "tools/content/ContentKinds.h"

namespace {

using datatest::Bytes;

// Every loader is fed every truncation of a valid file and a few thousand
// copies with random bits flipped or random bytes set to count-like values
// (fixed seed). Nothing may crash, hang or trip the sanitizers, and whatever
// a loader accepted must be safe to query in full.
struct Loader {
    const char* name;
    std::function<Bytes()> fixture;
    std::function<void(kx::InputStream&)> loadAndWalk;
};

// GoogleTest finds this overload through the argument's type and uses it to print the parameter;
// without it the output would show the raw bytes of the struct.
void PrintTo(const Loader& loader, std::ostream* out) { *out << loader.name; }

Bytes built(const char* kind, const std::string& json) {
    Bytes out;
    std::string error;
    EXPECT_TRUE(content::buildContent(kind, json, out, error)) << error;
    return out;
}

// A file that cannot be opened gives an empty buffer without an error here; the size check at the
// start of the test catches it.
Bytes packFile(const std::string& name) {
    std::ifstream in(std::string(GAME_ASSETS_DIR) + "/" + name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void walkEditorData() {
    auto* d = kx::SingletonT<kx::EditorDataManager>::getInstance();
    const int types = static_cast<int>(d->getGameDataTypes().size());
    // The loops start at -1 and include the count itself, so each level also meets indexes just
    // out of range. For type -1 the row count is 0, and rows -1 and 0 are still tried.
    for (int t = -1; t <= types; ++t) {
        const int rows = d->getDataCountByType(t);
        for (int r = -1; r <= rows; ++r) {
            for (int c = -1; c <= d->getElementCountByType(t) + 1; ++c) {
                (void)d->getValue<int>(t, r, c);
                (void)d->getString(t, r, c).size();
                (void)d->getVector<int>(t, r, c).size();
                (void)d->getData(t, r, c);
            }
            // For a row that does not exist this is -1, and the loop below then runs once, with
            // link -1.
            const int links = d->getLinkDataCount(t, r);
            for (int l = -1; l <= links; ++l)
                (void)(d->getLinkDataType(t, r, l)), (void)(d->getLinkDataIndex(t, r, l)),
                    (void)(d->getLinkDataValue1(t, r, l)), (void)(d->getLinkDataValue2(t, r, l));
        }
    }
    // The run data is built from whatever was accepted.
    auto* run = kx::SingletonT<qor::RunDataManager>::getInstance();
    // Must come after the load, since the run tables are built from the editor tables. It also
    // runs when a copy was rejected, and then works on the tables accepted earlier.
    run->initDatas();
    auto* strategy = run->getTable<qor::RDStrategy>();
    for (int score : {-1, 0, 700, 5000}) (void)strategy->getModuleBlockId(score, 50);
    (void)strategy->getBaseModuleBlockId().size();
    for (int i = -1; i < 4; ++i) (void)run->getTable<qor::RDScoreAward>()->getScoreAwardInfo(i);
}

// The fixtures are functions, so files are read and JSON is built when a test runs and not while
// this array is initialised before main.
const Loader kLoaders[] = {
    {"gamedata", [] { return packFile("gamedata.bin"); },
     [](kx::InputStream& s) {
         kx::SingletonT<kx::EditorDataManager>::getInstance()->initGameDataWithStream(s, "gamedata.bin");
         walkEditorData();
     }},
    {"questvar",
     [] {
         return built("questvar", R"({"variables": [{"index": 0, "kind": 2}, {"index": 1, "kind": 1},
                                                     {"index": 3, "kind": 0}, {"index": 2, "kind": 3}]})");
     },
     [](kx::InputStream& s) {
         auto* d = kx::SingletonT<kx::EditorDataManager>::getInstance();
         d->initSystemVariatesWithStream(s, "Scene/questvar.bin");
         // Writes as well as reads at -1 and at the count, so setting and changing a variable out
         // of range are exercised too.
         for (int i = -1; i <= d->getSystemVariateCount(); ++i) {
             d->setSystemVariateValue(i, 3);
             d->changeSystemVariateValue(i, 1);
             (void)(d->getSystemVariateValue(i)), (void)(d->getSystemVariateKind(i));
         }
         d->resetLocalLSystemVariates();
     }},
    {"sceneconfig", [] { return packFile("Scene/scene.config"); },
     [](kx::InputStream& s) {
         auto* d = kx::SingletonT<kx::SceneCommonDataManager>::getInstance();
         d->initWithStream(s, "Scene/scene.config");
         for (int i = -1; i <= d->getClassCount(); ++i) {
             (void)d->getClassIDByAniFileName(d->getAniFileNameByClassID(i));
             (void)(d->getClassFlag(i)), (void)(d->getClassResType(i)), (void)(d->getFlaggedClass(i));
         }
         for (int l = 0; l < 4; ++l)
             for (int i = -1; i <= d->getClipTextureCount(); ++i) (void)d->getClipTextureString(l, i).size();
     }},
    {"aidata",
     [] {
         return built("aidata", R"({"conditions": [{"id": 1, "kinds": [0, 1, 2, 5, 6, 9]}],
             "actions": [{"id": 2, "kinds": [3, 4, 6]}],
             "types": [{"name": "a", "states": [{"name": "s", "blocks": [
                 {"conditions": [{"flag": 1, "id": 1, "values": [1, "x", 2, [3, 4], [5, 6], null]}],
                  "firstActions": [{"id": 2, "values": ["y", 7, [8]]}],
                  "secondActions": [{"id": 2, "values": ["z", 9, []]}]}]}]}]})");
     },
     [](kx::InputStream& s) {
         auto* d = kx::SingletonT<kx::AIDataManager>::getInstance();
         // AI data adds up from file to file, so without this thousands of accepted copies would
         // pile up and each walk would take longer than the last. It also means the walk sees only
         // the current copy.
         d->clear();
         d->initWithStream(s, "ai.bin");
         for (const kx::AIType& type : d->getAITypes())
             for (const kx::AIState& state : type.states)
                 for (const kx::AICondActionBlock& block : state.blocks)
                     for (const kx::AICond& cond : block.conds)
                         for (int v : cond.values)
                             (void)(d->getIntValue(v)), (void)(d->getListValue(v).size());
     }},
    {"scene",
     [] {
         return built("scene", R"({"title": "t", "strings": ["a", "b", "c"],
             "classes": [{"aiId": 3, "name": "tree"}, {"name": "rock"}],
             "actors": [{"values": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13]}, {"values": [1]}]})");
     },
     [](kx::InputStream& s) {
         auto* d = kx::SingletonT<kx::SceneDataManager>::getInstance();
         d->initWithStream(s, "Scene/t.sc");
         for (int a = -1; a <= d->getActorCount(); ++a) {
             // Writes each value back after reading it, so the setter meets the same actors and
             // indexes out of range as the getter.
             for (int i = -1; i <= d->getObjectValueCount(a); ++i)
                 d->setObjectBaseInfo(a, i, d->getObjectExInfo(a, i, 1));
             (void)d->getObjectDataTypeByActorID(a);
         }
         for (int c = -1; c <= d->getClassCount(); ++c)
             (void)(d->getObjectClassName(c).size()), (void)(d->getObjectClassFlag(c)),
                 (void)(d->getObjectClassAIID(c));
     }},
};

class LoaderFuzz : public datatest::DataTest, public ::testing::WithParamInterface<Loader> {
protected:
    // Rejected copies write log lines, and there are thousands of copies. As a member it lasts as
    // long as the test.
    testsupport::QuietLog _quiet;
};

TEST_P(LoaderFuzz, TruncatedAndCorruptedCopiesAreHandledSafely) {
    const Loader& loader = GetParam();
    const Bytes valid = loader.fixture();
    // Stops on a missing or nearly empty fixture, which would leave nothing worth damaging. The
    // smallest fixture, questvar, passes with ten bytes: a two-byte count and four pairs.
    ASSERT_GT(valid.size(), 8u);
    {
        kx::InputStream s(valid.data(), valid.size());
        loader.loadAndWalk(s);
        // Checked after the walk and on the stream itself, because loadAndWalk returns nothing. If
        // the valid file did not load, the damaged copies would hardly get past the loader's first
        // checks.
        EXPECT_FALSE(s.failed()) << "the valid fixture must load";
    }
    const auto load = [&](const Bytes& bytes) {
        // A stream is used up by reading, so each copy gets its own. The singletons are not
        // cleared in between, unless the loader's own function does so.
        kx::InputStream s(bytes.data(), bytes.size());
        loader.loadAndWalk(s);
    };
    testsupport::forEachTruncation(valid, load);
    // The fixed seed makes the 3000 copies the same in each run, so a failure can be repeated.
    testsupport::forEachDamagedCopy(valid, 20240611u, 3000, load);
}

INSTANTIATE_TEST_SUITE_P(Loaders, LoaderFuzz, ::testing::ValuesIn(kLoaders),
                         [](const ::testing::TestParamInfo<Loader>& info) {
                             // The loader's name becomes part of the test name, so it must be
                             // unique and made of letters, digits and underscores only.
                             return std::string(info.param.name);
                         });

}  // namespace
