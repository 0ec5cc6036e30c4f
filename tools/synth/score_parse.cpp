// Reads a score file: a header of settings, instruments, patterns on a step
// grid and the song that strings the patterns together.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "score.h"

namespace {

// One source line without its comment, split at white space. The number stays with it because
// pattern lines are checked long after they were read. ParseScore drops blank lines, so words[0]
// exists.
struct RawLine {
    int lineNo = 0;
    std::vector<std::string> words;
};

// Pattern lines stay unparsed until the whole file is read, since their notes depend on the
// instruments and on the tempo, beat and bar settings. A pattern without lines is allowed and
// plays as silence for its bars.
struct RawPattern {
    std::string name;
    int bars = 0;
    int lineNo = 0;
    std::vector<RawLine> lines;
};

[[noreturn]] void Fail(const std::string& path, int lineNo, const std::string& message) {
    std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), lineNo, message.c_str());
    std::exit(1);
}

double ParseNumber(const std::string& path, int lineNo, const std::string& text) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12db" leaves end short of the
    // terminator and is refused. Empty text needs its own test, because there end already sits on
    // the terminator.
    if (text.empty() || *end != '\0') {
        Fail(path, lineNo, "expected a number, found '" + text + "'");
    }
    return value;
}

// Both bounds are allowed values. The text is read as a double first, so "8.0" and "1e2" pass as 8
// and 100, while "8.5" differs from its truncated value and fails.
int ParseWhole(const std::string& path, int lineNo, const std::string& text, int low, int high) {
    double value = ParseNumber(path, lineNo, text);
    if (value != static_cast<int>(value) || value < low || value > high) {
        Fail(path, lineNo,
             "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                 ", found '" + text + "'");
    }
    return static_cast<int>(value);
}

// key=value pairs after the first words of a line.
std::map<std::string, std::string> ParsePairs(const std::string& path, const RawLine& line,
                                              size_t first) {
    // A key given twice keeps its last value. Callers walk the map in key order, not in the order
    // of the line, so with two bad settings the alphabetically first one is reported.
    std::map<std::string, std::string> pairs;
    for (size_t i = first; i < line.words.size(); ++i) {
        const std::string& word = line.words[i];
        size_t eq = word.find('=');
        // Both sides of the first '=' must have text. Since spaces split words, "gain = 3" arrives
        // as three words and fails here.
        if (eq == std::string::npos || eq == 0 || eq + 1 == word.size()) {
            Fail(path, line.lineNo, "expected key=value, found '" + word + "'");
        }
        pairs[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return pairs;
}

Wave ParseWave(const std::string& path, int lineNo, const std::string& text) {
    // The error text below repeats these words by hand, so a new wave has to be added in both
    // places.
    static const std::map<std::string, Wave> waves = {
        {"sine", Wave::Sine},     {"tri", Wave::Triangle}, {"saw", Wave::Saw},
        {"square", Wave::Square}, {"fm", Wave::Fm},        {"noise", Wave::Noise}};
    auto found = waves.find(text);
    if (found == waves.end()) {
        Fail(path, lineNo, "unknown wave '" + text + "' (sine, tri, saw, square, fm, noise)");
    }
    return found->second;
}

DrumKind ParseDrumKind(const std::string& path, int lineNo, const std::string& text) {
    // DrumKind::None has no word here. A parsed drum therefore never has that kind, and
    // SequenceLine relies on this to tell drums from pitched instruments.
    static const std::map<std::string, DrumKind> kinds = {
        {"kick", DrumKind::Kick},     {"snare", DrumKind::Snare},     {"rim", DrumKind::Rim},
        {"hat", DrumKind::HatClosed}, {"openhat", DrumKind::HatOpen}, {"clap", DrumKind::Clap},
        {"shaker", DrumKind::Shaker}, {"tom", DrumKind::Tom},         {"crash", DrumKind::Crash}};
    auto found = kinds.find(text);
    if (found == kinds.end()) {
        Fail(path, lineNo,
             "unknown drum kind '" + text +
                 "' (kick, snare, rim, hat, openhat, clap, shaker, tom, crash)");
    }
    return found->second;
}

// Fills the defaults of an Instrument from the key=value pairs, using tables that lead from each
// key to the field it sets. A new numeric setting needs a field, a table entry and, if it is
// bounded, a test in the range check.
Instrument ParseInstrument(const std::string& path, const RawLine& line, bool isDrum) {
    if (line.words.size() < 2) {
        Fail(path, line.lineNo, "expected a name after '" + line.words[0] + "'");
    }
    Instrument ins;
    ins.name = line.words[1];
    auto pairs = ParsePairs(path, line, 2);
    // The pointers lead into the local ins, so the table must not outlive this call. These keys
    // are accepted for drums and pitched instruments alike.
    std::map<std::string, double*> numbers = {{"gain", &ins.gainDb},       {"pan", &ins.pan},
                                              {"reverb", &ins.reverbSend}, {"echo", &ins.echoSend},
                                              {"width", &ins.width},       {"tune", &ins.tune},
                                              {"length", &ins.length}};
    // The tone settings are left out of the table for a drum, so cutoff= on a drum line ends as an
    // unknown setting instead of being silently ignored.
    if (!isDrum) {
        std::map<std::string, double*> tone = {
            {"duty", &ins.duty},           {"detune", &ins.detuneCents},
            {"attack", &ins.attack},       {"decay", &ins.decay},
            {"sustain", &ins.sustain},     {"release", &ins.release},
            {"cutoff", &ins.cutoff},       {"resonance", &ins.resonance},
            {"fenv", &ins.filterEnv},      {"fdecay", &ins.filterDecay},
            {"highpass", &ins.highpass},   {"vibrato", &ins.vibratoCents},
            {"vrate", &ins.vibratoRate},   {"vdelay", &ins.vibratoDelay},
            {"ratio", &ins.fmRatio},       {"index", &ins.fmIndex},
            {"idecay", &ins.fmDecay},      {"pitchenv", &ins.pitchEnv},
            {"pitchtime", &ins.pitchTime}, {"drive", &ins.driveDb}};
        numbers.insert(tone.begin(), tone.end());
    }
    bool hasKind = false;
    for (const auto& [key, value] : pairs) {
        if (key == "wave" && !isDrum) {
            ins.wave = ParseWave(path, line.lineNo, value);
        } else if (key == "kind" && isDrum) {
            ins.drum = ParseDrumKind(path, line.lineNo, value);
            hasKind = true;
        } else if (numbers.count(key) != 0) {
            *numbers[key] = ParseNumber(path, line.lineNo, value);
        } else {
            Fail(path, line.lineNo, "unknown setting '" + key + "' for '" + ins.name + "'");
        }
    }
    // Without this the kind would stay None and the notes would be read as those of a pitched
    // instrument.
    if (isDrum && !hasKind) {
        Fail(path, line.lineNo, "drum '" + ins.name + "' needs kind=");
    }
    // Tested after all pairs are stored, so the order of settings on the line does not matter. An
    // attack of 0 is allowed because AddPitch then skips its attack branch, but pitchTime must be
    // above 0 because AddPitch divides by it.
    if (ins.attack < 0 || ins.decay <= 0 || ins.release <= 0 || ins.sustain < 0 ||
        ins.sustain > 1 || ins.pitchTime <= 0 || ins.filterDecay <= 0 || ins.fmDecay <= 0 ||
        ins.tune <= 0 || ins.length <= 0 || ins.pan < -1 || ins.pan > 1 || ins.duty <= 0 ||
        ins.duty >= 1 || ins.width < 0 || ins.width > 1 || ins.resonance < 0 ||
        ins.resonance >= 1) {
        Fail(path, line.lineNo, "a setting of '" + ins.name + "' is out of range");
    }
    return ins;
}

// "c4", "f#3", "bb2": a MIDI number, or -1 when the text is no note.
int ParseNoteName(const std::string& text) {
    // Counted from c, where the octave number changes, which is why a and b hold the highest
    // values.
    static const int semitones[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (text.size() < 2 || text[0] < 'a' || text[0] > 'g') {
        return -1;
    }
    int pitch = semitones[text[0] - 'a'];
    size_t at = 1;
    if (text[at] == '#') {
        ++pitch;
        // A 'b' in second place is a flat only when more text follows. In "bb2" the first b is the
        // note and the second lowers it: 11 - 1 + 12 * 3 = 46.
        ++at;
    } else if (text[at] == 'b' && at + 1 < text.size()) {
        --pitch;
        ++at;
    }
    // Exactly one octave digit from 0 to 8 must remain, and it must be the last character.
    if (at + 1 != text.size() || text[at] < '0' || text[at] > '8') {
        return -1;
    }
    // c4 gives 0 + 12 * 5 = 60 and f#3 gives 6 + 12 * 4 = 54. The lowest note, cb0, gives 11, so
    // no valid note can be mistaken for the -1 that means failure.
    return pitch + 12 * (text[at] - '0' + 1);
}

// One step of a pattern line. A Hit with no pitches is an unpitched drum hit, and the pitches of a
// chord share one velocity.
struct Token {
    enum Kind { Rest, Hold, Hit } kind = Rest;
    std::vector<int> pitches;
    double velocity = 0.8;
};

// Takes the text by value because the accent mark is cut off it. The text must not be empty, which
// splitting at white space ensures.
Token ParseToken(const std::string& path, int lineNo, std::string text, bool isDrum) {
    Token token;
    if (text == ".") {
        return token;
    }
    if (text == "-") {
        token.kind = Token::Hold;
        return token;
    }
    token.kind = Token::Hit;
    // The hit letters count only for drums. On a pitched instrument an "x" goes on to the note
    // parser and is refused there; a drum may also be given note names.
    if (isDrum && (text == "x" || text == "X" || text == "o")) {
        token.velocity = text == "X" ? 1.0 : text == "o" ? 0.5 : 0.8;
        return token;
    }
    // One mark at the very end sets the whole token: "c4+e4+g4!" becomes pitches 60, 64 and 67 at
    // velocity 1.0. With two marks the inner one stays in the text and fails as a note name.
    if (text.back() == '!') {
        token.velocity = 1.0;
        text.pop_back();
    } else if (text.back() == '~') {
        token.velocity = 0.5;
        text.pop_back();
    }
    std::stringstream parts(text);
    std::string part;
    while (std::getline(parts, part, '+')) {
        int pitch = ParseNoteName(part);
        if (pitch < 0) {
            Fail(path, lineNo,
                 "'" + text + "' is not a note, chord (c4+e4+g4), '.', '-'" +
                     (isDrum ? " or drum hit (x X o)" : ""));
        }
        token.pitches.push_back(pitch);
    }
    return token;
}

// The grid shared by the whole song. At tempo 125 with 4 steps a beat and 4 beats a bar, a step is
// 5292 samples and a bar has 16 steps.
struct Layout {
    int64_t samplesPerStep = 0;
    int stepsPerBar = 0;
};

// Adds the notes of one pattern line that starts at step firstStep.
void SequenceLine(const Piece& piece, const RawPattern& pattern, const RawLine& line,
                  int instrument, int64_t firstStep, const Layout& layout,
                  std::vector<NoteEvent>& notes) {
    const std::string& path = piece.scorePath;
    bool isDrum = piece.instruments[instrument].drum != DrumKind::None;
    // A trailing "*N" plays the line's steps N times over.
    std::vector<std::string> words(line.words.begin() + 1, line.words.end());
    // The repeat copies any '|' too, so "c4 . e4 . | *2" makes two marked bars. A lone "*" is not
    // taken as a repeat and is later refused as a token.
    if (!words.empty() && words.back().size() > 1 && words.back()[0] == '*') {
        int repeats = ParseWhole(path, line.lineNo, words.back().substr(1), 1, 64);
        words.pop_back();
        // A separate copy is needed because inserting a vector's own range into itself is not
        // allowed.
        std::vector<std::string> once = words;
        for (int r = 1; r < repeats; ++r) {
            words.insert(words.end(), once.begin(), once.end());
        }
    }
    std::vector<std::string> tokens;
    // Counts the steps between '|' marks. A new bar opens only after one that has steps, so a mark
    // at the start, a mark at the end or two in a row add no empty bar: "| a4 b4 | c4 d4 |" gives
    // sizes 2 and 2.
    std::vector<int> barSizes(1, 0);
    bool marked = false;
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "|") {
            marked = true;
            if (barSizes.back() != 0) {
                barSizes.push_back(0);
            }
            continue;
        }
        tokens.push_back(words[i]);
        ++barSizes.back();
    }
    if (barSizes.back() == 0) {
        barSizes.pop_back();
    }
    // Marks are optional, but once one is used they must show exactly as many bars as the pattern
    // declares, all of one size.
    if (marked) {
        bool even = static_cast<int>(barSizes.size()) == pattern.bars;
        for (int size : barSizes) {
            even = even && size == barSizes[0];
        }
        if (!even) {
            Fail(path, line.lineNo,
                 "the bars marked with '|' must be " + std::to_string(pattern.bars) +
                     " of equal length");
        }
    }
    int patternSteps = pattern.bars * layout.stepsPerBar;
    // The empty test must come first to avoid a remainder by zero. More tokens than grid steps
    // also fail here, since the remainder is then patternSteps itself, so span below is at least
    // 1.
    if (tokens.empty() || patternSteps % static_cast<int>(tokens.size()) != 0) {
        Fail(path, line.lineNo,
             std::to_string(tokens.size()) + " steps do not divide pattern '" + pattern.name +
                 "' (" + std::to_string(patternSteps) + " steps) evenly");
    }
    // A line may be coarser than the grid: 4 tokens in a 16-step pattern each last 4 steps.
    int span = patternSteps / static_cast<int>(tokens.size());
    // The note that a '-' would lengthen. It is local to this call, so a note cannot be held over
    // from one pattern, or one repeat of it, into the next.
    NoteEvent* open = nullptr;
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token token = ParseToken(path, line.lineNo, tokens[i], isDrum);
        int64_t step = firstStep + static_cast<int64_t>(i) * span;
        if (token.kind == Token::Hold) {
            if (open == nullptr) {
                Fail(path, line.lineNo, "'-' at step " + std::to_string(i + 1) + " holds no note");
            }
            // With a span of 4 steps of 5292 samples, "c4 - . ." starts with a gate of 21168 and
            // ends with 42336.
            open->gate += span * layout.samplesPerStep;
            continue;
        }
        // Cleared by a rest, so a '-' after '.' is an error. A hit also clears it before
        // push_back, which may move the notes and leave the old pointer dangling.
        open = nullptr;
        if (token.kind == Token::Rest) {
            continue;
        }
        // Reached by a bare "!" or "~", whose text is empty once the mark is removed.
        if (!isDrum && token.pitches.empty()) {
            Fail(path, line.lineNo, "'" + tokens[i] + "' is a drum hit on a pitched instrument");
        }
        NoteEvent note;
        note.instrument = instrument;
        note.start = step * layout.samplesPerStep;
        note.gate = span * layout.samplesPerStep;
        note.pitches = token.pitches;
        note.velocity = token.velocity;
        // Made from the position, instrument and source line alone, so a score gets the same seeds
        // on each run while repeats of a hit get their own. Moving a line within the file changes
        // its seeds. The | 1u keeps the value from being zero.
        note.seed =
            static_cast<uint32_t>(step * 7919 + instrument * 104729 + line.lineNo * 31) | 1u;
        // Notes are added line by line, so the finished list is not sorted by start.
        notes.push_back(note);
        open = &notes.back();
    }
}

// Runs once the whole file is read, because settings may come in any order. A missing setting has
// no line of its own and is reported at the last line.
void CheckHeader(Piece& piece, int lastLine, int tempoLine) {
    const std::string& path = piece.scorePath;
    if (piece.outName.empty()) {
        Fail(path, lastLine, "the score names no output file ('out NAME')");
    }
    if (piece.outName.find('/') != std::string::npos) {
        Fail(path, lastLine, "the output name must be a plain file name");
    }
    // Must come before the remainder below: without a tempo line piece.tempo is 0 and the divisor
    // would be zero.
    if (tempoLine == 0) {
        Fail(path, lastLine, "the score sets no tempo ('tempo BPM')");
    }
    int64_t stepsPerMinute = static_cast<int64_t>(piece.tempo) * piece.stepsPerBeat;
    // A minute has 2646000 samples. Tempo 125 with 4 steps a beat divides this into steps of 5292,
    // while tempo 120 would need 5512.5 and is refused. With whole steps, each position is an
    // exact product and nothing drifts.
    if ((static_cast<int64_t>(SampleRate) * 60) % stepsPerMinute != 0) {
        Fail(path, tempoLine,
             "tempo " + std::to_string(piece.tempo) + " with " +
                 std::to_string(piece.stepsPerBeat) +
                 " steps a beat does not give a whole number of samples a step");
    }
}

}  // namespace

