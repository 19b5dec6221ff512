/*
 * Wraps an engine video player in a widget, reads its settings from the control's slots and reacts
 * when the player reports a completion. Creation and playVideo take the same path: store the
 * source, hand it to the player, play, then register a handler through listen. A completion runs
 * the one-time action, then the caller's function, and then stops or restarts the video. The cache
 * holds raw pointers, entered at the end of initWith and taken out by the destructor, so pause-all
 * and resume-all can walk the boxes.
 */
#include "qorCore/widgets/UIVideoPlayBox.h"

#include "engine/ui/VideoPlayer.h"
#include "qorCore/action/CorvanActionDataManager.h"
#include "qorCore/base/SingletonT.h"

namespace kx {

namespace {
enum Slot : size_t {
    kSlotSourceType = 0,
    kSlotSource,
    kSlotLoop,
    kSlotEnter,
    kSlotOut,
    kSlotCompletionAction
};
}  // namespace

UIVideoPlayBox::UIVideoPlayBox(const std::string& formName, const std::string& elementName,
                               const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

UIVideoPlayBox::~UIVideoPlayBox() { UIVideoPlayBoxCache::getInstance()->remove(this); }

void UIVideoPlayBox::initWith(const std::string& formName, const std::string& elementName,
                              const UISourceControlData& record) {
    init();
    setUIElementName(formName, elementName);
    initZOrderFromBlock();
    initPlacementFromBlock();
    setAnchorType(kAnchorCenter);
    initActionsFromSlots(record, kSlotEnter, kSlotOut);
    _sourceType = static_cast<SourceType>(readIntSlot(record, kSlotSourceType));
    _source = readStringSlot(record, kSlotSource);
    _loop = readIntSlot(record, kSlotLoop) == 1;
    // An absent slot and an explicit -1 both mean no action, because onCompleted runs only ids of
    // 0 and above.
    _completionActionId =
        hasSlot(record, kSlotCompletionAction) ? readIntSlot(record, kSlotCompletionAction) : -1;

    _player = engine::ui::VideoPlayer::create();
    _player->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _player->setContentSize(getContentSize());
    addChild(_player);
    handSource();
    _player->play();
    // Even without a caller's function the handler is needed: it runs the completion action and
    // restarts or stops the video.
    listen(nullptr);
    initHiddenFromBlock();
    UIVideoPlayBoxCache::getInstance()->add(this);
}

void UIVideoPlayBox::handSource() {
    if (_sourceType == kSourceFile)
        _player->setFileName(_source);
    else if (_sourceType == kSourceURL)
        _player->setURL(_source);
}

void UIVideoPlayBox::playVideo(SourceType type, const std::string& source, std::function<void()> completed) {
    _sourceType = type;
    _source = source;
    handSource();
    _player->play();
    listen(std::move(completed));
}

void UIVideoPlayBox::listen(std::function<void()> completed) {
    // Held weakly so the handler can notice that the box is gone; a strong copy would keep the
    // token alive and defeat the test.
    std::weak_ptr<void> self = lifeToken();
    _player->addEventListener([this, self, completed](engine::Ref*, engine::ui::VideoPlayer::EventType type) {
        if (self.expired() || type != engine::ui::VideoPlayer::EventType::COMPLETED) return;
        onCompleted(completed);
    });
}

// With action 5 and looping on, the first completion runs action 5, the callback and a restart;
// the second runs just the callback and a restart.
void UIVideoPlayBox::onCompleted(const std::function<void()>& completed) {
    const engine::RefPtr<UIVideoPlayBox> keep(this);  // the action or the callback may close the form
    if (!_completionActionDone && _completionActionId >= 0) {
        // Set before the action runs, so a completion reported from inside the action cannot start
        // it twice.
        _completionActionDone = true;
        SingletonT<CorvanActionDataManager>::getInstance()->runActionByNodeBy(this, _completionActionId,
                                                                              ActionWrapFunc(), -1);
    }
    if (completed) completed();
    if (!_loop) {
        _player->stop();
        return;
    }
    // Read from the fields again, so if the callback called playVideo, its new source is the one
    // restarted here.
    handSource();
    _player->seekTo(0);
    _player->play();
}

// --- the cache -----------------------------------------------------------------

UIVideoPlayBoxCache* UIVideoPlayBoxCache::getInstance() {
    return SingletonT<UIVideoPlayBoxCache>::getInstance();
}

void UIVideoPlayBoxCache::add(UIVideoPlayBox* box) {
    if (box) _boxes[box] = 0;
}

void UIVideoPlayBoxCache::remove(UIVideoPlayBox* box) { _boxes.erase(box); }

void UIVideoPlayBoxCache::pauseAllVideoBoxPlayingStatus() {
    // The reference binding matters: the new state must reach the map entry, where the resume
    // looks for it.
    for (auto& [box, state] : _boxes) {
        if (!box->getPlayer()) continue;
        box->getPlayer()->pause();
        state = 1;
    }
}

void UIVideoPlayBoxCache::resumeAllVideoBoxStatus() {
    for (auto& [box, state] : _boxes) {
        if (state != 1 || !box->getPlayer()) continue;
        box->getPlayer()->resume();
        state = 0;
    }
}

void UIVideoPlayBoxCache::clear() { _boxes.clear(); }

bool UIVideoPlayBoxCache::contains(const UIVideoPlayBox* box) const {
    return _boxes.count(const_cast<UIVideoPlayBox*>(box)) != 0;
}

}  // namespace kx
