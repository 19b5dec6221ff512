// The XML SAX wrapper: what a delegate hears, in order; text runs whole.

#include <memory>
#include <string>
#include <vector>

#include "SpritesFixture.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SAXParser.h"

using namespace engine;
using sprites_test::LogCapture;

namespace {

// Writes one line per report: "<name a=1 b=2>", "</name>", "text[...]".
class Recorder : public SAXDelegator {
public:
    // Attributes arrive as one flat array of name, value, name, value, ended by a null pointer,
    // hence the step of two. The array pointer itself may be null as well, which the loop takes as
    // no attributes.
    void startElement(void*, const char* name, const char** attributes) override {
        std::string line = std::string("<") + name;
        for (const char** a = attributes; a && *a; a += 2) line += std::string(" ") + a[0] + "=" + a[1];
        events.push_back(line + ">");
    }
    void endElement(void*, const char* name) override { events.push_back(std::string("</") + name + ">"); }
    void textHandler(void*, const char* text, size_t length) override {
        // Built from pointer and length, so the text need not end in a zero byte.
        events.push_back("text[" + std::string(text, length) + "]");
    }
    // Picks out the text reports and strips their wrapping: 5 characters for "text[" and 1 for
    // "]". "text[Hi ]" has 9 characters, so substr(5, 3) gives "Hi " with its space. Element lines
    // start with "<" and cannot match.
    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const auto& e : events)
            if (e.rfind("text[", 0) == 0) t.push_back(e.substr(5, e.size() - 6));
        return t;
    }
    std::vector<std::string> events;
};

// Uses a new parser for each document. The parser gets only a pointer to the recorder, which the
// caller keeps and reads afterwards.
bool parse(const std::string& xml, Recorder& r) {
    SAXParser p;
    p.init("UTF-8");
    p.setDelegator(&r);
    return p.parse(xml);
}

TEST(SAXParser, ReportsElementsAttributesAndTextInDocumentOrder) {
    Recorder r;
    ASSERT_TRUE(parse("<font face=\"a.ttf\" size='12'>Hi <b>there</b><br/></font>", r));
    // The space after "Hi" is kept, both quote styles are accepted, and the self-closing element
    // is reported as a start followed by an end.
    EXPECT_EQ(r.events, (std::vector<std::string>{"<font face=a.ttf size=12>", "text[Hi ]", "<b>",
                                                  "text[there]", "</b>", "<br>", "</br>", "</font>"}));
}

struct TextRunCase {
    const char* name;
    // A std::string rather than a literal pointer, because the long case is put together at run
    // time.
    std::string xml;
    std::string run;  // the one text report expected
};

class SAXTextRun : public ::testing::TestWithParam<TextRunCase> {};

// The reader underneath hands out text in pieces (at entities, character
// references, CDATA sections and line ends); a delegate gets each run once.
TEST_P(SAXTextRun, DeliversEachRunOfTextAsOnePiece) {
    Recorder r;
    ASSERT_TRUE(parse(GetParam().xml, r));
    // Compares with a list of exactly one entry, so a run delivered in two pieces fails even if
    // the pieces join to the right text.
    EXPECT_EQ(r.texts(), std::vector<std::string>{GetParam().run});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SAXTextRun,
    ::testing::Values(TextRunCase{"Entities", "<t>fish &amp; chips &lt;3&gt;</t>", "fish & chips <3>"},
                      TextRunCase{"CharacterReferences", "<t>&#65;&#x42;C</t>", "ABC"},
                      TextRunCase{"LineEnds", "<t>one\ntwo\r\nthree</t>", "one\ntwo\nthree"},
                      TextRunCase{"CData", "<t>a<![CDATA[<b>]]>c</t>", "a<b>c"},
                      TextRunCase{"Utf8", "<t>gr\xC3\xBC\xC3\x9F &amp; \xE2\x82\xAC</t>",
                                  "gr\xC3\xBC\xC3\x9F & \xE2\x82\xAC"},
                      TextRunCase{"Long",
                                  "<t>" + std::string(200000, 'x') + "&amp;" + std::string(100, 'y') + "</t>",
                                  std::string(200000, 'x') + "&" + std::string(100, 'y')}),
    [](const ::testing::TestParamInfo<TextRunCase>& info) { return info.param.name; });

