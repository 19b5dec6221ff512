// Bitmap-font labels in a font the content builder draws from DejaVu Sans
// Bold: the roll-up counter frame by frame, its tick sound under the sound
// switch, and the font by language.
#include "engine/scene/Label.h"
#include "qorCore/widgets/UILabelFNT.h"
#include "tests/textwidgets/TextWidgetsFixture.h"

namespace textwidgets_test {
namespace {

using kx::UILabelFNT;
namespace et = engine::testing;

// Used both in the records and for the play count, so the two cannot drift apart.
const char* kTick = "sound/tick.wav";

// A bitmap record: anchor 0, text "0", the digits font, the roll's frames,
// tick sound and interval.
std::string fnt(const std::string& element, int frames, const std::string& sound, int interval) {
    // Slots 0 to 17 are fixed text and style values; the frames, the sound and the interval fill
    // 18 to 20. Of the last two numbers, 1.0 is the value getSoundFloatC returns to once a roll is
    // over.
    return R"({"element": ")" + element + R"(", "type": "T3", "values": [0, -1, -1, "0", "fonts/digits.fnt",
        24, 4294967295, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, )" +
           std::to_string(frames) + R"(, ")" + sound + R"(", )" + std::to_string(interval) +
           R"(, 1.0, 0.5]})";
}

class LabelFNTTest : public TextWidgetsTest {
protected:
    // The labels differ in their roll: ten frames with a tick every third, four frames with a
    // single tick, no frames, and ten frames with a sound file that does not exist. "styled" ends
    // after the line spacing, so its roll slots are missing.
    void SetUp() override {
        TextWidgetsTest::SetUp();
        load(R"([{"name": "f", "elements": [{"name": "f", "rect": [0, 0, 720, 1280]},
                 {"name": "every3", "rect": [0, 0, 300, 60]}, {"name": "once", "rect": [0, 100, 300, 60]},
                 {"name": "still", "rect": [0, 200, 300, 60]}, {"name": "nosound", "rect": [0, 300, 300, 60]},
                 {"name": "styled", "rect": [0, 400, 300, 60]}]}])",
             R"([{"name": "f", "controls": [)" + fnt("every3", 10, kTick, 3) + ", " +
                 fnt("once", 4, kTick, -1) + ", " + fnt("still", 0, kTick, 3) + ", " +
                 fnt("nosound", 10, "sound/none.wav", 3) + ", " +
                 R"({"element": "styled", "type": "T3", "values": [0, -1, -1, "12", "fonts/digits.fnt", 48,
                     2164195328, 1, 1, 4278190080, 2, -2, 0, 1, 1, 1, 2.0, 3.0]})" +
                 "]}]");
        form = open("f");
        ASSERT_NE(form, nullptr);
    }
    // The lookup goes through the form each time; the result is null if the child is not a bitmap
    // label.
    UILabelFNT* label(const std::string& name) {
        return dynamic_cast<UILabelFNT*>(form->findChildByName("f", name));
    }
    // This is the running total for the tick file, not the ticks of one label or one roll. Tests
    // that need the frame of a tick compare it before and after a step.
    int ticks() const { return engine::AudioEngine::getPlayCount(kTick); }

    kx::UIBase* form = nullptr;
};

TEST_F(LabelFNTTest, TheRecordSetsFontColourAndStyles) {
    UILabelFNT* l = label("styled");
    ASSERT_NE(l, nullptr);
    engine::Label* inner = l->getBaseLabel();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getLabelType(), engine::Label::LabelType::BMFONT);
    EXPECT_EQ(l->getString(), "12");
    EXPECT_FLOAT_EQ(inner->getBMFontSize(), 48);
    // 2164195328 is 0x80FF0000. Red, green and blue go to the label's colour, while the alpha of
    // 128 is kept apart as its opacity.
    EXPECT_EQ(inner->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(inner->getOpacity(), 128);
    EXPECT_TRUE(inner->isItalicsEnabled());
    EXPECT_TRUE(inner->isShadowEnabled());
    EXPECT_EQ(inner->getShadowOffset(), engine::Size(2, -2));
    EXPECT_TRUE(inner->isUnderlineEnabled());
    // The record turns on both underline and strikethrough, and the underline wins.
    EXPECT_FALSE(inner->isStrikethroughEnabled());
    // Wrapping is on in the record, so the lines are limited to the width of the block, 300.
    EXPECT_FLOAT_EQ(inner->getMaxLineWidth(), 300);
    EXPECT_FLOAT_EQ(inner->getAdditionalKerning(), 2.0f);
    EXPECT_FLOAT_EQ(inner->getLineSpacing(), 3.0f);
    EXPECT_GT(inner->getContentSize().width, 0);
    // The record has no frame count, which is read as no roll.
    EXPECT_FALSE(l->isRollEnabled());
}

