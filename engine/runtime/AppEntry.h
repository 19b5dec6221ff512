#pragma once

#include <jni.h>

// The hook the engine's platform glue calls once the library is loaded, before
// the first frame: it must create the program's application object. The game
// defines it; the glue (tools/runner here) calls it.
extern "C" void engine_app_init(JNIEnv* env);
