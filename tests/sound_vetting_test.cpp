// What the sound vetting lets through, and of it what a decoder gets: the
// verdicts on files built here byte by byte, and the bytes handed on.
#include "platform/sound_vetting/sound_vetting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Joins the parts in order, and an empty part adds nothing. Braced numbers such as {1, 2, 3} are
// taken as a part of just those bytes, so the cases below can mix raw bytes with the builders'
// results.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Writes the low `size` bytes of the value, highest first, and drops what lies above them:
// BigEndian(5, 3) gives 00 00 05.
Bytes BigEndian(uint32_t value, int size) {
    Bytes out;
    for (int i = size - 1; i >= 0; --i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    return out;
}

// Puts seven bits in each of four bytes and leaves every top bit clear, as ID3v2 sizes want. A
// body of 315 bytes is 2 * 128 + 59 and becomes 00 00 02 3B. Bits above the 28th are dropped.
Bytes Syncsafe(uint32_t value) {
    return {static_cast<uint8_t>(value >> 21 & 0x7F), static_cast<uint8_t>(value >> 14 & 0x7F),
            static_cast<uint8_t>(value >> 7 & 0x7F), static_cast<uint8_t>(value & 0x7F)};
}

// MPEG layer III frames of silence. MPEG-1, 32 kbit/s, 32 kHz: 144 bytes and
// 1152 samples a frame. MPEG-2.5, 8 kbit/s, 8 kHz: 72 bytes and 576 samples.
const Bytes Mpeg1Header = {0xFF, 0xFB, 0x18, 0xC0};
// The last byte, 0xC0, makes these frames mono. The cases on channel changes put 0x00 there for
// stereo.
const Bytes Mpeg25Header = {0xFF, 0xE3, 0x18, 0xC0};
// MPEG-1 at 48 kHz: another rate.
const Bytes Mpeg1At48kHeader = {0xFF, 0xFB, 0x14, 0xC0};

// Each round adds exactly frameBytes: the header, then zeros, so 4 + 140 for a frame of 144.
// frameBytes must not be less than the header's size, or the resize would cut into bytes already
// written.
Bytes Frames(const Bytes& header, size_t frameBytes, size_t count) {
    Bytes bytes;
    for (size_t i = 0; i < count; ++i) {
        bytes.insert(bytes.end(), header.begin(), header.end());
        bytes.resize(bytes.size() + frameBytes - header.size(), 0);
    }
    return bytes;
}

Bytes Mpeg1Frames(size_t count) {
    return Frames(Mpeg1Header, 144, count);
}

// The vector comes by value, so the caller's bytes stay whole. A count beyond the size would pad
// with zeros instead of cutting.
Bytes FirstBytes(Bytes bytes, size_t count) {
    bytes.resize(count);
    return bytes;
}

// An ID3v2 tag: header, then the body as given.
Bytes Id3Tag(uint8_t version, uint8_t flags, const Bytes& body) {
    // The size counts the body alone, without the ten header bytes. A footer is not counted
    // either, so cases that want one append it behind the finished tag.
    return Concat(
        {Text("ID3"), {version, 0, flags}, Syncsafe(static_cast<uint32_t>(body.size())), body});
}

// A text frame of each version's layout, with `claimed` as its size.
Bytes TextFrame(uint8_t version, const std::string& text, uint32_t claimed) {
    // A text frame's data opens with a byte for its text encoding, here 0, so the data is one byte
    // longer than the text.
    const Bytes data = Concat({{0}, Text(text)});
    // A 2.2 frame has a three-letter name, a three-byte size and no flags. Later versions use four
    // letters, four size bytes and two flag bytes, and only 2.4 writes the size syncsafe.
    if (version == 2) {
        return Concat({Text("TT2"), BigEndian(claimed, 3), data});
    }
    return Concat(
        {Text("TIT2"), version == 4 ? Syncsafe(claimed) : BigEndian(claimed, 4), {0, 0}, data});
}

// Claims the true size: "boom" gives 5, four letters and the encoding byte.
Bytes TextFrame(uint8_t version, const std::string& text) {
    return TextFrame(version, text, static_cast<uint32_t>(text.size() + 1));
}

// Vetting may write into the bytes: it corrects a WAVE's sizes and puts a tag header of its own
// before MP3 frames. Callers therefore pass a named, writable vector and look at that same vector
// afterwards.
SoundVerdict Vet(SoundFormat format, Bytes& bytes) {
    return VetSoundBytes(format, bytes.data(), bytes.size());
}

// Ten bytes, a 2.3 header with a size of zero. What is handed on is one slice of the file's own
// buffer, so this header has to be written over the end of the old tag. With the 21-byte tag of
// "2.2 with a title" the slice starts at 11 and the frames follow at 21.
const Bytes EmptyTagOfOurs = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0};

