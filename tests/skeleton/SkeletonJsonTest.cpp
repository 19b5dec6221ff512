// Reading skeleton files: what the subset keeps, what it skips, what it refuses.

#include "SkeletonFixture.h"

using namespace engine;
using namespace engine::skeleton;
using skeleton_test::LogCapture;

namespace {

// Feeds JSON text to the skeleton reader and checks the data it builds, the warnings it logs and
// the errors it returns. The cases cover the full fixture, an older layout, unsupported parts,
// scaling, regions the atlas lacks, rereading a single animation, and a table of broken files.
// Parts that are merely unsupported must leave usable data and one warning, whereas broken input
// must give null and one error. Where an atlas is used, a loader stands between it and the reader,
// so both have to exist before the read.
class SkeletonJsonTest : public skeleton_test::SkeletonTest {};

TEST_F(SkeletonJsonTest, BonesSlotsSkinsEventsAndAnimationsOfTheFixtureAreRead) {
    std::unique_ptr<Atlas> atlas = Atlas::createFromFile("EFFECT/hero.atlas");
    ASSERT_TRUE(atlas);
    // The reader points at the loader and the loader at the atlas. Declaring them in this order
    // means each is destroyed before the object it points at.
    AtlasAttachmentLoader loader(atlas.get());
    SkeletonJson json(&loader);
    LogCapture log;
    std::unique_ptr<SkeletonData> data = json.readSkeletonDataFile("EFFECT/hero.json");
    ASSERT_TRUE(data) << json.getError();
    // With no fragments given, warnings of any wording count, so zero shows that nothing in the
    // fixture was skipped.
    EXPECT_EQ(log.count(LogLevel::Warn), 0) << log.all();

    EXPECT_EQ(data->hash, "h1");
    EXPECT_FLOAT_EQ(data->width, 48);
    EXPECT_EQ(data->imagesPath, "./images/");

    ASSERT_EQ(data->getBones().size(), 2u);
    const BoneData* arm = data->findBone("arm");
    ASSERT_TRUE(arm);
    EXPECT_EQ(arm->index, 1);
    // The parent is resolved to the entry in the data's own bone list, so pointer equality is the
    // right test.
    EXPECT_EQ(arm->parent, data->findBone("root"));
    EXPECT_FLOAT_EQ(arm->y, 16);
    EXPECT_FLOAT_EQ(arm->length, 10);
    EXPECT_FLOAT_EQ(arm->scaleX, 1);

    ASSERT_EQ(data->getSlots().size(), 3u);
    EXPECT_EQ(data->findSlotIndex("clip"), 1);
    EXPECT_EQ(data->findSlot("arm")->bone, arm);
    EXPECT_EQ(data->findSlot("arm")->attachmentName, "arm");
    EXPECT_EQ(data->findSlot("body")->blendMode, BlendMode::NORMAL);

    ASSERT_EQ(data->getSkins().size(), 3u);
    ASSERT_TRUE(data->getDefaultSkin());
    EXPECT_EQ(data->getDefaultSkin()->getName(), "default");
    // Skins are looked up by slot index and attachment name. In this fixture slot 0 is body, 1 is
    // clip and 2 is arm.
    auto* body = dynamic_cast<RegionAttachment*>(data->getDefaultSkin()->getAttachment(0, "body"));
    ASSERT_TRUE(body);
    EXPECT_EQ(body->path, "body");
    EXPECT_FLOAT_EQ(body->width, 16);
    ASSERT_TRUE(body->hasRegion());
    EXPECT_EQ(body->getTexture(), atlas->getPages()[0]->texture.get());
    auto* alt = dynamic_cast<RegionAttachment*>(data->getDefaultSkin()->getAttachment(0, "body_alt"));
    ASSERT_TRUE(alt);
    EXPECT_EQ(alt->path, "arm_fr");  // "name" names the region

    auto* mask = dynamic_cast<ClippingAttachment*>(data->getDefaultSkin()->getAttachment(1, "mask"));
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->endSlot, data->findSlot("arm"));
    // Vertices are a flat list of x, y pairs, so eight floats make the four corners of a 16 x 30
    // rectangle.
    EXPECT_EQ(mask->getVertices(), (std::vector<float>{-16, 0, 0, 0, 0, 30, -16, 30}));
    auto* hitbox = dynamic_cast<BoundingBoxAttachment*>(data->getDefaultSkin()->getAttachment(2, "hitbox"));
    ASSERT_TRUE(hitbox);
    EXPECT_EQ(hitbox->getVertexCount(), 3u);
    auto* en = dynamic_cast<RegionAttachment*>(data->findSkin("en")->getAttachment(2, "arm"));
    ASSERT_TRUE(en);
    // Exact equality is meant here: the attachment's region must be the atlas's own values, with
    // nothing recalculated.
    EXPECT_EQ(en->getRegion().u, atlas->findRegion("arm_en")->u);

