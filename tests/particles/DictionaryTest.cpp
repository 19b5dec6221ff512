/*
 * Checks how particle systems are built from dictionaries, from plist files and through the
 * framework's dictionary cache. Most tests take the map of gravityDictionary(), change a few keys
 * and hand it to createWithDictionary(); the file tests write kPlist into a temporary asset root
 * instead. dotPng(), gzip() and base64() together produce the inline picture text that a
 * dictionary can carry in place of a texture file. The cache behind flyer() is shared state, so
 * the fixture empties it around each test.
 */
#include <zlib.h>

#include <cstring>

#include "ParticleTestSupport.h"
#include "engine/particles/ParticleImageData.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/testing/TempFiles.h"
#include "qorCore/particle/Particle.h"

namespace {

using engine::ParticleSystem;
using engine::Value;
using engine::ValueMap;

class DictionaryTest : public particle_test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Several tests use the path fx/burst.plist under a temporary root of their own. An entry
        // left in the cache would answer for the earlier file and hide the new one.
        flyer()->clear();
    }
    void TearDown() override {
        // The cache is emptied while the scene fixture is still set up, the reverse of the order
        // in SetUp().
        flyer()->clear();
        SceneTest::TearDown();
    }
    static kx::ParticleDataManager* flyer() { return particle_test::flyerManager(); }
};

// A small gravity-mode effect with every key of the format that it uses.
ValueMap gravityDictionary() {
    // The keys left out matter as much as those present. There is no emission rate, no finish red,
    // green or blue, no vertical position variance and no texture, and GravityKeysFillTheSettings
    // checks what stands in for each of them.
    ValueMap d;
    d["maxParticles"] = Value(40);
    d["particleLifespan"] = Value(2.0);
    d["particleLifespanVariance"] = Value(0.5);
    d["angle"] = Value(90.0);
    d["angleVariance"] = Value(10.0);
    d["duration"] = Value(-1.0);
    d["emitterType"] = Value(0);
    d["gravityx"] = Value(1.5);
    d["gravityy"] = Value(-98.0);
    d["speed"] = Value(120.0);
    d["speedVariance"] = Value(12.0);
    d["radialAcceleration"] = Value(3.0);
    d["tangentialAcceleration"] = Value(4.0);
    d["startParticleSize"] = Value(32.0);
    // A finish size of -1 is a marker, not a size: it is read as START_SIZE_EQUAL_TO_END_SIZE, so
    // particles keep their 32 points.
    d["finishParticleSize"] = Value(-1.0);
    d["startColorRed"] = Value(1.0);
    d["startColorGreen"] = Value(0.5);
    d["startColorBlue"] = Value(0.25);
    d["startColorAlpha"] = Value(1.0);
    d["finishColorAlpha"] = Value(0.0);
    d["rotationStart"] = Value(15.0);
    d["rotationEnd"] = Value(45.0);
    d["sourcePositionx"] = Value(160.0);
    d["sourcePositiony"] = Value(240.0);
    d["sourcePositionVariancex"] = Value(7.0);
    d["blendFuncSource"] = Value(770);
    d["blendFuncDestination"] = Value(1);
    d["configName"] = Value("spark");
    return d;
}

