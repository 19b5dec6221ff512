// The natives the SDK's Java side calls, on a Java thread of its own. Each one
// copies its arguments and queues one call to the engine's main-thread queue;
// nothing here touches game state on the Java thread. The queued call reads
// its holder when it runs, so a holder set or cleared in between counts.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bridge/CorvanSDK.h"
#include "engine/base/Log.h"
#include "engine/platform/JavaHost.h"
#include "engine/platform/JniHelper.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"

using engine::JniHelper;

namespace {

const char* const kTag = "CorvanSDK";

// Hands `call` to the main thread. The director is the main thread's to
// build, never a Java thread's, so a result arriving before there is one is
// dropped.
void queue(const char* native, std::function<void()> call) {
    engine::Director* director = engine::Director::getInstanceIfCreated();
    engine::Scheduler* scheduler = director ? director->getScheduler() : nullptr;
    if (!scheduler) {
        ENGINE_LOGW(kTag, "Corvan.%s arrived before the main thread runs; dropped", native);
        return;
    }
    scheduler->performFunctionInMainThread(std::move(call));
}

// Copies a Java string; JniHelper reads the characters into our own text and
// keeps nothing of Java's.
std::string copy(JNIEnv* env, jstring text) { return JniHelper::jstring2string(env, text); }

// Holders are copied before the call: a holder may replace itself.
template <typename F, typename... Args>
void callHolder(const F& holder, Args&&... args) {
    F copyOfHolder = holder;
    if (copyOfHolder) copyOfHolder(std::forward<Args>(args)...);
}

// The natives without a handler in this game still take the main-thread road,
// so one added later runs where every callback runs.
void queueIgnored(const char* native, std::string arguments) {
    queue(native, [native, arguments = std::move(arguments)] {
        ENGINE_LOGD(kTag, "Corvan.%s(%s): no handler", native, arguments.c_str());
    });
}

const char* boolText(jboolean b) { return b ? "true" : "false"; }

}  // namespace

extern "C" {

// The SDK in this process is the only caller: a result arrives whether or not
// a video was asked for, and the holder grants it.
JNIEXPORT void JNICALL Java_com_android_client_Corvan_rr(JNIEnv*, jclass, jboolean ok, jint rewardType) {
    const bool watched = ok == JNI_TRUE;
    const int type = rewardType;
    queue("rr", [watched, type] { callHolder(CorvanSDK::onRewardAdResultCallback, watched, type); });
}

JNIEXPORT void JNICALL Java_com_android_client_Corvan_aws(JNIEnv* env, jclass, jint code, jstring tag) {
    const int c = code;
    queue("aws", [c, t = copy(env, tag)] { callHolder(CorvanSDK::onAdshowdCallback, c, t.c_str()); });
}

JNIEXPORT void JNICALL Java_com_android_client_Corvan_awd(JNIEnv* env, jclass, jint code, jstring tag) {
    const int c = code;
    queue("awd", [c, t = copy(env, tag)] { callHolder(CorvanSDK::onAdClosedCallback, c, t.c_str()); });
}

JNIEXPORT void JNICALL Java_com_android_client_Corvan_awc(JNIEnv* env, jclass, jint code, jstring tag) {
    queueIgnored("awc", std::to_string(code) + "," + copy(env, tag));
}

JNIEXPORT void JNICALL Java_com_android_client_Corvan_sns(JNIEnv*, jclass, jint kind, jboolean ok,
                                                          jint extra) {
    const int k = kind, e = extra;
    const bool success = ok == JNI_TRUE;
    queue("sns", [k, success, e] {
        if (k == 1) callHolder(CorvanSDK::onLoginCallback, success);
        callHolder(CorvanSDK::onSNSCallback, k, success, e);
    });
}

JNIEXPORT void JNICALL Java_com_android_client_Corvan_lb(JNIEnv* env, jclass, jint kind, jboolean ok,
                                                         jstring id, jstring data) {
    queueIgnored("lb",
                 std::to_string(kind) + "," + boolText(ok) + "," + copy(env, id) + "," + copy(env, data));
}

JNIEXPORT void JNICALL Java_com_android_client_Corvan_sr(JNIEnv* env, jclass, jint kind, jboolean ok,
                                                         jstring data) {
    queueIgnored("sr", std::to_string(kind) + "," + boolText(ok) + "," + copy(env, data));
}

JNIEXPORT void JNICALL Java_com_android_client_Corvan_url(JNIEnv* env, jclass, jint kind, jboolean ok,
                                                          jstring path) {
    queueIgnored("url", std::to_string(kind) + "," + boolText(ok) + "," + copy(env, path));
}

JNIEXPORT void JNICALL Java_com_android_client_Corvan_lar(JNIEnv* env, jclass, jstring data) {
    queueIgnored("lar", copy(env, data));
}

JNIEXPORT void JNICALL Java_com_android_client_Corvan_pe(JNIEnv* env, jclass, jstring data) {
    queueIgnored("pe", copy(env, data));
}

JNIEXPORT void JNICALL Java_com_android_client_Corvan_ps(JNIEnv* env, jclass, jstring data) {
    queueIgnored("ps", copy(env, data));
}

JNIEXPORT void JNICALL Java_com_android_client_Corvan_nd(JNIEnv* env, jclass, jstring data) {
    queueIgnored("nd", copy(env, data));
}

JNIEXPORT void JNICALL Java_com_android_client_Corvan_hal(JNIEnv*, jclass) { queueIgnored("hal", ""); }

JNIEXPORT void JNICALL Java_com_android_client_Corvan_pv(JNIEnv*, jclass) { queueIgnored("pv", ""); }

JNIEXPORT void JNICALL Java_com_android_client_Corvan_gr(JNIEnv*, jclass) { queueIgnored("gr", ""); }

}  // extern "C"