TEST_F(LabelFNTTest, ARollShowsEachStepAndTicksOnEveryThirdFrame) {
    UILabelFNT* l = label("every3");
    ASSERT_TRUE(l->isRollEnabled());
    std::vector<std::string> shown;
    std::vector<int> tickFrames;
    int finished = 0, finishedOn = -1;
    std::vector<float> steps;
    l->finishDelay = 0;
    l->finishedCallback = [&] { ++finished; };
    l->setStepCallback([&](float step) { steps.push_back(step); });
    l->setString(100);
    EXPECT_EQ(l->getString(), "0");  // nothing shows before the next frame
    // Frames are stepped one at a time so that text, tick and finish can each be tied to a frame.
    // The loop runs four frames past the target to show that nothing more happens there.
    for (int frame = 1; frame <= 14; ++frame) {
        const int before = ticks();
        et::step(1);
        shown.push_back(l->getString());
        if (ticks() > before) tickFrames.push_back(frame);
        // Keeps the first frame on which the callback was seen; later frames do not overwrite it.
        if (finished && finishedOn < 0) finishedOn = frame;
    }
    const std::vector<std::string> expected = {"10", "20", "30",  "40",  "50",  "60",  "70",
                                               "80", "90", "100", "100", "100", "100", "100"};
    EXPECT_EQ(shown, expected);
    // The next multiple of three would be 12, but the roll ends on frame 10, so there is no fourth
    // tick.
    EXPECT_EQ(tickFrames, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(finishedOn, 10);  // finish delay 0: the frame that shows the target
    // The step is the distance divided by the frames, (100 - 0) / 10 = 10, and the callback gets
    // it once for each of the ten rolling frames.
    EXPECT_EQ(steps, std::vector<float>(10, 10.0f));
    EXPECT_FLOAT_EQ(l->getSoundFloatC(), 1.0f);  // back to A at the end
}

TEST_F(LabelFNTTest, TheRollCountsDownFromTheShownTextWithPrefixAndSuffix) {
    UILabelFNT* l = label("every3");
    // false shows the number at once, without a roll. This puts "50" on the label as the starting
    // value of the next one.
    l->setString(50, false);
    EXPECT_EQ(l->getString(), "50");
    l->setPrefix("x");
    l->setSuffix(" pts");
    // The roll starts from the shown "50", because prefix and suffix have not been drawn yet. The
    // step is (40 - 50) / 10 = -1, so the first frame shows 49.
    l->setString(40);
    et::step(1);
    EXPECT_EQ(l->getString(), "x49 pts");
    // The shown text does not start with digits: the next roll starts at 0.
    l->setString(10);
    // From 0 to 10 in ten frames is a step of 1, so one frame shows 1. Had the roll started from
    // 49, the number would be 45 or so.
    et::step(1);
    EXPECT_EQ(l->getString(), "x1 pts");
    // A formatter replaces prefix and suffix.
    l->setString(0, 20, [](int n) { return "<" + std::to_string(n) + ">"; });
    // This form names its own start, 0, so it does not depend on the shown text. Ten frames take
    // it to 20.
    et::step(10);
    EXPECT_EQ(l->getString(), "<20>");
}

TEST_F(LabelFNTTest, EdgeCasesOfTheRoll) {
    struct Case {
        const char* name;
        std::function<void(UILabelFNT*)> script;  // run after a roll 0 -> 100 ran 4 frames
        std::vector<std::string> next;            // shown on the following frames
        int finishDelay;
        int finishedAfter;  // frames after the script; -1 never within them
    };
    // The first two cases differ in the finish delay alone. In the third the callback is not seen
    // because the roll, at 70 after three frames, is still short of 100.
    const std::vector<Case> cases = {
        {"reset shows its value and ends the roll",
         [](UILabelFNT* l) { l->reset(7); },
         {"7", "7", "7"},
         2,
         1},
        {"reset with finish delay 0 never finishes",
         [](UILabelFNT* l) { l->reset(7); },
         {"7", "7", "7"},
         0,
         -1},
        {"a number without roll is overwritten by the running roll",
         [](UILabelFNT* l) {
             // The number is shown at once but the roll is not cancelled. It carries on from its
             // own count of 40, not from 555, so the next frame shows 50.
             l->setString(555, false);
             EXPECT_EQ(l->getString(), "555");
             EXPECT_TRUE(l->isRollEnabled());
         },
         {"50", "60", "70"},
         0,
         -1},
        {"a roll to the shown value ends on its first frame",
         [](UILabelFNT* l) {
             // The first call makes 40 the shown text, so the roll after it starts and ends at 40.
             // It has no distance to cover but still reports its finish.
             l->setString(40, false);
             l->setString(40);
         },
         {"40", "40", "40"},
         0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UILabelFNT* l = label("every3");
        // The same label serves each case, so what the case before left running is reset before
        // the delay and the callback are set.
        l->reset(0);
        l->finishDelay = c.finishDelay;
        int finished = 0;
        l->finishedCallback = [&] { ++finished; };
        l->setString(100);
        et::step(4);
        // Four frames of a step of 10 must have brought the label to 40; the expected texts of
        // each script count from there.
        ASSERT_EQ(l->getString(), "40");
        c.script(l);
        int finishedAfter = -1;
        std::vector<std::string> shown;
        for (int frame = 1; frame <= static_cast<int>(c.next.size()); ++frame) {
            et::step(1);
            shown.push_back(l->getString());
            if (finished && finishedAfter < 0) finishedAfter = frame;
        }
        EXPECT_EQ(shown, c.next);
        EXPECT_EQ(finishedAfter, c.finishedAfter);
        EXPECT_LE(finished, 1);
        // The callback holds a reference to finished, which dies with this turn of the loop, while
        // the label lives on into the next one. Leaving it set would let a later frame write to a
        // dead variable.
        l->finishedCallback = nullptr;
    }
}

TEST_F(LabelFNTTest, WithoutAFrameCountARollRequestChangesNothing) {
    UILabelFNT* l = label("still");
    ASSERT_FALSE(l->isRollEnabled());
    // Asking for a roll outright has no effect here: neither does the roll start nor is the 5
    // shown at once.
    l->setString(5, true);
    EXPECT_FALSE(l->isRollEnabled());
    EXPECT_EQ(l->getString(), "0");
    et::step(12);
    EXPECT_EQ(l->getString(), "0");
    EXPECT_EQ(ticks(), 0);
    // Without the flag the label decides by itself whether to roll. This one has no roll, so the
    // number appears immediately.
    l->setString(9);
    EXPECT_EQ(l->getString(), "9");
}

TEST_F(LabelFNTTest, IntervalMinusOneTicksOnceAtTheStart) {
    // This roll takes four frames. The six stepped in total go past its end, so the single tick is
    // checked over the whole roll and beyond.
    UILabelFNT* l = label("once");
    l->setString(8);
    et::step(1);
    EXPECT_EQ(ticks(), 1);
    et::step(5);
    EXPECT_EQ(ticks(), 1);
    EXPECT_EQ(l->getString(), "8");
}

TEST_F(LabelFNTTest, NoTickWhileSoundIsOffAndNoneForAMissingFile) {
    // The switch silences the tick and nothing else: the roll still has to reach its target.
    kx::SingletonT<kx::SoundManager>::getInstance()->setSoundCanPlay(false);
    label("every3")->setString(100);
    et::step(10);
    EXPECT_EQ(label("every3")->getString(), "100");
    EXPECT_EQ(ticks(), 0);

    // Sound is on again for the second half, so the silence there is due to the missing file and
    // not to the switch.
    kx::SingletonT<kx::SoundManager>::getInstance()->setSoundCanPlay(true);
    UILabelFNT* silent = label("nosound");
    // The file named in the record does not exist, and the label keeps an empty name in its place.
    EXPECT_EQ(silent->getTickSound(), "");
    silent->setString(100);
    et::step(10);
    EXPECT_EQ(silent->getString(), "100");
    // The total over all files is used, because a count for the tick file would miss a sound
    // played under another name.
    EXPECT_EQ(engine::AudioEngine::getTotalPlayCount(), 0);
}

TEST_F(LabelFNTTest, TheBitmapFontFollowsTheLanguage) {
    UILabelFNT* l = label("styled");
    languages()->changeLanguageByTag("fr");
    // The font is chosen during setString, by the language current then. The size of 48 from the
    // record must survive the exchange.
    l->setString("34");
    EXPECT_EQ(l->getBaseLabel()->getBMFontFilePath(), "fonts/serif-digits.fnt");
    EXPECT_FLOAT_EQ(l->getBaseLabel()->getBMFontSize(), 48);
    EXPECT_EQ(l->getString(), "34");
    languages()->changeLanguageByTag("en");
    // The way back matters too: the label has to return to its own font and not stay with the
    // French one.
    l->setString("5");
    EXPECT_EQ(l->getBaseLabel()->getBMFontFilePath(), "fonts/digits.fnt");
}

TEST_F(LabelFNTTest, APausedLabelHoldsItsRoll) {
    UILabelFNT* l = label("every3");
    l->setString(100);
    et::step(2);
    l->setPaused(true);
    // Frames that pass during the pause are not made up for. The label stands at 20 after two
    // frames and goes on to 30 with the first frame after the pause.
    et::step(3);
    EXPECT_EQ(l->getString(), "20");
    l->setPaused(false);
    et::step(1);
    EXPECT_EQ(l->getString(), "30");
}

}  // namespace
}  // namespace textwidgets_test