    const EventData* hit = data->findEvent("hit");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->intValue, 3);
    EXPECT_FLOAT_EQ(hit->floatValue, 1.5f);
    EXPECT_EQ(hit->stringValue, "pow");
    EXPECT_TRUE(hit->audioPath.empty());
    const EventData* boom = data->findEvent("boom");
    ASSERT_TRUE(boom);
    EXPECT_EQ(boom->audioPath, "sounds/boom.mp3");
    EXPECT_FLOAT_EQ(boom->volume, 0.5f);

    ASSERT_EQ(data->getAnimations().size(), 2u);
    const Animation* swing = data->findAnimation("swing");
    ASSERT_TRUE(swing);
    EXPECT_FLOAT_EQ(swing->getDuration(), 0.4037f);
    ASSERT_EQ(swing->getTimelines().size(), 2u);
    EXPECT_EQ(swing->getTimelines()[0]->getKind(), TimelineKind::ROTATE);
    EXPECT_EQ(swing->getTimelines()[0]->getPropertyId(), 1);  // a rotate timeline's id is its bone
    EXPECT_TRUE(swing->hasProperty(1));
    auto* events = dynamic_cast<const EventTimeline*>(swing->getTimelines()[1].get());
    ASSERT_TRUE(events);
    ASSERT_EQ(events->getEvents().size(), 2u);
    EXPECT_EQ(events->getEvents()[1].name, "boom");
    // A key overrides only what it sets. The definition of boom has volume 0.5 and this key has
    // 0.25, while the audio path still comes from the definition.
    EXPECT_FLOAT_EQ(events->getEvents()[1].volume, 0.25f);  // the key's own volume
    EXPECT_EQ(events->getEvents()[1].audioPath, "sounds/boom.mp3");
    EXPECT_EQ(events->getEvents()[0].intValue, 3);  // the definition's values

    const Animation* walk = data->findAnimation("walk");
    ASSERT_TRUE(walk);
    EXPECT_FLOAT_EQ(walk->getDuration(), 1.0f);
    std::vector<TimelineKind> kinds;
    for (const auto& t : walk->getTimelines()) kinds.push_back(t->getKind());
    // The order is part of the check: bone timelines first, then slot timelines, then draw order.
    // The lookup at index 5 below relies on it.
    EXPECT_EQ(kinds, (std::vector<TimelineKind>{TimelineKind::ROTATE, TimelineKind::TRANSLATE,
                                                TimelineKind::SCALE, TimelineKind::ATTACHMENT,
                                                TimelineKind::COLOR, TimelineKind::DRAW_ORDER}));
    auto* order = dynamic_cast<const DrawOrderTimeline*>(walk->getTimelines()[5].get());
    ASSERT_TRUE(order);
    // Each position holds the index of the slot drawn there, so {2, 0, 1} reads arm, body, clip.
    EXPECT_EQ(order->getKeyOrder(0), (std::vector<int>{2, 0, 1}));  // arm moved two places up
}

