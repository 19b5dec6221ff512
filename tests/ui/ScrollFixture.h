#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/TouchInjector.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"

namespace ui_test {

namespace et = engine::testing;
using engine::Vec2;
using engine::ui::ScrollView;

// A running scene on a fresh director whose view is 900 x 1200 screen
// points showing a 720 x 1280 design area (show-all: scale 0.9375, bars at
// the sides), so every touch goes through a real conversion from screen
// points. Frames are stepped once before the test.
class ScrollTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        auto* view = engine::GLView::createWithRect("scroll", engine::Rect(0, 0, 900, 1200));
        view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::SHOW_ALL);
        auto* director = engine::Director::getInstance();
        director->setOpenGLView(view);
        scene = engine::Scene::create();
        director->runWithScene(scene);
        et::step(1);
        ASSERT_TRUE(scene->isRunning());
    }

    void TearDown() override {
        engine::Director::reset();
        engine::AutoreleasePool::instance().clear();
    }

    // A view of w x h with its bottom-left corner at `origin` (design
    // points), on the scene, its inner container cw x ch.
    template <class T = ScrollView>
    T* addView(ScrollView::Direction direction, float w, float h, float cw, float ch,
               const Vec2& origin = Vec2(100, 100)) {
        T* v = T::create();
        v->setDirection(direction);
        v->setContentSize(engine::Size(w, h));
        v->setInnerContainerSize(engine::Size(cw, ch));
        v->setPosition(origin);
        v->addEventListener(
            [this](engine::Ref*, ScrollView::EventType type) { events.push_back(static_cast<int>(type)); });
        scene->addChild(v);
        return v;
    }

    int count(ScrollView::EventType type) const {
        int n = 0;
        for (int e : events) n += e == static_cast<int>(type);
        return n;
    }

    engine::Scene* scene = nullptr;
    std::vector<int> events;  // the scroll events, as their numbers
};

}  // namespace ui_test
