/*
 * Parses animation clips, given as hex text, builder output or files, and checks the tables that
 * AnimationData answers from. A clip is a row of sections: images, pieces, frames with their
 * elements, actions with their sequences, boxes and styles. Actions and frames find their parts
 * through start tables, and a sequence leads to a frame, which names its boxes. Most tests parse
 * one hand-written clip again for themselves and share no state. The others use damaged, empty or
 * inconsistent clips to pin what the getters answer when a reference leads nowhere.
 */
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/testing/TempFiles.h"
#include "qorCore/animation/AnimationData.h"
#include "qorCore/data/InputStream.h"

namespace {

using animtest::Bytes;
using animtest::hex;
using animtest::str;
using kx::AnimationData;
using Rect = engine::Rect;

// A clip file written by hand from the format, one section per line.
Bytes handWrittenClip() {
    // Starts tables have one entry more than they have owners: actions with 2 and 1 sequences
    // store 0000 0002 0003. Each frame has two bytes for its boxes, collision first, so 00 01 01
    // 00 means boxes 0 and 1 for frame 0, then 1 and 0 for frame 1. A sequence is four base
    // values, a duration byte, frame, sound, two more values, and then counted lists of custom
    // values and zones.
    return hex("01 01 |" + str("a.png") + "01 " + str("s") +               // header, image + 1 suit
               "0002 | 00 0000 0000 0010 0008 | 00 0010 0000 0008 0010 |"  // 2 pieces
               "0002 aa bb 0001 0002 0003 |"                               // block A: 2 bytes, 3 values
               "0001 deadbeef |"                                           // block B
               "0002 | 00 01 01 00 | 01 02 | 0000 0001 0003 |"             // 2 frames
               "0003 | 00 0000 0005 000a 0000 0000 ffff 0000"              // element 0
               "     | 01 0001 fffe 0000 0001 0002 0000 0003"              // element 1
               "     | 04 0000 0000 0000 0000 0000 0000 0000 |"            // element 2
               "0002 | 00 01 | 02 01 | 0000 0002 0003 |"                   // 2 actions
               "0003 | 0000 0000 0007 0000 03 0000 ffff 0000 0000 0001 ffff 002a"         // sequence 0
               "       0001 0005 0001 0002 0003 0004"                                     //   one zone
               "     | 0000 0000 0000 0000 02 0001 0004 0000 0000 0000 0000"              // sequence 1
               "     | 0000 0000 0000 0000 01 0000 ffff 0000 0000 0001 ffff 0063 0000 |"  // sequence 2
               "0002 0002 | 0000 0000 000a 0014 | 0005 0005 0006 0008"                    // collision boxes
               "          | 0001 0002 0003 0004 | fff6 fff6 000a 000a |"                  // attack boxes
               "0001 0102030405 |"                                                        // block C
               "0001 001e 00000096 00000032 80ff0000");                                   // one style
}

// Returns null when the load fails, so callers can simply assert on the pointer. A test that wants
// to look at a half-loaded object has to call initWithStream itself.
std::shared_ptr<AnimationData> parse(const Bytes& bytes, bool* consumedAll = nullptr) {
    kx::InputStream stream(bytes.data(), bytes.size());
    auto data = std::make_shared<AnimationData>();
    const bool ok = data->initWithStream(stream);
    // Set after a failed load as well. On success it shows that the reader and the bytes agree on
    // the length of the sections, as a miscounted section could otherwise pass unnoticed.
    if (consumedAll) *consumedAll = stream.isEnd();
    return ok ? data : nullptr;
}

TEST(AnimationData, DecodesEverySectionOfAHandWrittenFile) {
    bool consumedAll = false;
    auto data = parse(handWrittenClip(), &consumedAll);
    ASSERT_TRUE(data);
    EXPECT_TRUE(consumedAll);

    EXPECT_EQ(data->getKind(), 1);
    ASSERT_EQ(data->getImageCount(), 1);
    EXPECT_EQ(data->getImageName(0), "a.png");
    EXPECT_EQ(data->getImagePath(0), "vfs/a.png");
    // The suit is stored as "s" and gets its extension when the path is made, while the image name
    // already has one.
    EXPECT_EQ(data->getSuitPaths(0), std::vector<std::string>{"vfs/s.png"});

    ASSERT_EQ(data->getPieceCount(), 2);
    EXPECT_EQ(data->getPiece(1)->rect, Rect(16, 0, 8, 16));

    ASSERT_EQ(data->getFrameCount(), 2);
    // The largest element count of a single frame, not the sum: the frames have 1 and 2 elements.
    EXPECT_EQ(data->getMaxElementCount(), 2);
    EXPECT_EQ(data->getFrameElementCount(1), 2);
    const AnimationData::Element* e = data->getFrameElement(0, 0);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->point, engine::Vec2(5, -10)) << "y is kept pointing up";
    EXPECT_EQ(e->style, -1);
    // The bytes fffe are read as a signed value, -2.
    EXPECT_EQ(data->getFrameElement(1, 0)->point, engine::Vec2(-2, 0));
    EXPECT_EQ(data->getFrameElement(1, 1)->transform, 4);