TEST_F(SkeletonJsonTest, TheOlderSkinLayoutAndCurvesAreRead) {
    // Skins are an object keyed by name here, not an array, and keys say "angle". The curves come
    // in three forms: the word "stepped", an array of four numbers, and a single number
    // accompanied by c2, c3 and c4.
    const char* text = R"({
      "bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root", "attachment": "a", "blend": "additive"}],
      "skins": {"default": {"s": {"a": {"width": 4, "height": 4}}}, "fr": {"s": {"a": {"width": 8, "height": 8}}}},
      "animations": {"turn": {"bones": {"root": {"rotate": [
        {"time": 0, "angle": 0, "curve": "stepped"}, {"time": 1, "angle": 40, "curve": [0.25, 0, 0.75, 1]},
        {"time": 2, "angle": 80, "curve": 0.5, "c2": 0, "c3": 0.5, "c4": 1}, {"time": 3, "value": 120}]}}}}
    })";
    SkeletonJson json;
    std::unique_ptr<SkeletonData> data = json.readSkeletonData(text, "older");
    ASSERT_TRUE(data) << json.getError();
    ASSERT_TRUE(data->getDefaultSkin());
    EXPECT_TRUE(data->findSkin("fr"));
    EXPECT_EQ(data->findSlot("s")->blendMode, BlendMode::ADDITIVE);
    auto* rotate = dynamic_cast<const RotateTimeline*>(data->findAnimation("turn")->getTimelines()[0].get());
    ASSERT_TRUE(rotate);
    // Without the stepped curve, 0.9 s would give 36 on the way from 0 to 40.
    EXPECT_FLOAT_EQ(rotate->valueAt(0.9f), 0);         // stepped holds
    // The control points (0.25, 0) and (0.75, 1) mirror each other about the centre, so halfway in
    // time is also halfway in value: 40 + 20 = 60. The tolerance leaves room for a curve evaluated
    // by approximation.
    EXPECT_NEAR(rotate->valueAt(1.5f), 60, 0.01);      // symmetric ease: the middle is the middle
    // A straight line would be at 48 here, so a smaller value proves that the easing is applied.
    EXPECT_LT(rotate->valueAt(1.2f), 40 + 40 * 0.2f);  // slow start
    EXPECT_FLOAT_EQ(rotate->getKeyDegrees(3), 120);    // "value" as in the later layout
}

TEST_F(SkeletonJsonTest, UnsupportedPartsAreSkippedWithOneSummaryLineAndKeepTheirKeyTimes) {
    // The text mixes unsupported parts at several levels: a bone transform mode, a slot's dark
    // colour, an IK constraint, two attachment types and four kinds of timeline.
    const char* text = R"({
      "bones": [{"name": "root"}, {"name": "tip", "parent": "root", "transform": "noScale"}],
      "slots": [{"name": "s", "bone": "tip", "dark": "000000"}],
      "ik": [{"name": "reach", "bones": ["tip"], "target": "root"}],
      "skins": [{"name": "default", "attachments": {"s": {
        "m": {"type": "mesh", "uvs": [], "triangles": [], "vertices": [], "hull": 0},
        "p": {"type": "point"}}}}],
      "animations": {"odd": {
        "bones": {"tip": {"shear": [{"time": 0}, {"time": 2.5, "x": 10}]}},
        "slots": {"s": {"twoColor": [{"time": 0.5, "light": "ffffffff", "dark": "000000"}]}},
        "ik": {"reach": [{"time": 0}, {"time": 1.5, "mix": 0}]},
        "deform": {"default": {"s": {"m": [{"time": 0.25}]}}}
      }}
    })";
    SkeletonJson json;
    LogCapture log;
    std::unique_ptr<SkeletonData> data = json.readSkeletonData(text, "odd.json");
    ASSERT_TRUE(data) << json.getError();
    // All the fragments must appear in the same line, so a separate warning for each skipped part
    // would fail.
    EXPECT_EQ(log.count(LogLevel::Warn,
                        {"odd.json", "skipped", "mesh", "point", "ik constraints", "noScale", "dark"}),
              1)
        << log.all();
    // Both attachments are dropped, yet the default skin itself remains, only without entries.
    EXPECT_EQ(data->getDefaultSkin()->getEntries().size(), 0u);

    const Animation* odd = data->findAnimation("odd");
    ASSERT_TRUE(odd);
    // The skipped timelines still count towards the length: their last keys are at 2.5, 0.5, 1.5
    // and 0.25 s, and the largest wins. Dropping them altogether would shorten the animation.
    EXPECT_FLOAT_EQ(odd->getDuration(), 2.5f);
    std::vector<std::pair<TimelineKind, int>> kinds;
    for (const auto& t : odd->getTimelines()) kinds.emplace_back(t->getKind(), t->getTargetIndex());
    // What the index refers to depends on the kind: SHEAR 1 is the bone "tip", while the zeros are
    // the first slot or the first constraint.
    EXPECT_EQ(kinds, (std::vector<std::pair<TimelineKind, int>>{{TimelineKind::SHEAR, 1},
                                                                {TimelineKind::TWO_COLOR, 0},
                                                                {TimelineKind::IK_CONSTRAINT, 0},
                                                                {TimelineKind::DEFORM, 0}}));
    EXPECT_EQ(odd->getTimelines()[0]->getKeyTimes(), (std::vector<float>{0, 2.5f}));
    // This pins the enumerator's number and not just its name, so inserting a kind before it or
    // reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(TimelineKind::TWO_COLOR), 14);
}

