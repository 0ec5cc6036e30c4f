#include "resources.h"

// Handles stay -1 until start-up; the calls log names each by its field.
Resources resources = {
    {-1, "large"},    {-1, "huge"},      {-1, "seExplosion"}, {-1, "seHit"},
    {-1, "bgmTitle"}, {-1, "bgmBattle"}, {-1, "bgmBoss"},
};
