/*
 * Wires the quit button once, at construction; if the layout has no "bt1", this code adds no way
 * to quit.
 */
#include "app/UIFormGameExit.h"

#include <utility>

#include "engine/runtime/Director.h"

namespace qor {

UIFormGameExit::UIFormGameExit(kx::CustomControlCreateFuncParameters parameters) {
    initWith(std::move(parameters));
    if (kx::UIBase* quit = findChildByName(getFormName(), "bt1"))
        quit->setTouchEndCallback([](kx::UIBase*) { engine::Director::getInstance()->end(); });
}

UIFormGameExit::~UIFormGameExit() = default;

}  // namespace qor
