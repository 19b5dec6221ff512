#pragma once

#include <jni.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

// A resolved static method. `classID` is a local reference the caller deletes
// (env->DeleteLocalRef) once done with the call.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

// Calls into Java from C++ over the process's one JVM.
//
// Every call goes through the current thread's JNIEnv; a thread that was never
// attached is attached on first use and detached when it exits. A call leaves no
// local reference behind and no exception pending: a Java exception is logged
// (its text) and cleared, a missing class or method is logged, and in both
// cases the call returns the caller's default (0, false, "").
//
// Class names take slashes ("com/android/client/Corvan"); dots are accepted too.
// Threads attached here are named "engine-native-<n>" on the Java side.
// The call helpers build the JNI signature from the C++ argument types:
//   bool -> Z, int -> I, long / long long -> J, float -> F, double -> D,
//   std::string / const char* -> Ljava/lang/String; (a null const char* passes null).
class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's env (attaching the thread when needed), or null while
    // no VM is set or the attach fails.
    static JNIEnv* getEnv();

    // Looks up a static method; on success `info` holds the env, a local class
    // reference and the method. False (with a log line and the Java error
    // cleared) when the VM, the class or the method is missing.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);

    // Java text -> UTF-8. A null jstring gives "". Unpaired surrogates become U+FFFD.
    static std::string jstring2string(jstring str);
    static std::string jstring2string(JNIEnv* env, jstring str);
    // UTF-8 -> a new Java string (a local reference). Invalid bytes become U+FFFD.
    static jstring string2jstring(JNIEnv* env, const std::string& text);

    // The conversions themselves (no JVM needed).
    static std::u16string utf8ToUtf16(const std::string& utf8);
    static std::string utf16ToUtf8(const char16_t* units, size_t count);

    // If an exception is pending on env: logs its text with `context`, clears
    // it, returns true.
    static bool clearException(JNIEnv* env, const char* context);

    // --- static calls -------------------------------------------------------
    template <typename... Args>
    static void callStaticVoidMethod(const std::string& className, const std::string& methodName,
                                     const Args&... args);
    template <typename... Args>
    static bool callStaticBooleanMethod(const std::string& className, const std::string& methodName,
                                        const Args&... args) {
        return callStaticMethodOr<bool>(false, className, methodName, args...);
    }
    template <typename... Args>
    static int callStaticIntMethod(const std::string& className, const std::string& methodName,
                                   const Args&... args) {
        return callStaticMethodOr<int>(0, className, methodName, args...);
    }
    template <typename... Args>
    static long long callStaticLongMethod(const std::string& className, const std::string& methodName,
                                          const Args&... args) {
        return callStaticMethodOr<long long>(0, className, methodName, args...);
    }
    template <typename... Args>
    static float callStaticFloatMethod(const std::string& className, const std::string& methodName,
                                       const Args&... args) {
        return callStaticMethodOr<float>(0.0f, className, methodName, args...);
    }
    template <typename... Args>
    static double callStaticDoubleMethod(const std::string& className, const std::string& methodName,
                                         const Args&... args) {
        return callStaticMethodOr<double>(0.0, className, methodName, args...);
    }
    // A null Java string gives "".
    template <typename... Args>
    static std::string callStaticStringMethod(const std::string& className, const std::string& methodName,
                                              const Args&... args) {
        return callStaticMethodOr<std::string>(std::string(), className, methodName, args...);
    }

    // The general form: R is one of bool, int, long long, float, double,
    // std::string; `fallback` is returned when the method is missing or throws.
    // Spell R out: callStaticMethodOr<std::string>("{}", cls, "name", key).
    template <typename R, typename... Args>
    static R callStaticMethodOr(const typename std::common_type<R>::type& fallback,
                                const std::string& className, const std::string& methodName,
                                const Args&... args);

    // "(Ljava/lang/String;I)V" for <void, std::string, int>.
    template <typename R, typename... Args>
    static std::string signatureOf() {
        std::string sig = "(";
        (void)std::initializer_list<int>{(sig += ArgKind<Args>::signature(), 0)...};
        sig += ')';
        sig += ReturnKind<R>::signature();
        return sig;
    }

private:
    // Local references created for one call's arguments, deleted when it ends.
    class CallFrame {
    public:
        explicit CallFrame(JNIEnv* env) : _env(env) {}
        ~CallFrame();
        CallFrame(const CallFrame&) = delete;
        CallFrame& operator=(const CallFrame&) = delete;
        jstring string(const std::string& text);
        JNIEnv* env() const { return _env; }

    private:
        JNIEnv* _env;
        std::vector<jobject> _refs;
    };

    template <typename T, typename Enable = void>
    struct ArgKind {
        static_assert(sizeof(T) == 0,
                      "JniHelper: unsupported argument type (use bool, int, long long, float, double, "
                      "std::string or const char*)");
    };
    template <typename T, typename Enable = void>
    struct ReturnKind {
        static_assert(sizeof(T) == 0,
                      "JniHelper: unsupported return type (use void, bool, int, long long, float, double "
                      "or std::string)");
    };

    template <typename T>
    static jvalue toJValue(CallFrame& frame, const T& value) {
        return ArgKind<T>::convert(frame, value);
    }

    // Resolves the method for a call; false when it is missing (logged).
    static bool beginCall(JniMethodInfo& info, const std::string& className, const std::string& methodName,
                          const std::string& signature);
    // Deletes the class reference; true when the call threw (logged, cleared).
    static bool endCall(JniMethodInfo& info, const std::string& className, const std::string& methodName,
                        const std::string& signature);
};

