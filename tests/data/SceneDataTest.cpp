/*
 * Builds scene files as hex text and reads them through the shared scene manager, first from
 * memory and later by scene id from a temporary asset folder. The route by id needs the common
 * data loaded beforehand, because its clip-texture list turns the id into a file name. The tests
 * check bounds, the width and sign of stored values, and that a failed load keeps the earlier
 * actors. The last one is separate and checks how a scene node derives its position and draw
 * order.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "engine/testing/TempFiles.h"
#include "qorCore/base/GlobleConfig.h"
#include "qorCore/component/editorData/SceneNode.h"
#include "qorCore/data/InputStream.h"

namespace {

using datatest::Bytes;
using datatest::hex;
using datatest::LogCapture;
using datatest::str;

// Spells consecutive numbers as two-byte values, high byte first: values(100, 2) gives "00 64 00
// 65 ".
std::string values(int from, int count) {
    // Two pairs of digits, each with a space, take six characters and the terminator a seventh.
    // The masks hold each pair to two digits, so the text fits.
    char buffer[8];
    std::string out;
    for (int v = from; v < from + count; ++v) {
        std::snprintf(buffer, sizeof(buffer), "%02X %02X ", (v >> 8) & 0xff, v & 0xff);
        out += buffer;
    }
    return out;
}

// Header ("hdr", 42, "s2", "", "s4"); classes "tree" (AI id 5, type 3, flag
// 0xFF) and "rock" (AI id 0xFFFF, type -2, flag 1); actors with 14 values
// (0..13, data type 0x81) and 13 values (100..112, data type 2).
std::string sceneFile(const std::string& classCount = "00 02",
                      const std::string& secondValueCount = "00 0D") {
    // The parameters replace only the counts; the records behind them stay as they are, which is
    // how a count can be made to disagree with its data.
    return str("hdr") + "00 00 00 2A" + str("s2") + str("") + str("s4") + "|" + classCount +
           "| 00 05 03 FF " + str("tree") + "| FF FF FE 01 " + str("rock") + "| 00 02" + "|" + str("") +
           str("") + str("") + "00 00 | 00 0E " + values(0, 14) + "81" + "|" + str("x") + str("") + str("") +
           "00 07 |" + secondValueCount + values(100, 13) + "02" + "| 00 00";
}

class SceneDataTest : public datatest::DataTest {
protected:
    static kx::SceneDataManager* scene() { return kx::SingletonT<kx::SceneDataManager>::getInstance(); }
    bool load(const std::string& text) {
        Bytes bytes = hex(text);
        kx::InputStream s(bytes.data(), bytes.size());
        return scene()->initWithStream(s, "Scene/level.sc");
    }
};

TEST_F(SceneDataTest, ClassesAndActorsAreReadAndBoundsChecked) {
    ASSERT_TRUE(load(sceneFile()));
    auto* d = scene();
    EXPECT_EQ(d->getHeaderValue(), 42);
    EXPECT_EQ(d->getHeaderString(0), "hdr");
    // The header number sits between the strings in the file but takes no string index: "hdr" is 0
    // and "s4" is 3.
    EXPECT_EQ(d->getHeaderString(3), "s4");
    EXPECT_EQ(d->getClassCount(), 2);
    EXPECT_EQ(d->getObjectClassName(0), "tree");
    EXPECT_EQ(d->getObjectClassFlag(0), 255);
    // The type byte is signed, so 0xFE is -2, while the flag 0xFF reads as 255 and the id 0xFFFF
    // as 65535.
    EXPECT_EQ(d->getObjectClassAIType(1), -2);
    EXPECT_EQ(d->getObjectClassAIID(1), 65535);
    EXPECT_EQ(d->getObjectClassAIID(0), 5);
    EXPECT_EQ(d->getActorCount(), 2);
    EXPECT_EQ(d->getObjectDataTypeByActorID(0), 0x81);
    EXPECT_EQ(d->getObjectBaseInfo(0, 13), 13);
    EXPECT_EQ(d->getObjectBaseInfo(0, 14), 0);  // index equal to the value count
    EXPECT_EQ(d->getObjectBaseInfo(1, 0), 100);
    // Actor 0's values equal their indexes, so the answer 5 shows that the last two arguments are
    // added: 2 + 3. With 2 + 30 the index is 32, beyond the 14 values, and the answer is 0.
    EXPECT_EQ(d->getObjectExInfo(0, 2, 3), 5);
    EXPECT_EQ(d->getObjectExInfo(0, 2, 30), 0);

    d->setObjectBaseInfo(0, 1, 70000);  // stored as 16 bits
    // 70000 - 65536 leaves 4464.
    EXPECT_EQ(d->getObjectBaseInfo(0, 1), static_cast<short>(70000));
    // Actor 5 does not exist and -1 is no value index; both writes only have to return.
    d->setObjectBaseInfo(5, 0, 1);
    d->setObjectBaseInfo(0, -1, 1);

    // Indexes outside the lists answer defaults instead of reading past them.
    EXPECT_EQ(d->getObjectClassName(2), "");
    EXPECT_EQ(d->getObjectClassFlag(-1), 0);
    EXPECT_EQ(d->getObjectClassAIID(9), 0);
    EXPECT_EQ(d->getObjectDataTypeByActorID(2), 0);
    EXPECT_EQ(d->getObjectBaseInfo(-1, 0), 0);
}

TEST_F(SceneDataTest, NegativeCountsAndShortFilesAreRejected) {
    ASSERT_TRUE(load(sceneFile()));
    const std::string good = sceneFile();
    // The counts are -2 classes, -13 values and 14 values where 13 exist. In the third case the
    // extra value swallows "02 00" and the data type takes the next "00", so nothing is left for
    // the closing two bytes. The fourth case loses one of those two bytes.
    for (const std::string& text : {sceneFile("FF FE"), sceneFile("00 02", "FF F3"),
                                    sceneFile("00 02", "00 0E"), good.substr(0, good.size() - 3)}) {
        LogCapture log;
        EXPECT_FALSE(load(text));
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(scene()->getActorCount(), 2);
    }
}

TEST_F(SceneDataTest, ScenesAreFoundByIdThroughTheCommonData) {
    engine::testing::TempAssetRoot root;
    // Scene common data whose first clip-texture list names the scene "lvl".
    root.write("Scene/scene.config", hex("00 00 00 00 00 00 00 00 00 00 | 00 01 " + str("lvl") + str("") +
                                         str("") + str("") + "| 00 00"));
    // Id 0 leads to "lvl" and so to this path, "Scene/" + name + ".sc".
    root.write("Scene/lvl.sc", hex(sceneFile()));
    ASSERT_TRUE(common()->initWithFile("Scene/scene.config"));

    std::vector<std::tuple<signed char, short>> info = scene()->loadSceneObjectInfo(0);
    EXPECT_EQ(scene()->getActorCount(), 0);  // reading the list leaves the manager as it is
    ASSERT_EQ(info.size(), 2u);
    // The data type is a signed byte here, so 0x81 is -127, whereas getObjectDataTypeByActorID
    // gives it as 129.
    EXPECT_EQ(info[0], std::make_tuple(static_cast<signed char>(0x81), short(13)));
    // Actor 0 reports 13, its value at index 13. Actor 1 has 13 values, ending at index 12, and
    // reports -1.
    EXPECT_EQ(info[1], std::make_tuple(static_cast<signed char>(2), short(-1)));

    EXPECT_TRUE(scene()->initWithSceneID(0));
    EXPECT_EQ(scene()->getSceneID(), 0);
    EXPECT_EQ(scene()->getActorCount(), 2);

    LogCapture log;
    EXPECT_FALSE(scene()->initWithSceneID(1));  // no such entry: an empty name
    EXPECT_TRUE(log.contains("LoadFile :Scene/.sc Failed!"));
    EXPECT_TRUE(scene()->loadSceneObjectInfo(1).empty());
}

TEST(SceneNodeTest, PlacesItselfFromSceneCoordinates) {
    kx::GlobleConfig* config = kx::SingletonT<kx::GlobleConfig>::getInstance();
    // The configuration is a shared instance, so its design size is saved here and put back at the
    // end for later tests.
    const engine::Size savedDesign = config->designSize;
    config->designSize = engine::Size(854, 480);
    {
        // The inner block makes the test let go of the node before the autorelease pool is cleared
        // and the design size restored.
        engine::RefPtr<kx::SceneNode> node(kx::SceneNode::create());
        ASSERT_TRUE(node);
        EXPECT_TRUE(node->isCascadeColorEnabled());
        EXPECT_TRUE(node->isCascadeOpacityEnabled());
        node->setScenePosition(100, 50);
        int visits = 0;
        node->setVisitCallback([&](kx::SceneNode* n) {
            ++visits;
            n->setForceZOrder(4);
        });
        node->visit(nullptr, engine::Mat4(), 0);
        EXPECT_EQ(visits, 1);
        // Scene coordinates run downwards from the top of the design area: y is 480 - 50 = 430,
        // and x is unchanged.
        EXPECT_EQ(node->getPosition(), engine::Vec2(100, 430));
        EXPECT_EQ(node->getLocalZOrder(), 4);
        node->setLocalZOrder(1);
        node->doUpdataPostionLogic();  // the force z order wins again
        EXPECT_EQ(node->getLocalZOrder(), 4);
    }
    engine::AutoreleasePool::instance().clear();
    config->designSize = savedDesign;
}

}  // namespace
