#pragma once

#include <vector>

#include "qorCore/ui/UITypes.h"

namespace kx {

// The widget class of each control type id: one row per id, in id order.
// Ids whose class has not landed build a plain UIBase placed from its block.
struct UIControlCreaterEntry {
    int id;
    UIControlCreateFunc creater;
};
const std::vector<UIControlCreaterEntry>& uiControlCreaterTable();

// Registers every row of the table with the UI manager, in id order; a
// creator registered later for an id replaces the default.
void registerUIDefaultCreater();

// The creator of a widget class T built from (form name, element name,
// record): construction, initialisation, auto-release (null when init fails).
template <class T>
UIControlCreateFunc makeUIControlCreater() {
    return
        [](const std::string& formName, const std::string& elementName,
           const UISourceControlData& record) -> UIBase* { return T::create(formName, elementName, record); };
}

}  // namespace kx
