#pragma once

#include <memory>
#include <string>

namespace engine {
class Node;
}

// The runner's form preview (--form, --popup, --blur): once the boot's nine
// steps have run, a scene of the framework's base class with the UI system
// in it and the form in main-form layer 0; once that is on screen, the pop-up
// on top (blurred background on request). Each is reported once it has been
// drawn: "frame F: form NAME", "frame F: pop-up NAME".
class Preview {
public:
    Preview(std::string form, std::string popUp, bool blur);

    // Called after every frame with that frame's number.
    void afterFrame(long frame);

private:
    enum class Stage { kBooting, kShowingForm, kShowingPopUp, kDone };

    void startScene();
    void openPopUp();
    static bool drawn(engine::Node* node, const std::weak_ptr<void>& token);

    std::string _form, _popUp;
    bool _blur = false;
    Stage _stage = Stage::kBooting;
    engine::Node* _shown = nullptr;  // the form or pop-up waited for; valid while _token lives
    std::weak_ptr<void> _token;
};