// What a decoder gets of an accepted MP3: the frames alone, or behind a tag
// header of ours that holds nothing.
void ExpectFramesHandedOn(const Bytes& vetted, const SoundVerdict& verdict, const Bytes& frames,
                          bool behindOurTag) {
    // Comes before the slice, which is meaningful only for an accepted file. A failure here leaves
    // this helper alone; the calling test goes on with its next check.
    ASSERT_EQ(verdict.problem, nullptr);
    const Bytes handed(vetted.begin() + static_cast<long>(verdict.start),
                       vetted.begin() + static_cast<long>(verdict.start + verdict.size));
    EXPECT_EQ(handed, behindOurTag ? Concat({EmptyTagOfOurs, frames}) : frames);
}

// ---- ID3v2 tags ----------------------------------------------------------------

struct TagCase {
    const char* name;
    // All that stands before the audio: header, body and, where the case has one, the footer.
    Bytes tag;
    const char* problem;  // part of the refusal, or null when accepted
};

TEST(SoundVetting, TagsOfKnownVersionsThatFitAreLeftOutAndOthersRefused) {
    // Without a tag such frames are refused as no MP3 file, as a later test shows, so the accepted
    // cases depend on the tag in front of them.
    const Bytes frames = Frames(Mpeg25Header, 72, 3);
    const Bytes title24 = TextFrame(4, "boom");
    // A footer repeats the header's version, flags and size under the name spelt backwards. The
    // size is again that of the 15-byte body, so this tag takes 10 + 15 + 10 = 35 bytes.
    const Bytes footer24 =
        Concat({Text("3DI"), {4, 0, 0x10}, Syncsafe(static_cast<uint32_t>(title24.size()))});
    // An extended header's size leaves out its own four bytes in 2.3 but includes them in 2.4, so
    // a size of 6 stands for ten bytes in one case and six in the other. A size of 7 is refused
    // although seven bytes follow. In "2.4 frame size not syncsafe" the size 0x80, read as a plain
    // number, would match the 128 bytes behind it; the set top bit alone condemns it.
    const TagCase cases[] = {
        {"2.2 with a title", Id3Tag(2, 0, TextFrame(2, "boom")), nullptr},
        {"2.3 with a title", Id3Tag(3, 0, TextFrame(3, "boom")), nullptr},
        {"2.4 with a title", Id3Tag(4, 0, TextFrame(4, "boom")), nullptr},
        {"2.3 with padding", Id3Tag(3, 0, Concat({TextFrame(3, "boom"), Bytes(300, 0)})), nullptr},
        {"2.3 empty", Id3Tag(3, 0, {}), nullptr},
        {"2.3 with an extended header",
         Id3Tag(3, 0x40, Concat({BigEndian(6, 4), Bytes(6, 0), TextFrame(3, "boom")})), nullptr},
        {"2.4 with an extended header",
         Id3Tag(4, 0x40, Concat({Syncsafe(6), {1, 0}, TextFrame(4, "boom")})), nullptr},
        {"2.4 with its footer", Concat({Id3Tag(4, 0x10, title24), footer24}), nullptr},
        // Unsynchronised before 2.4, the frames are not walked: never read,
        // they cannot mislead.
        {"2.3 unsynchronised", Id3Tag(3, 0x80, Bytes(40, 0xAB)), nullptr},

        // The mixer would trust this frame's size: 4 GB out of a 100-byte tag.
        {"a copyright frame claiming 4 GB",
         Concat({Text("ID3"),
                 {3, 0, 0, 0, 0, 0, 0x64},
                 Text("TCOP"),
                 BigEndian(0xff040040, 4),
                 Bytes(92, 0)}),
         "do not fit"},
        {"2.2 frame longer than the tag", Id3Tag(2, 0, TextFrame(2, "boom", 100)), "do not fit"},
        {"2.4 frame size not syncsafe",
         Id3Tag(4, 0, Concat({Text("TIT2"), {0, 0, 0, 0x80}, {0, 0}, Bytes(0x80, 0)})),
         "do not fit"},
        {"a frame of no name", Id3Tag(3, 0, Concat({Text("ti t"), BigEndian(1, 4), {0, 0, 0}})),
         "do not fit"},
        {"bytes in the padding", Id3Tag(3, 0, Concat({TextFrame(3, "boom"), Bytes(20, 0), {1}})),
         "do not fit"},
        {"revision 0xFF", Concat({Text("ID3"), {3, 0xFF, 0}, Syncsafe(0)}), "unknown version"},
        {"2.3 with a footer", Concat({Id3Tag(3, 0x10, TextFrame(3, "boom")), footer24}),
         "broken ID3 tag"},
        {"2.4 without its footer", Id3Tag(4, 0x10, TextFrame(4, "boom")), "broken ID3 tag"},
        {"2.4 with an undefined flag", Id3Tag(4, 0x01, {}), "broken ID3 tag"},
        {"size not syncsafe", Concat({Text("ID3"), {3, 0, 0, 0, 0, 0x80, 0}}), "broken ID3 tag"},
        {"an extended header larger than the tag",
         Id3Tag(3, 0x40, Concat({BigEndian(10, 4), Bytes(6, 0)})), "broken ID3 tag"},
        {"an extended header of no known size",
         Id3Tag(3, 0x40, Concat({BigEndian(7, 4), Bytes(7, 0)})), "broken ID3 tag"},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The frames are the same for each case, so the tag alone decides the verdict.
        Bytes file = Concat({c.tag, frames});
        const SoundVerdict verdict = Vet(SoundFormat::Mp3, file);
        if (c.problem == nullptr) {
            ExpectFramesHandedOn(file, verdict, frames, true);
            EXPECT_EQ(verdict.sampleFrames, 3u * 576);
            EXPECT_EQ(verdict.rate, 8000u);
        } else {
            // Has to stop the test, since strstr must not be given a null pointer.
            ASSERT_NE(verdict.problem, nullptr);
            EXPECT_NE(std::strstr(verdict.problem, c.problem), nullptr) << verdict.problem;
        }
    }
}

