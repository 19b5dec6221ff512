package com.android.client;

import engine.host.CallLog;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * Host stand-in of the SDK class the native library calls. Every static method the library reaches
 * records its call as "name(arg1,arg2)" and answers with a value a test or the host program can set.
 * The natives are the library's callbacks; the fire* helpers call them from a Java thread of their
 * own after the callback delay, the way the real SDK reports results.
 *
 * Nothing here is game code: it exists so the library's JNI glue runs against a real JVM.
 */
public final class Corvan {
    private Corvan() {}

    // ---- natives implemented by the library (registered by the host) ----------------------------

    public static native void rr(boolean ok, int rewardType);

    public static native void aws(int code, String tag);

    public static native void awd(int code, String tag);

    public static native void awc(int code, String tag);

    public static native void sns(int kind, boolean ok, int extra);

    public static native void lb(int kind, boolean ok, String id, String data);

    public static native void sr(int kind, boolean ok, String data);

    public static native void url(int kind, boolean ok, String path);

    public static native void lar(String data);

    public static native void pe(String data);

    public static native void ps(String data);

    public static native void nd(String data);

    public static native void hal();

    public static native void pv();

    public static native void gr();

    // ---- recorded calls -------------------------------------------------------------------------

    private static final CallLog calls = new CallLog();

    static void record(String name, Object... args) {
        calls.record(name, args);
    }

    public static int callCount() {
        return calls.count();
    }

    /** The i-th recorded call, or null when out of range. */
    public static String getCall(int i) {
        return calls.get(i);
    }

    /** Every recorded call, one per line. */
    public static String getCalls() {
        return calls.joined();
    }

    public static void clearCalls() {
        calls.clear();
    }

    // ---- settable answers -----------------------------------------------------------------------

    private static final Object lock = new Object();
    private static boolean hasRewardAd;
    private static boolean googleLogin;
    private static boolean networkConnected;
    private static boolean login;
    private static String cacheUrlAnswer;
    private static String meAnswer;
    private static String friendsAnswer;
    private static String extraDataAnswer;
    private static final Map<Integer, String> config = new HashMap<>();
    private static final Map<String, Integer> remoteInts = new HashMap<>();
    private static final Map<String, Boolean> remoteBooleans = new HashMap<>();
    private static final Map<String, String> remoteStrings = new HashMap<>();
    private static final Map<String, Long> remoteLongs = new HashMap<>();
    private static final Map<String, Double> remoteDoubles = new HashMap<>();
    // Name of the method that throws on its next call, or null.
    private static String throwOnNext;
    // Whether showRewardAd answers through rr by itself, and with which outcome.
    private static boolean autoReward;
    private static boolean autoRewardOk;
    // Whether the sign-in calls answer through sns(1, ok, 0) by themselves.
    private static boolean autoLogin;
    private static boolean autoLoginOk;

    /**
     * Back to the defaults: a rewarded video is ready and is reported watched at once, the network
     * is up, nobody is signed in, no remote configuration, no recorded calls. Waits for callback
     * threads still running so they cannot reach the next user of the class.
     */
    public static void reset() {
        awaitCallbacks(10000);
        synchronized (lock) {
            hasRewardAd = true;
            googleLogin = false;
            networkConnected = true;
            login = false;
            cacheUrlAnswer = "";
            meAnswer = "";
            friendsAnswer = "";
            extraDataAnswer = "";
            config.clear();
            config.put(1, "host.app");
            config.put(3, "31");
            config.put(6, "en");
            config.put(7, "US");
            config.put(9, "1.0.0");
            config.put(11, "00000000-0000-0000-0000-000000000001");
            remoteInts.clear();
            remoteBooleans.clear();
            remoteStrings.clear();
            remoteLongs.clear();
            remoteDoubles.clear();
            throwOnNext = null;
            autoReward = true;
            autoRewardOk = true;
            autoLogin = false;
            autoLoginOk = true;
            callbackDelayMs = 0;
            lastCallbackError = null;
        }
        clearCalls();
    }

    public static void setHasRewardAd(boolean v) {
        synchronized (lock) {
            hasRewardAd = v;
        }
    }

    public static void setGoogleLogin(boolean v) {
        synchronized (lock) {
            googleLogin = v;
        }
    }

    public static void setNetworkConnected(boolean v) {
        synchronized (lock) {
            networkConnected = v;
        }
    }

    public static void setLogin(boolean v) {
        synchronized (lock) {
            login = v;
        }
    }

    /** A null value makes getConfig answer null. */
    public static void setConfig(int index, String value) {
        synchronized (lock) {
            config.put(index, value);
        }
    }

    public static void setRemoteConfigInt(String key, int value) {
        synchronized (lock) {
            remoteInts.put(key, value);
        }
    }

    public static void setRemoteConfigBoolean(String key, boolean value) {
        synchronized (lock) {
            remoteBooleans.put(key, value);
        }
    }

    public static void setRemoteConfigString(String key, String value) {
        synchronized (lock) {
            remoteStrings.put(key, value);
        }
    }