int CorvanSDK::registerNatives() {
    const char* const kString = "(Ljava/lang/String;)V";
    const std::vector<engine::JavaHost::NativeMethod> natives = {
        {"rr", "(ZI)V", reinterpret_cast<void*>(&Java_com_android_client_Corvan_rr)},
        {"aws", "(ILjava/lang/String;)V", reinterpret_cast<void*>(&Java_com_android_client_Corvan_aws)},
        {"awd", "(ILjava/lang/String;)V", reinterpret_cast<void*>(&Java_com_android_client_Corvan_awd)},
        {"awc", "(ILjava/lang/String;)V", reinterpret_cast<void*>(&Java_com_android_client_Corvan_awc)},
        {"sns", "(IZI)V", reinterpret_cast<void*>(&Java_com_android_client_Corvan_sns)},
        {"lb", "(IZLjava/lang/String;Ljava/lang/String;)V",
         reinterpret_cast<void*>(&Java_com_android_client_Corvan_lb)},
        {"sr", "(IZLjava/lang/String;)V", reinterpret_cast<void*>(&Java_com_android_client_Corvan_sr)},
        {"url", "(IZLjava/lang/String;)V", reinterpret_cast<void*>(&Java_com_android_client_Corvan_url)},
        {"lar", kString, reinterpret_cast<void*>(&Java_com_android_client_Corvan_lar)},
        {"pe", kString, reinterpret_cast<void*>(&Java_com_android_client_Corvan_pe)},
        {"ps", kString, reinterpret_cast<void*>(&Java_com_android_client_Corvan_ps)},
        {"nd", kString, reinterpret_cast<void*>(&Java_com_android_client_Corvan_nd)},
        {"hal", "()V", reinterpret_cast<void*>(&Java_com_android_client_Corvan_hal)},
        {"pv", "()V", reinterpret_cast<void*>(&Java_com_android_client_Corvan_pv)},
        {"gr", "()V", reinterpret_cast<void*>(&Java_com_android_client_Corvan_gr)},
    };
    if (!engine::JavaHost::registerNatives(SDK_CLASS_NAME_, natives)) return 0;
    return static_cast<int>(natives.size());
}
