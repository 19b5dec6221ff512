/*
 * Loads binary particle and flyer data from memory, first intact and then cut short or damaged,
 * and reads back what the managers hold after each load. An entry of kLoaders pairs a function
 * that makes the valid bytes with one that loads a stream and walks the result; the parameterized
 * test runs once per entry. The walkers clear the shared manager before loading, so nothing from
 * the previous copy is left to be walked. They walk after a refused load too, since the manager
 * has to be readable either way.
 */
#include <fstream>
#include <functional>
#include <iterator>

#include "ParticleTestSupport.h"
#include "qorCore/data/InputStream.h"
#include "tests/support/DamagedCopies.h"
#include "tests/support/LogCapture.h"

namespace {

using particle_test::Bytes;
using Data = kx::ExtendParticleData;

// Each loader is fed every truncation of a valid file and a few thousand
// copies with bits flipped or bytes set to count-like values (fixed seed).
// Nothing may crash, hang or trip the sanitizers, and whatever was accepted
// must be safe to walk in full.
struct Loader {
    const char* name;
    std::function<Bytes()> fixture;
    std::function<bool(kx::InputStream&)> loadAndWalk;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Loader; without it a failure would print the parameter as raw bytes.
void PrintTo(const Loader& loader, std::ostream* out) { *out << loader.name; }

// Gives empty Bytes when the file can't be opened, which the size check in the test then reports.
// Binary mode keeps line-ending bytes unchanged.
Bytes packFile(const std::string& name) {
    std::ifstream in(std::string(GAME_ASSETS_DIR) + "/" + name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Looks the emitter up by path parts and by full path and drops the results, since a damaged file
// may hold an emitter without a parameter set. The recursion goes as deep as the children nest, so
// it leans on the loader's limit on depth.
void walkEmitter(const kx::ParticleEmitterEditorData& e, int& seen) {
    ++seen;
    std::vector<std::string> parts = kx::splitParticlePath(e.path);
    (void)particle_test::extendManager()->getParticleEmitterEditorData(parts);
    (void)particle_test::extendManager()->getParticleDataByNamePath(e.path);
    for (const auto& child : e.children) walkEmitter(child.second, seen);
}

bool walkParticleData(kx::InputStream& s) {
    auto* m = particle_test::extendManager();
    m->clear();
    const bool ok = m->initWithStream(s, "ParticleEx/particle.bin");
    int seen = 0;
    for (const auto& group : m->getParticleGroupEditorDatas())
        for (const auto& layer : group.second.layers)
            for (const auto& emitter : layer.second.emitters) walkEmitter(emitter.second, seen);
    for (const auto& entry : m->getParticleDatas()) {
        Data::TimeLineCheckers checkers;
        entry.second.bindTimeLineCheckers(checkers);
        // The times rise and then drop to 0.1, so a checker has to cope with going back as well as
        // forward. The duration is whatever the file gave.
        for (auto& checker : checkers)
            for (float t : {0.0f, 0.3f, 0.7f, 1.2f, 0.1f})
                (void)checker.getTimeLineValue(t, entry.second.duration);
        (void)m->getPackedData(entry.second.packedName);
        (void)m->getDynamicTextureData(entry.second.dynamicTextureName);
        (void)m->getPathData(entry.second.pathName).points.size();
    }
    for (const auto& zone : m->getCustomCreateZoneDatas())
        for (int32_t p : zone.second.points)
            seen += kx::ParticleCustomCreateZoneData::pointX(p) + kx::ParticleCustomCreateZoneData::pointY(p);
    for (const auto& atlas : m->getPackedDatas())
        for (const auto& frame : atlas.second.frames) seen += static_cast<int>(frame.second.size());
    return ok && seen >= 0;
}

bool walkFlyerData(kx::InputStream& s) {
    auto* m = particle_test::flyerManager();
    m->clear();
    const bool ok = m->initWithStream(s, "Scene/flyer.bin");
    size_t values = 0;
    for (const auto& group : m->getGroups())
        for (const auto& unit : group) values += unit.values.size() + unit.name.size();
    EXPECT_EQ(static_cast<size_t>(m->getGroupCount()), m->getGroups().size());
    return ok && values < (1u << 30);
}

// Every table, nested emitters, events and points, at the newest version.
const char* const kFullJson = R"({"version": 106, "tag": "t",
  "atlases": [{"name": "a", "image": "a.png", "frames": {"f": [[0, 0, 8, 8], [8, 0, 8, 8]]}}],
  "groups": [{"name": "g", "path": "p", "layers": [{"name": "l", "emitters": [
      {"name": "e", "children": [{"name": "c", "children": [{"name": "d"}]}],
       "params": {"packed": "a", "texture": "f", "dynamicTexture": "dt", "customZone": "z",
                  "emitterEvents": [{"type": 1, "percent": 20, "group": "g"}],
                  "particleEvents": [{"type": 0, "percent": 50, "sound": "s"}],
                  "timelines": {"ParticleCount": [[0, 3], [100, 3]], "Life": [[0, 1], [40, 2], [100, 1]]}}}]}]}],
  "zones": [{"name": "z", "anchor": [1, 2], "points": [[1, 1], [2, 2], [3, 3]]}],
  "clips": [{"name": "c", "image": "a.png", "columns": 2, "rows": 1}],
  "dynamics": [{"name": "dt", "clip": "c", "steps": [[0, 2], [1, 2]]}],
  "paths": [{"name": "p", "segments": [{"kind": 0, "events": [{"type": 0, "sound": "x"}]}, {"kind": 1}]}]})";

// The fixtures are functions, so the bytes are made when the test asks for them and not while
// static objects are being set up.
const Loader kLoaders[] = {
    {"sample_pack_particles", [] { return packFile("ParticleEx/particle.bin"); }, walkParticleData},
    {"every_particle_table", [] { return particle_test::built("particle", kFullJson); }, walkParticleData},
    {"flyer",
     [] {
         return particle_test::built("flyer", R"({"heads": [[[1, 2, 3]], []], "groups": [
             [{"name": "a", "values": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17]}],
             [{"name": "bb", "values": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]}]]})");
     },
     walkFlyerData},
};

class LoaderFuzz : public particle_test::ParticleDataTest, public ::testing::WithParamInterface<Loader> {
protected:
    testsupport::QuietLog _quiet;
};

TEST_P(LoaderFuzz, TruncatedAndCorruptedCopiesAreHandledSafely) {
    const Loader& loader = GetParam();
    const Bytes valid = loader.fixture();
    // An empty or tiny fixture, such as from a pack that could not be read, would leave nothing to
    // truncate or damage.
    ASSERT_GT(valid.size(), 8u);
    {
        kx::InputStream s(valid.data(), valid.size());
        EXPECT_TRUE(loader.loadAndWalk(s)) << "the valid fixture must load";
    }
    // The result is dropped because a damaged copy may be accepted or refused; what counts is that
    // load and walk both finish.
    const auto load = [&](const Bytes& bytes) {
        kx::InputStream s(bytes.data(), bytes.size());
        loader.loadAndWalk(s);
    };
    testsupport::forEachTruncation(valid, load);
    testsupport::forEachDamagedCopy(valid, 20240611u, 3000, load);
}

INSTANTIATE_TEST_SUITE_P(Loaders, LoaderFuzz, ::testing::ValuesIn(kLoaders),
                         [](const ::testing::TestParamInfo<Loader>& info) {
                             // This becomes the suffix of the test's name, so the names in
                             // kLoaders must be unique and hold only letters, digits and
                             // underscores.
                             return std::string(info.param.name);
                         });

}  // namespace