TEST_F(SkeletonJsonTest, ScaleMultipliesPositionsAndSizesButNotAngles) {
    SkeletonJson json;
    // The scale is applied while reading, so it has to be set before the call; data that is
    // already read would not change.
    json.setScale(2);
    std::unique_ptr<SkeletonData> data = json.readSkeletonData(skeleton_test::kSkeletonJson, "hero");
    ASSERT_TRUE(data);
    EXPECT_FLOAT_EQ(data->findBone("arm")->y, 32);
    auto* body = dynamic_cast<RegionAttachment*>(data->getDefaultSkin()->getAttachment(0, "body"));
    EXPECT_FLOAT_EQ(body->width, 32);
    auto* mask = dynamic_cast<ClippingAttachment*>(data->getDefaultSkin()->getAttachment(1, "mask"));
    // Index 5 is the y of the third vertex, which goes from 30 to 60. The rotation key below stays
    // at 90, as an angle does not depend on size.
    EXPECT_FLOAT_EQ(mask->getVertices()[5], 60);
    auto* rotate = dynamic_cast<const RotateTimeline*>(data->findAnimation("swing")->getTimelines()[0].get());
    EXPECT_FLOAT_EQ(rotate->getKeyDegrees(1), 90);
}

TEST_F(SkeletonJsonTest, RegionsMissingFromTheAtlasStayAndDrawNothing) {
    const char* text =
        R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "ghost"}],
      "skins": [{"name": "default", "attachments": {"s": {"ghost": {"width": 4, "height": 4}}}}]})";
    std::unique_ptr<Atlas> atlas = Atlas::createFromFile("EFFECT/hero.atlas");
    AtlasAttachmentLoader loader(atlas.get());
    SkeletonJson json(&loader);
    LogCapture log;
    std::unique_ptr<SkeletonData> data = json.readSkeletonData(text, "ghost.json");
    ASSERT_TRUE(data);
    // The warning must give both the file and the region, so that a missing picture can be traced.
    // The level is Warn, as the data is still returned.
    EXPECT_EQ(log.count(LogLevel::Warn, {"ghost.json", "\"ghost\"", "draw nothing"}), 1) << log.all();
    auto* ghost = dynamic_cast<RegionAttachment*>(data->getDefaultSkin()->getAttachment(0, "ghost"));
    ASSERT_TRUE(ghost);
    // The attachment object exists without a region, so the name still resolves in the skin, and
    // code that draws it has to cope with a null texture.
    EXPECT_FALSE(ghost->hasRegion());
    EXPECT_EQ(ghost->getTexture(), nullptr);
}

TEST_F(SkeletonJsonTest, OneAnimationCanBeReadAgainFromTheFile) {
    std::unique_ptr<SkeletonData> data = heroData();
    ASSERT_TRUE(data);
    SkeletonJson json;
    // The data is passed in because the animation refers to bones, slots and events that are
    // defined there. The result is a separate object owned by the caller, and it joins the data
    // only through addAnimation.
    std::unique_ptr<Animation> copy = json.readAnimationFile("EFFECT/hero.json", "walk", *data);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getName(), "walk");
    EXPECT_FLOAT_EQ(copy->getDuration(), 1.0f);
    EXPECT_EQ(copy->getTimelines().size(), data->findAnimation("walk")->getTimelines().size());

    // Renamed before it is added, so that it does not share the name "walk" with the animation
    // already there and a lookup by name stays unambiguous.
    copy->setName("walk2");
    Animation* added = data->addAnimation(std::move(copy));
    EXPECT_EQ(data->findAnimation("walk2"), added);
    // Two animations came from the fixture, and the copy makes three.
    EXPECT_EQ(data->getAnimations().size(), 3u);

    LogCapture log;
    // Asking for a name the file does not have gives null and an error that names both the file
    // and the animation.
    EXPECT_EQ(json.readAnimationFile("EFFECT/hero.json", "fly", *data), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error, {"hero.json", "no animation \"fly\""}), 1) << log.all();
}

