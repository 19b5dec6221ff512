#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace engine {

// The JVM embedded in a host process (the runner, the tests), standing in for
// the one a phone's app process already has.
//
// A JVM cannot be created again in a process once destroyed, so the host
// creates at most one and keeps it until the process exits: the first `start`
// decides, later calls report that first outcome. Once up, the VM is handed to
// JniHelper, and every thread that calls through JniHelper is attached to it.
//
// The VM's own messages (warnings, -Xcheck:jni reports) go to the engine log
// under the tag "jvm".
class JavaHost {
public:
    // One row of a native method table, as Java declares it: name, JNI
    // signature, and the C function taking (JNIEnv*, jclass, ...).
    struct NativeMethod {
        std::string name;
        std::string signature;
        void* function;
    };

    // Creates the VM with this class path (directories or jars, ':'-separated)
    // and extra VM options (e.g. "-Xcheck:jni"). True when the VM runs.
    static bool start(const std::string& classPath, const std::vector<std::string>& options = {});
    // Starts with the build's compiled Java classes when nothing started yet;
    // true when the VM runs, false (logged once) when it cannot start.
    static bool available();

    // Binds natives of a class (slashes or dots in the name) so Java threads
    // can call into the library. False (logged) when the VM, the class or one
    // of the methods is not declared, and then nothing of the table is bound.
    // Registering a name again rebinds it.
    static bool registerNatives(const std::string& className, const std::vector<NativeMethod>& methods);

    static JavaVM* getJavaVM();
    // The class path the VM was started with ("" before the start).
    static std::string classPath();
    // The directory of the build's compiled Java classes.
    static std::string defaultClassPath();
};

}  // namespace engine