    ASSERT_EQ(data->getActionCount(), 2);
    EXPECT_EQ(data->getSequenceCount(0), 2);
    EXPECT_EQ(data->getSequenceCount(1), 1);
    EXPECT_EQ(data->getSequence(0, 1)->sound, 4);
    EXPECT_EQ(data->getSequence(0, 0)->duration, 3);
    // Sequences lie in one flat table. Action 1 starts at 2, so its sequence 0 is entry 2, and
    // both calls must give the same address.
    EXPECT_EQ(data->getSequence(1, 0), data->getSequenceAt(2));

    const AnimationData::Style* style = data->getStyle(0);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->rotation, 30);
    // Scales are stored in hundredths: 0x96 = 150 gives 1.5 and 0x32 = 50 gives 0.5.
    EXPECT_FLOAT_EQ(style->scaleX, 1.5f);
    EXPECT_FLOAT_EQ(style->scaleY, 0.5f);
    EXPECT_EQ(style->opacity, 128);
    EXPECT_EQ(style->color, engine::Color3B(255, 0, 0));
}

TEST(AnimationData, KeyFrameDataIsFoundByPositionAndKey) {
    auto data = parse(handWrittenClip());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->getKeyFrameBaseData(0, 0, AnimationData::KeyFrameBase2), 7);
    EXPECT_TRUE(data->isKeyFrameBaseDataExist(0, 0, AnimationData::KeyFrameBase2));
    // A base value of 0 is not stored.
    EXPECT_FALSE(data->isKeyFrameBaseDataExist(0, 0, AnimationData::KeyFrameBase0));
    EXPECT_EQ(data->getKeyFrameBaseData(0, 0, AnimationData::KeyFrameBase0), 0);
    // A zone is stored as x, y, width and height, so 1 2 3 4 comes back unchanged. The boxes are
    // stored as two corners, and the same numbers give another rectangle there.
    EXPECT_EQ(data->getKeyFrameCustomZoneData(0, 0, 5), Rect(1, 2, 3, 4));
    EXPECT_TRUE(data->hasKeyFrameData(0, 0));
    // Sequence 1 has four base values of 0 and empty lists, so nothing is stored for it. Sequence
    // 2, asked for as (1, 0) below, has a single custom value, and that is enough.
    EXPECT_FALSE(data->hasKeyFrameData(0, 1));
    EXPECT_TRUE(data->hasKeyFrameData(1, 0));
}

TEST(AnimationData, NegativeKeysOfDifferentSequencesStayApart) {
    // Sequences 0 and 2 both carry custom key -1; a key that sign-extended
    // into the sequence bits would make them one entry.
    auto data = parse(handWrittenClip());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->getKeyFrameCustomData(0, 0, -1), 42);
    // Position (1, 0) is sequence 2 of the flat table, whose value 0x63 is 99. If the two keys
    // met, one of the values 42 and 99 would hide the other.
    EXPECT_EQ(data->getKeyFrameCustomData(1, 0, -1), 99);
    EXPECT_NE(AnimationData::keyFrameKey(0, -1), AnimationData::keyFrameKey(2, -1));
}

