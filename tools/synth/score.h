// What a score file says: the piece's settings, its instruments and the notes
// they play, already laid out on the sample grid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int SampleRate = 44100;

enum class Wave { Sine, Triangle, Saw, Square, Fm, Noise };
enum class DrumKind { None, Kick, Snare, Rim, HatClosed, HatOpen, Clap, Shaker, Tom, Crash };

// Times are in seconds; decays and releases are the time to fall by 60 dB.
struct Instrument {
    std::string name;
    DrumKind drum = DrumKind::None;
    Wave wave = Wave::Sine;
    double duty = 0.5;
    double detuneCents = 0;
    double width = 0;  // stereo spread of detuned pairs and noise
    double attack = 0.005;
    double decay = 0.5;
    double sustain = 1;
    double release = 0.1;
    double cutoff = 0;  // low-pass in Hz, 0 for none
    double resonance = 0;
    double filterEnv = 0;  // Hz added to the cutoff at the start of a note
    double filterDecay = 0.2;
    double highpass = 0;
    double vibratoCents = 0;
    double vibratoRate = 5;
    double vibratoDelay = 0.3;
    double fmRatio = 1;
    double fmIndex = 0;
    double fmDecay = 0.5;
    double pitchEnv = 0;  // semitones above the note at its start
    double pitchTime = 0.05;
    double driveDb = 0;
    double gainDb = 0;
    double pan = 0;
    double reverbSend = 0;
    double echoSend = 0;
    double tune = 1;    // drums: pitch factor
    double length = 1;  // drums: decay factor
};

struct NoteEvent {
    int instrument = 0;
    int64_t start = 0;         // sample
    int64_t gate = 0;          // samples the note is held
    std::vector<int> pitches;  // MIDI numbers; empty for an unpitched drum hit
    double velocity = 0.8;
    uint32_t seed = 1;
};

struct Reverb {
    double room = 0;  // 0 turns the reverb off
    double damp = 0.4;
    double returnDb = -6;
};

struct Echo {
    int steps = 0;  // 0 turns the echo off
    double feedback = 0.3;
    double tone = 3000;  // low-pass in the feedback path, Hz
    double returnDb = -6;
};

struct Piece {
    std::string scorePath;
    std::string outName;
    bool mp3 = false;
    int kbps = 128;
    bool loop = false;
    int tempo = 0;
    int stepsPerBeat = 4;
    int beatsPerBar = 4;
    bool levelIsRms = false;
    double levelDb = -1.5;
    double ceilingDb = -1.5;
    double driveDb = 0;  // saturation of the whole mix before it is levelled
    Reverb reverb;
    Echo echo;
    std::vector<Instrument> instruments;
    std::vector<NoteEvent> notes;
    int64_t length = 0;  // samples
    int bars = 0;
};

// Reads and lays out one score; on bad input prints "path:line: message" on
// stderr and exits with status 1.
Piece ParseScore(const std::string& path);
