// The JVM handles SIGSEGV, SIGBUS and SIGFPE itself as part of normal running
// (implicit null and division checks, safepoint polls): AddressSanitizer must
// neither take those signals nor stop the JVM from installing its handlers.
// The VM's own allocations live for the process and are not ours to report;
// leaks of this code still are.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:allow_user_segv_handler=1";
}

extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\n"; }
