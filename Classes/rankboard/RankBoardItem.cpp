/*
 * Builds one list row from the UI data and fills it with a player's rank data. create builds the
 * control once; initWith can then run again for another player, so it sets the visibility of both
 * the own and the other look each time. Parts are looked up by name at each use and a missing one
 * is skipped. runEnterAction is separate from filling and guarded by a flag that setIsNodeInit can
 * set or clear.
 */
#include "rankboard/RankBoardItem.h"

#include "app/CommonTools.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "playerdata/uiData.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/base/SingletonT.h"
#include "qorCore/ui/UIBase.h"
#include "qorCore/ui/UIManager.h"
#include "qorCore/widgets/UILabelBase.h"
#include "rankboard/RankBoardSystem.h"

namespace {

kx::UILabelBase* asLabel(kx::UIBase* widget) { return dynamic_cast<kx::UILabelBase*>(widget); }

}  // namespace

RankBoardItem* RankBoardItem::create() {
    auto* item = new RankBoardItem();
    if (!item->init()) {
        // A failed init drops the creation reference at once; on success autorelease gives it up
        // later, so a caller that keeps the row must retain it or add it to a parent.
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

RankBoardItem::~RankBoardItem() = default;

bool RankBoardItem::init() {
    if (!engine::Node::init()) return false;
    _control = kx::SingletonT<kx::UIManager>::getInstance()->createUIControlByName<kx::UIBase*>(
        kFormName, kRowControl, true);
    if (!_control) return false;
    const engine::Size size = _control->getContentSize();
    // Half the size centres the control: one of 600 by 80 goes to (300, 40).
    _control->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    setContentSize(size);
    addChild(_control);
    // Opacity has to cascade through both nodes, or a fade run on the item would not reach the
    // parts under the control.
    setCascadeOpacityEnabled(true);
    _control->setCascadeOpacityEnabled(true);
    return true;
}

kx::UIBase* RankBoardItem::part(const char* name) const {
    return _control ? _control->findChildByName(kFormName, name) : nullptr;
}

void RankBoardItem::setPartVisible(const char* name, bool visible) const {
    if (kx::UIBase* widget = part(name)) widget->setVisible(visible);
}

void RankBoardItem::initWith(const RankBoardUserInfo& info) {
    _info = info;
    _isSelf = RankBoardSystem::getInstance()->isSelf(_info.uid);

    setPartVisible("or5", !_isSelf);
    setPartVisible("or6", _isSelf);

    if (kx::UILabelBase* nick = asLabel(part(_isSelf ? "tb5" : "tb3"))) {
        nick->setString(_isSelf ? kx::SingletonT<uiData>::getInstance()->UserDefault_NickName
                                : _info.userInfo.nick);
    }
    if (kx::UILabelBase* score = asLabel(part(_isSelf ? "tb6" : "tb4"))) score->setString(_info.score);

    setPartVisible("tb8", _isSelf);
    setPartVisible("tb2", !_isSelf);
    if (kx::UILabelBase* rank = asLabel(part(_isSelf ? "tb8" : "tb2"))) rank->setString(_info.rank);

    // At most one of these four is shown: rank 2 shows or10, rank 57 shows or12 and rank 0 shows
    // none.
    setPartVisible("or9", _info.rank == 1);
    setPartVisible("or10", _info.rank == 2);
    setPartVisible("or11", _info.rank == 3);
    setPartVisible("or12", _info.rank > 3);

    changeCountry(kFlagHolder, _info.userInfo.countryCode);
}

void RankBoardItem::changeCountry(const std::string& childName, const std::string& countryCode) {
    kx::UIBase* holder = _control ? _control->findChildByName(kFormName, childName) : nullptr;
    if (!holder) return;
    const std::string frameName = "flag/" + countryCode + "@2x.png";
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) return;
    // The tag finds the flag of an earlier showing, so a recycled row swaps its picture instead of
    // stacking a second sprite.
    if (auto* flag = dynamic_cast<engine::Sprite*>(holder->getChildByTag(kFlagTag))) {
        flag->setSpriteFrame(frame);
        return;
    }
    if (engine::Sprite* flag = engine::Sprite::createWithSpriteFrame(frame))
        holder->addChild(flag, 0, kFlagTag);
}

void RankBoardItem::runEnterAction(float delay) {
    if (_isNodeInit) return;
    // Set before the delay starts, so a second call during the wait neither hides the row again
    // nor queues another action.
    _isNodeInit = true;
    setVisible(false);
    CommonTools::delayTimeDo(this, delay, [this] {
        setVisible(true);
        kx::SingletonT<kx::CorvanActionDataManager>::getInstance()->runActionByNode(this, kEnterAction, -1);
    });
}
