// Linked into every program of the sanitizer build: libraries loaded at run
// time (SDL's video and audio drivers, the GL driver behind them) are never
// unloaded, so that at exit LeakSanitizer still scans the globals through
// which they hold their blocks, and can name them in a report.
extern "C" int dlclose(void*) {
    return 0;
}
