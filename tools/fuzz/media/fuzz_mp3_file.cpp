// Fuzzes the sound-file decoders with damaged MP3 files: a real MP3 (made at start-up by libsndfile's
// encoder: 44.1 kHz stereo and 11,025 Hz mono, each with the encoder's tag) edited by the input, or the input
// itself as a file. Checks that nothing crashes or hangs, that the scan's length is what decoding gives, and
// that a seek with the scan's index gives the samples of a read from the start.
//
// Input: a mode byte (bits 0-1: the base file, or 3 for the input itself; bit 2: an ID3v2 tag in front;
// bit 3: an ID3v1 tag behind), two bytes giving how much to cut off the end, then edits of three bytes
// each: a 16-bit offset into the file and the byte to put there.
#include "media/decoder.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sndfile.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace media::detail;

// The file the decoders read (removed after each input: the fuzzer ends without running exit handlers).
const std::string& scratch() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("tavrimo-fuzz-" + std::to_string(::getpid()) + ".mp3"))
            .string();
    return path;
}

struct RemoveScratch {
    ~RemoveScratch() { std::remove(scratch().c_str()); }
};

void writeFile(const std::string& bytes) {
    std::ofstream(scratch(), std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One second of a sweep, encoded by libsndfile.
std::string encode(int rate, int channels) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* f = sf_open(scratch().c_str(), SFM_WRITE, &info);
    if (!f) std::abort();
    double level = 0.5;
    sf_command(f, SFC_SET_COMPRESSION_LEVEL, &level, sizeof(level));
    std::vector<short> data(static_cast<std::size_t>(rate * channels));
    for (int i = 0; i < rate; ++i) {
        const double t = static_cast<double>(i) / rate;
        for (int c = 0; c < channels; ++c)
            data[static_cast<std::size_t>(i * channels + c)] =
                static_cast<short>(9000 * std::sin(6.2832 * (200 + 300 * t) * t));
    }
    sf_writef_short(f, data.data(), rate);
    sf_close(f);
    std::ifstream in(scratch(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::vector<std::string>& bases() {
    static const std::vector<std::string> files = {encode(44100, 2), encode(11025, 1), encode(22050, 1)};
    return files;
}

std::vector<std::int16_t> decodeAll(Decoder& decoder) {
    std::vector<std::int16_t> all, block(4096 * 2);
    for (std::int64_t got; (got = decoder.read(block.data(), 4096)) > 0;)
        all.insert(all.end(), block.begin(), block.begin() + got * decoder.channels());
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const int mode = data[0];
    std::string file;
    if ((mode & 3) == 3) {
        file.assign(reinterpret_cast<const char*>(data + 3), size - 3);
    } else {
        file = bases()[static_cast<std::size_t>(mode & 3)];
        file.resize(file.size() - std::min<std::size_t>(file.size(), (data[1] << 8 | data[2]) % 4096u));
        for (std::size_t at = 3; at + 3 <= size; at += 3) {
            const std::size_t offset = static_cast<std::size_t>(data[at] << 8 | data[at + 1]);
            if (offset < file.size()) file[offset] = static_cast<char>(data[at + 2]);
        }
    }
    if (mode & 4) file = std::string("ID3\x03\0\0\0\0\x01\x00", 10) + std::string(128, '\0') + file;
    if (mode & 8) file += "TAG" + std::string(125, ' ');
    writeFile(file);
    const RemoveScratch removed;

    const std::atomic<bool> never{false};
    const Mp3Scan scan = scanMp3(scratch(), never);
    auto whole = openDecoder(scratch(), true);
    if (!whole) return 0;
    const std::vector<std::int16_t> samples = decodeAll(*whole);
    const int channels = whole->channels();
    const auto frames = static_cast<std::int64_t>(samples.size()) / channels;
    if (isMp3(*whole) && scan.frames >= 0 && frames != scan.frames) std::abort();

    // Without holes to pass over, a straight read with the decoder's own frame index is the reference.
    auto plain = openDecoder(scratch(), false);
    if (!plain || !isMp3(*plain) || !scan.holes.empty()) return 0;
    (void)plain->estimatedFrames();
    if (decodeAll(*plain) != samples) std::abort();
    useScan(*plain, scan);
    for (const std::int64_t at : {frames / 3, frames - 1500, std::int64_t{100}}) {
        if (at < 0 || at >= frames) continue;
        if (!plain->seek(at)) std::abort();
        std::vector<std::int16_t> block(1000 * static_cast<std::size_t>(channels));
        const std::int64_t got = plain->read(block.data(), 1000);
        for (std::int64_t k = 0; k < got * channels; ++k) {
            if (block[static_cast<std::size_t>(k)] != samples[static_cast<std::size_t>(at * channels + k)])
                std::abort();
        }
    }
    return 0;
}