TEST_F(DictionaryTest, GravityKeysFillTheSettings) {
    particle_test::LogCapture quiet;  // no texture: one warning
    ParticleSystem* s = ParticleSystem::createWithDictionary(gravityDictionary());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTotalParticles(), 40);
    EXPECT_EQ(s->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
    EXPECT_FLOAT_EQ(s->getLife(), 2.0f);
    EXPECT_FLOAT_EQ(s->getLifeVar(), 0.5f);
    // 40 particles over a life of 2 s give 20 a second. The life variance of 0.5 does not enter
    // into it.
    EXPECT_FLOAT_EQ(s->getEmissionRate(), 20.0f) << "total / life without an emission rate";
    EXPECT_FLOAT_EQ(s->getDuration(), ParticleSystem::DURATION_INFINITY);
    EXPECT_EQ(s->getGravity(), engine::Vec2(1.5f, -98.0f));
    EXPECT_FLOAT_EQ(s->getSpeed(), 120.0f);
    EXPECT_FLOAT_EQ(s->getSpeedVar(), 12.0f);
    EXPECT_FLOAT_EQ(s->getRadialAccel(), 3.0f);
    EXPECT_FLOAT_EQ(s->getTangentialAccel(), 4.0f);
    EXPECT_FLOAT_EQ(s->getEndSize(), ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    EXPECT_EQ(s->getStartColor(), engine::Color4F(1, 0.5f, 0.25f, 1));
    // Only the finish alpha is in the dictionary, as 0; red, green and blue fall back to 1.
    EXPECT_EQ(s->getEndColor(), engine::Color4F(1, 1, 1, 0)) << "absent channels are white";
    EXPECT_FLOAT_EQ(s->getStartSpin(), 15.0f);
    EXPECT_FLOAT_EQ(s->getEndSpin(), 45.0f);
    EXPECT_EQ(s->getPosition(), engine::Vec2(160, 240)) << "the file places the emitter";
    // The absent vertical variance becomes 0, unlike an absent colour channel, which becomes 1.
    EXPECT_EQ(s->getPosVar(), engine::Vec2(7, 0));
    EXPECT_EQ(s->getBlendFunc(), engine::BlendFunc::ADDITIVE);
    EXPECT_EQ(s->getConfigName(), "spark");
    EXPECT_TRUE(quiet.contains("no texture"));
}

TEST_F(DictionaryTest, RadiusKeysFillTheRadiusSettings) {
    particle_test::LogCapture quiet;
    // The gravity keys stay in the map, so this also shows that they do not disturb a system whose
    // emitterType selects the radius mode.
    ValueMap d = gravityDictionary();
    d["emitterType"] = Value(1);
    d["maxRadius"] = Value(80.0);
    d["maxRadiusVariance"] = Value(5.0);
    d["minRadius"] = Value(10.0);
    d["rotatePerSecond"] = Value(180.0);
    d["rotatePerSecondVariance"] = Value(20.0);
    // A rate given in the dictionary wins over the computed one, which would again be 40 / 2 = 20.
    d["emissionRate"] = Value(7.0);
    d["duration"] = Value(1.5);
    ParticleSystem* s = ParticleSystem::createWithDictionary(d);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    EXPECT_FLOAT_EQ(s->getStartRadius(), 80.0f);
    EXPECT_FLOAT_EQ(s->getStartRadiusVar(), 5.0f);
    EXPECT_FLOAT_EQ(s->getEndRadius(), 10.0f);
    EXPECT_FLOAT_EQ(s->getRotatePerSecond(), 180.0f);
    EXPECT_FLOAT_EQ(s->getRotatePerSecondVar(), 20.0f);
    EXPECT_FLOAT_EQ(s->getEmissionRate(), 7.0f);
    EXPECT_FLOAT_EQ(s->getDuration(), 1.5f);
}

TEST_F(DictionaryTest, ADictionaryWithoutParticlesMakesNoSystem) {
    particle_test::LogCapture log;
    // The values are passed as strings: zero, a negative count and a text that is no number. The
    // empty map further down adds the case where the key is absent altogether.
    for (const char* value : {"0", "-5", "many"}) {
        ValueMap d = gravityDictionary();
        d["maxParticles"] = Value(value);
        EXPECT_EQ(ParticleSystem::createWithDictionary(d), nullptr) << value;
    }
    EXPECT_EQ(ParticleSystem::createWithDictionary(ValueMap()), nullptr);
    EXPECT_TRUE(log.contains("maxParticles"));
}

// Each of the 28 keys is replaced in turn by each of the 6 extremes, in both emitter modes, which
// makes 336 dictionaries. Only one key is extreme at a time, so the key printed with a failure
// names the cause.
TEST_F(DictionaryTest, ExtremeValuesInADictionaryStaySafeToPlayAndDraw) {
    particle_test::LogCapture quiet;
    const ValueMap base = gravityDictionary();
    const Value extremes[] = {Value(1e30), Value(-1e300), Value("nan"), Value("inf"), Value(-1), Value(0)};
    for (int mode : {0, 1}) {
        for (const auto& entry : base) {
            for (const Value& extreme : extremes) {
                ValueMap d = base;
                d["emitterType"] = Value(mode);
                // This comes after the mode is written, so that when the key is emitterType itself
                // the extreme value survives. The other way round the mode would overwrite it.
                d[entry.first] = extreme;
                ParticleSystem* s = ParticleSystem::createWithDictionary(d);
                // No system is an accepted outcome, as it must be for a particle count that is not
                // positive. Only systems that are made have to survive being played.
                if (!s) continue;
                scene->addChild(s);
                engine::testing::step(3);
                EXPECT_LE(s->getParticleCount(), s->getTotalParticles()) << entry.first;
                // The system leaves the scene before the next round, so the rounds do not pile up
                // and each steps one system alone.
                s->removeFromParent();
            }
        }
    }
}

// The texture name has no folder, which the lookup beside the file depends on. The digits "25"
// must occur first in maxParticles, because TheDictionaryCacheReadsAFileOnce rewrites their first
// occurrence to change the count.
const char* const kPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>maxParticles</key><integer>25</integer>
    <key>particleLifespan</key><real>1</real>
    <key>startParticleSize</key><real>8</real>
    <key>finishParticleSize</key><real>-1</real>
    <key>duration</key><real>-1</real>
    <key>textureFileName</key><string>spark.png</string>
</dict>
</plist>
)";

