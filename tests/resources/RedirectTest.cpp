#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/testing/TempFiles.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/data/FileEncryptManager.h"
#include "qorCore/data/InputStream.h"
#include "tests/support/BuiltContent.h"
#include "tests/support/HexBytes.h"
#include "tests/support/LogCapture.h"

namespace {

using testsupport::asText;
using testsupport::Bytes;
using testsupport::hex;
using testsupport::hexByte;

// A piece name as the index stores it: length, a free byte, the key byte
// 5C and the name XORed with 5C.
std::string scrambled(const std::string& name) {
    std::string out = hexByte(static_cast<unsigned>(name.size() >> 8)) +
                      hexByte(static_cast<unsigned>(name.size() & 0xff)) + hexByte(0x00) + hexByte(0x5c);
    for (unsigned char c : name) out += hexByte(c ^ 0x5cu);
    return out;
}

// key (16 bits, low byte used), head length, first piece, second piece.
Bytes pieceIndex(const std::string& keyAndHead, const std::string& first, const std::string& second) {
    return hex(keyAndHead + "|" + scrambled(first) + "|" + scrambled(second));
}

class RedirectTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager()->reset();
        manager()->setAssetRoot(root.path());
        manager()->active();
    }
    void TearDown() override { manager()->reset(); }
    static kx::FileEncryptManager* manager() { return kx::SingletonT<kx::FileEncryptManager>::getInstance(); }
    static std::string readText(const std::string& name) {
        return engine::FileUtils::getInstance()->getStringFromFile(name);
    }
    engine::testing::TempAssetRoot root;
};

TEST_F(RedirectTest, PieceNamesInTheIndexAreScrambledWithTheirOwnKey) {
    // "p1" XOR 5C is 2C 6D.
    EXPECT_EQ(hex(scrambled("p1")), hex("00 02 00 5C 2C 6D"));
}

TEST_F(RedirectTest, IndexedFileIsTheUnscrambledFirstPieceThenTheSecond) {
    root.write("A.txt", std::string("ORIGINAL"));
    root.write("A.txt.meta", pieceIndex("00 5A | 04", "pieces/p1", "pieces/p2"));
    root.write("pieces/p1", hex("1B 18 19 1E | 45 46"));  // "ABCD" XOR 5A, then "EF"
    root.write("pieces/p2", std::string("GH"));
    EXPECT_EQ(readText("A.txt"), "ABCDEFGH") << "the file itself is never read";
    kx::InputStream stream("A.txt");
    EXPECT_EQ(stream.getLength(), 8u);
    EXPECT_EQ(stream.ReadUInt8(), 'A');
    EXPECT_EQ(asText(manager()->getUnencryptData("A.txt.meta").bytes()), "ABCDEFGH");
    EXPECT_EQ(manager()->getUnencryptString(root.fullPath("A.txt.meta")), "ABCDEFGH");
}

TEST_F(RedirectTest, OnlyTheKeysLowByteScramblesAndAHeadOfZeroOrLessScramblesNothing) {
    struct Case {
        const char* keyAndHead;
        const char* expected;
    };
    const Case cases[] = {
        {"12 20 | 02", "abCDxy"},  // key 1220: only 20 is used
        {"00 20 | 00", "ABCDxy"}, {"00 20 | FF", "ABCDxy"},
        {"00 20 | 80", "ABCDxy"}, {"00 00 | 04", "ABCDxy"},
    };
    root.write("first", std::string("ABCD"));
    root.write("second", std::string("xy"));
    for (const Case& c : cases) {
        root.write("B.bin.meta", pieceIndex(c.keyAndHead, "first", "second"));
        EXPECT_EQ(readText("B.bin"), c.expected) << c.keyAndHead;
    }
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist("B.bin")) << "found through its index alone";
}

