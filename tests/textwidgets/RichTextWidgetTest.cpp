// The rich-text label widget from UI data and from a rectangle: translated
// markup, placement by anchor type, real size, and its two tags, with
// pictures served on loopback.
#include <httplib.h>

#include <atomic>
#include <thread>

#include "engine/platform/HttpClient.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ListView.h"
#include "qorCore/widgets/RichText.h"
#include "qorCore/widgets/UIRichTextSimple.h"
#include "tests/support/LoopbackServer.h"
#include "tests/textwidgets/TextWidgetsFixture.h"

namespace textwidgets_test {
namespace {

using kx::RichElement;
using kx::RichText;
using kx::UIRichTextSimple;
namespace et = engine::testing;

// Drives the rich-text widget both ways it can be made: from UI records that give an element, an
// anchor and a text key, and directly from markup with a rectangle. The first tests check text,
// placement and size. The later ones use its two extra tags, an animation that may turn into a
// line break and a picture fetched by URL. Picture tests follow one path: a default is shown, the
// download ends in the texture cache or in the widget's list of failed URLs, and the text is laid
// out again on a later frame. A small HTTP server on its own thread supplies the pictures and
// counts requests.
const std::string kMono = std::string(GAME_FONT_DIR) + "/DejaVuSansMono.ttf";

// Builds one control record. The values are read by position, so their order matters: the anchor
// type comes first, the text key fourth and the scroll switch last. The colour 16711680 is
// 0xFF0000, which the first test reads back as (255, 0, 0).
std::string rich(const std::string& element, int anchor, const std::string& key, int scrollable = 0) {
    return R"({"element": ")" + element + R"(", "type": "T12", "values": [)" + std::to_string(anchor) +
           R"(, -1, -1, ")" + key + R"(", 0, ")" + kMono + R"(", 16711680, 20.0, 0.0, )" +
           std::to_string(scrollable) + "]}";
}

class RichTextWidgetTest : public TextWidgetsTest {
protected:
    void SetUp() override {
        TextWidgetsTest::SetUp();
        // The first list gives the rectangles and the second the controls, joined by element name.
        // The three rectangles are 100 high, the figure used in the placement checks. "centre" and
        // "top" differ only in anchor type, and "scroll" differs from "centre" only in its scroll
        // switch.
        load(R"([{"name": "r", "elements": [{"name": "r", "rect": [0, 0, 720, 1280]},
                 {"name": "centre", "rect": [100, 100, 400, 100]}, {"name": "top", "rect": [100, 300, 400, 100]},
                 {"name": "scroll", "rect": [100, 500, 400, 100]}]}])",
             R"([{"name": "r", "controls": [)" + rich("centre", 0, "Play") + ", " + rich("top", 1, "Play") +
                 ", " + rich("scroll", 0, "Play", 1) + "]}]");
    }
    // Gives null both when no child has the name and when the child is of another class, so
    // callers assert on the result before using it.
    UIRichTextSimple* widget(kx::UIBase* form, const char* name) {
        return dynamic_cast<UIRichTextSimple*>(form->findChildByName("r", name));
    }
};

TEST_F(RichTextWidgetTest, FromUIDataItShowsTheTranslatedMarkupPlacedByAnchor) {
    // The language is changed before the form is opened, because the widget takes its text while
    // it is being created.
    languages()->changeLanguageByTag("fr");
    kx::UIBase* form = open("r");
    ASSERT_NE(form, nullptr);
    UIRichTextSimple* centre = widget(form, "centre");
    UIRichTextSimple* top = widget(form, "top");
    ASSERT_NE(centre, nullptr);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(centre->getString(), "Jouer");  // the translated text of the record, not its key
    RichText* text = centre->getRichText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getFontColor3B(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(text->getFontFace(), kMono);
    EXPECT_EQ(centre->getRenderElementsRowCount(), 1);
    const float textHeight = text->getRealSize().height;
    EXPECT_GT(textHeight, 0);
    // The text is centred by moving it half the difference between its height and that of the
    // rectangle. A text 24 high would be at (24 - 100) / 2 = -38. With the top anchor there is no
    // shift.
    EXPECT_FLOAT_EQ(text->getPositionY(), (textHeight - 100) / 2);
    EXPECT_FLOAT_EQ(top->getRichText()->getPositionY(), 0);
    EXPECT_EQ(text->getHorizontalAlignment(), RichText::CENTER);
    EXPECT_EQ(top->getRichText()->getHorizontalAlignment(), RichText::LEFT);
    // Only the record with the scroll switch set is required to have a list view.
    EXPECT_NE(widget(form, "scroll")->getListView(), nullptr);
}

TEST_F(RichTextWidgetTest, FromARectangleItKeepsItsTextAndReportsTheRealSize) {
    UIRichTextSimple* w = UIRichTextSimple::create("one<br/>two", engine::Rect(0, 0, 300, 200), false, 5.0f);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getString(), "one<br/>two");
    EXPECT_EQ(w->getRenderElementsRowCount(), 2);
    const engine::Size real = w->getRealSize();
    // The 5 passed to create adds 10 to the height here, on top of what the inner rich text
    // reports, so the two real sizes must not be used in place of each other.
    EXPECT_FLOAT_EQ(real.height, 2 * 5.0f + w->getRichText()->getRealSize().height);
    // The position is the centre of the rectangle, and y is turned round because the rectangle is
    // measured from the top of a screen 1280 high: x is 300 / 2 and y is 1280 - 200 / 2.
    EXPECT_EQ(w->getPosition(), engine::Vec2(150, 1280 - 100));
}

