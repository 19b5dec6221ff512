/*
 * Opens each form whose name starts with the gallery prefix in a scene of its own, runs some
 * frames and saves a screenshot, with one result per form. The UI manager supplies the names and
 * builds the forms, and the director shows the scenes. A form that can't be built or drawn is
 * recorded with a reason, and the run goes on.
 */
#include "Gallery.h"

#include <filesystem>
#include <memory>

#include "app/PreloadScene.h"
#include "engine/runtime/Director.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/Screenshot.h"
#include "qorCore/base/BaseScene.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIManager.h"

namespace {
constexpr int kBootSteps = 9;
constexpr char kGalleryPrefix[] = "gallery";

kx::UIManager* ui() { return kx::SingletonT<kx::UIManager>::getInstance(); }

// Counts the widgets below the node, not the node itself. It also descends through children that
// aren't widgets, so nested ones are found.
int countWidgets(const engine::Node* node) {
    int count = 0;
    for (const engine::Node* child : node->getChildren()) {
        if (dynamic_cast<const kx::UIBase*>(child)) ++count;
        count += countWidgets(child);
    }
    return count;
}
}  // namespace

bool bootDataStepsDone() {
    // The last step replaces the preload scene with the cover; without a
    // cover scene the preload scene stays, past its last step.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // With no scene running yet, the boot hasn't got far enough to count as done.
    if (!running) return false;
    auto* preload = dynamic_cast<qor::PreloadScene*>(running);
    return !preload || preload->getStep() >= kBootSteps;
}

kx::UIBase* runFormScene(const std::string& name) {
    if (!ui()->isFormExist(name)) return nullptr;
    kx::BaseScene* scene = kx::BaseScene::create();
    ui()->initUISystem(scene);
    ui()->runWithFormByName(name, 0);
    kx::UIBase* form = ui()->getFormByName<kx::UIBase*>(name, 0);
    // The new scene is shown only once the form is known to exist in it; otherwise the running
    // scene stays and the caller gets null.
    if (form) engine::Director::getInstance()->replaceScene(scene);
    return form;
}

std::vector<std::string> galleryFormNames() {
    std::vector<std::string> names;
    // sizeof counts the terminating zero, so 1 is taken off and 7 characters are compared. A
    // shorter name can't match.
    for (std::string& name : ui()->getFormNames())
        if (name.compare(0, sizeof(kGalleryPrefix) - 1, kGalleryPrefix) == 0)
            names.push_back(std::move(name));
    return names;
}

std::vector<GalleryShot> buildGallery(const std::string& dir, engine::Renderer& renderer, int frames) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::vector<GalleryShot> shots;
    for (const std::string& name : galleryFormNames()) {
        GalleryShot shot;
        shot.form = name;
        shot.path = (std::filesystem::path(dir) / (name + ".png")).string();
        kx::UIBase* form = runFormScene(name);
        if (!form) {
            shot.why = "the UI manager built no form";
            shots.push_back(std::move(shot));
            continue;
        }
        // Taken before the frames run, since a form may be destroyed during them; the raw pointer
        // may be used again only if the token hasn't expired.
        std::weak_ptr<void> token = form->lifeToken();
        engine::testing::step(frames);
        if (token.expired()) {
            shot.why = "the form was gone before it was drawn";
        } else {
            shot.widgets = countWidgets(form);
            shot.saved = engine::testing::saveScreenshot(shot.path, renderer, &shot.why);
        }
        shots.push_back(std::move(shot));
    }
    return shots;
}
