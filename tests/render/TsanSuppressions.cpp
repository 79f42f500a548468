// The GL driver runs threads of its own (llvmpipe) and its mutex handling is
// not instrumented; ThreadSanitizer would report the driver's internals.
// Only the engine's own accesses are checked in the renderer tests.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:swrast_dri.so\n"
           "race:libGLX_mesa.so.0\n";
}
