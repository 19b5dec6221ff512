#pragma once

#include <string>
#include <vector>

#include "engine/platform/AudioEngine.h"
#include "qorCore/action/CorvanActionCreater.h"
#include "qorCore/data/SoundManager.h"
#include "tests/uicore/UICoreFixture.h"

namespace uicore_test {

inline kx::CorvanActionCreater* creater() { return kx::SingletonT<kx::CorvanActionCreater>::getInstance(); }
inline kx::SoundManager* sound() { return kx::SingletonT<kx::SoundManager>::getInstance(); }

// The parameter kinds of action types 0 to 62 as the editor declares them
// (1 int32, 3 hundredths, 4 integer Vec2, 5 Vec2 in hundredths, 6 Vec3,
// 7 string). 59 and 62 have no creator.
inline std::string creatorTypes() {
    std::vector<std::vector<int>> kinds(63);
    const std::vector<int> spline(10, 4);
    kinds[3] = {1};
    kinds[4] = kinds[5] = {3, 5};
    kinds[6] = kinds[7] = {3, 3, 3};
    kinds[8] = kinds[9] = {3, 6};
    kinds[10] = kinds[11] = {3, 3, 3};
    kinds[12] = kinds[13] = {3, 5, 3, 1};
    kinds[14] = kinds[15] = {3, 5, 5, 5};
    kinds[16] = kinds[17] = kinds[22] = {3};
    kinds[18] = kinds[21] = {3, 1};
    kinds[19] = kinds[20] = {3, 1, 1, 1};
    kinds[23] = std::vector<int>(7, 3);
    kinds[24] = kinds[25] = {3, 3};
    kinds[24].insert(kinds[24].end(), spline.begin(), spline.end());
    kinds[25] = kinds[24];
    kinds[26] = {3};
    kinds[26].insert(kinds[26].end(), spline.begin(), spline.end());
    kinds[27] = kinds[26];
    kinds[43] = kinds[44] = kinds[57] = kinds[61] = {1};
    kinds[45] = kinds[46] = kinds[49] = kinds[54] = kinds[55] = kinds[56] = {7};
    kinds[52] = {7, 3};
    kinds[58] = {1, 7, 7, 1};
    kinds[60] = {7, 1};
    std::string out;
    for (size_t id = 0; id < kinds.size(); ++id) {
        std::string list;
        for (int k : kinds[id]) list += (list.empty() ? "" : ", ") + std::to_string(k);
        out += (out.empty() ? "" : ", ") + std::string(R"({"name": "t)") + std::to_string(id) +
               R"(", "kinds": [)" + list + "]}";
    }
    return "[" + out + "]";
}

// The UI core's test scene with a game-action library built by the content
// builder over the editor's type table and the real creators registered.
class ActionCreaterTest : public UICoreTest {
protected:
    void SetUp() override {
        engine::AudioEngine::end();
        UICoreTest::SetUp();
        sound()->clear();
        creater()->actionCallback = nullptr;
    }
    void TearDown() override {
        creater()->actionCallback = nullptr;
        sound()->clear();
        engine::AudioEngine::end();
        UICoreTest::TearDown();
    }

    // `list` is the builder's "actions" array; records name their type by id.
    static void load(const std::string& list) {
        actions()->clear();
        const testsupport::Bytes bytes = testsupport::built(
            "gameaction", R"({"types": )" + creatorTypes() + R"(, "actions": )" + list + "}");
        kx::InputStream s(bytes.data(), bytes.size());
        ASSERT_TRUE(actions()->initWithStream(s, "gameaction.bin"));
        kx::CorvanActionCreater::init();
    }

    engine::Node* addNode(const engine::Vec2& at = engine::Vec2(10, 20)) {
        engine::Node* node = engine::Node::create();
        node->setPosition(at);
        scene->addChild(node);
        return node;
    }
    static engine::Action* run(engine::Node* node, int id) {
        return actions()->runActionByNode(node, id, -1);
    }

    // Counts type 43's calls by value.
    std::vector<int> calls;
    void listen() {
        creater()->actionCallback = [this](int value) { calls.push_back(value); };
    }
};

}  // namespace uicore_test
