// Frame functions of the title and result screens; each returns the next
// GameScreen.
#pragma once

int UpdateTitle();
int UpdateGameOver();
int UpdateGameClear();
