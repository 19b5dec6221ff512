#include "engine/platform/JniHelper.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>

#include "engine/base/Log.h"

namespace engine {
namespace {

const char* kTag = "JniHelper";

std::atomic<JavaVM*> gVM{nullptr};
std::atomic<int> gAttachCount{0};

// Detaches the thread at its exit when this helper attached it. Threads the
// JVM made, or that attached themselves, are left alone.
struct AttachGuard {
    JavaVM* vm = nullptr;
    ~AttachGuard() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachGuard tAttach;

std::string slashed(const std::string& className) {
    std::string s = className;
    std::replace(s.begin(), s.end(), '.', '/');
    return s;
}

constexpr char16_t kReplacement = 0xFFFD;

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) { gVM.store(vm); }

JavaVM* JniHelper::getJavaVM() { return gVM.load(); }

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = gVM.load();
    if (!vm) {
        ENGINE_LOGW(kTag, "no Java VM set");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_OK) return env;
    if (rc != JNI_EDETACHED) {
        ENGINE_LOGE(kTag, "GetEnv failed (%d)", static_cast<int>(rc));
        return nullptr;
    }
    char name[32];
    std::snprintf(name, sizeof name, "engine-native-%d", ++gAttachCount);
    JavaVMAttachArgs args;
    args.version = JNI_VERSION_1_6;
    args.name = name;
    args.group = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK || !env) {
        ENGINE_LOGE(kTag, "could not attach the thread to the Java VM");
        return nullptr;
    }
    tAttach.vm = vm;
    return env;
}

bool JniHelper::clearException(JNIEnv* env, const char* context) {
    if (!env || !env->ExceptionCheck()) return false;
    jthrowable error = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = "(no description)";
    if (error) {
        jclass throwable = env->FindClass("java/lang/Throwable");
        jmethodID toString =
            throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
        if (toString) {
            jstring s = static_cast<jstring>(env->CallObjectMethod(error, toString));
            if (env->ExceptionCheck()) {
                env->ExceptionClear();
            } else if (s) {
                text = jstring2string(env, s);
            }
            if (s) env->DeleteLocalRef(s);
        } else {
            env->ExceptionClear();
        }
        if (throwable) env->DeleteLocalRef(throwable);
        env->DeleteLocalRef(error);
    }
    ENGINE_LOGE(kTag, "Java exception in %s: %s", context ? context : "?", text.c_str());
    return true;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    info = JniMethodInfo();
    if (!className || !methodName || !signature) {
        ENGINE_LOGE(kTag, "static method lookup without a class, name or signature");
        return false;
    }
    JNIEnv* env = getEnv();
    if (!env) {
        ENGINE_LOGW(kTag, "no JNI env for %s.%s%s", className, methodName, signature);
        return false;
    }
    // A caller's earlier mistake must not make this lookup fail.
    clearException(env, "a previous JNI call");
    const std::string cls = slashed(className);
    jclass classID = env->FindClass(cls.c_str());
    if (!classID || env->ExceptionCheck()) {
        env->ExceptionClear();
        if (classID) env->DeleteLocalRef(classID);
        ENGINE_LOGW(kTag, "class %s not found", cls.c_str());
        return false;
    }
    jmethodID methodID = env->GetStaticMethodID(classID, methodName, signature);
    if (!methodID || env->ExceptionCheck()) {
        env->ExceptionClear();
        env->DeleteLocalRef(classID);
        ENGINE_LOGW(kTag, "static method %s.%s%s not found", cls.c_str(), methodName, signature);
        return false;
    }
    info.env = env;
    info.classID = classID;
    info.methodID = methodID;
    return true;
}

bool JniHelper::beginCall(JniMethodInfo& info, const std::string& className, const std::string& methodName,
                          const std::string& signature) {
    return getStaticMethodInfo(info, className.c_str(), methodName.c_str(), signature.c_str());
}

bool JniHelper::endCall(JniMethodInfo& info, const std::string& className, const std::string& methodName,
                        const std::string& signature) {
    const bool threw = info.env->ExceptionCheck();
    if (threw) {
        const std::string context = slashed(className) + "." + methodName + signature;
        clearException(info.env, context.c_str());
    }
    info.env->DeleteLocalRef(info.classID);
    info.classID = nullptr;
    return threw;
}

JniHelper::CallFrame::~CallFrame() {
    for (jobject ref : _refs) _env->DeleteLocalRef(ref);
}

jstring JniHelper::CallFrame::string(const std::string& text) {
    jstring s = string2jstring(_env, text);
    if (s) _refs.push_back(s);
    return s;
}

// --- text -----------------------------------------------------------------------

std::u16string JniHelper::utf8ToUtf16(const std::string& utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b0 = p[i];
        if (b0 < 0x80) {
            out += static_cast<char16_t>(b0);
            ++i;
            continue;
        }
        // Sequence length and the allowed range of the second byte (which rules
        // out overlong forms, surrogates and code points above U+10FFFF).
        int len = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        uint32_t cp = 0;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            len = 2;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            len = 3;
            cp = b0 & 0x0F;
            if (b0 == 0xE0) lo = 0xA0;
            if (b0 == 0xED) hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            len = 4;
            cp = b0 & 0x07;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;
        } else {
            out += kReplacement;
            ++i;
            continue;
        }
        // One replacement per maximal ill-formed prefix; resume at the byte that broke it.
        size_t j = i + 1;
        bool ok = true;
        for (int k = 1; k < len; ++k, ++j) {
            if (j >= n) {
                ok = false;
                break;
            }
            const unsigned char b = p[j];
            const unsigned char min = k == 1 ? lo : 0x80;
            const unsigned char max = k == 1 ? hi : 0xBF;
            if (b < min || b > max) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!ok) {
            out += kReplacement;
            i = j;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i = j;
    }
    return out;
}

std::string JniHelper::utf16ToUtf8(const char16_t* units, size_t count) {
    std::string out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

std::string JniHelper::jstring2string(jstring str) {
    if (!str) return std::string();
    return jstring2string(getEnv(), str);
}

std::string JniHelper::jstring2string(JNIEnv* env, jstring str) {
    if (!env || !str) return std::string();
    const jsize len = env->GetStringLength(str);
    if (len <= 0) return std::string();
    // Copy the UTF-16 units rather than use the VM's modified UTF-8, which
    // encodes characters outside the BMP as two 3-byte surrogates.
    std::u16string units(static_cast<size_t>(len), u'\0');
    static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is a UTF-16 unit");
    env->GetStringRegion(str, 0, len, reinterpret_cast<jchar*>(&units[0]));
    if (env->ExceptionCheck()) {
        clearException(env, "GetStringRegion");
        return std::string();
    }
    return utf16ToUtf8(units.data(), units.size());
}

jstring JniHelper::string2jstring(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    const std::u16string units = utf8ToUtf16(text);
    jstring s =
        env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (!s || env->ExceptionCheck()) {
        clearException(env, "NewString");
        if (s) env->DeleteLocalRef(s);
        return nullptr;
    }
    return s;
}

}  // namespace engine