    public static void setRemoteConfigLong(String key, long value) {
        synchronized (lock) {
            remoteLongs.put(key, value);
        }
    }

    public static void setRemoteConfigDouble(String key, double value) {
        synchronized (lock) {
            remoteDoubles.put(key, value);
        }
    }

    public static void setCacheUrlAnswer(String v) {
        synchronized (lock) {
            cacheUrlAnswer = v;
        }
    }

    public static void setMe(String v) {
        synchronized (lock) {
            meAnswer = v;
        }
    }

    public static void setFriends(String v) {
        synchronized (lock) {
            friendsAnswer = v;
        }
    }

    public static void setExtraData(String v) {
        synchronized (lock) {
            extraDataAnswer = v;
        }
    }

    /** The next call of the named method records itself, then throws an IllegalStateException. */
    public static void throwOnNextCall(String methodName) {
        synchronized (lock) {
            throwOnNext = methodName;
        }
    }

    public static void setAutoReward(boolean enabled, boolean ok) {
        synchronized (lock) {
            autoReward = enabled;
            autoRewardOk = ok;
        }
    }

    public static void setAutoLogin(boolean enabled, boolean ok) {
        synchronized (lock) {
            autoLogin = enabled;
            autoLoginOk = ok;
        }
    }

    private static void enter(String name, Object... args) {
        record(name, args);
        synchronized (lock) {
            if (name.equals(throwOnNext)) {
                throwOnNext = null;
                throw new IllegalStateException(name + " failed on request");
            }
        }
    }

    // ---- what the library calls -----------------------------------------------------------------

    public static void onQuit() {
        enter("onQuit");
    }

    public static boolean hasRewardAd(String tag) {
        enter("hasRewardAd", tag);
        synchronized (lock) {
            return hasRewardAd;
        }
    }

    public static void showRewardAd(String tag, int rewardType) {
        enter("showRewardAd", tag, rewardType);
        boolean fire;
        boolean ok;
        synchronized (lock) {
            fire = autoReward;
            ok = autoRewardOk;
        }
        if (fire) fireRewardResult(ok, rewardType);
    }

    public static void trackEvent(String name, String value) {
        enter("trackEvent", name, value);
    }

    public static String getConfig(int index) {
        enter("getConfig", index);
        synchronized (lock) {
            return config.containsKey(index) ? config.get(index) : "";
        }
    }

    public static int getRemoteConfigInt(String key) {
        enter("getRemoteConfigInt", key);
        synchronized (lock) {
            Integer v = remoteInts.get(key);
            return v == null ? 0 : v;
        }
    }

    public static boolean getRemoteConfigBoolean(String key) {
        enter("getRemoteConfigBoolean", key);
        synchronized (lock) {
            Boolean v = remoteBooleans.get(key);
            return v != null && v;
        }
    }

    public static String getRemoteConfigString(String key) {
        enter("getRemoteConfigString", key);
        synchronized (lock) {
            return remoteStrings.containsKey(key) ? remoteStrings.get(key) : "";
        }
    }

    public static long getRemoteConfigLong(String key) {
        enter("getRemoteConfigLong", key);
        synchronized (lock) {
            Long v = remoteLongs.get(key);
            return v == null ? 0L : v;
        }
    }

    public static double getRemoteConfigDouble(String key) {
        enter("getRemoteConfigDouble", key);
        synchronized (lock) {
            Double v = remoteDoubles.get(key);
            return v == null ? 0.0 : v;
        }
    }

    public static void rate() {
        enter("rate");
    }

    public static void share() {
        enter("share");
    }

    public static void showGoogleLeaderBoard(String id) {
        enter("showGoogleLeaderBoard", id);
    }

    public static void updateGoogleLeaderBoard(int kind, String id, long score) {
        enter("updateGoogleLeaderBoard", kind, id, score);
    }

    public static void silentLoginGoogle(int mode) {
        enter("silentLoginGoogle", mode);
        answerLogin();
    }

    public static void loginGoogle(int mode) {
        enter("loginGoogle", mode);
        answerLogin();
    }

    public static boolean isGoogleLogin() {
        enter("isGoogleLogin");
        synchronized (lock) {
            return googleLogin;
        }
    }

    public static boolean isNetworkConnected() {
        enter("isNetworkConnected");
        synchronized (lock) {
            return networkConnected;
        }
    }

    public static String cacheUrl(String url) {
        enter("cacheUrl", url);
        synchronized (lock) {
            return cacheUrlAnswer;
        }
    }

    public static void toast(String text) {
        enter("toast", text);
    }

    public static void getApp(String id) {
        enter("getApp", id);
    }

    public static void pushLocalMessage(String key, String title, String body, int delaySeconds,
            int repeatSeconds, boolean sound, String extra, String action) {
        enter("pushLocalMessage", key, title, body, delaySeconds, repeatSeconds, sound, extra, action);
    }

    public static void cancelLocalMessage(String key) {
        enter("cancelLocalMessage", key);
    }

    public static void login() {
        enter("login");
        answerLogin();
    }

