#include "play/play_state.h"

// The play frame arrives with the bombs, the corridor and the player; until
// then a game is the sky alone.
int UpdatePlay() { return Play; }