// One row of the failure table. As the name ends up in the test's name, it must be unique and free
// of spaces and punctuation other than underscores. The reason has to be found in both the
// reader's error text and the log line.
struct BadSkeleton {
    const char* name;
    const char* text;  // null: no file
    const char* reason;
};

class SkeletonFailure : public skeleton_test::SkeletonTest,
                        public ::testing::WithParamInterface<BadSkeleton> {};

TEST_P(SkeletonFailure, GivesNullWithOneLineNamingTheFileAndTheReason) {
    const BadSkeleton& c = GetParam();
    const std::string path = std::string("EFFECT/bad_") + c.name + ".json";
    // Only the row with null text skips the write, so its path points at nothing.
    if (c.text) assets.write(path, c.text);
    LogCapture log;
    SkeletonJson json;
    EXPECT_EQ(json.readSkeletonDataFile(path), nullptr);
    EXPECT_NE(json.getError().find(c.reason), std::string::npos) << json.getError();
    // The log is counted before the node is tried, because a second failed read of the same path
    // could add another matching line.
    EXPECT_EQ(log.count(LogLevel::Error, {path, c.reason}), 1) << log.all();
    // The node gives null the same way.
    EXPECT_EQ(SkeletonNode::createWithJsonFile(path, "EFFECT/hero.atlas"), nullptr);
}

// Each row breaks one rule and keeps the rest of the text as small as possible. "trailing" is a
// complete object with more text after it. "unknown_parent" shows that a bone's parent has to come
// earlier in the list. "draw_order_place" moves the only slot from place 0 to place 3, where no
// such place exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkeletonFailure,
    ::testing::Values(
        BadSkeleton{"missing", nullptr, "file not found"}, BadSkeleton{"empty", "", "empty"},
        BadSkeleton{"truncated", R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bo)",
                    "not valid JSON"},
        BadSkeleton{"trailing", R"({"bones": []} {)", "not valid JSON"},
        BadSkeleton{"not_an_object", "[1, 2]", "not an object"},
        BadSkeleton{"bones_not_array", R"({"bones": {"root": {}}})", "\"bones\" is not an array"},
        BadSkeleton{"unknown_parent", R"({"bones": [{"name": "a", "parent": "nope"}]})",
                    "parent \"nope\" is not defined before it"},
        BadSkeleton{"bone_twice", R"({"bones": [{"name": "a"}, {"name": "a"}]})", "defined twice"},
        BadSkeleton{"slot_bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})",
                    "unknown bone \"b\""},
        BadSkeleton{"number_as_text", R"({"bones": [{"name": "a", "x": "ten"}]})", "\"x\" is not a number"},
        BadSkeleton{"bad_colour",
                    R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "red"}]})",
                    "not a colour"},
        BadSkeleton{"skin_slot", R"({"skins": [{"name": "default", "attachments": {"nope": {}}}]})",
                    "no such slot"},
        BadSkeleton{"animated_bone",
                    R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"b": {"rotate": []}}}}})",
                    "no such bone"},
        BadSkeleton{"unknown_event", R"({"animations": {"x": {"events": [{"time": 0, "name": "bang"}]}}})",
                    "no event \"bang\""},
        BadSkeleton{"draw_order_place",
                    R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
                        "animations": {"x": {"drawOrder": [{"time": 0, "offsets": [{"slot": "s", "offset": 3}]}]}}})",
                    "out of place"}),
    [](const ::testing::TestParamInfo<BadSkeleton>& info) { return std::string(info.param.name); });

}  // namespace
