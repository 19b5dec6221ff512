// The shader manager: sources and program states by file name, read through
// the file utilities (counted by a delegate), and what a miss caches.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TempFiles.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/shader/ShaderManager.h"
#include "tests/support/FreshDirector.h"
#include "tests/support/LogCapture.h"

namespace {

// Checks how the shader manager turns shader file names into program states and what it keeps in
// its two caches, one for source text and one for states. Most tests write files under a temporary
// asset root, ask for states, then compare the returned pointers and the reads counted by the
// delegate. The manager and the file utilities are shared between tests, so the fixture clears the
// one and swaps the delegate of the other before each test, and undoes this afterwards. A derived
// fixture runs on the GL backend for the tests that need real compilation.
const char* kFragment = R"(
precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = v_color * texture2D(u_texture, v_texCoord); }
)";
const char* kVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_viewProjection;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() { gl_Position = u_viewProjection * a_position; v_color = a_color; v_texCoord = a_texCoord; }
)";

// Reads the disk and counts the reads of each full path.
class CountingDelegate : public engine::FileUtilsDelegate {
public:
    bool getContents(const std::string& fullPath, engine::Data& out) const override {
        // Counted before the read is tried, so a read that fails counts as well.
        ++reads[fullPath];
        // Forwards to the default delegate rather than to the file utilities' current one, which
        // during a test is this object and would call itself.
        return engine::FileUtils::getInstance()->getDefaultDelegate().getContents(fullPath, out);
    }
    bool exists(const std::string& fullPath) const override {
        return engine::FileUtils::getInstance()->getDefaultDelegate().exists(fullPath);
    }
    // Mutable because the counting happens inside a const override.
    mutable std::map<std::string, int> reads;
};

ShaderManager* shaders() { return kx::SingletonT<ShaderManager>::getInstance(); }

class ShaderManagerTest : public testsupport::BackendTest {
protected:
    explicit ShaderManagerTest(engine::RenderBackend::Kind kind = engine::RenderBackend::Kind::Null)
        : BackendTest(kind, "shaders", false) {}
    void SetUp() override {
        BackendTest::SetUp();
        // The manager is a singleton, so a state or source cached by an earlier test would be
        // returned here and the expected read counts would be wrong.
        shaders()->clear();
        // setDelegate returns the delegate it displaces; it is kept so that TearDown can put it
        // back.
        previous = engine::FileUtils::getInstance()->setDelegate(delegate);
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->setDelegate(previous);
        // Drops the cached states while the base fixture is still set up, in the reverse order of
        // SetUp.
        shaders()->clear();
        BackendTest::TearDown();
    }
    // A path that was never read gives 0, but the lookup also inserts it, so a test that expects
    // reads to be empty must not call this first.
    int readsOf(const std::string& name) { return delegate->reads[root.fullPath(name)]; }

    engine::testing::TempAssetRoot root;
    std::shared_ptr<CountingDelegate> delegate = std::make_shared<CountingDelegate>();
    std::shared_ptr<engine::FileUtilsDelegate> previous;
};

