// Run-time defaults of the sanitized build, linked into each of its programs and tests.
// The leak check's tracer can crash on the way out, after every test has passed: the
// runtime takes an ordinary heap block that happens to start at a certain page offset
// for an old C library's thread-local header and reads garbage bounds from before it
// (which block lands there changes with any allocation anywhere). Its reading of dynamic
// thread-local blocks is turned off, so the leak check runs to its end.
extern "C" const char* __lsan_default_options() { return "intercept_tls_get_addr=0"; }