// --- argument kinds -----------------------------------------------------------
template <>
struct JniHelper::ArgKind<bool> {
    static const char* signature() { return "Z"; }
    static jvalue convert(CallFrame&, bool v) {
        jvalue j;
        j.z = v ? JNI_TRUE : JNI_FALSE;
        return j;
    }
};
template <>
struct JniHelper::ArgKind<int> {
    static const char* signature() { return "I"; }
    static jvalue convert(CallFrame&, int v) {
        jvalue j;
        j.i = v;
        return j;
    }
};
template <typename T>
struct JniHelper::ArgKind<
    T, typename std::enable_if<std::is_same<T, long>::value || std::is_same<T, long long>::value>::type> {
    static const char* signature() { return "J"; }
    static jvalue convert(CallFrame&, T v) {
        jvalue j;
        j.j = static_cast<jlong>(v);
        return j;
    }
};
template <>
struct JniHelper::ArgKind<float> {
    static const char* signature() { return "F"; }
    static jvalue convert(CallFrame&, float v) {
        jvalue j;
        j.f = v;
        return j;
    }
};
template <>
struct JniHelper::ArgKind<double> {
    static const char* signature() { return "D"; }
    static jvalue convert(CallFrame&, double v) {
        jvalue j;
        j.d = v;
        return j;
    }
};
template <>
struct JniHelper::ArgKind<std::string> {
    static const char* signature() { return "Ljava/lang/String;"; }
    static jvalue convert(CallFrame& frame, const std::string& v) {
        jvalue j;
        j.l = frame.string(v);
        return j;
    }
};
template <typename T>
struct JniHelper::ArgKind<
    T, typename std::enable_if<std::is_same<T, const char*>::value || std::is_same<T, char*>::value>::type> {
    static const char* signature() { return "Ljava/lang/String;"; }
    static jvalue convert(CallFrame& frame, const char* v) {
        jvalue j;
        j.l = v ? frame.string(v) : nullptr;
        return j;
    }
};
// String literals arrive as char arrays.
template <size_t N>
struct JniHelper::ArgKind<char[N]> : JniHelper::ArgKind<const char*> {};

// --- return kinds -------------------------------------------------------------
template <>
struct JniHelper::ReturnKind<void> {
    static const char* signature() { return "V"; }
};
template <>
struct JniHelper::ReturnKind<bool> {
    static const char* signature() { return "Z"; }
    static bool call(JNIEnv* env, jclass c, jmethodID m, const jvalue* a) {
        return env->CallStaticBooleanMethodA(c, m, a) == JNI_TRUE;
    }
};
template <>
struct JniHelper::ReturnKind<int> {
    static const char* signature() { return "I"; }
    static int call(JNIEnv* env, jclass c, jmethodID m, const jvalue* a) {
        return env->CallStaticIntMethodA(c, m, a);
    }
};
template <>
struct JniHelper::ReturnKind<long long> {
    static const char* signature() { return "J"; }
    static long long call(JNIEnv* env, jclass c, jmethodID m, const jvalue* a) {
        return env->CallStaticLongMethodA(c, m, a);
    }
};
template <>
struct JniHelper::ReturnKind<float> {
    static const char* signature() { return "F"; }
    static float call(JNIEnv* env, jclass c, jmethodID m, const jvalue* a) {
        return env->CallStaticFloatMethodA(c, m, a);
    }
};
template <>
struct JniHelper::ReturnKind<double> {
    static const char* signature() { return "D"; }
    static double call(JNIEnv* env, jclass c, jmethodID m, const jvalue* a) {
        return env->CallStaticDoubleMethodA(c, m, a);
    }
};
template <>
struct JniHelper::ReturnKind<std::string> {
    static const char* signature() { return "Ljava/lang/String;"; }
    static std::string call(JNIEnv* env, jclass c, jmethodID m, const jvalue* a) {
        jstring s = static_cast<jstring>(env->CallStaticObjectMethodA(c, m, a));
        // Read only when the call returned normally: a pending exception forbids
        // most JNI calls, and endCall reports it.
        if (!s) return std::string();
        if (env->ExceptionCheck()) {
            env->DeleteLocalRef(s);
            return std::string();
        }
        std::string out = jstring2string(env, s);
        env->DeleteLocalRef(s);
        return out;
    }
};

// --- calls --------------------------------------------------------------------
template <typename... Args>
void JniHelper::callStaticVoidMethod(const std::string& className, const std::string& methodName,
                                     const Args&... args) {
    const std::string sig = signatureOf<void, Args...>();
    JniMethodInfo info;
    if (!beginCall(info, className, methodName, sig)) return;
    {
        CallFrame frame(info.env);
        jvalue values[sizeof...(Args) + 1] = {toJValue(frame, args)...};
        info.env->CallStaticVoidMethodA(info.classID, info.methodID, values);
    }
    endCall(info, className, methodName, sig);
}

template <typename R, typename... Args>
R JniHelper::callStaticMethodOr(const typename std::common_type<R>::type& fallback,
                                const std::string& className, const std::string& methodName,
                                const Args&... args) {
    const std::string sig = signatureOf<R, Args...>();
    JniMethodInfo info;
    if (!beginCall(info, className, methodName, sig)) return fallback;
    R result;
    {
        CallFrame frame(info.env);
        jvalue values[sizeof...(Args) + 1] = {toJValue(frame, args)...};
        result = ReturnKind<R>::call(info.env, info.classID, info.methodID, values);
    }
    if (endCall(info, className, methodName, sig)) return fallback;
    return result;
}

}  // namespace engine
