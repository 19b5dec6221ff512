#pragma once

#include <jni.h>

#include <cstdint>
#include <functional>
#include <string>

// The native side of the SDK's Java class "com/android/client/Corvan".
//
// Game code calls static Java methods through these operations; every call
// runs synchronously on the caller's thread (the main thread) through the
// engine's JniHelper, which attaches the thread, deletes every local reference,
// turns a null Java string into "", and logs and clears a Java exception. A
// method Java does not have (an older SDK), a missing VM and a Java exception
// all give the operation's default.
//
// Java reports results through the natives declared at the bottom, on a Java
// thread of its own. Each native copies its arguments and queues one call to
// the engine's main-thread queue, nothing else; that call reads its holder
// when it runs (the next frame) and calls it only if it is set then. The
// natives without a holder queue a call that only logs (debug) what came. A
// native never builds the director: a result arriving before there is one is
// dropped with a warning.
class CorvanSDK {
public:
    static const char* const SDK_CLASS_NAME_;  // "com/android/client/Corvan"
    // Ad place tags; the game passes only AD_GAME_PASSLEVEL.
    static const char* const AD_GAME_PASSLEVEL;
    static const char* const AD_GAME_START;
    static const char* const AD_GAME_PAUSE;
    static const char* const AD_GAME_CUSTOM;
    static const char* const AD_GAME_STARTAD;
    static const char* const AD_GAME_HOMECUSTOM;

    // --- callback holders (main thread only) ---------------------------------
    static std::function<void(bool ok, int rewardType)> onRewardAdResultCallback;  // rr
    static std::function<void(int code, const char* tag)> onAdshowdCallback;       // aws
    static std::function<void(int code, const char* tag)> onAdClosedCallback;      // awd
    static std::function<void(int kind, bool ok, int extra)> onSNSCallback;        // sns
    static std::function<void(bool ok)> onLoginCallback;                           // sns, kind 1

    // The application's main activity class (slashes), on which `postEmail`
    // and `isIPad` call; the Android application names it. Empty (the host):
    // those two do nothing and answer their defaults.
    static void setMainActivityClassName(const std::string& className);
    static const std::string& getMainActivityClassName();

    // Binds the 15 natives below to the Java class, for a host whose JVM does
    // not find them by name (a phone does). Returns the number bound: 15, or 0
    // when the VM or the class is missing (logged by the host).
    static int registerNatives();

    // --- operations the game calls -------------------------------------------
    static void onCreate();  // nothing to do: the Java side starts itself
    static void onQuit();
    static bool hasRewardAd(const char* tag);
    static void showRewardAd(const char* tag, int rewardType);
    static void trackEvent(const char* name);  // value "default,default"
    static void trackEvent(const char* name, const char* value);
    static std::string getConfig(int index);  // "" by default
    // Java's value, or def when Java answers 0 (or is missing).
    static int getRemoteConfigInt(const char* key, int def);
    // Java's value; def is not used (false when missing).
    static bool getRemoteConfigBoolean(const char* key, bool def);
    // Java's text, or def when it is empty; "{}" when the method is missing.
    static std::string getRemoteConfigString(const char* key, const char* def);
    static void rateUs();
    static void share();
    static void showGoogleLeaderBoard(const std::string& id);
    // Java's updateGoogleLeaderBoard(int, String, long): the score stays 64-bit.
    static void updateGoogleLeaderBoard(int kind, const std::string& id, int64_t score);
    static void silentLoginGoogle(int mode);
    static bool isGoogleLogin();
    static bool isNetworkConnected();
    static std::string cacheUrl(const char* url);  // "{}" when missing

