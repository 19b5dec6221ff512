#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "qorCore/base/CreateT.h"
#include "qorCore/ui/UIBase.h"

namespace engine {
namespace ui {
class VideoPlayer;
}
}  // namespace engine

namespace kx {

// Control type 19: plays a video (a file of the game or a URL) in an
// engine video player covering its block. It starts playing when created,
// can loop, and runs an editor action on itself the first time the video
// completes. Every live box is entered in UIVideoPlayBoxCache.
//
// Slots: 0 source type (0 file, 1 URL), 1 source, 2 loop when 1, 3 enter
// action, 4 out action, 5 completion action (-1: none).
class UIVideoPlayBox : public CreateT<UIVideoPlayBox, UIBase> {
public:
    enum SourceType : int32_t { kSourceFile = 0, kSourceURL = 1 };

    UIVideoPlayBox(const std::string& formName, const std::string& elementName,
                   const UISourceControlData& record);
    // Leaves the cache before the widget goes.
    ~UIVideoPlayBox() override;

    // Stores and plays the source (a type other than 0 and 1 hands nothing
    // to the player); `completed` runs after each completion, after the
    // completion action and before the loop restarts or the player stops.
    void playVideo(SourceType type, const std::string& source, std::function<void()> completed);

    engine::ui::VideoPlayer* getPlayer() const { return _player; }
    SourceType getSourceType() const { return _sourceType; }
    const std::string& getSource() const { return _source; }
    bool isLoop() const { return _loop; }
    int32_t getCompletionActionID() const { return _completionActionId; }
    bool isCompletionActionDone() const { return _completionActionDone; }

private:
    void initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);
    void handSource();
    // The player's handler; it does nothing once this box is gone.
    void listen(std::function<void()> completed);
    void onCompleted(const std::function<void()>& completed);

    SourceType _sourceType = kSourceFile;
    std::string _source;
    bool _loop = false;
    int32_t _completionActionId = -1;
    bool _completionActionDone = false;          // never cleared
    engine::ui::VideoPlayer* _player = nullptr;  // a child
};

// Every live video box, to pause and resume them together. State 0: as the
// game left it; 1: paused by the cache. clear() forgets the entries while
// their boxes live on (the UI system does so for every new scene), so a
// later pause-all misses those boxes.
class UIVideoPlayBoxCache {
public:
    static UIVideoPlayBoxCache* getInstance();

    // Enters the box in state 0 (an existing entry goes back to 0).
    void add(UIVideoPlayBox* box);
    void remove(UIVideoPlayBox* box);
    // Pauses every box's player and marks it 1.
    void pauseAllVideoBoxPlayingStatus();
    // Resumes the players the cache paused (state 1) and marks them 0;
    // players the game paused itself stay paused.
    void resumeAllVideoBoxStatus();
    void clear();

    bool contains(const UIVideoPlayBox* box) const;
    size_t size() const { return _boxes.size(); }

private:
    std::unordered_map<UIVideoPlayBox*, int32_t> _boxes;  // not retained: a box leaves as it is destroyed
};

}  // namespace kx
