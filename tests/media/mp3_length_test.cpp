// An MP3's length: exact at opening when its encoder tag can be trusted, a guess otherwise, and exact from
// the scan, which reads the file once; each is what decoding the file gives.
#include "sound_files.h"

namespace media_test {
namespace {

using media::detail::FileCall;
using media::detail::openDecoder;
using media::detail::scanMp3;

struct Encoding {
    int rate, channels;
    double level; // libsndfile's compression level: one at which its encoder has room for its tag
};

constexpr Encoding kEncodings[] = {
    {44100, 2, -1},  // MPEG 1
    {22050, 1, 0.5}, // MPEG 2
    {11025, 1, 0.5}, // MPEG 2.5
};

TEST(Mp3Length, TheEncoderTagTellsTheExactLengthAtOpening) {
    TempDir dir;
    for (const Encoding& e : kEncodings) {
        const auto plain = dir.path() / ("plain" + std::to_string(e.rate) + ".mp3");
        writeMp3(plain, 3, e.rate, e.channels, 0.3, e.level);
        const auto tagged = dir.path() / ("tagged" + std::to_string(e.rate) + ".mp3");
        writeBytes(tagged, id3Tag(100'000) + fileBytes(plain));
        for (const fs::path& file : {plain, tagged}) {
            SCOPED_TRACE(file.filename().string());
            const auto decoder = openDecoder(file, false);
            ASSERT_NE(decoder, nullptr);
            EXPECT_EQ(decoder->knownFrames(), 3 * e.rate);
            EXPECT_EQ(decoder->knownFrames(), decodedFrames(file, false));
            EXPECT_EQ(decoder->estimatedFrames(), decoder->knownFrames());
        }
    }
}

// Without a tag, or with one that counts more bytes than the file holds, only decoding or the scan tells
// the length; the guess at opening comes near it.
TEST(Mp3Length, WithoutATrustedTagTheLengthIsAGuess) {
    TempDir dir;
    writeMp3(dir.path() / "tagged.mp3", 10, 44100, 2);
    const std::string tagged = fileBytes(dir.path() / "tagged.mp3");
    writeBytes(dir.path() / "cut.mp3", tagged.substr(0, tagged.size() * 2 / 3));
    writeBytes(dir.path() / "cut-in-last-frame.mp3", tagged.substr(0, tagged.size() - 100));
    writeMp3(dir.path() / "untagged.mp3", 10, 22050, 1); // too low a bit rate for the tag
    writeBytes(dir.path() / "untagged-behind-cover.mp3",
               id3Tag(300'000) + fileBytes(dir.path() / "untagged.mp3"));
    for (const char* name :
         {"cut.mp3", "cut-in-last-frame.mp3", "untagged.mp3", "untagged-behind-cover.mp3"}) {
        SCOPED_TRACE(name);
        const auto decoder = openDecoder(dir.path() / name, false);
        ASSERT_NE(decoder, nullptr);
        EXPECT_EQ(decoder->knownFrames(), -1);
        const std::int64_t decoded = decodedFrames(dir.path() / name, false);
        EXPECT_NEAR(decoder->estimatedFrames(), decoded, decoded / 50);
    }
}

// The scan's length is what decoding gives, with or without the scan's holes, wherever the file was cut, and
// it reads each byte of the file at most once.
TEST(Mp3Length, TheScanGivesWhatDecodingGivesReadingTheFileOnce) {
    TempDir dir;
    writeMp3(dir.path() / "whole.mp3", 10, 44100, 2);
    writeMp3(dir.path() / "narrow.mp3", 10, 11025, 1, 0.3, 0.5);
    for (const char* source : {"whole.mp3", "narrow.mp3"}) {
        const std::string whole = fileBytes(dir.path() / source);
        const std::size_t size = whole.size();
        // The encoder's tag frame with a side information that is not all zero: the decoder takes it for
        // sound.
        std::string notTagged = whole;
        notTagged[6] = '\x01';
        // A damaged tag: it counts two frames, and its delay and padding together are longer than they.
        std::string cutAway = whole;
        const std::size_t info = std::min(cutAway.find("Info"), cutAway.find("Xing"));
        ASSERT_LT(info, 64u);
        ASSERT_EQ(cutAway.substr(info + 120, 4), "LAME"); // all four fields, then the encoder's extension
        cutAway.replace(info + 8, 4, std::string("\0\0\0\x02", 4));
        cutAway.replace(info + 120 + 21, 3, std::string("\x24\x07\xd0", 3)); // delay 576, padding 2000
        // Cut inside the last frame (at its end and near its start), inside another frame, and a tag put
        // before and after the audio.
        const std::vector<std::pair<std::string, std::string>> cases = {
            {"whole", whole},
            {"last byte cut", whole.substr(0, size - 1)},
            {"last frame cut", whole.substr(0, size - 100)},
            {"cut at two thirds", whole.substr(0, size * 2 / 3 + 17)},
            {"tagged", id3Tag(500'000) + whole + "TAG" + std::string(125, ' ')},
            {"cut, then tagged", whole.substr(0, size - 100) + "TAG" + std::string(125, ' ')},
            {"tag frame taken for sound", notTagged},
            {"tag cutting away all it counts", cutAway},
        };
        for (const auto& [label, bytes] : cases) {
            SCOPED_TRACE(std::string(source) + ", " + label);
            const fs::path file = dir.path() / "case.mp3";
            writeBytes(file, bytes);
            FileCalls calls;
            const auto scan = scanMp3(file, std::atomic<bool>{false});
            EXPECT_LE(calls.bytesAsked(), static_cast<std::int64_t>(bytes.size()));
            calls.clear();
            ASSERT_GT(scan.frames, 0);
            EXPECT_EQ(scan.frames, decodedFrames(file, false));
            EXPECT_EQ(scan.frames, decodedFrames(file, true));
            auto decoder = openDecoder(file, false);
            ASSERT_NE(decoder, nullptr);
            if (decoder->knownFrames() >= 0) {
                EXPECT_EQ(decoder->knownFrames(), scan.frames);
            }
            media::detail::useScan(*decoder, scan);
            EXPECT_EQ(decoder->knownFrames(), scan.frames);
        }
    }
}

} // namespace
} // namespace media_test
