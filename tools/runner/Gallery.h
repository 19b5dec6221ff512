#pragma once

#include <string>
#include <vector>

namespace engine {
class Renderer;
}
namespace kx {
class UIBase;
}

// What the runner's previews and the gallery share: the boot's data steps
// are done once the preload scene has run its nine steps (and, with a cover
// scene registered, has given way to it).
bool bootDataStepsDone();

// A new scene of the framework's base class with the UI system in it and the
// form `name` as main form of layer 0, replacing the running scene from the
// next frame. Null, with the running scene kept, when the UI data has no such
// form.
kx::UIBase* runFormScene(const std::string& name);

// One picture of the gallery.
struct GalleryShot {
    std::string form;
    std::string path;  // DIR/NAME.png
    int widgets = 0;   // UI widgets below the form when it was drawn
    bool saved = false;
    std::string why;  // why nothing was saved
};

// Every form of the UI data whose name starts with "gallery", in name order.
std::vector<std::string> galleryFormNames();

// For each gallery form in turn: its own scene (runFormScene), `frames`
// frames run through the director so enter actions, lists and players get
// going, then the screen saved as DIR/NAME.png through `renderer` (the one
// the director draws with). Call once the boot's data steps are done; DIR
// is created when missing. Leaves the last form's scene running.
std::vector<GalleryShot> buildGallery(const std::string& dir, engine::Renderer& renderer, int frames = 60);
