/*
 * Builds a form's widget tree from its creation parameters, either inside one control made from a
 * record or straight under the form.
 */
#include "qorCore/ui/UICustomBase.h"

#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIManager.h"

namespace kx {

void UICustomBase::initWith(CustomControlCreateFuncParameters&& parameters) {
    init();
    static const std::string kNoName;
    const std::string& formName = parameters.formName ? *parameters.formName : kNoName;
    // Equal form and element names make isFormRoot() true.
    setUIElementName(formName, formName);
    UIManager* ui = SingletonT<UIManager>::getInstance();
    if (parameters.controlType >= 0 && parameters.controls && parameters.elementName) {
        auto record = parameters.controls->find(*parameters.elementName);
        if (record != parameters.controls->end()) {
            UIBase* control = ui->createUIControlBySourceControlType(parameters.controlType, formName,
                                                                     *parameters.elementName, record->second);
            // On failure the form stays named but gets no children; the block tree is not built.
            if (!control) return;
            addElement(control);
            ui->createElementByBlockTreeData(parameters.blockTree, control, parameters.controls);
            // Returning here keeps the same tree from being built again under the form.
            return;
        }
    }
    ui->createElementByBlockTreeData(parameters.blockTree, this, parameters.controls);
}

}  // namespace kx
