/*
 * Logs each play or stop request, if a log is open, before handing it to the backend. A negative
 * handle is logged too, but goes no further.
 */
#include "platform.h"
#include "platform/core/call_log.h"
#include "platform/core/sound_backend.h"

void PlaySoundHandle(SoundRef sound, SoundPlayMode mode) {
    if (callLog != nullptr) {
        LogCall("play %s %s\n", sound.logName, mode == PlayLoop ? "loop" : "once");
    }
    if (sound.handle >= 0) {
        PlayVoice(sound.handle, mode);
    }
}

void StopSoundHandle(SoundRef sound) {
    if (callLog != nullptr) {
        LogCall("stop %s\n", sound.logName);
    }
    if (sound.handle >= 0) {
        StopVoices(sound.handle);
    }
}