// A tag of a version we do not know may hide anything, frames included: the
// mixer would skip it and decode them. Of the 256 version bytes only 2, 3
// and 4 are ID3v2 tags.
TEST(SoundVetting, EveryVersionByteButTwoThreeAndFourIsRefused) {
    // 50 real frames, 7200 bytes, with a tag size that covers them exactly. A reader that went by
    // the size alone would step over them.
    const Bytes hidden = Mpeg1Frames(50);
    // An int, because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int version = 0; version < 256; ++version) {
        Bytes file = Concat({Text("ID3"),
                             {static_cast<uint8_t>(version), 0, 0},
                             Syncsafe(static_cast<uint32_t>(hidden.size())),
                             hidden,
                             Mpeg1Frames(1)});
        const SoundVerdict verdict = Vet(SoundFormat::Mp3, file);
        if (version >= 2 && version <= 4) {
            // Frames are no tag frames; an empty tag of that version is fine.
            EXPECT_NE(verdict.problem, nullptr) << version;
            // The counterpart for the same version byte: with nothing in the tag the file passes,
            // so the refusal above was due to the body.
            Bytes empty = Concat(
                {Text("ID3"), {static_cast<uint8_t>(version), 0, 0}, Syncsafe(0), Mpeg1Frames(1)});
            EXPECT_EQ(Vet(SoundFormat::Mp3, empty).problem, nullptr) << version;
        } else {
            ASSERT_NE(verdict.problem, nullptr) << version;
            EXPECT_STREQ(verdict.problem, "ID3 tag of an unknown version") << version;
        }
    }
}

