#include "play/play_state.h"
#include "screens/screens.h"
#include "shell/shell.h"

int UpdateGameOver() { return triggers.confirmPressed != 0 ? Title : GameOver; }

int UpdateGameClear() { return triggers.confirmPressed != 0 ? Title : GameClear; }
