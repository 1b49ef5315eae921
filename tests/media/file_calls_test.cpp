// The calls the decoders make on a sound file: every one goes through our reader (the hook sees it, and a
// failed one is felt), and a read error is told from the end.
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

} // namespace
} // namespace media_test