std::string dotPng() {
    // The size of 4 is what the tests later find as the texture's width in pixels.
    const particle_test::Bytes png = particle_test::built("particleimage", R"({"size": 4})");
    return std::string(png.begin(), png.end());
}

TEST_F(DictionaryTest, AFileFindsItsTextureInItsOwnFolder) {
    engine::testing::TempAssetRoot root;
    root.write("fx/burst.plist", kPlist);
    // The picture exists only under fx/, while the plist says just "spark.png". A texture can
    // therefore only come from a search in the plist's own folder.
    root.write("fx/spark.png", dotPng());
    ParticleSystem* s = ParticleSystem::create("fx/burst.plist");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTotalParticles(), 25);
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_EQ(s->getTexture()->getPixelsWide(), 4);
    EXPECT_TRUE(s->isOpacityModifyRGB()) << "pictures load premultiplied";
}

TEST_F(DictionaryTest, AMissingFileMakesNoSystem) {
    particle_test::LogCapture log;
    EXPECT_EQ(ParticleSystem::create("fx/none.plist"), nullptr);
    EXPECT_FALSE(log.lines.empty());
}

// Three bytes form 24 bits, written as four characters of 6 bits each. A single leftover byte
// gives two characters and "==": 77 yields 77 >> 2 = 19, "T", then its low two bits shifted to 16,
// "Q", so "TQ==". Empty input gives an empty string.
std::string base64(const std::vector<unsigned char>& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size() because size() - 2 would wrap round to a huge unsigned number for
    // fewer than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int k = 18; k >= 0; k -= 6) out += alphabet[(v >> k) & 63];
    }
    if (i + 1 == bytes.size()) {
        const unsigned v = bytes[i] << 16;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        // Two leftover bytes fill 16 bits, so three characters are needed and the last one is
        // filled up with zero bits: 77 and 97 give "TWE=".
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        for (int k = 18; k >= 6; k -= 6) out += alphabet[(v >> k) & 63];
        out += "=";
    }
    return out;
}

std::vector<unsigned char> gzip(const std::string& data) {
    z_stream zs;
    // zlib reads the allocator fields during initialisation; zeroed, they select its default
    // allocators. Left uninitialised, they would be called as functions.
    std::memset(&zs, 0, sizeof zs);
    // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer instead of its
    // own format.
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound() needs the initialised stream and gives the worst-case size. With that much
    // room a single deflate() call with Z_FINISH can complete the stream.
    std::vector<unsigned char> out(deflateBound(&zs, data.size()) + 32);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    // The buffer was sized for the worst case, so it is cut back to the bytes really written.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

TEST_F(DictionaryTest, AnInlinePictureIsDecodedWhenNoFileHasTheName) {
    ValueMap d = gravityDictionary();
    d["textureFileName"] = Value("inline_spark.png");
    // The text is made inside out: the PNG bytes are compressed first and the result is then
    // written as base64. Decoding has to undo the steps in the opposite order.
    d["textureImageData"] = Value(base64(gzip(dotPng())));
    ParticleSystem* s = ParticleSystem::createWithDictionary(d);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_EQ(s->getTexture()->getPixelsWide(), 4);
    // The decoded picture is stored in the texture cache under the name from textureFileName,
    // although no such file exists.
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey("inline_spark.png"), s->getTexture());
}

