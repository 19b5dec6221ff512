// The runner's touch script: what a good script reads as, and the first bad
// line named with its number.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/runner/TouchScript.h"

namespace {

using Kind = ScriptedTouch::Kind;

// Events come back in the order of the file, not sorted by frame: the tap for frame 0 is written
// last and stays last, after those for frame 13.
TEST(TouchScript, ReadsEventsInFileOrderSkippingCommentsAndBlankLines) {
    std::istringstream in(
        "# a drag, then a tap\n"
        "\n"
        "12 down 100 200\n"
        "  13\tmove 150.5 -20   # past the bottom edge\r\n"
        "13 up 150.5 -20\n"
        "   \n"
        "0 tap 1e2 +3\n");
    std::vector<ScriptedTouch> touches;
    std::string error;
    ASSERT_TRUE(parseTouchScript(in, "drag.txt", touches, error)) << error;
    ASSERT_EQ(touches.size(), 4u);
    // Coordinates take exponents, signs and fractions, so "1e2 +3" reads as the point 100, 3.
    const struct {
        long frame;
        Kind kind;
        float x, y;
        int line;
    } want[] = {{12, Kind::Down, 100, 200, 3},
                {13, Kind::Move, 150.5f, -20, 4},
                {13, Kind::Up, 150.5f, -20, 5},
                {0, Kind::Tap, 100, 3, 7}};
    for (size_t i = 0; i < touches.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(touches[i].frame, want[i].frame);
        EXPECT_EQ(touches[i].kind, want[i].kind);
        EXPECT_FLOAT_EQ(touches[i].point.x, want[i].x);
        EXPECT_FLOAT_EQ(touches[i].point.y, want[i].y);
        EXPECT_EQ(touches[i].line, want[i].line);
    }
}

TEST(TouchScript, TheFirstBadLineStopsTheReadWithItsNumber) {
    // Verbs are case-sensitive, and a trailing comment is cut before the fields are counted, so "4
    // tap 10  # Y forgotten" lacks its Y. A frame too large for a 64-bit integer is refused like a
    // word, and "nan" and "inf" are refused although the C library's float parsing accepts them.
    const struct {
        const char* bad;
        const char* message;
    } cases[] = {
        {"4 press 10 10", "touches.txt:3: unknown verb 'press' (want down, move, up or tap)"},
        {"4 TAP 10 10", "touches.txt:3: unknown verb 'TAP' (want down, move, up or tap)"},
        {"4", "touches.txt:3: missing verb (want F down|move|up|tap X Y)"},
        {"4 tap", "touches.txt:3: missing X (want F down|move|up|tap X Y)"},
        {"4 tap 10  # Y forgotten", "touches.txt:3: missing Y (want F down|move|up|tap X Y)"},
        {"4 tap 10 10 1", "touches.txt:3: unexpected '1' after the point"},
        {"four tap 10 10", "touches.txt:3: frame 'four' is not a whole number"},
        {"4.5 tap 10 10", "touches.txt:3: frame '4.5' is not a whole number"},
        {"99999999999999999999 tap 10 10",
         "touches.txt:3: frame '99999999999999999999' is not a whole number"},
        {"-1 tap 10 10", "touches.txt:3: frame -1 is negative"},
        {"4 tap ten 10", "touches.txt:3: X 'ten' is not a number"},
        {"4 tap 10 10px", "touches.txt:3: Y '10px' is not a number"},
        {"4 tap nan 10", "touches.txt:3: X 'nan' is not a number"},
        {"4 tap 10 inf", "touches.txt:3: Y 'inf' is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bad);
        std::istringstream in(std::string("1 tap 5 5\n# fine so far\n") + c.bad + "\n9 tap 5 5\nnonsense\n");
        std::vector<ScriptedTouch> touches;
        std::string error;
        EXPECT_FALSE(parseTouchScript(in, "touches.txt", touches, error));
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(touches.size(), 1u);  // what came before the bad line; nothing after it
    }
}

// A file that cannot be opened has no line to blame, so the message carries only the path as it
// was given.
TEST(TouchScript, AFileThatCannotBeReadIsAnError) {
    std::vector<ScriptedTouch> touches;
    std::string error;
    EXPECT_FALSE(readTouchScript("no/such/touches.txt", touches, error));
    EXPECT_EQ(error, "no/such/touches.txt: cannot be read");
}

}  // namespace