TEST_F(RichTextWidgetTest, AnAnimationThatCannotPlayIsALineBreak) {
    // Neither the name "none" with action -1 nor a name that does not exist may leave the tag
    // without an element. Both give a single line break, so the text after such a tag would start
    // on a new line.
    UIRichTextSimple* w = UIRichTextSimple::create("<aniplayer name=\"none\" action=\"-1\"/>",
                                                   engine::Rect(0, 0, 300, 200), false, 0);
    ASSERT_EQ(w->getRichText()->getElements().size(), 1u);
    EXPECT_TRUE(w->getRichText()->getElements()[0]->equalType(RichElement::Type::NEWLINE));
    UIRichTextSimple* missing = UIRichTextSimple::create("<aniplayer name=\"no_such\" action=\"0\"/>",
                                                         engine::Rect(0, 0, 300, 200), false, 0);
    EXPECT_TRUE(missing->getRichText()->getElements()[0]->equalType(RichElement::Type::NEWLINE));
}

TEST_F(RichTextWidgetTest, ACachedPictureShowsAtOnceAndAFailedUrlIsNotFetchedAgain) {
    root.write("pic.png",
               testsupport::built("png", R"({"width": 8, "height": 4, "fill": [0, 0, 255, 255]})"));
    // The picture is put in the cache under the same string the tag uses as its URL. The widget
    // looks there first, so the picture is present in the first layout and no request is left
    // pending.
    engine::TextureCache::getInstance()->addImage("pic.png");
    engine::Texture2D* cached = engine::TextureCache::getInstance()->getTextureForKey("pic.png");
    ASSERT_NE(cached, nullptr);
    UIRichTextSimple* w =
        UIRichTextSimple::create("<netImage url=\"pic.png\"/>x", engine::Rect(0, 0, 300, 200), false, 0);
    ASSERT_EQ(w->getRichText()->getElements().size(), 2u);
    // The cast is unchecked: it relies on the picture tag producing a custom node element, placed
    // before the text "x".
    auto* node = static_cast<kx::RichElementCustomNode*>(w->getRichText()->getElements()[0])->_customNode;
    EXPECT_EQ(node->getContentSize(), engine::Size(8, 4));
    EXPECT_EQ(engine::HttpClient::getInstance()->getPendingCount(), 0u);

    // Not http(s): refused, the failure answered next frame, laid out once
    // more with the default picture and never fetched again.
    UIRichTextSimple* bad =
        UIRichTextSimple::create("<netImage url=\"ftp://h/p.png\" default=\"pic.png\" width=\"20\"/>",
                                 engine::Rect(0, 0, 300, 200), false, 0);
    // The widget has no parent to hold it, so it is retained to outlive the frames stepped below
    // and released at the end.
    bad->retain();
    et::step(2);
    EXPECT_TRUE(bad->hasFailedUrl("ftp://h/p.png"));
    auto* shown = static_cast<kx::RichElementCustomNode*>(bad->getRichText()->getElements()[0])->_customNode;
    // The width comes from the tag and the height from the default picture, which is 4 high.
    EXPECT_EQ(shown->getContentSize(), engine::Size(20, 4));
    et::step(3);
    // After more frames there is still one element: a new layout replaces the list and does not
    // append to it.
    EXPECT_EQ(bad->getRichText()->getElements().size(), 1u);
    bad->release();
}

}  // namespace
}  // namespace textwidgets_test

