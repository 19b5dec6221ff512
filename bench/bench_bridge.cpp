// The SDK bridge on the embedded JVM: one call from the game into Java, and
// one result from Java through a native and the main-thread queue to its
// holder.
#include <benchmark/benchmark.h>

#include "bridge/CorvanSDK.h"
#include "engine/platform/JavaHost.h"
#include "engine/platform/JniHelper.h"
#include "engine/runtime/Director.h"
#include "engine/testing/FrameDriver.h"

namespace {

const char* const kCorvan = "com/android/client/Corvan";

bool startJvm(benchmark::State& state) {
    if (!engine::JavaHost::available() || CorvanSDK::registerNatives() != 15) {
        state.SkipWithError("no Java VM with the SDK stand-in");
        return false;
    }
    engine::JniHelper::callStaticVoidMethod(kCorvan, "reset");
    return true;
}

// A question with a text argument and a Java answer.
void BM_BridgeCall(benchmark::State& state) {
    if (!startJvm(state)) return;
    engine::JniHelper::callStaticVoidMethod(kCorvan, "setRemoteConfigInt", "storeFreeVideo", 600);
    int calls = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CorvanSDK::getRemoteConfigInt("storeFreeVideo", 1800));
        // The stand-in records every call; keep its log from growing.
        if (++calls % 4096 == 0) engine::JniHelper::callStaticVoidMethod(kCorvan, "clearCalls");
    }
}
BENCHMARK(BM_BridgeCall);

// Java calls the reward native (here on this thread, through the JVM's own
// dispatch), the native queues, the next frame calls the holder.
void BM_NativeRoundTrip(benchmark::State& state) {
    if (!startJvm(state)) return;
    engine::Director::reset();
    int delivered = 0;
    CorvanSDK::onRewardAdResultCallback = [&delivered](bool, int) { ++delivered; };
    for (auto _ : state) {
        engine::JniHelper::callStaticVoidMethod(kCorvan, "rr", true, 2);
        engine::testing::step(1);
    }
    CorvanSDK::onRewardAdResultCallback = nullptr;
    if (delivered != static_cast<int>(state.iterations())) state.SkipWithError("a result was lost");
    engine::Director::reset();
}
BENCHMARK(BM_NativeRoundTrip);

}  // namespace
