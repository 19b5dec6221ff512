package engine.host;

/**
 * Static methods of every JNI return and argument kind, so the engine's JNI helper can be checked
 * against a real JVM: each records its call as "name(arg1,arg2)" and answers predictably. Also
 * answers questions about the calling thread and about text as Java sees it.
 */
public final class JniProbe {
    private JniProbe() {}

    private static final CallLog calls = new CallLog();

    private static void record(String name, Object... args) {
        calls.record(name, args);
    }

    public static int callCount() {
        return calls.count();
    }

    public static String getCall(int i) {
        return calls.get(i);
    }

    public static void clearCalls() {
        calls.clear();
    }

    // ---- one method per return kind ------------------------------------------------------------

    public static void mixed(String s, boolean b, int i, long l, float f, double d) {
        record("mixed", s, b, i, l, f, d);
    }

    public static boolean negate(boolean b) {
        record("negate", b);
        return !b;
    }

    public static int add(int a, int b) {
        record("add", a, b);
        return a + b;
    }

    public static long addLong(long a, long b) {
        record("addLong", a, b);
        return a + b;
    }

    public static float half(float f) {
        record("half", f);
        return f / 2;
    }

    public static double twice(double d) {
        record("twice", d);
        return d * 2;
    }

    public static String echo(String s) {
        record("echo", s);
        return s;
    }

    public static String join(String a, int i, String b) {
        record("join", a, i, b);
        return a + i + b;
    }

    public static String nothing() {
        record("nothing");
        return null;
    }

    public static int fail(int code) {
        record("fail", code);
        throw new IllegalArgumentException("probe failure " + code);
    }

    // ---- text as Java sees it -------------------------------------------------------------------

    /** The code points of s as upper-case hex separated by spaces, e.g. "48 1F600". */
    public static String codePoints(String s) {
        if (s == null) return "null";
        StringBuilder sb = new StringBuilder();
        s.codePoints().forEach(cp -> {
            if (sb.length() > 0) sb.append(' ');
            sb.append(Integer.toHexString(cp).toUpperCase());
        });
        return sb.toString();
    }

    public static int utf16Length(String s) {
        return s == null ? -1 : s.length();
    }

    /** A string of raw UTF-16 units given as hex separated by spaces (lone surrogates allowed). */
    public static String fromUnits(String hexUnits) {
        StringBuilder sb = new StringBuilder();
        for (String unit : hexUnits.trim().split(" +")) {
            if (!unit.isEmpty()) sb.append((char) Integer.parseInt(unit, 16));
        }
        return sb.toString();
    }

    // ---- threads --------------------------------------------------------------------------------

    public static String currentThreadName() {
        return Thread.currentThread().getName();
    }

    public static boolean isThreadAlive(String name) {
        for (Thread t : Thread.getAllStackTraces().keySet()) {
            if (t.getName().equals(name) && t.isAlive()) return true;
        }
        return false;
    }
}
