// The leaks LeakSanitizer reports inside system libraries, which our code cannot free. Linked
// into every program of an AddressSanitizer build, so that the suite needs no options set. Both
// libraries lack frame pointers, so the quick stacks end inside them: only their names can match.

extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions()
{
    return
        // libx265 keeps a block of every encoder x265_encoder_open makes after
        // x265_encoder_close (the tests' HEIC photos are coded through libheif, which closes
        // each encoder it opens).
        "leak:libx265.so\n"
        // OpenSSL's per-thread random generators and error queue on Qt's network thread, which
        // Qt leaves running at exit; our code calls libcrypto only through Qt's TLS backend.
        "leak:libcrypto.so\n";
}