namespace textwidgets_test {
namespace {

// Serves "/pic.png" (a 12 x 6 picture) and a 404 for anything else on
// 127.0.0.1, counting the requests.
class PictureServer {
public:
    // The picture is built and the handler registered before the thread starts, so the server
    // thread never sees them half made. The constructor returns only once the server is running,
    // so a test can send a request at once.
    PictureServer() {
        const testsupport::Bytes png =
            testsupport::built("png", R"({"width": 12, "height": 6, "fill": [0, 255, 0, 255]})");
        _png.assign(png.begin(), png.end());
        // The pattern matches any path, and the count goes up before the path is looked at, so
        // requests answered with 404 are counted too.
        _server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            ++requests;
            if (req.path == "/pic.png")
                res.set_content(_png, "image/png");
            else
                res.status = 404;
        });
        _server.set_keep_alive_max_count(1);  // one request per connection: stop() need not wait
        // The system picks a free port. Binding here and not on the thread means that the port is
        // known before url() can be called.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::yield();
    }
    // Stopping makes the listening call return, and only then can the join finish. The join is
    // required: destroying a std::thread that is still joinable ends the program.
    ~PictureServer() {
        _server.stop();
        _thread.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    // Atomic because the handler adds to it off the test's thread while the test reads it.
    std::atomic<int> requests{0};

private:
    httplib::Server _server;
    std::string _png;
    int _port = 0;
    std::thread _thread;
};

// Looks the node up afresh on each call. A new layout replaces the elements, so a node pointer
// kept from before a step may no longer be the one shown.
engine::Node* firstNode(UIRichTextSimple* w) {
    return static_cast<kx::RichElementCustomNode*>(w->getRichText()->getElements().at(0))->_customNode;
}

TEST_F(RichTextWidgetTest, APictureDownloadsOnLoopbackAndTheTextIsLaidOutWithIt) {
    root.write("default.png",
               testsupport::built("png", R"({"width": 4, "height": 4, "fill": [9, 9, 9, 255]})"));
    PictureServer server;
    const std::string url = server.url("/pic.png");
    UIRichTextSimple* w = UIRichTextSimple::create("<netImage url=\"" + url + "\" default=\"default.png\"/>",
                                                   engine::Rect(0, 0, 300, 200), false, 0);
    w->retain();
    EXPECT_EQ(firstNode(w)->getContentSize(), engine::Size(4, 4));  // the default until it arrives
    // A downloaded texture is cached under its full URL, so its presence there marks the end of
    // the download. The new layout follows on a later frame, which is why one more step is taken
    // before the size is checked.
    ASSERT_TRUE(testsupport::stepUntil(
        [&] { return engine::TextureCache::getInstance()->getTextureForKey(url) != nullptr; }));
    et::step(1);
    EXPECT_EQ(firstNode(w)->getContentSize(), engine::Size(12, 6));  // laid out again from the cache
    // The second layout finds the picture in the cache; a second request here would mean that it
    // asked the server again.
    EXPECT_EQ(server.requests, 1);
    w->release();
}

TEST_F(RichTextWidgetTest, AFailedDownloadKeepsTheDefaultAndIsNotRepeated) {
    root.write("default.png",
               testsupport::built("png", R"({"width": 4, "height": 4, "fill": [9, 9, 9, 255]})"));
    PictureServer server;
    const std::string url = server.url("/gone.png");
    UIRichTextSimple* w = UIRichTextSimple::create("<netImage url=\"" + url + "\" default=\"default.png\"/>",
                                                   engine::Rect(0, 0, 300, 200), false, 0);
    w->retain();
    ASSERT_TRUE(testsupport::stepUntil([&] { return w->hasFailedUrl(url); }));
    // The new layout after a failure meets the same tag again. These frames give it time to send
    // another request, which the remembered URL has to prevent.
    et::step(30);
    EXPECT_EQ(server.requests, 1);
    // The picture served would be 12 x 6, so 4 x 4 shows that the default is still in place.
    EXPECT_EQ(firstNode(w)->getContentSize(), engine::Size(4, 4));
    w->release();
}

TEST_F(RichTextWidgetTest, ADownloadThatEndsAfterItsWidgetIsHarmless) {
    PictureServer server;
    const std::string url = server.url("/pic.png");
    UIRichTextSimple* w =
        UIRichTextSimple::create("<netImage url=\"" + url + "\"/>", engine::Rect(0, 0, 300, 200), false, 0);
    ASSERT_NE(w, nullptr);
    // The widget was not retained and has no parent, so emptying the pool destroys it while its
    // request is still on the way.
    engine::AutoreleasePool::instance().clear();  // the widget is gone
    // The download is not cancelled with the widget: the texture still reaches the cache, where
    // another widget can use it. The frames stepped afterwards give any late answer the chance to
    // arrive while the widget no longer exists.
    ASSERT_TRUE(testsupport::stepUntil(
        [&] { return engine::TextureCache::getInstance()->getTextureForKey(url) != nullptr; }));
    et::step(2);
}

}  // namespace
}  // namespace textwidgets_test
