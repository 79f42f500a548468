// The GL driver (llvmpipe) and the X library run uninstrumented code with
// threads and locks of their own; ThreadSanitizer would report their
// internals. Only the engine's own accesses are checked.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:swrast_dri.so\n"
           "race:libGLX_mesa.so.0\n"
           "race:libX11.so.6\n";
}
