/*
 * Feeds intact, truncated and damaged copies of each binary format to its loader and then queries
 * whatever the loader kept. Each Loader entry pairs a function that builds valid bytes with one
 * that loads given bytes and walks the result; the single parameterized test runs every entry
 * through the same sequence. Return values are mostly discarded, since damaged data may
 * legitimately read as anything: what counts is that the calls return. The fixture swaps the file
 * utilities' delegate for an in-memory one, which the language texts entry fills itself, and puts
 * the old one back afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "engine/platform/FileUtils.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/FileEncryptManager.h"
#include "qorCore/data/InputStream.h"
#include "qorCore/data/MultiLanguageManager.h"
#include "qorCore/data/SoundManager.h"
#include "qorCore/data/TeachDataManager.h"
#include "qorCore/data/UIDataManager.h"
#include "tests/support/BuiltContent.h"
#include "tests/support/DamagedCopies.h"
#include "tests/support/HexBytes.h"
#include "tests/support/LogCapture.h"

namespace {

using testsupport::built;
using testsupport::Bytes;

// Files in memory, for the loaders that read through the file utilities.
class MemoryFiles : public engine::FileUtilsDelegate {
public:
    bool getContents(const std::string& fullPath, engine::Data& out) const override {
        // The lookup needs the exact full path, and a missing file leaves the output untouched.
        auto it = files.find(fullPath);
        if (it == files.end()) return false;
        out = engine::Data(it->second);
        return true;
    }
    bool exists(const std::string& fullPath) const override { return files.count(fullPath) != 0; }
    // Keys include the root, as in "/memory/i18n/fr/data.bin". The member is public so that a
    // loader entry can replace a file's bytes for each copy.
    std::map<std::string, Bytes> files;
};

// This serves as search path and as a prefix joined by plain concatenation, so the closing slash
// is needed.
const char* kRoot = "/memory/";

// The fixture is a function rather than ready bytes, so nothing is built while the tests are being
// registered, only when one runs.
struct Loader {
    const char* name;
    std::function<Bytes()> fixture;
    // Loads the bytes and queries everything the loader may have kept.
    std::function<void(const Bytes&)> loadAndWalk;
};

// GoogleTest finds this by its name and argument type and uses it to show the parameter; otherwise
// it would print the raw bytes of the struct.
void PrintTo(const Loader& loader, std::ostream* out) { *out << loader.name; }

void walkTexts(kx::MultiLanguageManager* texts) {
    for (const char* key : {"Play", "Zero", "k", ""}) {
        // Text types run from 0 to 3, so -1 and 4 probe one step outside on each side.
        for (int type = -1; type <= 4; ++type) (void)texts->getString(key, type, true).size();
        (void)texts->isStringExists(key);
    }
    (void)texts->getCurrentLanguageFontPath("a.ttf").size();
    for (const auto& tag : texts->getExistLanguageTag()) (void)tag.first.size();
}

// Walks a whole tree with a bound, so that a loop fails the test rather than hanging it.
size_t treeSize(kx::BlockTreeData* root, size_t bound) {
    size_t seen = 0;
    std::vector<kx::BlockTreeData*> stack{root};
    // The count stops at bound + 1, enough for the caller to tell an oversized tree from one that
    // just fits. If damaged father names linked two nodes in a ring, a bound of 64 would end the
    // walk at 65. The explicit stack also keeps a deep tree from using up the call stack.
    while (!stack.empty() && seen <= bound) {
        kx::BlockTreeData* node = stack.back();
        stack.pop_back();
        ++seen;
        for (const auto& child : node->children) stack.push_back(child.second);
    }
    return seen;
}

// The list is built once and handed out by reference. An ASSERT inside a walk leaves only that
// lambda, so the failure is recorded and the remaining copies still run.
const std::vector<Loader>& loaders() {
    static const std::vector<Loader> all = {
        {"sound table", [] { return built("music", R"({"sounds": ["a.mp3", "b.mp3", "c/d.ogg"]})"); },
         [](const Bytes& bytes) {
             auto* sound = kx::SingletonT<kx::SoundManager>::getInstance();
             kx::InputStream s(bytes.data(), bytes.size());
             sound->initWithStream(s, "music");
             // Whatever entries survive the damage must still start with the seven characters
             // "sounds/". Comparing from position 0 is valid even for an empty entry.
             for (const std::string& entry : sound->getSoundTable())
                 ASSERT_EQ(entry.compare(0, 7, "sounds/"), 0);
         }},
        {"language index",
         [] {
             return built("i18n",
                          R"({"pairs": [["k", "v"]], "fonts": [{"tag": "en", "files": ["a.ttf", "b.ttf"]},
                 {"tag": "fr", "files": ["c.ttf"]}], "languages": ["en", "fr", "de"],
                 "keys": {"0": [["Zero", 5]], "1": [["Play", 1], ["Score", 2]], "3": [["k", 7]]}})");
         },
         [](const Bytes& bytes) {
             auto* texts = kx::SingletonT<kx::MultiLanguageManager>::getInstance();
             kx::InputStream s(bytes.data(), bytes.size());
             texts->initWithStream(s, "i18n");
             // No text file exists in the fresh in-memory set, so this also covers changing to a
             // language whose texts cannot be found.
             texts->changeLanguageByTag("fr");
             walkTexts(texts);
             // The manager is shared, so it is emptied to keep this copy's keys from hiding a
             // fault in the next one.
             texts->clear();
         }},
        {"language texts",
         [] {
             return built("i18ntexts", R"({"texts": {"0": [[5, "z"]], "1": [[1, "Jouer"], [2, "Score"]]}})");
         },
         [](const Bytes& bytes) {
             auto* texts = kx::SingletonT<kx::MultiLanguageManager>::getInstance();
             // The index is always intact here; only the text file carries the damage, so loading
             // reaches the text reader each time.
             const Bytes index =
                 built("i18n", R"({"languages": ["en", "fr"], "keys": {"1": [["Play", 1]]}})");
             kx::InputStream s(index.data(), index.size());
             texts->initWithStream(s, "i18n");
             // The unchecked cast relies on SetUp having installed a MemoryFiles as the delegate.
             auto files =
                 std::static_pointer_cast<MemoryFiles>(engine::FileUtils::getInstance()->getDelegate());
             // The copy must be in place before the language changes, since that is when the file
             // is read.
             files->files[std::string(kRoot) + "i18n/fr/data.bin"] = bytes;
             texts->changeLanguageByTag("fr");
             walkTexts(texts);
             texts->clear();
         }},
        {"UI forms",
         [] {
             // The fathers cover the awkward orders: d names one that does not exist, and x names
             // y, which is declared after it.
             return built("uiform", R"({"animations": ["a", "b"], "second": [{"values": [1, 2], "text": "s"}],
                 "forms": [{"name": "f", "elements": [{"name": "f"}, {"name": "b", "rect": [1, 2, 3, 4]},
                     {"name": "a", "father": "b", "kind": 3, "ani3": [1, 2, 3]}, {"name": "c", "father": "a"},
                     {"name": "d", "father": "zz"}]},
                   {"name": "g", "elements": [{"name": "g"}, {"name": "x", "father": "y"}, {"name": "y"}]}]})");
         },
         [](const Bytes& bytes) {
             // A new manager for each copy means that nothing has to be cleared at the end.
             kx::UIDataManager ui;
             kx::InputStream s(bytes.data(), bytes.size());
             ui.initUIDataWithStream(s, "uiform");
             for (const char* form : {"f", "g", "", "zz"}) {
                 // A damaged file may leave the form without a tree, so the walk is skipped on
                 // null.
                 if (kx::BlockTreeData* root = ui.getFormTree(form)) {
                     ASSERT_LE(treeSize(root, 64), 64u);
                 }
                 for (const char* element : {"f", "a", "b", "c", "d", "g", "x", "y", ""}) {
                     (void)ui.getBlockTreeDataByName(form, element);
                     (void)ui.getBlockRect(form, element);
                     (void)ui.getBlockFatherName(form, element).size();
                     // Valid positions are 0 to 24, the last three present only in kind 3 blocks
                     // such as that of "a". Asking every element for all of them, and for -1 and
                     // 25, covers short blocks as well.
                     for (int type = -1; type <= 25; ++type) (void)ui.getBlockDataByType(form, element, type);
                 }
             }
             for (int id = -1; id <= 3; ++id) (void)ui.getAniFileNameByUIAniID(id).size();
         }},
        {"UI controls",
         [] {
             return built(
                 "uicontrol",
                 R"({"types": [{"name": "t", "slots": ["string", "int", "short", "uint", "float", "short2", 9]},
                     {"name": "u", "slots": ["float", "string"]}],
                 "forms": [{"name": "f", "controls": [
                     {"element": "a", "type": 0, "values": ["x", -1, 2, 7, 1.5, 3, null]},
                     {"element": "b", "type": -1}, {"element": "c", "type": 1, "values": [0.5, "x"]}]}]})");
         },
         [](const Bytes& bytes) {
             kx::UIDataManager ui;
             kx::InputStream s(bytes.data(), bytes.size());
             ui.initUIControlDataWithStream(s, "uicontrol");
             for (const char* element : {"a", "b", "c"}) {
                 const kx::UISourceControlData& record = ui.getUISourceControlData("f", element);
                 // Each index goes to all four pool getters, though its slot belongs to one kind.
                 // An index that fits one pool may lie outside another, and the getters have to
                 // cope with that.
                 for (int32_t index : record.values) {
                     (void)ui.getControlStringDataByFindIndex(index).size();
                     (void)(ui.getControlIntDataByFindIndex(index)),
                         (void)(ui.getControlUIntDataByFindIndex(index)),
                         (void)(ui.getControlFloatDataByFindIndex(index));
                 }
             }
         }},
        {"tutorial data",
         [] {
             return built("teach", R"({"types": [{"name": "t", "elements": ["int", "string", "rect", "float",
                 "animation", "short", "vec2", "list"]}, {"name": "u", "elements": ["list", 9, "string"]}],
                 "teaches": [{"steps": [{"type": 0, "values": [5, "s", [1, 2, 3, 4], 1.5, [1, 2], -2, [2.5, -1], 3]},
                                        {"type": 1, "values": [1, null, "s"], "count": 5}]},
                             {"steps": [{"type": 1, "values": [2]}]}]})");
         },
         [](const Bytes& bytes) {
             auto* teach = kx::SingletonT<kx::TeachDataManager>::getInstance();
             kx::InputStream s(bytes.data(), bytes.size());
             teach->initWithStream(s, "teach");
             // The upper limits are inclusive on purpose, to ask past the end. The intact file has
             // two teaches, so t runs from -1 to 2, and the value positions up to 10 go beyond the
             // eight elements of the longest type.
             for (int t = -1; t <= teach->getTeachDataCount(); ++t)
                 for (int st = -1; st <= teach->getTeachDataCountByIndex(t) + 1; ++st)
                     for (int v = -1; v <= 10; ++v) {
                         // Each read on its own: values from a corrupted file may be anything.
                         (void)teach->getTeachIntDataBy(t, st, v);
                         (void)teach->getTeachListDataBy(t, st, v);
                         (void)teach->getTeachActionDataBy(t, st, v);
                         (void)teach->getTeachFloatDataBy(t, st, v);
                         (void)teach->getTeachStringDataBy(t, st, v).size();
                         (void)teach->getTeachRectDataBy(t, st, v).size.width;
                         (void)teach->getTeachVec2DataBy(t, st, v).x;
                         (void)teach->getTeachAniDataBy(t, st, v).size();
                     }
             teach->clear();
         }},
        {"piece index",
         [] { return built("meta", R"({"key": 90, "head": 3, "first": "p/one", "second": "p/two"})"); },
         [](const Bytes& bytes) {
             // This entry gives its own file set to its own redirecting reader and leaves the
             // installed delegate alone. "A" itself is absent; only "A.meta" and the pieces are
             // there.
             auto files = std::make_shared<MemoryFiles>();
             files->files[std::string(kRoot) + "A.meta"] = bytes;
             files->files[std::string(kRoot) + "p/one"] = Bytes{1, 2, 3, 4};
             files->files[std::string(kRoot) + "p/two"] = Bytes{5};
             kx::FileUtilsExtendAndroid redirect(kRoot, files);
             engine::Data out;
             // The pieces hold five bytes in all; nothing else can come out.
             if (redirect.getContents(std::string(kRoot) + "A", out)) {
                 ASSERT_LE(out.getSize(), 5u);
             }
         }},
    };
    return all;
}

class InterfaceFuzzTest : public ::testing::TestWithParam<Loader> {
protected:
    void SetUp() override {
        // The old paths and delegate are saved as they are replaced, because the file utilities
        // are shared with every other test in the process.
        previousRoots = engine::FileUtils::getInstance()->getSearchPaths();
        previousDelegate = engine::FileUtils::getInstance()->setDelegate(std::make_shared<MemoryFiles>());
        engine::FileUtils::getInstance()->setSearchPaths({kRoot});
        engine::setLogLevel(engine::LogLevel::Error);
    }
    void TearDown() override {
        // The level is set to Debug outright rather than to a remembered value.
        engine::setLogLevel(engine::LogLevel::Debug);
        engine::FileUtils::getInstance()->setDelegate(previousDelegate);
        engine::FileUtils::getInstance()->setSearchPaths(previousRoots);
        kx::SingletonT<kx::SoundManager>::getInstance()->clear();
        kx::SingletonT<kx::MultiLanguageManager>::getInstance()->clear();
        kx::SingletonT<kx::TeachDataManager>::getInstance()->clear();
    }
    std::vector<std::string> previousRoots;
    std::shared_ptr<engine::FileUtilsDelegate> previousDelegate;
    // As a member it lives until the fixture is destroyed, so it covers TearDown too.
    testsupport::QuietLog quiet;
};

TEST_P(InterfaceFuzzTest, TruncatedAndFlippedCopiesNeverCrashOrHang) {
    const Loader& loader = GetParam();
    const Bytes valid = loader.fixture();
    // Empty bytes would leave nothing to truncate or damage, and the test would pass without
    // testing anything.
    ASSERT_FALSE(valid.empty());
    // The intact bytes go first, so a fault that needs no damage shows up before any altered copy
    // is tried.
    loader.loadAndWalk(valid);
    testsupport::forEachTruncation(valid, loader.loadAndWalk);
    testsupport::forEachDamagedCopy(valid, 20261231u, 1500, loader.loadAndWalk);
}

INSTANTIATE_TEST_SUITE_P(Loaders, InterfaceFuzzTest, ::testing::ValuesIn(loaders()),
                         [](const ::testing::TestParamInfo<Loader>& info) {
                             std::string name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the rest is dropped: "sound table" becomes "soundtable".
                             // Two loader names must therefore differ in more than spaces or
                             // punctuation.
                             for (char c : std::string(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

}  // namespace
