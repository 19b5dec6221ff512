/*
 * Copies the high score into the label once, at construction; a later record does not reach a form
 * already built.
 */
#include "app/UIFormTipsPoint.h"

#include <utility>

#include "playerdata/uiData.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/widgets/UILabelFNT.h"

namespace qor {

UIFormTipsPoint::UIFormTipsPoint(kx::CustomControlCreateFuncParameters parameters) {
    initWith(std::move(parameters));
    if (auto* score = dynamic_cast<kx::UILabelFNT*>(findChildByName(getFormName(), "tb1")))
        score->setString(kx::SingletonT<uiData>::getInstance()->HighestScore);
}

UIFormTipsPoint::~UIFormTipsPoint() = default;

}  // namespace qor
