/*
 * Runs one parameterized test over a table of loaders. Each row pairs a function that supplies the
 * bytes of a good file with one that loads any bytes and then reads back what was accepted. The
 * test takes the good bytes from the first and passes shortened, intact and damaged copies to the
 * second. The walk helpers do the reading back, asking also for indices just outside each table.
 * Some rows load into objects that live on between calls, so those rows clear them or read over
 * their old content.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "AnimTestSupport.h"
#include "challenge/DailyChallengeMapData.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/runtime/Director.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/animation/AnimationData.h"
#include "qorCore/animation/EncryptManager.h"
#include "qorCore/animation/SpineAnimationData.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/InputStream.h"
#include "tests/support/DamagedCopies.h"
#include "tests/support/LogCapture.h"

namespace {

using animtest::Bytes;

// Every loader is fed every truncation of a valid file and a few thousand
// copies with random bits flipped or random bytes set to count-like values
// (fixed seed). Nothing may crash, hang or trip the sanitizers, and whatever
// a loader accepted must be safe to query in full.
struct Loader {
    const char* name;
    // A function rather than ready bytes, so that the files are opened when a test runs and not
    // while the static table is being built.
    std::function<Bytes()> fixture;
    std::function<void(const Bytes&)> loadAndWalk;
};

// GoogleTest finds this function by its name and argument type. Without it, a failing case would
// be shown as a dump of the object's bytes.
void PrintTo(const Loader& loader, std::ostream* out) { *out << loader.name; }

// A file that cannot be opened gives empty bytes, which the test rejects before it feeds them to a
// loader.
Bytes packFile(const std::string& name) {
    std::ifstream in(std::string(GAME_ASSETS_DIR) + "/" + name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Indices run from -1 up to and including the count, so each getter is asked once on either side
// of its table. Calling size() on a returned string makes the walk touch the string itself.
void walkClip(const kx::AnimationData& d) {
    for (int i = -1; i <= d.getImageCount(); ++i)
        (void)(d.getImageName(i).size()), (void)(d.getSuitPaths(i).size());
    for (int f = -1; f <= d.getFrameCount(); ++f) {
        const int n = d.getFrameElementCount(f);
        for (int i = -1; i <= n; ++i) {
            const kx::AnimationData::Element* e = d.getFrameElement(f, i);
            if (!e) continue;
            // The piece and image numbers come from the file and may point nowhere after damage.
            // The piece is checked for null before use; the image number is passed on as it is.
            if (const kx::AnimationData::Piece* p = d.getPiece(e->piece))
                (void)d.getImagePath(p->image).size();
            (void)d.getStyle(e->style);
        }
    }
    for (int a = -1; a <= d.getActionCount(); ++a) {
        for (int s = -1; s <= d.getSequenceCount(a); ++s) {
            (void)d.getCollisionBox(a, s);
            (void)d.getAttackBox(a, s);
            (void)d.hasKeyFrameData(a, s);
            // Keys from -2 to 4 are tried on every sequence, whether or not it has key frames.
            for (int key = -2; key < 5; ++key) {
                (void)d.getKeyFrameCustomData(a, s, key);
                (void)d.getKeyFrameCustomZoneData(a, s, key);
            }
            (void)d.getKeyFrameBaseData(a, s, kx::AnimationData::KeyFrameBase3);
        }
    }
}

void walkActions(kx::CorvanActionDataManager& m) {
    for (int id = -1; id <= m.getGameActionCount(); ++id) {
        const kx::ControlActionData* a = m.getControlActionData(id);
        if (!a) continue;
        // A std::function, since a lambda held in auto could not call itself by name. The capture
        // is by reference, so visit must stay alive while the tree is walked.
        std::function<void(const kx::ActionData&)> visit = [&](const kx::ActionData& r) {
            // Every parameter is looked up in all five value tables, so an index that suits one
            // table is also tried where it may be out of range.
            for (int32_t index : r.params)
                (void)(m.getIntDataByFindIndex(index)), (void)(m.getFloatDataByFindIndex(index)),
                    (void)(m.getVec2DataByFindIndex(index).x), (void)(m.getVec3DataByFindIndex(index).z),
                    (void)(m.getStringDataByFindIndex(index).size());
            for (const kx::ActionData& c : r.children) visit(c);
        };
        visit(a->root);
    }
}

// One loaded skeleton whose action table the damaged files are read into.
kx::SpineAnimationData& sampleSkeleton() {
    // Built on the first call and then kept, because loading a skeleton for each of the thousands
    // of damaged copies would be slow.
    static std::shared_ptr<kx::SpineAnimationData> data = [] {
        const std::vector<std::string> roots = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->addSearchPath(GAME_ASSETS_DIR);
        auto loaded = kx::SpineAnimationData::createWithFileName("combo", "");
        // The asset folder is needed for this one load. Putting the old roots back keeps it from
        // changing where later tests find their files.
        engine::FileUtils::getInstance()->setSearchPaths(roots);
        kx::SpineAnimationData::resetAtlasMap();
        return loaded;
    }();
    return *data;
}

const Loader kLoaders[] = {
    {"clip (sample pack)", [] { return packFile("ANIMATION/item_rotate.actor"); },
     [](const Bytes& bytes) {
         kx::InputStream stream(bytes.data(), bytes.size());
         kx::AnimationData data;
         // Only an accepted clip is walked; for a refused one, returning without a crash is
         // enough.
         if (data.initWithStream(stream)) walkClip(data);
     }},
    {"clip (every section)",
     [] {
         // Written by hand to fill the image, piece, frame, action, box, style and block sections,
         // so that damage reaches the code that reads each of them.
         return animtest::built("clip", R"({"images": [{"name": "a.png", "suits": ["b"]}],
             "pieces": [{"image": 0, "rect": [0, 0, 4, 4]}], "blockA": {"bytes": [1], "values": [2, 3]},
             "blockB": [5], "frames": [{"collision": 0, "attack": 0, "elements": [{"piece": 0, "style": 0}]}],
             "actions": [{"sequences": [{"duration": 2, "custom": [[1, 2]], "zones": [[3, 0, 0, 1, 1]]}]}],
             "collisionBoxes": [[0, 0, 1, 1]], "attackBoxes": [[0, 0, 2, 2]], "blockC": [[1, 2, 3, 4, 5]],
             "styles": [{"rotation": 5}]})");
     },
     [](const Bytes& bytes) {
         kx::InputStream stream(bytes.data(), bytes.size());
         kx::AnimationData data;
         if (data.initWithStream(stream)) walkClip(data);
     }},
    {"packed image", [] { return packFile("vfs/item_rotate.bin"); },
     [](const Bytes& bytes) {
         Bytes out;
         std::string error;
         if (kx::EncryptManager::unpackImageData(bytes.data(), bytes.size(), out, error)) {
             // Kind 0 adds 20 bytes, the signature and the end chunk, while the 8-byte header
             // falls away. The result can therefore be at most 12 bytes larger than the file.
             EXPECT_LE(out.size(), bytes.size() + 12);
         }
     }},
    {"game actions", [] { return packFile("gameaction.bin"); },
     [](const Bytes& bytes) {
         // A new manager for each copy, so nothing read from an earlier one can hide a fault.
         kx::CorvanActionDataManager manager;
         kx::InputStream stream(bytes.data(), bytes.size());
         if (manager.initWithStream(stream, "gameaction.bin")) walkActions(manager);
     }},
    {"skeletal action table", [] { return packFile("ANIMATION/combo.sp"); },
     [](const Bytes& bytes) {
         kx::SpineAnimationData& data = sampleSkeleton();
         kx::InputStream stream(bytes.data(), bytes.size());
         // The result is not looked at: the skeleton is shared, and its table must answer queries
         // whether this file was taken or refused.
         data.readActionFile(stream, "combo.sp");
         for (int i = -1; i <= data.getActionCount(); ++i) {
             (void)data.getActionNameByIndex(i).size();
             (void)data.getAttackBox(i);
             (void)data.getCollisionBox(i);
         }
     }},
    {"atlas map",
     [] { return Bytes{'f', 'x', ':', 'a', ',', 'b', '\r', '\n', 's', 'o', 'l', 'o', '\n', ':', ','}; },
     [](const Bytes& bytes) {
         // The good text mixes both line endings, a line without a colon and a line with nothing
         // before its colon. No entry may come out under an empty name, however the bytes are
         // damaged.
         for (const auto& entry :
              kx::SpineAnimationData::parseAtlasMap(std::string(bytes.begin(), bytes.end())))
             EXPECT_FALSE(entry.first.empty());
     }},
    {"challenge maps",
     [] {
         // Already irregular before any damage: short page rows, a letter in the terrain and a
         // tangram of only ten cells.
         const std::string map = R"([{"version": 1, "id": 0, "pieces": [16, 2, -1],
             "page": [[0, 0, 1], [0, 1]], "terrain": "0011110a", "tangram": [1, 1, 0, 0, 0, 3, 0, 1, 2, 2]}])";
         return Bytes(map.begin(), map.end());
     },
     [](const Bytes& bytes) {
         DailyChallengeMapData* d = DailyChallengeMapData::getinstance();
         d->clear();
         rapidjson::Document document;
         // The length is passed because the bytes carry no terminating zero. A parse error is not
         // checked, so the map reader also meets documents that hold null.
         document.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
         d->parse(document, 1);
         for (int i = -1; i <= d->getMapCount(); ++i)
             if (DailyChallengeMapData::MapData* m = d->getMapData(i))
                 (void)(m->terrain.size()), (void)(m->page.size()), (void)(m->pieces.size()),
                     (void)(d->getSolution(i).size());
         d->clear();
     }},
    {"challenge shapes", [] { return packFile("Json/Puz.json"); },
     [](const Bytes& bytes) {
         DailyChallengeMapData* d = DailyChallengeMapData::getinstance();
         d->clear();
         rapidjson::Document document;
         document.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
         d->parse(document, 2);
         // The same shapes are read again as maps, which sends arrays through code that expects
         // objects. The loop over getSolution then queries those entries.
         d->parse(document, 1);
         for (int i = -1; i <= d->getBlockCount(); ++i) (void)d->getBlockData(i);
         for (int i = -1; i <= d->getMapCount(); ++i) (void)d->getSolution(i).size();
         d->clear();
     }},
};

class LoaderFuzz : public ::testing::TestWithParam<Loader> {
protected:
    void TearDown() override { engine::Director::reset(); }
    testsupport::QuietLog _quiet;
};

TEST_P(LoaderFuzz, SurvivesEveryTruncationAndRandomDamage) {
    const Loader& loader = GetParam();
    const Bytes good = loader.fixture();
    // An empty fixture would leave nothing to cut or damage, and the test would pass without
    // testing anything.
    ASSERT_FALSE(good.empty());
    testsupport::forEachTruncation(good, loader.loadAndWalk);
    // The intact file goes through the same walk, so queries that fail on good data show up here
    // too.
    loader.loadAndWalk(good);
    testsupport::forEachDamagedCopy(good, 20240611u, 3000, loader.loadAndWalk);
}

// The cases are numbered by their place in the table, so inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(AnimationLoaders, LoaderFuzz, ::testing::ValuesIn(kLoaders));

}  // namespace
