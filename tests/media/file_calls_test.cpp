// The calls the decoders make on a sound file: every one goes through our reader (the hook sees it, and a
// failed one is felt), opening makes a few whatever the file's or its tags' size, reading straight through
// reads the audio about once, a seek by the index reads a block, and a read error is told from the end.
#include "sound_files.h"

namespace media_test {
namespace {

using media::detail::FileCall;
using media::detail::openDecoder;
using media::detail::scanMp3;
using media::detail::useScan;

// Files shared by the suite: a 20-second lesson MP3 (44.1 kHz stereo, 128 kbit/s, with its encoder's tag),
// the same behind a 3 MB and a 5 MB cover picture, an MP3 without a tag, and a 20-second WAV.
class DecoderFileCalls : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        writeMp3(path("lesson.mp3"), 20, 44100, 2);
        const std::string audio = fileBytes(path("lesson.mp3"));
        writeBytes(path("cover3.mp3"), id3Tag(3 * 1024 * 1024) + audio);
        writeBytes(path("cover5.mp3"), id3Tag(5 * 1024 * 1024) + audio);
        writeMp3(path("untagged.mp3"), 20, 22050, 1);
        writeTone(path("lesson.wav"), 20, 44100, 2);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static fs::path path(const std::string& name) { return dir_->path() / name; }
    // The bytes of MPEG audio in the files made from the lesson.
    static std::int64_t audioBytes() { return static_cast<std::int64_t>(fs::file_size(path("lesson.mp3"))); }

    FileCalls calls;

private:
    static TempDir* dir_;
};

TempDir* DecoderFileCalls::dir_ = nullptr;

TEST_F(DecoderFileCalls, OpeningMakesAFewCallsWhateverTheFileOrItsTagsSize) {
    for (const char* name : {"lesson.mp3", "cover3.mp3", "untagged.mp3", "lesson.wav"}) {
        SCOPED_TRACE(name);
        calls.clear();
        {
            const auto decoder = openDecoder(path(name), false);
            ASSERT_NE(decoder, nullptr);
        }
        EXPECT_LE(calls.count(), 6);
        EXPECT_EQ(calls.count(FileCall::open), 1);
        EXPECT_EQ(calls.count(FileCall::close), 1);
        // A few blocks at most: a cover picture is skipped, not read.
        EXPECT_LE(calls.bytesAsked(), 3 * 64 * 1024 + 128);
    }
}

// No library opens or reads a file behind the reader's back: when the reader cannot open or read it, nothing
// can.
TEST_F(DecoderFileCalls, AFileTheReaderCannotReadCannotBeDecoded) {
    for (const FileCall call : {FileCall::open, FileCall::stat, FileCall::read}) {
        calls.fail(call);
        for (const char* name : {"lesson.mp3", "cover3.mp3", "lesson.wav"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(openDecoder(path(name), false), nullptr);
            EXPECT_EQ(scanMp3(path(name), std::atomic<bool>{false}).frames, -1);
        }
        calls.fail(call, false);
    }
    EXPECT_NE(openDecoder(path("lesson.wav"), false), nullptr);
}

// Storage pulled while a file plays: reading stops short and says why; at the end of a whole file it does
// not.
TEST_F(DecoderFileCalls, AReadErrorIsToldFromTheEndOfTheFile) {
    for (const char* name : {"lesson.mp3", "cover5.mp3", "lesson.wav"}) {
        SCOPED_TRACE(name);
        std::vector<std::int16_t> block(4096 * 2);
        auto whole = openDecoder(path(name), false);
        ASSERT_NE(whole, nullptr);
        std::int64_t frames = 0;
        for (std::int64_t got; (got = whole->read(block.data(), 4096)) > 0;)
            frames += got;
        EXPECT_EQ(frames, 20 * 44100);
        EXPECT_FALSE(whole->readFailed());

        auto pulled = openDecoder(path(name), false);
        ASSERT_NE(pulled, nullptr);
        ASSERT_EQ(pulled->read(block.data(), 4096), 4096);
        calls.fail(FileCall::read);
        std::int64_t more = 0;
        for (std::int64_t got; (got = pulled->read(block.data(), 4096)) > 0;)
            more += got;
        EXPECT_LT(4096 + more, frames);
        EXPECT_TRUE(pulled->readFailed());
        calls.fail(FileCall::read, false);
        // Back again: the same decoder reads on after a seek.
        ASSERT_TRUE(pulled->seek(frames / 2));
        EXPECT_EQ(pulled->read(block.data(), 4096), 4096);
        EXPECT_FALSE(pulled->readFailed());
    }
}

// Playing from the start to the end reads at most twice the bytes of the audio, however large the tag in
// front of it (the decoder's restarts every 32 MPEG frames read nothing again).
TEST_F(DecoderFileCalls, ReadingStraightThroughReadsTheAudioAboutOnce) {
    for (const char* name : {"lesson.mp3", "cover5.mp3"}) {
        SCOPED_TRACE(name);
        auto decoder = openDecoder(path(name), false);
        ASSERT_NE(decoder, nullptr);
        std::vector<std::int16_t> block(1000 * 2);
        std::int64_t frames = 0;
        for (std::int64_t got; (got = decoder->read(block.data(), 1000)) > 0;)
            frames += got;
        EXPECT_EQ(frames, 20 * 44100);
        EXPECT_LE(decoder->bytesRead(), 2 * audioBytes());
        EXPECT_LE(calls.bytesAsked(), 2 * audioBytes());
        calls.clear();
    }
}

// With the scan's index, a seek anywhere reads a block or two at the place, not the file's head or end.
TEST_F(DecoderFileCalls, ASeekByTheIndexReadsABlockAtThePlace) {
    auto decoder = openDecoder(path("cover5.mp3"), false);
    ASSERT_NE(decoder, nullptr);
    useScan(*decoder, scanMp3(path("cover5.mp3"), std::atomic<bool>{false}));
    std::vector<std::int16_t> block(4410 * 2);
    std::mt19937 random(4);
    for (int i = 0; i < 10; ++i) {
        const std::int64_t at = random() % (19 * 44100);
        SCOPED_TRACE(at);
        calls.clear();
        ASSERT_TRUE(decoder->seek(at));
        ASSERT_EQ(decoder->read(block.data(), 4410), 4410);
        EXPECT_LE(calls.count(FileCall::read), 2);
        EXPECT_LE(calls.bytesAsked(), 2 * 64 * 1024);
    }
}

} // namespace
} // namespace media_test