TEST_F(RedirectTest, PieceMayItselfBeRedirected) {
    root.write("outer.meta", pieceIndex("00 00 | 00", "inner", "tail"));
    root.write("inner.meta", pieceIndex("00 01 | 01", "a", "b"));
    root.write("a", hex("40"));  // "A" XOR 01
    root.write("b", std::string("B"));
    root.write("tail", std::string("C"));
    EXPECT_EQ(readText("outer"), "ABC");
}

TEST_F(RedirectTest, IndexesThatLeadBackToThemselvesFailWithAClearError) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, Bytes>> files;
        const char* read;
    };
    const Case cases[] = {
        {"names itself", {{"self.meta", pieceIndex("00 00 | 00", "self", "x")}, {"x", hex("00")}}, "self"},
        {"names itself second",
         {{"self2.meta", pieceIndex("00 00 | 00", "x", "self2")}, {"x", hex("00")}},
         "self2"},
        {"a cycle of two",
         {{"one.meta", pieceIndex("00 00 | 00", "two", "x")},
          {"two.meta", pieceIndex("00 00 | 00", "one", "x")},
          {"x", hex("00")}},
         "one"},
    };
    for (const Case& c : cases) {
        for (const auto& file : c.files) root.write(file.first, file.second);
        testsupport::LogCapture log;
        EXPECT_EQ(readText(c.read), "") << c.name;
        EXPECT_TRUE(log.contains("redirection loop")) << c.name << "\n" << log.all();
    }
}

TEST_F(RedirectTest, ChainsDeeperThanAnyEditorWritesAreRefused) {
    for (int i = 0; i < 12; ++i)
        root.write("d" + std::to_string(i) + ".meta",
                   pieceIndex("00 00 | 00", "d" + std::to_string(i + 1), "x"));
    root.write("d12", std::string("end"));
    root.write("x", std::string(""));
    testsupport::LogCapture log;
    EXPECT_EQ(readText("d0"), "");
    EXPECT_TRUE(log.contains("deeper than")) << log.all();
}

TEST_F(RedirectTest, ShortOrMissingPiecesFailWithoutWritingPastThePiece) {
    struct Case {
        const char* name;
        Bytes index;
        const char* expectedLog;
    };
    root.write("three", std::string("abc"));
    root.write("empty", std::string(""));
    const Case cases[] = {
        {"head longer than the first piece", pieceIndex("00 5A | 0A", "three", "empty"),
         "fewer than its scrambled head"},
        {"head on an empty piece", pieceIndex("00 5A | 01", "empty", "three"),
         "fewer than its scrambled head"},
        {"missing first piece", pieceIndex("00 5A | 00", "absent", "three"), "cannot be read"},
        {"missing second piece", pieceIndex("00 5A | 00", "three", "absent"), "cannot be read"},
        {"index cut short", hex("00 5A 04 00 05 00"), "truncated piece index"},
        {"empty index", Bytes{}, "cannot be read"},
    };
    for (const Case& c : cases) {
        root.write("S.meta", c.index);
        testsupport::LogCapture log;
        EXPECT_EQ(readText("S"), "") << c.name;
        EXPECT_TRUE(log.contains(c.expectedLog)) << c.name << "\n" << log.all();
    }
    root.write("S.meta", pieceIndex("00 5A | 00", "empty", "three"));
    EXPECT_EQ(readText("S"), "abc") << "an empty piece is fine";
}

TEST_F(RedirectTest, PiecesResolveOnlyInsideTheAssetRoot) {
    engine::testing::TempDir outside;
    outside.write("secret", std::string("SECRET"));
    const std::string escape =
        "../" + outside.path().substr(outside.path().rfind('/', outside.path().size() - 2) + 1);
    const std::string refused[] = {"../secret",      "/etc/passwd",     outside.fullPath("secret"),
                                   "a/../../secret", escape + "secret", ".."};
    for (const std::string& piece : refused) {
        root.write("R.meta", pieceIndex("00 00 | 00", piece, "x"));
        root.write("x", std::string("x"));
        testsupport::LogCapture log;
        EXPECT_EQ(readText("R"), "") << piece;
        EXPECT_TRUE(log.contains("refused the piece")) << piece << "\n" << log.all();
    }
    EXPECT_TRUE(kx::FileUtilsExtendAndroid::isAcceptedPiecePath("..hidden/a..b"));
    EXPECT_TRUE(kx::FileUtilsExtendAndroid::isAcceptedPiecePath("a/./b"));
}

