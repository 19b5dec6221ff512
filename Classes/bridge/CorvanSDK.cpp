/*
 * Forwards static calls from the game to Java through JniHelper and defines the holders where game
 * code leaves its callbacks. Named operations mostly pass through the callXxxMethod helpers, which
 * add SDK_CLASS_NAME_; those whose arguments fit no helper go to JniHelper directly. Answers to
 * queries come back at once as return values, while sign-in and ad results come later through the
 * holders. postEmail and isIPad call a second class, whose name must first be given to
 * setMainActivityClassName.
 */
#include "bridge/CorvanSDK.h"

#include <utility>

#include "engine/platform/JniHelper.h"

using engine::JniHelper;

// JNI wants slashes, not dots, in a class name. registerNatives binds to this same name, so calls
// in both directions meet one Java class.
const char* const CorvanSDK::SDK_CLASS_NAME_ = "com/android/client/Corvan";
const char* const CorvanSDK::AD_GAME_PASSLEVEL = "passlevel";
const char* const CorvanSDK::AD_GAME_START = "start";
const char* const CorvanSDK::AD_GAME_PAUSE = "pause";
const char* const CorvanSDK::AD_GAME_CUSTOM = "custom";
const char* const CorvanSDK::AD_GAME_STARTAD = "startad";
const char* const CorvanSDK::AD_GAME_HOMECUSTOM = "homecustom";

// The holders start empty, and a result whose holder is still empty when its queued call runs is
// passed over without an error.
std::function<void(bool, int)> CorvanSDK::onRewardAdResultCallback;
std::function<void(int, const char*)> CorvanSDK::onAdshowdCallback;
std::function<void(int, const char*)> CorvanSDK::onAdClosedCallback;
std::function<void(int, bool, int)> CorvanSDK::onSNSCallback;
std::function<void(bool)> CorvanSDK::onLoginCallback;

namespace {

const char* const kDefaultValue = "default,default";
// The answer of the text calls that take a text, when Java has no such method.
const char* const kMissingText = "{}";

// The string is built on first use, so a setter that runs during another file's static
// initialization still finds it constructed. It starts empty, which postEmail and isIPad take as
// "no class to call".
std::string& mainActivityClassName() {
    static std::string name;
    return name;
}

}  // namespace

void CorvanSDK::setMainActivityClassName(const std::string& className) {
    mainActivityClassName() = className;
}

const std::string& CorvanSDK::getMainActivityClassName() { return mainActivityClassName(); }

// --- generic calls ---------------------------------------------------------------

void CorvanSDK::callVoidMethod(const char* method) {
    JniHelper::callStaticVoidMethod(SDK_CLASS_NAME_, method);
}

void CorvanSDK::callVoidMethod(const char* method, const char* a) {
    JniHelper::callStaticVoidMethod(SDK_CLASS_NAME_, method, a);
}

void CorvanSDK::callVoidMethod(const char* method, int a) {
    JniHelper::callStaticVoidMethod(SDK_CLASS_NAME_, method, a);
}

void CorvanSDK::callVoidMethod(const char* method, const char* a, int b) {
    JniHelper::callStaticVoidMethod(SDK_CLASS_NAME_, method, a, b);
}

void CorvanSDK::callVoidMethod(const char* method, const char* a, const char* b) {
    JniHelper::callStaticVoidMethod(SDK_CLASS_NAME_, method, a, b);
}

void CorvanSDK::callVoidUTFMethod(const char* method, const char* a) { callVoidMethod(method, a); }

bool CorvanSDK::callBoolMethod(const char* method) {
    return JniHelper::callStaticBooleanMethod(SDK_CLASS_NAME_, method);
}

bool CorvanSDK::callBoolMethod(const char* method, const char* a) {
    return JniHelper::callStaticBooleanMethod(SDK_CLASS_NAME_, method, a);
}

int CorvanSDK::callIntMethod(const char* method, const char* a) {
    return JniHelper::callStaticIntMethod(SDK_CLASS_NAME_, method, a);
}

int64_t CorvanSDK::callLongMethod(const char* method, const char* a) {
    return JniHelper::callStaticLongMethod(SDK_CLASS_NAME_, method, a);
}

double CorvanSDK::callDoubleMethod(const char* method, const char* a) {
    return JniHelper::callStaticDoubleMethod(SDK_CLASS_NAME_, method, a);
}

std::string CorvanSDK::callUTFMethod(const char* method) {
    return JniHelper::callStaticStringMethod(SDK_CLASS_NAME_, method);
}

std::string CorvanSDK::callUTFMethod(const char* method, int a) {
    return JniHelper::callStaticStringMethod(SDK_CLASS_NAME_, method, a);
}

// The overload with a text argument names its own fallback, so a missing Java method gives "{}"
// here and not the "" of the two overloads above. cacheUrl and getRemoteConfigString inherit this;
// getConfig, which passes an int, does not.
std::string CorvanSDK::callUTFMethod(const char* method, const char* a) {
    return JniHelper::callStaticMethodOr<std::string>(kMissingText, SDK_CLASS_NAME_, method, a);
}

// --- operations the game calls ---------------------------------------------------

void CorvanSDK::onCreate() {}

void CorvanSDK::onQuit() { callVoidMethod("onQuit"); }

bool CorvanSDK::hasRewardAd(const char* tag) { return callBoolMethod("hasRewardAd", tag); }

// Nothing is returned about the video. The outcome comes later through the native rr, whose queued
// call reads onRewardAdResultCallback, so that holder has to be set by then.
void CorvanSDK::showRewardAd(const char* tag, int rewardType) {
    callVoidMethod("showRewardAd", tag, rewardType);
}

