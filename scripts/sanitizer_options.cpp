// Run-time options of the sanitizer build, compiled into each of its programs
// so that they behave the same when started by ctest, by the build or by hand.
// Leak checking is off: a machine's CPU fiber is abandoned where it waits when
// the machine goes, and what its stack holds is never freed. Fake stacks for
// use-after-return do not follow the fiber's stack switches.
extern "C" const char* __asan_default_options() { return "detect_leaks=0:detect_stack_use_after_return=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