TEST(AnimationData, PositionsOutsideTheTablesHaveNoKeyFrames) {
    auto data = parse(handWrittenClip());
    ASSERT_TRUE(data);
    struct Case {
        int action, sequence;
    };
    // (0, 2) would address sequence 2, which belongs to action 1.
    for (Case c : {Case{-1, 0}, Case{2, 0}, Case{0, 2}, Case{0, -1}, Case{1, 1}}) {
        SCOPED_TRACE(testing::Message() << "(" << c.action << ", " << c.sequence << ")");
        // Key -1 is the one to ask for, because sequence 2 really has it: without a check against
        // the sequence count of action 0, position (0, 2) would answer 99 instead of 0.
        EXPECT_EQ(data->getKeyFrameCustomData(c.action, c.sequence, -1), 0);
        EXPECT_FALSE(data->isKeyFrameCustomDataExist(c.action, c.sequence, -1));
        EXPECT_FALSE(data->isKeyFrameBaseDataExist(c.action, c.sequence, AnimationData::KeyFrameBase2));
        EXPECT_EQ(data->getKeyFrameCustomZoneData(c.action, c.sequence, 5), Rect::ZERO);
        EXPECT_FALSE(data->hasKeyFrameData(c.action, c.sequence));
        // Case (1, 1) is one step past the whole table, as action 1 starts at 2 and 2 + 1 = 3
        // while three sequences exist.
        EXPECT_EQ(data->getSequence(c.action, c.sequence), nullptr);
    }
}

