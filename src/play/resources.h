// The fonts and sounds created once at start-up and used by play and the
// screens for the whole run.
#pragma once

#include "platform.h"

struct Resources {
    FontRef fontLarge;
    FontRef fontHuge;
    SoundRef seExplosion;
    SoundRef seHit;
    SoundRef bgmTitle;
    SoundRef bgmBattle;
    SoundRef bgmBoss;
};

extern Resources resources;
