#include "app/UIFormPlayerId.h"

#include <utility>

#include "app/CommonTools.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Log.h"
#include "playerdata/uiData.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/UIButton.h"
#include "qorCore/widgets/UIEditBox.h"
#include "rankboard/RankBoardSystem.h"

namespace qor {

namespace {
const char* const kTag = "UIFormPlayerId";
constexpr size_t kMaxNameBytes = 20;
// The floating message of a refused name: it rises and fades, then goes.
constexpr int kErrorMessageAction = 101;

kx::UIManager* ui() { return kx::SingletonT<kx::UIManager>::getInstance(); }

// 1 to kMaxNameBytes bytes, and not blanks alone. Only the space byte is a
// blank: the rank client encodes whatever else the player typed.
bool isAcceptableName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    return name.find_first_not_of(' ') != std::string::npos;
}
}  // namespace

UIFormPlayerId::UIFormPlayerId(kx::CustomControlCreateFuncParameters parameters) {
    initWith(std::move(parameters));
    initBase();
}

UIFormPlayerId::~UIFormPlayerId() = default;

void UIFormPlayerId::initBase() {
    const std::string& form = getFormName();
    _editBox = dynamic_cast<kx::UIEditBox*>(findChildByName(form, "tb1"));
    _backButton = dynamic_cast<kx::UIButton*>(findChildByName(form, "bt1"));
    _confirmButton = dynamic_cast<kx::UIButton*>(findChildByName(form, "bt2"));

    if (engine::ui::EditBox* box = _editBox ? _editBox->getEditBox() : nullptr) {
        box->setText(CommonTools::toMultiString(kx::SingletonT<uiData>::getInstance()->UserDefault_NickName));
        box->setPlaceHolder(CommonTools::toMultiString(box->getPlaceHolder()));
    }
    if (_confirmButton) _confirmButton->setTouchEndCallback([this](kx::UIBase*) { confirm(); });
    if (_backButton) _backButton->setTouchEndCallback([](kx::UIBase*) { goBack(); });
}

void UIFormPlayerId::confirm() {
    engine::ui::EditBox* box = _editBox ? _editBox->getEditBox() : nullptr;
    _name = box ? box->getText() : std::string();
    if (!checkNameInappropriate()) {
        showError();
        return;
    }
    // The flag goes first so that the save below stores it with the name.
    RankBoardSystem::getInstance()->setFirstPopNickName(true);
    uiData* player = kx::SingletonT<uiData>::getInstance();
    player->UserDefault_NickName = _name;
    player->saveUserData();
    // The callback may close forms or open others: this form lives through it.
    const engine::RefPtr<UIFormPlayerId> keep(this);
    setTouchEnable(false);
    runOutAction();
    if (confirmCallBack) confirmCallBack();
}

void UIFormPlayerId::goBack() { ui()->callUIRefreshFunctionsWithName("BackToCover", true); }

void UIFormPlayerId::showError() {
    const std::string& form = getFormName();
    kx::UIBase* message = ui()->createUIControlByName<kx::UIBase*>(form, "tb5", true);
    kx::UIBase* holder = findChildByName(form, "or6");
    if (!message || !holder) return;
    engine::FiniteTimeAction* rise =
        kx::SingletonT<kx::CorvanActionDataManager>::getInstance()->getGameActionBy(kErrorMessageAction);
    if (!rise) {
        // A message nothing takes away would stay over the form for good.
        ENGINE_LOGW(kTag, "no game action %d: the refused-name message is not shown", kErrorMessageAction);
        return;
    }
    message->setPosition(engine::Vec2::ZERO);
    holder->addChild(message);
    message->runAction(engine::Sequence::create(rise, engine::RemoveSelf::create()));
}

bool UIFormPlayerId::checkNameInappropriate() const { return isAcceptableName(_name); }

}  // namespace qor
