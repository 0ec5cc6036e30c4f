// WASI has no working directory of its own: the launcher passes the one it
// was started in, so that relative paths mean what they mean to the native
// runner.
#include <unistd.h>

#include <cstdlib>

namespace {

__attribute__((constructor)) void EnterLauncherDirectory() {
    const char* directory = std::getenv("PWD");
    if (directory != nullptr) {
        chdir(directory);
    }
}

}  // namespace