// ---- MPEG frames -----------------------------------------------------------------

TEST(SoundVetting, OnlyTheUnbrokenRunOfWholeFramesIsHandedOn) {
    const Bytes frames = Mpeg1Frames(10);
    // An ID3v1 tag has a fixed 128 bytes: the three letters and 125 more.
    const Bytes id3v1 = Concat({Text("TAG"), Bytes(125, ' ')});
    struct Case {
        const char* name;
        Bytes file;
        Bytes handed;
    } cases[] = {
        {"frames alone", frames, frames},
        {"an ID3v1 tag after them", Concat({frames, id3v1}), frames},
        {"a last frame cut short", Concat({frames, FirstBytes(Mpeg1Frames(1), 100)}), frames},
        {"three stray bytes at the end", Concat({frames, {0xFF, 0xFB, 0}}), frames},
    };
    // Not const, since vetting works on the case's own bytes here, without a copy.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SoundVerdict verdict = Vet(SoundFormat::Mp3, c.file);
        ExpectFramesHandedOn(c.file, verdict, c.handed, false);
        // Ten frames in each case: the 100 bytes of a cut frame add no samples.
        EXPECT_EQ(verdict.sampleFrames, 10u * 1152);
        EXPECT_EQ(verdict.rate, 32000u);
    }
}

