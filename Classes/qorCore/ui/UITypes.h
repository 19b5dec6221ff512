#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "qorCore/action/ActionData.h"
#include "qorCore/data/UIDataManager.h"

namespace kx {

class UIBase;

// What a form creator receives. The pointers refer to the UI manager's
// tables and stay valid for the process.
struct CustomControlCreateFuncParameters {
    int32_t controlType = -1;  // -1 when a whole form is created
    const std::string* formName = nullptr;
    const std::string* elementName = nullptr;  // the form name for a whole form
    const UIDataManager::ControlMap* controls = nullptr;
    BlockTreeData* blockTree = nullptr;  // the form's root for a whole form
};

// Builds the widget of a control record; returns it auto-released, or null.
using UIControlCreateFunc = std::function<UIBase*(const std::string& formName, const std::string& elementName,
                                                  const UISourceControlData& record)>;
// Builds a game form (or one element of it); auto-released, or null.
using UIFormCreateFunc = std::function<UIBase*(CustomControlCreateFuncParameters parameters)>;
// A refresh-event handler.
using UIRefreshFunc = std::function<void()>;
// A touch callback; receives the widget that was touched.
using UITouchCallback = std::function<void(UIBase*)>;
// Wraps an enter or out action (it may receive null and build one from nothing).
using UIActionWrapFunc = ActionWrapFunc;

}  // namespace kx
