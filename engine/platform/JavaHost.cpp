#include "engine/platform/JavaHost.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/JniHelper.h"

namespace engine {
namespace {

const char* kTag = "JavaHost";

enum class State { NotStarted, Running, Failed };

struct Host {
    std::mutex mutex;
    State state = State::NotStarted;
    JavaVM* vm = nullptr;  // lives until the process exits
    std::string classPath;
};

Host& host() {
    static Host* h = new Host();  // never destroyed: the VM outlives static destructors
    return *h;
}

// The VM prints in pieces from any of its threads; lines are assembled here
// and logged whole.
std::mutex gJvmOutMutex;
std::string gJvmOutLine;

jint JNICALL jvmVfprintf(FILE*, const char* format, va_list args) {
    char buf[1024];
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(buf, sizeof buf, format, copy);
    va_end(copy);
    if (n < 0) return n;
    std::string piece;
    if (static_cast<size_t>(n) < sizeof buf) {
        piece.assign(buf, static_cast<size_t>(n));
    } else {
        piece.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(&piece[0], piece.size(), format, args);
        piece.resize(static_cast<size_t>(n));
    }
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(gJvmOutMutex);
        for (char c : piece) {
            if (c == '\n') {
                lines.push_back(std::move(gJvmOutLine));
                gJvmOutLine.clear();
            } else {
                gJvmOutLine += c;
            }
        }
    }
    for (const std::string& line : lines) {
        if (!line.empty()) ENGINE_LOGW("jvm", "%s", line.c_str());
    }
    return n;
}

}  // namespace

std::string JavaHost::defaultClassPath() {
#ifdef GAME_JAVA_CLASSES
    return GAME_JAVA_CLASSES;
#else
    return "java";
#endif
}

bool JavaHost::start(const std::string& classPath, const std::vector<std::string>& options) {
    Host& h = host();
    std::lock_guard<std::mutex> lock(h.mutex);
    if (h.state != State::NotStarted) {
        if (h.state == State::Running && classPath != h.classPath) {
            ENGINE_LOGW(kTag, "Java VM already running with class path %s; %s not used", h.classPath.c_str(),
                        classPath.c_str());
        }
        return h.state == State::Running;
    }

    // A VM made by someone else in this process (the library loaded into a
    // Java program) is adopted as it is.
    JavaVM* existing = nullptr;
    jsize count = 0;
    if (JNI_GetCreatedJavaVMs(&existing, 1, &count) == JNI_OK && count > 0 && existing) {
        h.vm = existing;
        h.state = State::Running;
        JniHelper::setJavaVM(existing);
        ENGINE_LOGI(kTag, "using the Java VM already running in this process");
        return true;
    }

    std::vector<std::string> texts = {
        "-Djava.class.path=" + classPath,
        // Leave SIGINT, SIGTERM and SIGQUIT to the host program.
        "-Xrs",
        // No hsperfdata files in the temp directory.
        "-XX:-UsePerfData",
        // A small stand-in needs neither a big heap nor the optimising compiler.
        "-Xmx128m",
        "-XX:+UseSerialGC",
        "-XX:TieredStopAtLevel=1",
    };
    texts.insert(texts.end(), options.begin(), options.end());
    std::vector<JavaVMOption> vmOptions;
    for (const std::string& t : texts) {
        JavaVMOption o;
        o.optionString = const_cast<char*>(t.c_str());
        o.extraInfo = nullptr;
        vmOptions.push_back(o);
    }
    JavaVMOption hook;
    hook.optionString = const_cast<char*>("vfprintf");
    hook.extraInfo = reinterpret_cast<void*>(&jvmVfprintf);
    vmOptions.push_back(hook);

    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    const jint rc = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (rc != JNI_OK || !vm) {
        h.state = State::Failed;
        ENGINE_LOGE(kTag, "the Java VM did not start (JNI_CreateJavaVM returned %d, class path %s)",
                    static_cast<int>(rc), classPath.c_str());
        return false;
    }
    h.vm = vm;
    h.classPath = classPath;
    h.state = State::Running;
    JniHelper::setJavaVM(vm);
    ENGINE_LOGI(kTag, "Java VM started (class path %s)", classPath.c_str());
    return true;
}

bool JavaHost::available() {
    {
        Host& h = host();
        std::lock_guard<std::mutex> lock(h.mutex);
        if (h.state != State::NotStarted) return h.state == State::Running;
    }
    return start(defaultClassPath());
}

bool JavaHost::registerNatives(const std::string& className, const std::vector<NativeMethod>& methods) {
    if (!getJavaVM()) {
        ENGINE_LOGE(kTag, "natives of %s not registered: no Java VM", className.c_str());
        return false;
    }
    JNIEnv* env = JniHelper::getEnv();
    if (!env) return false;
    std::string cls = className;
    for (char& c : cls) {
        if (c == '.') c = '/';
    }
    jclass clazz = env->FindClass(cls.c_str());
    if (!clazz || env->ExceptionCheck()) {
        env->ExceptionClear();
        if (clazz) env->DeleteLocalRef(clazz);
        ENGINE_LOGE(kTag, "natives not registered: class %s not found", cls.c_str());
        return false;
    }
    // Check every row first, so that a wrong name or signature binds nothing
    // (RegisterNatives itself stops at the first bad row and keeps the ones
    // before it).
    std::vector<JNINativeMethod> table;
    for (const NativeMethod& m : methods) {
        const char* problem = nullptr;
        if (!m.function) {
            problem = "has no function";
        } else if (!env->GetStaticMethodID(clazz, m.name.c_str(), m.signature.c_str())) {
            env->ExceptionClear();
            if (!env->GetMethodID(clazz, m.name.c_str(), m.signature.c_str())) {
                env->ExceptionClear();
                problem = "is not declared";
            }
        }
        if (problem) {
            ENGINE_LOGE(kTag, "natives of %s not registered: %s%s %s", cls.c_str(), m.name.c_str(),
                        m.signature.c_str(), problem);
            env->DeleteLocalRef(clazz);
            return false;
        }
        JNINativeMethod n;
        n.name = const_cast<char*>(m.name.c_str());
        n.signature = const_cast<char*>(m.signature.c_str());
        n.fnPtr = m.function;
        table.push_back(n);
    }
    const jint rc = env->RegisterNatives(clazz, table.data(), static_cast<jint>(table.size()));
    bool ok = rc == JNI_OK;
    if (!ok || env->ExceptionCheck()) {
        ok = false;
        const std::string context = "RegisterNatives for " + cls;
        if (!JniHelper::clearException(env, context.c_str())) {
            ENGINE_LOGE(kTag, "RegisterNatives for %s failed (%d)", cls.c_str(), static_cast<int>(rc));
        }
    }
    env->DeleteLocalRef(clazz);
    return ok;
}

JavaVM* JavaHost::getJavaVM() {
    Host& h = host();
    std::lock_guard<std::mutex> lock(h.mutex);
    return h.vm;
}

std::string JavaHost::classPath() {
    Host& h = host();
    std::lock_guard<std::mutex> lock(h.mutex);
    return h.classPath;
}

}  // namespace engine

// A process that embeds the JVM runs it under the sanitizers in the tests.
// The JVM handles SIGSEGV, SIGBUS and SIGFPE itself as part of normal running
// (implicit null and division checks, safepoint polls): AddressSanitizer must
// neither take those signals nor stop the JVM from installing its handlers.
// The VM's own allocations live for the process and are not ours to report;
// leaks of this code still are.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:allow_user_segv_handler=1";
}

extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\n"; }
