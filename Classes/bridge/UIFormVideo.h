#pragma once

#include <utility>

#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UICustomBase.h"

namespace qor {

// The form "video", shown while a rewarded video is asked for: a plain
// shell. Its layout's actions close it; ADsLogic asks for the video when it
// has left the stage.
class UIFormVideo : public kx::CreateSimpleT<UIFormVideo, kx::UICustomBase> {
public:
    explicit UIFormVideo(kx::CustomControlCreateFuncParameters parameters) {
        initWith(std::move(parameters));
    }
};

}  // namespace qor