    public static void logout() {
        enter("logout");
    }

    public static void like() {
        enter("like");
    }

    public static void invite() {
        enter("invite");
    }

    public static void checkUpdate() {
        enter("checkUpdate");
    }

    public static boolean isLogin() {
        enter("isLogin");
        synchronized (lock) {
            return login;
        }
    }

    public static String me() {
        enter("me");
        synchronized (lock) {
            return meAnswer;
        }
    }

    public static String friends() {
        enter("friends");
        synchronized (lock) {
            return friendsAnswer;
        }
    }

    public static String getExtraData() {
        enter("getExtraData");
        synchronized (lock) {
            return extraDataAnswer;
        }
    }

    public static void copyText(String text) {
        enter("copyText", text);
    }

    public static void setUserProperty(String key, String value) {
        enter("setUserProperty", key, value);
    }

    private static void answerLogin() {
        boolean fire;
        boolean ok;
        synchronized (lock) {
            fire = autoLogin;
            ok = autoLoginOk;
            if (fire && ok) googleLogin = true;
        }
        if (fire) fireSns(1, ok, 0);
    }

    // ---- callbacks from a Java thread -----------------------------------------------------------

    private static long callbackDelayMs;
    private static final List<Thread> callbackThreads = new ArrayList<>();
    private static String lastCallbackError;

    /** How long a callback thread sleeps before it calls its native. */
    public static void setCallbackDelayMs(long ms) {
        synchronized (lock) {
            callbackDelayMs = Math.max(0, ms);
        }
    }

    /**
     * The last Throwable a callback thread caught from its native (for example an
     * UnsatisfiedLinkError when the host registered none), as text, or null.
     */
    public static String lastCallbackError() {
        synchronized (lock) {
            return lastCallbackError;
        }
    }

    /** Number of callback threads started and not yet finished. */
    public static int pendingCallbacks() {
        synchronized (callbackThreads) {
            callbackThreads.removeIf(t -> !t.isAlive());
            return callbackThreads.size();
        }
    }

    /** Joins the callback threads; true when all finished within the timeout. */
    public static boolean awaitCallbacks(long timeoutMs) {
        long deadline = System.currentTimeMillis() + Math.max(0, timeoutMs);
        while (true) {
            Thread next;
            synchronized (callbackThreads) {
                callbackThreads.removeIf(t -> !t.isAlive());
                if (callbackThreads.isEmpty()) return true;
                next = callbackThreads.get(0);
            }
            long left = deadline - System.currentTimeMillis();
            if (left <= 0) return false;
            try {
                next.join(left);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                return false;
            }
        }
    }

    private static void later(String name, Runnable call) {
        long delay;
        synchronized (lock) {
            delay = callbackDelayMs;
        }
        Thread t = new Thread(() -> {
            try {
                if (delay > 0) Thread.sleep(delay);
                call.run();
            } catch (Throwable e) {
                synchronized (lock) {
                    lastCallbackError = name + ": " + e;
                }
            }
        }, "sdk-callback-" + name);
        t.setDaemon(true);
        synchronized (callbackThreads) {
            callbackThreads.add(t);
        }
        t.start();
    }

    public static void fireRewardResult(boolean ok, int rewardType) {
        later("rr", () -> rr(ok, rewardType));
    }

    public static void fireAdShown(int code, String tag) {
        later("aws", () -> aws(code, tag));
    }

    public static void fireAdClosed(int code, String tag) {
        later("awd", () -> awd(code, tag));
    }

    public static void fireAdClicked(int code, String tag) {
        later("awc", () -> awc(code, tag));
    }

    public static void fireSns(int kind, boolean ok, int extra) {
        later("sns", () -> sns(kind, ok, extra));
    }

    public static void fireLeaderBoard(int kind, boolean ok, String id, String data) {
        later("lb", () -> lb(kind, ok, id, data));
    }

    public static void fireShareResult(int kind, boolean ok, String data) {
        later("sr", () -> sr(kind, ok, data));
    }

    public static void fireUrlCached(int kind, boolean ok, String path) {
        later("url", () -> url(kind, ok, path));
    }

    /** Calls one of the natives taking a single String: "lar", "pe", "ps" or "nd". */
    public static void fireText(String nativeName, String data) {
        switch (nativeName) {
            case "lar": later("lar", () -> lar(data)); break;
            case "pe": later("pe", () -> pe(data)); break;
            case "ps": later("ps", () -> ps(data)); break;
            case "nd": later("nd", () -> nd(data)); break;
            default: throw new IllegalArgumentException("no text native " + nativeName);
        }
    }

    /** Calls one of the natives without parameters: "hal", "pv" or "gr". */
    public static void fireSignal(String nativeName) {
        switch (nativeName) {
            case "hal": later("hal", Corvan::hal); break;
            case "pv": later("pv", Corvan::pv); break;
            case "gr": later("gr", Corvan::gr); break;
            default: throw new IllegalArgumentException("no signal native " + nativeName);
        }
    }

    // Last, so every static field above is initialised before the defaults are applied.
    static {
        reset();
    }
}