TEST(AnimationData, BoxesFollowTheFrameOfTheSequence) {
    auto data = parse(handWrittenClip());
    ASSERT_TRUE(data);
    struct Case {
        int action, sequence;
        Rect collision, attack;
    };
    // Boxes are stored as left, top, right and bottom and answered with a size. Collision box 1 is
    // 5 5 6 8, which gives Rect(5, 5, 1, 3), and attack box 1 runs from -10 to 10 and is 20 wide.
    // Positions outside the tables fall back to frame 0 instead of giving an empty box.
    const Case cases[] = {
        {0, 0, Rect(0, 0, 10, 20), Rect(-10, -10, 20, 20)},  // frame 0: boxes 0 and 1
        {0, 1, Rect(5, 5, 1, 3), Rect(1, 2, 2, 2)},          // frame 1: boxes 1 and 0
        {1, 0, Rect(0, 0, 10, 20), Rect(-10, -10, 20, 20)},  // sequence 2 shows frame 0
        {7, 0, Rect(0, 0, 10, 20), Rect(-10, -10, 20, 20)},  // outside: frame 0
        {-1, 3, Rect(0, 0, 10, 20), Rect(-10, -10, 20, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.action << ", " << c.sequence << ")");
        EXPECT_EQ(data->getCollisionBox(c.action, c.sequence), c.collision);
        EXPECT_EQ(data->getAttackBox(c.action, c.sequence), c.attack);
    }
}

TEST(AnimationData, EmptyFileParsesToAnAnimationWithoutActions) {
    // Block A count -1 reads nothing more; one frame start and one sequence
    // start remain for the zero counts.
    bool consumedAll = false;
    // After ffff come eleven int16 zeros: the count of block B, frame count and start, element
    // count, action count and start, sequence count, two box counts, the count of block C and the
    // style count.
    auto data =
        parse(hex("00 00 0000 ffff 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000"), &consumedAll);
    ASSERT_TRUE(data);
    EXPECT_TRUE(consumedAll);
    EXPECT_EQ(data->getActionCount(), 0);
    EXPECT_EQ(data->getMaxElementCount(), 0);
    // Asking for frame 0 of a clip without frames must give 0 and not read the count table.
    EXPECT_EQ(data->getFrameElementCount(0), 0);
    // No frame exists, so there is no frame byte 0 to read a box through.
    EXPECT_EQ(data->getCollisionBox(-1, 0), Rect::ZERO);
    EXPECT_EQ(data->getAttackBox(0, 0), Rect::ZERO);
}

TEST(AnimationData, BlockACountZeroStillReadsOneValue) {
    // Holds ten of the eleven zeros that follow block A. The first text below adds the eleventh
    // itself, after the value 1234.
    const std::string tail = "0000 0000 0000 0000 0000 0000 0000 0000 0000 0000";
    bool consumedAll = false;
    // Block A has one value more than its count: 3 values for 2 in the hand-written clip, 1 for 0
    // here, and none for -1 in the empty one.
    EXPECT_TRUE(parse(hex("00 00 0000 0000 1234 0000" + tail), &consumedAll));
    EXPECT_TRUE(consumedAll);
    // Without the value the rest of the file is one int16 short.
    EXPECT_FALSE(parse(hex("00 00 0000 0000 0000" + tail)));
}

// An image whose record is cut enters none of the image tables, so a failed
// load still answers every image it counts.
TEST(AnimationData, ACutImageRecordLeavesTheImageTablesInStep) {
    // The header promises two images and only the first is whole, so each case below breaks off
    // somewhere in the second.
    const std::string first = "01 02 |" + str("a.png") + "01" + str("s") + "|";
    // The first case claims 5 suits with two bytes left, the second a suit name of 5 letters with
    // two present, and the third an image name of 9 letters with four present.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"suit count beyond the data", first + str("b") + "05 | 00 01"},
        {"suit name cut", first + str("b") + "01 | 00 05 61 62"},
        {"image name cut", first + "00 09 61 62 63 64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = hex(c.text);
        kx::InputStream stream(bytes.data(), bytes.size());
        // Made here instead of through parse(), which drops the object when a load fails; the
        // tables left in it are what this test is about.
        AnimationData data;
        EXPECT_FALSE(data.initWithStream(stream));
        // The count is of images read whole, 1, and not the 2 of the header, so a loop up to it
        // finds a path and a suit list for each image.
        ASSERT_EQ(data.getImageCount(), 1);
        EXPECT_EQ(data.getImagePath(0), "vfs/a.png");
        EXPECT_EQ(data.getSuitPaths(0), std::vector<std::string>{"vfs/s.png"});
        // The name of image b was readable in two of the cases, but it must not be kept without
        // its suits.
        EXPECT_EQ(data.getImageName(1), "");
        EXPECT_TRUE(data.getSuitPaths(1).empty());
    }
}

TEST(AnimationData, IndexesOutsideTheirTablesAnswerNone) {
    // Frame 0 names box 9 and 7, holds one element whose piece is 7 and
    // style 5; frame 1 claims 3 elements from start 1 of 2; the sequence
    // shows frame 9.
    const Bytes bytes =
        hex("00 00 | 0001 00 0000 0000 0004 0004 | ffff | 0000 |"
            "0002 | 09 07 00 00 | 01 03 | 0000 0001 0002 |"
            "0002 | 00 0007 0000 0000 0000 0000 0005 0000 | 00 0000 0000 0000 0000 0000 ffff 0000 |"
            "0001 | 00 | 01 | 0000 0001 |"
            "0001 | 0000 0000 0000 0000 01 0009 ffff 0000 0000 0000 0000 |"
            "0001 0001 | 0000 0000 0001 0001 | 0000 0000 0002 0002 |"
            "0000 | 0001 0000 00000064 00000064 ffffffff");
    auto data = parse(bytes);
    // The load succeeds although references between the sections lead nowhere. They are checked
    // when they are used, so the getters have to answer for a bad index.
    ASSERT_TRUE(data);
    EXPECT_EQ(data->getCollisionBox(0, 0), Rect::ZERO) << "frame 9 does not exist";
    // Action 5 does not exist, so the lookup falls back to frame 0, and that frame names a box
    // outside a table of one.
    EXPECT_EQ(data->getCollisionBox(5, 0), Rect::ZERO) << "frame 0 names collision box 9";
    EXPECT_EQ(data->getAttackBox(5, 0), Rect::ZERO) << "frame 0 names attack box 7";
    const AnimationData::Element* e = data->getFrameElement(0, 0);
    ASSERT_TRUE(e);
    // The element keeps the index it was given, 7, and the piece lookup answers null, so whoever
    // draws an element must test its piece and style.
    EXPECT_EQ(data->getPiece(e->piece), nullptr);
    EXPECT_EQ(data->getStyle(e->style), nullptr);
    // Frame 1 starts at element 1 of 2, so of the 3 it claims only 2 - 1 = 1 is left. The element
    // asked for next would be entry 2, past the end.
    EXPECT_EQ(data->getFrameElementCount(1), 1) << "cut to the elements that exist";
    EXPECT_EQ(data->getFrameElement(1, 1), nullptr);
    EXPECT_EQ(data->getImageName(0), "");
    EXPECT_TRUE(data->getSuitPaths(3).empty());
}

TEST(AnimationData, BuilderOutputReadsBackAsItsSource) {
    // Most optional fields are left out somewhere, such as the suits of glow.png, the style of the
    // second element and the boxes and lists of the last sequences, so the defaults of the builder
    // are read back too.
    const Bytes bytes = animtest::built("clip", R"({
        "kind": 2,
        "images": [{"name": "coin.png", "suits": ["coin_gold", "coin_red"]}, {"name": "glow.png"}],
        "pieces": [{"image": 1, "rect": [1, 2, 3, 4]}],
        "blockA": {"bytes": [9], "values": [1, 2]},
        "blockB": [7, 8],
        "frames": [{"collision": 0, "attack": 0, "elements": [
                       {"transform": 3, "piece": 0, "x": 4, "y": 6, "style": 0, "e": [1, 2, 3]},
                       {"piece": 0}]},
                   {"collision": 0, "attack": 0}],
        "actions": [{"flag": 1, "sequences": [
                        {"base": [0, 5, 0, 0], "duration": 4, "frame": 1, "sound": 3,
                         "custom": [[-3, 11]], "zones": [[2, 1, 1, 5, 5]]}]},
                    {"sequences": [{"duration": 2}, {"duration": 9, "frame": 0}]}],
        "collisionBoxes": [[-5, -5, 5, 5]], "attackBoxes": [[0, 0, 4, 2]],
        "blockC": [[1, 2, 3, 4, 5]],
        "styles": [{"rotation": -45, "scaleX": 0.25, "scaleY": 2, "color": "40102030"}]})");
    bool consumedAll = false;
    auto data = parse(bytes, &consumedAll);
    ASSERT_TRUE(data);
    EXPECT_TRUE(consumedAll);
    EXPECT_EQ(data->getKind(), 2);
    // The suit names of the source have no extension and the paths do, just as in the hand-written
    // clip.
    EXPECT_EQ(data->getSuitPaths(0), (std::vector<std::string>{"vfs/coin_gold.png", "vfs/coin_red.png"}));
    EXPECT_EQ(data->getImagePath(1), "vfs/glow.png");
    EXPECT_EQ(data->getPiece(0)->image, 1);
    EXPECT_EQ(data->getFrameElementCount(0), 2);
    EXPECT_EQ(data->getFrameElementCount(1), 0);
    EXPECT_EQ(data->getFrameElement(0, 0)->transform, 3);
    // The source gives y as 6 pointing down, and the parsed point has -6 because y is kept
    // pointing up.
    EXPECT_EQ(data->getFrameElement(0, 0)->point, engine::Vec2(4, -6));
    // An element without a style is written as -1, not 0, since 0 would pick the first style.
    EXPECT_EQ(data->getFrameElement(0, 1)->style, -1);
    EXPECT_EQ(data->getSequenceCount(1), 2);
    EXPECT_EQ(data->getSequence(1, 1)->duration, 9);
    EXPECT_EQ(data->getKeyFrameBaseData(0, 0, AnimationData::KeyFrameBase1), 5);
    EXPECT_EQ(data->getKeyFrameCustomData(0, 0, -3), 11);
    EXPECT_EQ(data->getKeyFrameCustomZoneData(0, 0, 2), Rect(1, 1, 5, 5));
    // The corners (-5, -5) and (5, 5) become a size of 10 by 10, while the zone checked above
    // keeps its 5 by 5 as written.
    EXPECT_EQ(data->getCollisionBox(0, 0), Rect(-5, -5, 10, 10));
    EXPECT_EQ(data->getCollisionBox(1, 1), Rect(-5, -5, 10, 10));
    EXPECT_EQ(data->getAttackBox(1, 1), Rect(0, 0, 4, 2));
    EXPECT_FLOAT_EQ(data->getStyle(0)->scaleX, 0.25f);
    // The colour text is alpha, red, green, blue: 40 is the opacity and 10 20 30 the colour.
    EXPECT_EQ(data->getStyle(0)->opacity, 0x40);
    EXPECT_EQ(data->getStyle(0)->color, engine::Color3B(0x10, 0x20, 0x30));
}

TEST(AnimationData, CreateWithFileNameGivesNullForAMissingOrDamagedFile) {
    engine::testing::TempAssetRoot root;
    Bytes good = handWrittenClip();
    root.write("ANIMATION/good.actor", good);
    // The first 40 bytes hold the images and pieces and end in the middle of a value of block A,
    // so the file opens and its first sections parse before the data runs out.
    root.write("ANIMATION/short.actor", Bytes(good.begin(), good.begin() + 40));
    // The whole file is loaded first, which shows that the folder and name are right and that the
    // nulls below come from the files themselves.
    EXPECT_TRUE(AnimationData::createWithFileName("ANIMATION/good.actor"));
    animtest::LogCapture log;
    EXPECT_FALSE(AnimationData::createWithFileName("ANIMATION/missing.actor"));
    EXPECT_TRUE(log.contains("LoadFile :ANIMATION/missing.actor Failed!"));
    EXPECT_FALSE(AnimationData::createWithFileName("ANIMATION/short.actor"));
    // A damaged file is named in the log as well, so it can be told from the missing one.
    EXPECT_TRUE(log.contains("ANIMATION/short.actor"));
}

}  // namespace