// An index in another searched directory (a download folder, say) is never
// consulted, so it cannot stand in for an asset.
TEST_F(RedirectTest, IndexesOutsideTheAssetRootAreIgnored) {
    engine::testing::TempDir downloads;
    downloads.write("D.txt", std::string("real"));
    downloads.write("D.txt.meta", pieceIndex("00 00 | 00", "x", "x"));
    root.write("x", std::string("fake"));
    engine::FileUtils::getInstance()->addSearchPath(downloads.path());
    EXPECT_EQ(readText("D.txt"), "real");
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist("E.txt"));
    downloads.write("E.txt.meta", pieceIndex("00 00 | 00", "x", "x"));
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist("E.txt"));
    // A name that climbs out of the root is not redirected either.
    const std::string up =
        "../" + downloads.path().substr(downloads.path().rfind('/', downloads.path().size() - 2) + 1);
    EXPECT_EQ(readText(up + "D.txt"), "real");
}

// The launch names the asset directory; the order of the search roots has no
// say. With a download folder searched first, its ".meta" for a shipped file
// must not make that file read as the folder's bytes.
TEST_F(RedirectTest, TheAssetRootIsTheApplicationsAssetDirectoryNotTheFirstSearchRoot) {
    manager()->reset();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string savedAssets = files->getAssetDirectory();
    root.write("shipped.txt", std::string("shipped"));
    engine::testing::TempAssetRoot downloads;  // built last: the first search root
    downloads.write("shipped.txt.meta", pieceIndex("00 00 | 00", "fake", "fake"));
    downloads.write("fake", std::string("FAKE"));
    ASSERT_EQ(files->getSearchPaths().front(), downloads.path());

    files->setAssetDirectory(root.path());
    manager()->active();
    auto* installed = dynamic_cast<kx::FileUtilsExtendAndroid*>(files->getDelegate().get());
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(installed->getAssetRoot(), root.path());
    EXPECT_EQ(readText("shipped.txt"), "shipped");

    // No asset directory named: no redirection at all, whatever the roots are.
    manager()->reset();
    files->setAssetDirectory("");
    testsupport::LogCapture log;
    manager()->active();
    EXPECT_EQ(dynamic_cast<kx::FileUtilsExtendAndroid*>(files->getDelegate().get()), nullptr);
    EXPECT_TRUE(log.contains("no asset directory is set")) << log.all();
    EXPECT_EQ(readText("shipped.txt"), "shipped");
    files->setAssetDirectory(savedAssets);
}

TEST_F(RedirectTest, ActivationInstallsOneDelegateAndResetPutsTheOldOneBack) {
    auto installed = engine::FileUtils::getInstance()->getDelegate();
    EXPECT_NE(dynamic_cast<kx::FileUtilsExtendAndroid*>(installed.get()), nullptr);
    manager()->active();
    EXPECT_EQ(engine::FileUtils::getInstance()->getDelegate(), installed);
    manager()->reset();
    EXPECT_EQ(
        dynamic_cast<kx::FileUtilsExtendAndroid*>(engine::FileUtils::getInstance()->getDelegate().get()),
        nullptr);
}

TEST_F(RedirectTest, RootThatIsNotADirectoryKeepsTheEnginesReads) {
    manager()->reset();
    auto before = engine::FileUtils::getInstance()->getDelegate();
    manager()->setAssetRoot(root.fullPath("no-such-dir"));
    testsupport::LogCapture log;
    manager()->active();
    EXPECT_TRUE(manager()->isActive());
    EXPECT_EQ(engine::FileUtils::getInstance()->getDelegate(), before);
    EXPECT_TRUE(log.contains("not a directory")) << log.all();
}

}  // namespace
