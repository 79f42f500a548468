// The sanitizer build's defaults for every test program: an undefined-
// behaviour report ends the program (so its test fails), and leaks are
// reported except those of the third-party libraries in the suppressions file.
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

extern "C" const char* __lsan_default_options()
{
    return "suppressions=" SLV_LSAN_SUPPRESSIONS;
}