// Works in two stages. The first reads the file into settings, instruments, raw patterns and the
// song; the second walks the song and lays each pattern on the grid. The song may therefore name
// patterns that are defined after it.
Piece ParseScore(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Fail(path, 0, "cannot read the score");
    }
    Piece piece;
    piece.scorePath = path;
    std::vector<RawPattern> patterns;
    std::vector<std::string> song;
    int songLine = 0;
    int tempoLine = 0;
    bool inPattern = false;
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        size_t hash = text.find('#');
        // '#' starts a comment unless it is a sharp inside a note name.
        while (hash != std::string::npos && hash > 0 && text[hash - 1] >= 'a' &&
               text[hash - 1] <= 'g') {
            // Searches on past a sharp, so "f#3 # lead" keeps f#3 and is cut at the second '#'.
            hash = text.find('#', hash + 1);
        }
        if (hash != std::string::npos) {
            text.resize(hash);
        }
        RawLine line;
        line.lineNo = lineNo;
        std::stringstream words(text);
        std::string word;
        while (words >> word) {
            line.words.push_back(word);
        }
        if (line.words.empty()) {
            continue;
        }
        const std::string& key = line.words[0];
        // The count includes the key itself, so need(2) asks for one value.
        auto need = [&](size_t count) {
            if (line.words.size() != count) {
                Fail(path, lineNo,
                     "'" + key + "' takes " + std::to_string(count - 1) + " value" +
                         (count == 2 ? "" : "s"));
            }
        };
        // Tested together with "song" before inPattern, so these two words end an open pattern.
        // Any other line inside a pattern belongs to it, even one starting with "tempo". Settings
        // and instruments must therefore stand before the first pattern or after the song line.
        if (key == "pattern") {
            need(3);
            RawPattern pattern;
            pattern.name = line.words[1];
            pattern.bars = ParseWhole(path, lineNo, line.words[2], 1, 64);
            pattern.lineNo = lineNo;
            for (const RawPattern& other : patterns) {
                if (other.name == pattern.name) {
                    Fail(path, lineNo, "pattern '" + pattern.name + "' is defined twice");
                }
            }
            patterns.push_back(pattern);
            inPattern = true;
        } else if (key == "song") {
            // songLine is both the line for later errors and the sign that a song was seen.
            if (songLine != 0) {
                Fail(path, lineNo, "a score has one song line");
            }
            song.assign(line.words.begin() + 1, line.words.end());
            songLine = lineNo;
            inPattern = false;
        } else if (inPattern) {
            patterns.back().lines.push_back(line);
        } else if (key == "out") {
            need(2);
            piece.outName = line.words[1];
        } else if (key == "format") {
            if (line.words.size() == 2 && line.words[1] == "wav") {
                piece.mp3 = false;
            } else if (line.words.size() == 3 && line.words[1] == "mp3") {
                piece.mp3 = true;
                piece.kbps = ParseWhole(path, lineNo, line.words[2], 32, 320);
            } else {
                Fail(path, lineNo, "expected 'format wav' or 'format mp3 KBPS'");
            }
        } else if (key == "loop") {
            need(2);
            if (line.words[1] != "yes" && line.words[1] != "no") {
                Fail(path, lineNo, "expected 'loop yes' or 'loop no'");
            }
            piece.loop = line.words[1] == "yes";
        } else if (key == "tempo") {
            need(2);
            // The lower bounds here and for "beat" keep the divisor in CheckHeader above zero.
            piece.tempo = ParseWhole(path, lineNo, line.words[1], 20, 400);
            tempoLine = lineNo;
        } else if (key == "beat") {
            need(2);
            piece.stepsPerBeat = ParseWhole(path, lineNo, line.words[1], 1, 16);
        } else if (key == "bar") {
            need(2);
            piece.beatsPerBar = ParseWhole(path, lineNo, line.words[1], 1, 16);
        } else if (key == "level") {
            need(3);
            if (line.words[1] != "rms" && line.words[1] != "peak") {
                Fail(path, lineNo, "expected 'level rms DB' or 'level peak DB'");
            }
            piece.levelIsRms = line.words[1] == "rms";
            piece.levelDb = ParseNumber(path, lineNo, line.words[2]);
        } else if (key == "ceiling") {
            need(2);
            piece.ceilingDb = ParseNumber(path, lineNo, line.words[1]);
            if (piece.ceilingDb > 0) {
                Fail(path, lineNo, "the ceiling must be at or below 0 dBFS");
            }
        } else if (key == "drive") {
            need(2);
            piece.driveDb = ParseNumber(path, lineNo, line.words[1]);
            if (piece.driveDb < 0 || piece.driveDb > 40) {
                Fail(path, lineNo, "the drive must be from 0 to 40 dB");
            }
        } else if (key == "reverb") {
            for (const auto& [k, v] : ParsePairs(path, line, 1)) {
                double value = ParseNumber(path, lineNo, v);
                // The range is part of each match, so a value out of range ends in the same error
                // as an unknown key.
                if (k == "room" && value >= 0 && value < 1) {
                    piece.reverb.room = value;
                } else if (k == "damp" && value >= 0 && value <= 1) {
                    piece.reverb.damp = value;
                } else if (k == "return") {
                    piece.reverb.returnDb = value;
                } else {
                    Fail(path, lineNo, "bad reverb setting '" + k + "=" + v + "'");
                }
            }
        } else if (key == "echo") {
            for (const auto& [k, v] : ParsePairs(path, line, 1)) {
                double value = ParseNumber(path, lineNo, v);
                if (k == "steps") {
                    // Zero, which turns the echo off, cannot be written here; an echo stays off
                    // when steps= is left out.
                    piece.echo.steps = ParseWhole(path, lineNo, v, 1, 64);
                } else if (k == "feedback" && value >= 0 && value < 0.95) {
                    piece.echo.feedback = value;
                } else if (k == "tone" && value > 0) {
                    piece.echo.tone = value;
                } else if (k == "return") {
                    piece.echo.returnDb = value;
                } else {
                    Fail(path, lineNo, "bad echo setting '" + k + "=" + v + "'");
                }
            }
        } else if (key == "instrument" || key == "drum") {
            Instrument ins = ParseInstrument(path, line, key == "drum");
            for (const Instrument& other : piece.instruments) {
                if (other.name == ins.name) {
                    Fail(path, lineNo, "instrument '" + ins.name + "' is defined twice");
                }
            }
            // Notes refer to instruments by their index in this vector, so its order must not
            // change after sequencing.
            piece.instruments.push_back(ins);
        } else {
            Fail(path, lineNo, "unknown setting '" + key + "'");
        }
    }
    // Must pass before the layout is computed, since the division there relies on a tempo that
    // fits without remainder.
    CheckHeader(piece, lineNo, tempoLine);
    if (songLine == 0 || song.empty()) {
        Fail(path, lineNo, "the score has no 'song' line naming its patterns");
    }

    Layout layout;
    layout.samplesPerStep = static_cast<int64_t>(SampleRate) * 60 /
                            (static_cast<int64_t>(piece.tempo) * piece.stepsPerBeat);
    layout.stepsPerBar = piece.stepsPerBeat * piece.beatsPerBar;
    // The song position in steps. It moves by the declared bars of each pattern, whatever its
    // lines contain.
    int64_t step = 0;
    for (const std::string& entry : song) {
        std::string name = entry;
        int repeats = 1;
        // "verse*2" plays the pattern verse twice. Nothing after the star is an error, as
        // ParseWhole refuses empty text.
        size_t star = entry.find('*');
        if (star != std::string::npos) {
            name = entry.substr(0, star);
            repeats = ParseWhole(path, songLine, entry.substr(star + 1), 1, 64);
        }
        const RawPattern* pattern = nullptr;
        for (const RawPattern& candidate : patterns) {
            if (candidate.name == name) {
                pattern = &candidate;
            }
        }
        if (pattern == nullptr) {
            Fail(path, songLine, "the song names an unknown pattern '" + name + "'");
        }
        for (int r = 0; r < repeats; ++r) {
            // All lines of a pattern start at the same step and so sound together. They are
            // sequenced anew for each repeat, which gives every repeat its own starts and seeds.
            for (const RawLine& line : pattern->lines) {
                int instrument = -1;
                for (size_t i = 0; i < piece.instruments.size(); ++i) {
                    if (piece.instruments[i].name == line.words[0]) {
                        instrument = static_cast<int>(i);
                    }
                }
                // Pattern lines are checked only when played, so a mistake in a pattern that the
                // song does not name goes unreported.
                if (instrument < 0) {
                    Fail(path, line.lineNo, "unknown instrument '" + line.words[0] + "'");
                }
                SequenceLine(piece, *pattern, line, instrument, step, layout, piece.notes);
            }
            step += static_cast<int64_t>(pattern->bars) * layout.stepsPerBar;
            piece.bars += pattern->bars;
        }
    }
    // Covers the grid alone; the release of a note at the very end is not added.
    piece.length = step * layout.samplesPerStep;
    return piece;
}