void CorvanSDK::trackEvent(const char* name) { callVoidMethod("trackEvent", name, kDefaultValue); }

void CorvanSDK::trackEvent(const char* name, const char* value) { callVoidMethod("trackEvent", name, value); }

std::string CorvanSDK::getConfig(int index) { return callUTFMethod("getConfig", index); }

int CorvanSDK::getRemoteConfigInt(const char* key, int def) {
    const int value = callIntMethod("getRemoteConfigInt", key);
    // Zero stands for "no value", so a zero set on the Java side cannot be told from a missing
    // one: with def 5, an answer of 0 gives 5 and an answer of 3 gives 3.
    return value == 0 ? def : value;
}

bool CorvanSDK::getRemoteConfigBoolean(const char* key, bool /*def*/) {
    return callBoolMethod("getRemoteConfigBoolean", key);
}

std::string CorvanSDK::getRemoteConfigString(const char* key, const char* def) {
    std::string value = callUTFMethod("getRemoteConfigString", key);
    // A null def is allowed: the empty text is then returned as it is, since building a
    // std::string from a null pointer is undefined. The "{}" of a missing method is not empty, so
    // def does not replace it.
    if (value.empty() && def) return def;
    return value;
}

void CorvanSDK::rateUs() { callVoidMethod("rate"); }

void CorvanSDK::share() { callVoidMethod("share"); }

void CorvanSDK::showGoogleLeaderBoard(const std::string& id) {
    JniHelper::callStaticVoidMethod(SDK_CLASS_NAME_, "showGoogleLeaderBoard", id);
}

// int64_t is long on some platforms and long long on others. The cast hands the helper the same
// type on all of them, and the score keeps its 64 bits.
void CorvanSDK::updateGoogleLeaderBoard(int kind, const std::string& id, int64_t score) {
    JniHelper::callStaticVoidMethod(SDK_CLASS_NAME_, "updateGoogleLeaderBoard", kind, id,
                                    static_cast<long long>(score));
}

void CorvanSDK::silentLoginGoogle(int mode) { callVoidMethod("silentLoginGoogle", mode); }

bool CorvanSDK::isGoogleLogin() { return callBoolMethod("isGoogleLogin"); }

bool CorvanSDK::isNetworkConnected() { return callBoolMethod("isNetworkConnected"); }

std::string CorvanSDK::cacheUrl(const char* url) { return callUTFMethod("cacheUrl", url); }

// --- operations this game does not call ------------------------------------------

void CorvanSDK::toast(const char* text) { callVoidMethod("toast", text); }

void CorvanSDK::getApp(const char* id) { callVoidMethod("getApp", id); }

int64_t CorvanSDK::getRemoteConfigLong(const char* key, int64_t def) {
    const int64_t value = callLongMethod("getRemoteConfigLong", key);
    return value == 0 ? def : value;
}

double CorvanSDK::getRemoteConfigDouble(const char* key, double def) {
    const double value = callDoubleMethod("getRemoteConfigDouble", key);
    return value == 0 ? def : value;
}

// No generic helper takes this many arguments, so the call goes to JniHelper directly. The
// arguments are passed on in the order of the parameters.
void CorvanSDK::pushLocalMessage(const char* key, const char* title, const char* body, int delaySeconds,
                                 int repeatSeconds, bool sound, const char* extra, const char* action) {
    JniHelper::callStaticVoidMethod(SDK_CLASS_NAME_, "pushLocalMessage", key, title, body, delaySeconds,
                                    repeatSeconds, sound, extra, action);
}

// The Java method has another name than this one, as with copyToClipboard (copyText) and rateUs
// (rate); renaming the C++ side must leave the quoted text alone.
void CorvanSDK::cancelLocalNotification(const char* key) { callVoidMethod("cancelLocalMessage", key); }

// The callback is stored before Java is asked, because the result comes from another thread and
// its queued call reads the holder when it runs. A second login replaces the first callback, even
// if that one is still waiting. The holder is not emptied after a result, so a later sns of kind 1
// calls the same callback again.
void CorvanSDK::login(std::function<void(bool)> callback) {
    onLoginCallback = std::move(callback);
    callVoidMethod("login");
}

void CorvanSDK::logout() { callVoidMethod("logout"); }

void CorvanSDK::like() { callVoidMethod("like"); }

void CorvanSDK::invite() { callVoidMethod("invite"); }

void CorvanSDK::checkUpdate() { callVoidMethod("checkUpdate"); }

bool CorvanSDK::isLogin() { return callBoolMethod("isLogin"); }

std::string CorvanSDK::me() { return callUTFMethod("me"); }

std::string CorvanSDK::friends() { return callUTFMethod("friends"); }

std::string CorvanSDK::getExtraData() { return callUTFMethod("getExtraData"); }

void CorvanSDK::copyToClipboard(const char* text) { callVoidMethod("copyText", text); }

void CorvanSDK::loginGoogle(int mode) { callVoidMethod("loginGoogle", mode); }

void CorvanSDK::setUserProperty(const char* key, const char* value) {
    callVoidMethod("setUserProperty", key, value);
}

// Goes to the main activity class instead of the SDK class. Without a class name there is nothing
// to call, and the request is dropped silently.
void CorvanSDK::postEmail(const char* address, const char* body) {
    const std::string& activity = mainActivityClassName();
    if (activity.empty()) return;
    JniHelper::callStaticVoidMethod(activity, "PostEmail", address, body);
}

bool CorvanSDK::isIPad() {
    const std::string& activity = mainActivityClassName();
    if (activity.empty()) return false;
    return JniHelper::callStaticBooleanMethod(activity, "isPad");
}
