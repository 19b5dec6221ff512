#pragma once

#include <string>
#include <vector>

namespace engine {

// Languages the host can report. English comes first: it is the base language
// and the answer for a code this list does not know.
enum class LanguageType {
    English,
    Chinese,
    French,
    German,
    Italian,
    Spanish,
    Portuguese,
    Dutch,
    Russian,
    Japanese,
    Korean,
    Arabic,
    Turkish,
    Polish,
};

enum class TargetPlatform { Linux, Android, IOS, Windows, MacOS };

// The base of the program's application object. The platform glue (the
// runner here) builds one, launches it, and tells it when it goes to the
// background and comes back; the program overrides the handlers.
//
// `getInstance()` is the most recently built application still alive: the
// constructor sets it, and the destructor clears it only while it still
// points to the object being destroyed, so an application built to replace
// another stays reachable when the old one is deleted after it. The host
// state behind getInstance() and the host settings lives for the whole
// process, so an application may be deleted at any time, static holders at
// exit included.
class Application {
public:
    Application();
    virtual ~Application();

    static Application* getInstance();

    // Launching has finished: set up the view and the first scene. Returns
    // whether the launch succeeded.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    // Forwards to the director's frame interval.
    virtual void setAnimationInterval(double seconds);
    // Hands the surface attributes to the GL view before it is created.
    virtual void initGLContextAttrs() {}

    virtual LanguageType getCurrentLanguage();
    // The host's two-letter language code, "en" unless the host set another.
    virtual std::string getCurrentLanguageCode();
    virtual TargetPlatform getTargetPlatform() { return TargetPlatform::Linux; }
    virtual std::string getVersion();
    // Recorded (see getOpenedURLs) and never acted on: nothing is started on
    // the host. Returns true, as a phone does once it has handed the URL on.
    virtual bool openURL(const std::string& url);
    // The window changed size: the view's frame follows.
    virtual void applicationScreenSizeChanged(int width, int height);

    // --- host side (platform glue, runner, tests) --------------------------
    // initGLContextAttrs, then applicationDidFinishLaunching; its result.
    bool launch();
    // Unless already in the background: cancels the fingers that are down
    // (EventDispatcher::cancelAllTouches), then calls applicationDidEnterBackground.
    void enterBackground();
    // Calls applicationWillEnterForeground when in the background; otherwise nothing.
    void enterForeground();
    bool isInBackground() const { return _inBackground; }

    // Host settings reported by every application (they outlive the object).
    static void setHostLanguageCode(const std::string& code);  // empty restores "en"
    static void setHostVersion(const std::string& version);    // empty restores "1.0.0"
    static LanguageType languageForCode(const std::string& code);

    // Every URL passed to openURL, in order, across applications.
    static const std::vector<std::string>& getOpenedURLs();
    static void clearOpenedURLs();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

private:
    bool _inBackground = false;
};

}  // namespace engine