TEST(SAXParser, TextOnBothSidesOfAChildIsTwoRuns) {
    Recorder r;
    ASSERT_TRUE(parse("<p>a &amp; b<i/>c &amp; d</p>", r));
    // The empty child ends the first run, so the parser must deliver "a & b" before it reports the
    // child and must not join the two sides.
    EXPECT_EQ(r.texts(), (std::vector<std::string>{"a & b", "c & d"}));
}

struct BadCase {
    const char* name;
    const char* xml;
};

class SAXBadDocument : public ::testing::TestWithParam<BadCase> {};

TEST_P(SAXBadDocument, FailsWithOneLineSayingWhereAndDeliversNoPendingText) {
    LogCapture log;
    Recorder r;
    SAXParser p;
    p.init("UTF-8");
    p.setDelegator(&r);
    EXPECT_FALSE(p.parse(std::string(GetParam().xml)));
    // Exactly one line: a single fault must not be logged at several levels.
    EXPECT_EQ(log.errors("not well formed"), 1) << log.all();
    EXPECT_NE(p.getLastError().find("line"), std::string::npos) << p.getLastError();
    // Text gathered when the fault was met is dropped, not half-reported.
    for (const auto& t : r.texts()) EXPECT_EQ(t.find("tail"), std::string::npos);
}

// Each document but the empty one holds the word "tail" where its text is still pending or not
// allowed at all, which is what the loop above looks for.
INSTANTIATE_TEST_SUITE_P(Cases, SAXBadDocument,
                         ::testing::Values(BadCase{"Mismatched", "<a><b>tail</a>"},
                                           BadCase{"Truncated", "<a>tail"}, BadCase{"Empty", ""},
                                           BadCase{"NotXml", "tail, not markup"},
                                           BadCase{"BadEntity", "<a>tail &nope;</a>"}),
                         [](const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST(SAXParser, NeverReadsExternalEntities) {
    engine::testing::TempDir dir;
    std::string secret = dir.write("secret.txt", "do-not-read");
    Recorder r;
    std::string xml =
        "<?xml version=\"1.0\"?><!DOCTYPE t [<!ENTITY x SYSTEM \"file://" + secret + "\">]><t>a&x;b</t>";
    // The result is ignored on purpose: the parser may accept or reject the document, as long as
    // the content of the file never reaches the delegate.
    parse(xml, r);
    for (const auto& t : r.texts()) EXPECT_EQ(t.find("do-not-read"), std::string::npos);
}

TEST(SAXParser, ReadsFilesThroughFileUtilsAndReportsMissingOnes) {
    engine::testing::TempAssetRoot root;
    root.write("doc/a.xml", "<a>in a file</a>");
    Recorder r;
    SAXParser p;
    // With a null encoding, the parser is given none to assume.
    p.init(nullptr);
    p.setDelegator(&r);
    ASSERT_TRUE(p.parseFile("doc/a.xml"));
    EXPECT_EQ(r.texts(), std::vector<std::string>{"in a file"});

    LogCapture log;
    EXPECT_FALSE(p.parseFile("doc/missing.xml"));
    EXPECT_GE(log.errors("doc/missing.xml"), 1) << log.all();
}

TEST(SAXParser, FollowsADeclaredEncodingOrTheOneItIsToldToUse) {
    Recorder r;
    SAXParser p;
    EXPECT_TRUE(p.init("UTF-8"));
    p.setDelegator(&r);
    // One parser, several documents; delegates always hear UTF-8.
    ASSERT_TRUE(p.parse(std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><t>caf\xE9</t>")));
    ASSERT_TRUE(p.parse(std::string("<t>caf\xC3\xA9</t>")));
    // A second init changes the encoding assumed for documents that declare none. The lone byte E9
    // below would not be valid UTF-8.
    EXPECT_TRUE(p.init("ISO-8859-1"));
    ASSERT_TRUE(p.parse(std::string("<t>caf\xE9</t>")));
    EXPECT_EQ(r.texts(), (std::vector<std::string>{"caf\xC3\xA9", "caf\xC3\xA9", "caf\xC3\xA9"}));
    LogCapture log;
    // An unknown encoding is refused by init itself, with one error that names it, and not first
    // by a later parse.
    EXPECT_FALSE(p.init("KOI-7"));
    EXPECT_EQ(log.errors("KOI-7"), 1);
}

}  // namespace