TEST_F(DictionaryTest, InlinePictureDecodingRejectsWhatIsNotAPicture) {
    std::vector<unsigned char> out;
    const std::string png = dotPng();
    struct Case {
        const char* name;
        std::string text;
        bool decodes;
    };
    std::vector<unsigned char> cut = gzip(png);
    // Half of a gzip stream has no proper end. Its base64 text is still well formed, so this case
    // has to fail at decompression and not at the text.
    cut.resize(cut.size() / 2);
    const Case cases[] = {
        {"gzip", base64(gzip(png)), true},
        {"plain", base64(std::vector<unsigned char>(png.begin(), png.end())), true},
        {"not base64", "@@@@", false},
        {"empty", "", false},
        {"cut gzip", base64(cut), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::particle_image::decodeImageData(c.text, out), c.decodes);
        // The buffer is shared by all the cases and compared only after a success; nothing is
        // claimed about its content after a failure.
        if (c.decodes) {
            EXPECT_EQ(std::string(out.begin(), out.end()), png);
        }
    }
    particle_test::LogCapture quiet;
    ValueMap d = gravityDictionary();
    d["textureImageData"] = Value(base64(cut));
    ParticleSystem* s = ParticleSystem::createWithDictionary(d);
    ASSERT_NE(s, nullptr) << "a bad picture leaves the system without a texture";
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_TRUE(quiet.contains("does not decode"));
}

TEST_F(DictionaryTest, TheDictionaryCacheReadsAFileOnce) {
    engine::testing::TempAssetRoot root;
    root.write("fx/burst.plist", kPlist);
    const engine::ValueMap& first = flyer()->getParticleValueMapBy("fx/burst.plist");
    EXPECT_EQ(first.at("maxParticles").asInt(), 25);
    // The file on disk now says 99, so a second read would show. The cached 25 has to be returned.
    root.write("fx/burst.plist", std::string(kPlist).replace(std::string(kPlist).find("25"), 2, "99"));
    EXPECT_EQ(flyer()->getParticleValueMapBy("fx/burst.plist").at("maxParticles").asInt(), 25);
    // The addresses are compared, not the contents: a repeated lookup returns the same stored map,
    // and the earlier reference still refers to it.
    EXPECT_EQ(&flyer()->getParticleValueMapBy("fx/burst.plist"), &first);
}

TEST_F(DictionaryTest, AnUnreadableDictionaryIsCachedEmpty) {
    particle_test::LogCapture quiet;
    engine::testing::TempAssetRoot root;
    // This lookup has to come before the file is written, since it is the failed read that puts
    // the empty map into the cache.
    EXPECT_TRUE(flyer()->getParticleValueMapBy("fx/late.plist").empty());
    root.write("fx/late.plist", kPlist);
    EXPECT_TRUE(flyer()->isParticleValueMapCached("fx/late.plist"));
    EXPECT_TRUE(flyer()->getParticleValueMapBy("fx/late.plist").empty()) << "cached like any other";
}

TEST_F(DictionaryTest, AFrameworkParticleIsMadeFromTheCachedDictionary) {
    engine::testing::TempAssetRoot root;
    root.write("fx/burst.plist", kPlist);
    root.write("fx/spark.png", dotPng());
    kx::Particle* p = kx::Particle::create("fx/burst.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->getTexture(), nullptr) << "textures are looked up beside the file";
    // Creating the particle leaves its dictionary in the manager's cache, which shows that the
    // framework class goes through it instead of reading the plist by itself.
    EXPECT_TRUE(flyer()->isParticleValueMapCached("fx/burst.plist"));
    scene->addChild(p);
    engine::testing::step(30);
    EXPECT_GT(p->getParticleCount(), 0);

    particle_test::LogCapture quiet;
    EXPECT_EQ(kx::Particle::create("fx/missing.plist"), nullptr);
    EXPECT_TRUE(quiet.contains("fx/missing.plist"));
}

}  // namespace
