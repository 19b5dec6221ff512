#pragma once

#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UITypes.h"

namespace kx {

// The base of every game form. A form class derives from
// CreateSimpleT<Form, UICustomBase>, takes the creation parameters in its
// constructor and calls initWith with them.
class UICustomBase : public CreateSimpleT<UICustomBase, UIBase> {
public:
    UICustomBase() = default;
    explicit UICustomBase(CustomControlCreateFuncParameters parameters) { initWith(std::move(parameters)); }

    // Names the form after the parameters' form name and builds its widgets:
    // for an element creator (control type 0 or more, with a record) the
    // element's own control with the block tree inside it, otherwise the
    // block tree straight into the form.
    void initWith(CustomControlCreateFuncParameters&& parameters);
};

}  // namespace kx