    // --- operations this game does not call ----------------------------------
    static void toast(const char* text);
    static void getApp(const char* id);
    static int64_t getRemoteConfigLong(const char* key, int64_t def);  // def when missing or 0
    static double getRemoteConfigDouble(const char* key, double def);  // def when missing or 0
    static void pushLocalMessage(const char* key, const char* title, const char* body, int delaySeconds,
                                 int repeatSeconds, bool sound, const char* extra, const char* action);
    static void cancelLocalNotification(const char* key);
    static void cancelAllLocalNotifications() {}
    // Stores the callback in onLoginCallback, then asks Java to sign in.
    static void login(std::function<void(bool)> callback);
    static void logout();
    static void like();
    static void invite();
    static void checkUpdate();
    static bool isLogin();
    static std::string me();
    static std::string friends();
    static std::string getExtraData();
    static void copyToClipboard(const char* text);
    static void loginGoogle(int mode);
    static void setUserProperty(const char* key, const char* value);
    static void postEmail(const char* address, const char* body);  // on the main activity class
    static bool isIPad();                                          // on the main activity class
    static int getScreenWidth() { return 0; }
    static int getScreenHeight() { return 0; }
    static int getScreenDesignWidth() { return 0; }
    static int getScreenDesignHeight() { return 0; }
    static bool isIPhoneX() { return false; }
    static bool hasNotch() { return false; }
    static void loadRewardAd(const char* /*tag*/) {}

    // --- generic calls on the SDK class, the method name first ---------------
    static void callVoidMethod(const char* method);                                // ()V
    static void callVoidMethod(const char* method, const char* a);                 // (String)V
    static void callVoidMethod(const char* method, int a);                         // (I)V
    static void callVoidMethod(const char* method, const char* a, int b);          // (String, I)V
    static void callVoidMethod(const char* method, const char* a, const char* b);  // (String, String)V
    static void callVoidUTFMethod(const char* method, const char* a);              // (String)V
    static bool callBoolMethod(const char* method);                                // ()Z, false
    static bool callBoolMethod(const char* method, const char* a);                 // (String)Z, false
    static int callIntMethod(const char* method, const char* a);                   // (String)I, 0
    static int64_t callLongMethod(const char* method, const char* a);              // (String)J, 0
    static double callDoubleMethod(const char* method, const char* a);             // (String)D, 0
    static std::string callUTFMethod(const char* method);                          // ()String, ""
    static std::string callUTFMethod(const char* method, int a);                   // (I)String, ""
    static std::string callUTFMethod(const char* method, const char* a);           // (String)String, "{}"
};

// The natives Java calls (exported under the names a phone's JVM binds).
extern "C" {
JNIEXPORT void JNICALL Java_com_android_client_Corvan_rr(JNIEnv* env, jclass cls, jboolean ok,
                                                         jint rewardType);
JNIEXPORT void JNICALL Java_com_android_client_Corvan_aws(JNIEnv* env, jclass cls, jint code, jstring tag);
JNIEXPORT void JNICALL Java_com_android_client_Corvan_awd(JNIEnv* env, jclass cls, jint code, jstring tag);
JNIEXPORT void JNICALL Java_com_android_client_Corvan_awc(JNIEnv* env, jclass cls, jint code, jstring tag);
JNIEXPORT void JNICALL Java_com_android_client_Corvan_sns(JNIEnv* env, jclass cls, jint kind, jboolean ok,
                                                          jint extra);
JNIEXPORT void JNICALL Java_com_android_client_Corvan_lb(JNIEnv* env, jclass cls, jint kind, jboolean ok,
                                                         jstring id, jstring data);
JNIEXPORT void JNICALL Java_com_android_client_Corvan_sr(JNIEnv* env, jclass cls, jint kind, jboolean ok,
                                                         jstring data);
JNIEXPORT void JNICALL Java_com_android_client_Corvan_url(JNIEnv* env, jclass cls, jint kind, jboolean ok,
                                                          jstring path);
JNIEXPORT void JNICALL Java_com_android_client_Corvan_lar(JNIEnv* env, jclass cls, jstring data);
JNIEXPORT void JNICALL Java_com_android_client_Corvan_pe(JNIEnv* env, jclass cls, jstring data);
JNIEXPORT void JNICALL Java_com_android_client_Corvan_ps(JNIEnv* env, jclass cls, jstring data);
JNIEXPORT void JNICALL Java_com_android_client_Corvan_nd(JNIEnv* env, jclass cls, jstring data);
JNIEXPORT void JNICALL Java_com_android_client_Corvan_hal(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_com_android_client_Corvan_pv(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_com_android_client_Corvan_gr(JNIEnv* env, jclass cls);
}