// Leftovers are dropped only at the end of a run. The three junk bytes here have frames after
// them, so the whole file is refused, and a cut frame with no whole one before it leaves nothing
// to play.
TEST(SoundVetting, StreamsThatAreNotOneRunOfFramesAreRefused) {
    const struct {
        const char* name;
        Bytes file;
        const char* problem;
    } cases[] = {
        {"MPEG-2.5 without a tag", Frames(Mpeg25Header, 72, 10), "not an MP3 file"},
        {"junk between frames", Concat({Mpeg1Frames(2), {1, 2, 3}, Mpeg1Frames(2)}),
         "bytes that are not MPEG audio frames"},
        {"a second tag after the first",
         Concat({Id3Tag(3, 0, {}), Id3Tag(3, 0, {}), Mpeg1Frames(2)}),
         "no MPEG audio frame after its ID3 tag"},
        {"the rate changes", Concat({Mpeg1Frames(2), Frames(Mpeg1At48kHeader, 96, 2)}),
         "sample rate changes"},
        // The decoder skips a first frame whose next one is stereo and
        // decodes the frames hidden in its body: 24 kbit/s at 8 kHz is 217
        // bytes with padding, room for two 72-byte frames.
        {"mono, then stereo",
         Concat({Id3Tag(3, 0, {}),
                 {0xFF, 0xE3, 0x3A, 0xC0},
                 Bytes(20, 0),
                 Frames(Mpeg25Header, 72, 2),
                 Bytes(49, 0),
                 Frames({0xFF, 0xE3, 0x18, 0x00}, 72, 1)}),
         "between mono and stereo"},
        {"stereo, then mono", Concat({Frames({0xFF, 0xFB, 0x18, 0x00}, 144, 2), Mpeg1Frames(2)}),
         "between mono and stereo"},
        {"one frame cut short", FirstBytes(Mpeg1Frames(1), 100), "no MPEG audio frame"},
        {"a tag and nothing after it", Id3Tag(3, 0, TextFrame(3, "boom")),
         "nothing after its ID3 tag"},
        // 120 s at 32 kHz is 3333.3 frames of 1152 samples.
        {"just over two minutes", Mpeg1Frames(3334), "longer than 120 s"},
        {"a WAVE file", Concat({Text("RIFF"), Bytes(4, 0), Text("WAVE")}), "not an MP3 file"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is const and vetting needs bytes it can write to.
        Bytes file = c.file;
        const SoundVerdict verdict = Vet(SoundFormat::Mp3, file);
        ASSERT_NE(verdict.problem, nullptr);
        EXPECT_NE(std::strstr(verdict.problem, c.problem), nullptr) << verdict.problem;
    }
    // The longest run that passes: 3333 * 1152 samples at 32 kHz last 119.99 s, while one frame
    // more makes 120.02 s.
    Bytes twoMinutes = Mpeg1Frames(3333);
    EXPECT_EQ(Vet(SoundFormat::Mp3, twoMinutes).problem, nullptr);
}

// ---- WAVE ------------------------------------------------------------------------

Bytes LittleEndian(uint32_t value, int size) {
    // Lowest byte first: 22050 in four bytes is 22 56 00 00.
    Bytes out;
    for (int i = 0; i < size; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    return out;
}

uint32_t ReadLittleEndian32(const Bytes& bytes, size_t at) {
    // Each byte is widened before its shift; as a plain int, a high byte moved up by 24 could
    // overflow.
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

// Mono 16-bit PCM at 22050 Hz: `samples` samples, with `claimed` as the data
// chunk's size, and `after` behind the data.
Bytes Wave(uint32_t samples, uint32_t claimed, const Bytes& after = {}) {
    // 44100 is the byte rate, 22050 samples of two bytes. The chunk takes 24 bytes, eight of them
    // its name and size.
    const Bytes format = Concat({Text("fmt "), LittleEndian(16, 4), LittleEndian(1, 2),
                                 LittleEndian(1, 2), LittleEndian(22050, 4), LittleEndian(44100, 4),
                                 LittleEndian(2, 2), LittleEndian(16, 2)});
    const Bytes data = Concat({Text("data"), LittleEndian(claimed, 4), Bytes(samples * 2, 1)});
    const Bytes body = Concat({Text("WAVE"), format, data, after});
    // The RIFF size is wrong in every file built here, so even the case with honest sizes needs
    // that field corrected.
    return Concat({Text("RIFF"), LittleEndian(0xFFFFFFFF, 4), body});
}

TEST(SoundVetting, AWavesSizesBecomeWhatItHoldsAndNothingAfterItsDataIsHandedOn) {
    // 12 bytes of RIFF header, 24 of format chunk and the four letters "data" come before the
    // size.
    constexpr size_t DataSizeAt = 40;
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"sizes that claim 4 GB", Wave(2205, 0xFFFFFFF0)},
        {"honest sizes", Wave(2205, 4410)},
        {"a chunk after the data",
         Wave(2205, 4410, Concat({Text("LIST"), LittleEndian(4, 4), Text("INFO")}))},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = c.file;
        const SoundVerdict verdict = Vet(SoundFormat::Wave, file);
        ASSERT_EQ(verdict.problem, nullptr);
        EXPECT_EQ(verdict.start, 0u);
        // 44 bytes of headers and 2205 samples of two bytes. The 12-byte LIST chunk of the last
        // case is not counted.
        EXPECT_EQ(verdict.size, 44u + 4410);
        // A RIFF size leaves out the first eight bytes, the name and the size itself, hence 36 and
        // not 44.
        EXPECT_EQ(ReadLittleEndian32(file, 4), 36u + 4410) << "RIFF size";
        EXPECT_EQ(ReadLittleEndian32(file, DataSizeAt), 4410u) << "data size";
        EXPECT_EQ(verdict.sampleFrames, 2205u);
        EXPECT_EQ(verdict.rate, 22050u);
    }
}

// The last ending alone counts, in upper or lower case, and it needs its dot.
TEST(SoundVetting, FormatIsToldByTheNamesEnding) {
    EXPECT_EQ(SoundFormatOfName("a/b.wav"), SoundFormat::Wave);
    EXPECT_EQ(SoundFormatOfName("B.WaV"), SoundFormat::Wave);
    EXPECT_EQ(SoundFormatOfName("music.MP3"), SoundFormat::Mp3);
    EXPECT_EQ(SoundFormatOfName("music.mp3.ogg"), SoundFormat::Unknown);
    EXPECT_EQ(SoundFormatOfName("mp3"), SoundFormat::Unknown);
    // A well-formed WAVE, so the refusal can only come from the unknown format.
    Bytes wave = Wave(10, 20);
    EXPECT_STREQ(Vet(SoundFormat::Unknown, wave).problem, "not named .wav or .mp3");
}

}  // namespace
