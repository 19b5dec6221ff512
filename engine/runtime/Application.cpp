#include "engine/runtime/Application.h"

#include <cctype>

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/GLView.h"

namespace engine {
namespace {
const char* kTag = "Application";
const char* kDefaultLanguageCode = "en";
const char* kDefaultVersion = "1.0.0";

struct HostState {
    Application* instance = nullptr;
    std::string languageCode = kDefaultLanguageCode;
    std::string version = kDefaultVersion;
    std::vector<std::string> openedURLs;
};

// Never destroyed: an application may be deleted by whatever holds it as
// the process exits (a static holder does), after this state would have been
// destroyed had it been an ordinary static, and its destructor reads it.
// Built on first use and kept for the whole process, it outlives every holder.
HostState& host() {
    static HostState* h = new HostState;
    return *h;
}
}  // namespace

Application::Application() { host().instance = this; }

Application::~Application() {
    if (host().instance == this) host().instance = nullptr;
}

Application* Application::getInstance() { return host().instance; }

void Application::setAnimationInterval(double seconds) {
    Director::getInstance()->setAnimationInterval(seconds);
}

LanguageType Application::getCurrentLanguage() { return languageForCode(getCurrentLanguageCode()); }

std::string Application::getCurrentLanguageCode() { return host().languageCode; }

std::string Application::getVersion() { return host().version; }

bool Application::openURL(const std::string& url) {
    ENGINE_LOGI(kTag, "openURL %s (recorded, not opened)", url.c_str());
    host().openedURLs.push_back(url);
    return true;
}

void Application::applicationScreenSizeChanged(int width, int height) {
    if (width <= 0 || height <= 0) {
        ENGINE_LOGW(kTag, "screen size %dx%d ignored", width, height);
        return;
    }
    GLView* view = Director::getInstance()->getOpenGLView();
    if (view) view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
}

bool Application::launch() {
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}

void Application::enterBackground() {
    if (_inBackground) return;
    _inBackground = true;
    // The fingers on screen are gone with the focus: claimants hear of it
    // before the game pauses.
    Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!_inBackground) return;
    _inBackground = false;
    applicationWillEnterForeground();
}

void Application::setHostLanguageCode(const std::string& code) {
    host().languageCode = code.empty() ? kDefaultLanguageCode : code;
}

void Application::setHostVersion(const std::string& version) {
    host().version = version.empty() ? kDefaultVersion : version;
}

LanguageType Application::languageForCode(const std::string& code) {
    // "pt-BR", "zh_CN": only the language part counts.
    std::string lang;
    for (char c : code) {
        if (c == '-' || c == '_') break;
        lang.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    struct Entry {
        const char* code;
        LanguageType type;
    };
    static const Entry kTable[] = {
        {"en", LanguageType::English},    {"zh", LanguageType::Chinese}, {"fr", LanguageType::French},
        {"de", LanguageType::German},     {"it", LanguageType::Italian}, {"es", LanguageType::Spanish},
        {"pt", LanguageType::Portuguese}, {"nl", LanguageType::Dutch},   {"ru", LanguageType::Russian},
        {"ja", LanguageType::Japanese},   {"ko", LanguageType::Korean},  {"ar", LanguageType::Arabic},
        {"tr", LanguageType::Turkish},    {"pl", LanguageType::Polish},
    };
    for (const Entry& e : kTable) {
        if (lang == e.code) return e.type;
    }
    return LanguageType::English;
}

const std::vector<std::string>& Application::getOpenedURLs() { return host().openedURLs; }

void Application::clearOpenedURLs() { host().openedURLs.clear(); }

}  // namespace engine