TEST_F(ShaderManagerTest, CachedStateIsReturnedAgainAndTheFileReadOnce) {
    root.write("fx/a.fsh", kFragment);
    engine::GLProgramState* first = shaders()->getOrCreateWithGLProgram("fx/a.fsh", true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(shaders()->getOrCreateWithGLProgram("fx/a.fsh", true), first);
    EXPECT_EQ(readsOf("fx/a.fsh"), 1);
    EXPECT_TRUE(shaders()->checkShaderGLProgramStateCached("fx/a.fsh"));
    EXPECT_EQ(shaders()->getCachedShaderSource("fx/a.fsh"), kFragment);
    EXPECT_EQ(first->getGLProgram()->getFragmentSource(), kFragment);
}

TEST_F(ShaderManagerTest, WithoutTheCacheEachCallGetsItsOwnStateButTheSourceIsReadOnce) {
    root.write("fx/a.fsh", kFragment);
    engine::GLProgramState* first = shaders()->getOrCreateWithGLProgram("fx/a.fsh", false);
    engine::GLProgramState* second = shaders()->getOrCreateWithGLProgram("fx/a.fsh", false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Two different states with a single read show that the flag governs the state cache only; the
    // source text is cached either way.
    EXPECT_NE(first, second);
    EXPECT_EQ(readsOf("fx/a.fsh"), 1);
    EXPECT_FALSE(shaders()->checkShaderGLProgramStateCached("fx/a.fsh"));
}

TEST_F(ShaderManagerTest, AMissingFileGivesNullCachesNothingAndIsReadOnceItAppears) {
    testsupport::LogCapture log;
    EXPECT_EQ(shaders()->getOrCreateWithGLProgram("fx/late.fsh", true), nullptr);
    EXPECT_FALSE(shaders()->checkShaderSourceCached("fx/late.fsh"));
    EXPECT_FALSE(shaders()->checkShaderGLProgramStateCached("fx/late.fsh"));
    EXPECT_TRUE(log.contains("fx/late.fsh"));
    root.write("fx/late.fsh", kFragment);
    EXPECT_NE(shaders()->getOrCreateWithGLProgram("fx/late.fsh", true), nullptr);
    // The failed request added no read under this path, and it left no empty text behind that
    // would have been used instead of the new file.
    EXPECT_EQ(readsOf("fx/late.fsh"), 1);
}

TEST_F(ShaderManagerTest, CacheMissesInsertNothing) {
    // These lookups return an empty string or null for an unknown name. They must not create an
    // entry as they do so, or the checks below would report the name as cached.
    EXPECT_EQ(shaders()->getCachedShaderSource("fx/none.fsh"), "");
    EXPECT_EQ(shaders()->getCachedGLProgramState("fx/none.fsh"), nullptr);
    EXPECT_FALSE(shaders()->checkShaderSourceCached("fx/none.fsh"));
    EXPECT_FALSE(shaders()->checkShaderGLProgramStateCached("fx/none.fsh"));
    // So a later request still reads the file instead of compiling empty text.
    root.write("fx/none.fsh", kFragment);
    engine::GLProgramState* state = shaders()->getOrCreateWithGLProgram("fx/none.fsh", true);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getGLProgram()->getFragmentSource(), kFragment);
}

TEST_F(ShaderManagerTest, AnAddedSourceIsUsedWithoutReadingAnyFile) {
    shaders()->addShaderSource("fx/made.fsh", kFragment);
    EXPECT_NE(shaders()->getOrCreateWithGLProgram("fx/made.fsh", false), nullptr);
    // Every read through the delegate leaves an entry, so an empty map rules out a read of any
    // path, not just this one.
    EXPECT_TRUE(delegate->reads.empty());
}

TEST_F(ShaderManagerTest, ThePairNeedsBothFilesAndSharesTheProgramsState) {
    root.write("fx/p.fsh", kFragment);
    // The fragment file exists but the vertex file does not, so the pair fails as a whole and the
    // half that could be found is not cached either.
    EXPECT_EQ(shaders()->getOrCreateWithGLProgram("fx/p.vsh", "fx/p.fsh", true), nullptr);
    EXPECT_FALSE(shaders()->checkShaderSourceCached("fx/p.fsh"));
    root.write("fx/p.vsh", kVertex);
    engine::GLProgramState* state = shaders()->getOrCreateWithGLProgram("fx/p.vsh", "fx/p.fsh", true);
    ASSERT_NE(state, nullptr);
    // The pair gets the state that the engine shares for its program, not a separate one.
    EXPECT_EQ(state, engine::GLProgramState::getOrCreateWithGLProgram(state->getGLProgram()));
    // The key is the two names joined with no separator, vertex first: "fx/p.vsh" and "fx/p.fsh"
    // give "fx/p.vshfx/p.fsh".
    EXPECT_EQ(shaders()->getCachedGLProgramState("fx/p.vshfx/p.fsh"), state);
    EXPECT_EQ(shaders()->getOrCreateWithGLProgram("fx/p.vsh", "fx/p.fsh", true), state);
    EXPECT_EQ(readsOf("fx/p.vsh"), 1);
    // The count covers all three requests, so the failed first one did not read the fragment file
    // even though it was there.
    EXPECT_EQ(readsOf("fx/p.fsh"), 1);
    EXPECT_EQ(state->getGLProgram()->getVertexSource(), kVertex);
}

TEST_F(ShaderManagerTest, AddingAStateReleasesTheOneItReplaces) {
    root.write("fx/a.fsh", kFragment);
    // With the cache off the same file gives two distinct states, which the test needs to replace
    // one by the other. The RefPtrs keep both alive, so a's count can still be read after the
    // manager lets it go.
    engine::RefPtr<engine::GLProgramState> a(shaders()->getOrCreateWithGLProgram("fx/a.fsh", false));
    engine::RefPtr<engine::GLProgramState> b(shaders()->getOrCreateWithGLProgram("fx/a.fsh", false));
    // Later counts are compared with this one and not with fixed numbers, so references held
    // elsewhere do not matter.
    const int before = a->getReferenceCount();
    shaders()->addShaderProgramState("k", a.get());
    EXPECT_EQ(a->getReferenceCount(), before + 1);
    // Reusing the key drops the manager's reference to a, which takes its count back from before +
    // 1 to before.
    shaders()->addShaderProgramState("k", b.get());
    EXPECT_EQ(a->getReferenceCount(), before);
    EXPECT_EQ(shaders()->getCachedGLProgramState("k"), b.get());
}

TEST_F(ShaderManagerTest, InitGLProgramGivesTheSpriteTheSharedStateOrLeavesItAlone) {
    EXPECT_FALSE(shaders()->initGLProgram(nullptr, "fx/a.fsh"));
    engine::RefPtr<engine::Sprite> sprite(engine::Sprite::create());
    EXPECT_FALSE(shaders()->initGLProgram(sprite.get(), "fx/missing.fsh"));
    // A failed call must leave the sprite without a custom state, so that it goes on drawing as it
    // did.
    EXPECT_EQ(sprite->getCustomGLProgramState(), nullptr);
    root.write("fx/a.fsh", kFragment);
    ASSERT_TRUE(shaders()->initGLProgram(sprite.get(), "fx/a.fsh"));
    engine::GLProgramState* state = sprite->getCustomGLProgramState();
    ASSERT_NE(state, nullptr);
    // The sprite holds the engine's shared state for the program, unlike the separate states that
    // the uncached request by file name gives.
    EXPECT_EQ(state, engine::GLProgramState::getOrCreateWithGLProgram(state->getGLProgram()));
    EXPECT_TRUE(shaders()->checkShaderSourceCached("fx/a.fsh"));
}

class ShaderManagerGLTest : public ShaderManagerTest {
protected:
    // Only the backend differs from the base fixture; a compile error can only come from a backend
    // that compiles.
    ShaderManagerGLTest() : ShaderManagerTest(engine::RenderBackend::Kind::GL) {}
};

TEST_F(ShaderManagerGLTest, AFileThatDoesNotCompileGivesNullAndCachesNothing) {
    testsupport::LogCapture log;
    root.write("fx/bad.fsh", "void main() { this is not GLSL }");
    EXPECT_EQ(shaders()->getOrCreateWithGLProgram("fx/bad.fsh", true), nullptr);
    // The file was found, so the failure comes from compiling. Keeping its text would make later
    // requests reuse it and never read a corrected file.
    EXPECT_FALSE(shaders()->checkShaderSourceCached("fx/bad.fsh"));
    EXPECT_FALSE(shaders()->checkShaderGLProgramStateCached("fx/bad.fsh"));
    engine::RefPtr<engine::Sprite> sprite(engine::Sprite::create());
    EXPECT_FALSE(shaders()->initGLProgram(sprite.get(), "fx/bad.fsh"));
    EXPECT_EQ(sprite->getCustomGLProgramState(), nullptr);
}

TEST_F(ShaderManagerGLTest, TheSamplePacksDissolveShaderCompilesWithItsUniforms) {
    // Adds the game's real assets as a search path, since the temporary root does not hold this
    // shader.
    engine::FileUtils::getInstance()->addSearchPath(GAME_ASSETS_DIR);
    engine::GLProgramState* state = shaders()->getOrCreateWithGLProgram("shader/dissolve.fsh", false);
    ASSERT_NE(state, nullptr);
    for (const char* uniform : {"_DissolveMap", "_DissolveThreshold", "_Color"})
        EXPECT_TRUE(state->getGLProgram()->hasUniform(uniform)) << uniform;
}

}  // namespace
