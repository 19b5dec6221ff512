#include "app/UIFormPlayerId.h"

#include <utility>

namespace qor {

UIFormPlayerId::UIFormPlayerId(kx::CustomControlCreateFuncParameters parameters) {
    initWith(std::move(parameters));
    initBase();
}

UIFormPlayerId::~UIFormPlayerId() = default;

void UIFormPlayerId::initBase() {}

void UIFormPlayerId::showError() {}

bool UIFormPlayerId::checkNameInappropriate() const { return false; }

}  // namespace qor
