package engine.host;

import java.util.ArrayList;
import java.util.List;

/**
 * The calls a stand-in class received, each as "name(arg1,arg2)" (strings as they are, null as
 * "null"). Java threads and the native side read it concurrently, so every access locks.
 */
public final class CallLog {
    private final List<String> calls = new ArrayList<>();

    public void record(String name, Object... args) {
        StringBuilder sb = new StringBuilder(name).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) sb.append(',');
            sb.append(String.valueOf(args[i]));
        }
        sb.append(')');
        synchronized (calls) {
            calls.add(sb.toString());
        }
    }

    public int count() {
        synchronized (calls) {
            return calls.size();
        }
    }

    /** The i-th recorded call, or null when out of range. */
    public String get(int i) {
        synchronized (calls) {
            return i >= 0 && i < calls.size() ? calls.get(i) : null;
        }
    }

    /** Every recorded call, one per line. */
    public String joined() {
        synchronized (calls) {
            return String.join("\n", calls);
        }
    }

    public void clear() {
        synchronized (calls) {
            calls.clear();
        }
    }
}
