// A file dropped on the window reaches the session once, the last of several
// dropped together, and the game's frame does not see it.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/dropped_file.h"
#include "sdl_game_fixture.h"

namespace {

void DropFile(const char* path) {
    SDL_Event event = {};
    event.type = SDL_DROPFILE;
    event.drop.file = SDL_strdup(path);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST(DroppedFile, TheLastFileDroppedIsTakenOnce) {
    sdlgame::StartGameProgram();
    std::string path;
    sdlgame::RunGameFrame();
    EXPECT_FALSE(TakeDroppedFile(&path));
    DropFile("/tmp/first.replay");
    DropFile("/tmp/a folder/second.replay");
    const int screen = currentScreen;
    sdlgame::RunGameFrame();
    EXPECT_EQ(currentScreen, screen);
    ASSERT_TRUE(TakeDroppedFile(&path));
    EXPECT_EQ(path, "/tmp/a folder/second.replay");
    EXPECT_FALSE(TakeDroppedFile(&path));
    ShutdownPlatform();
}

}  // namespace
