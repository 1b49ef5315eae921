// Load and save of a dictionary-sized data file (3 MB of GBK text, mostly Chinese meanings) through the
// text holder, with and without the file system.
#include "common/text_holder.h"
#include "runtime/gbk.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <filesystem>
#include <unistd.h>

namespace {

// "$word[phonetic]n.meaning" records until the GBK form reaches about three megabytes.
const rt::Text& dictionaryText() {
    // Built once on first call and kept for every benchmark, so generation cost and randomness
    // never enter a timing.
    static const rt::Text text = [] {
        // A fixed seed makes every run produce the same text, so timings compare across runs.
        std::uint32_t seed = 936;
        auto next = [&seed](std::uint32_t range) {
            // Linear congruential step; `(seed >> 8) % range` drops the weakest low bits and
            // yields a value in [0, range).
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % range;
        };
        const rt::Text parts[] = {u"n.", u"v.", u"adj.", u"adv."};
        rt::Text t = u"$";
        // Starts at 1 to count the leading "$" already in `t`.
        size_t gbkBytes = 1;
        // Stops after the record that first reaches 3 MiB, so the total can pass that size by up
        // to one record.
        while (gbkBytes < 3u * 1024 * 1024) {
            rt::Text record;
            // Headwords of 3 to 11 letters; the phonetic below reuses the same count.
            const auto letters = 3 + next(9);
            for (std::uint32_t i = 0; i < letters; ++i)
                record += static_cast<char16_t>(u'a' + next(26));
            record += u"[";
            for (std::uint32_t i = 0; i < letters; ++i)
                record += static_cast<char16_t>(u'a' + next(26));
            record += u"]";
            record += parts[next(4)];
            // Meanings of 6 to 35 characters, about one in eight of them U+FF1B and the rest drawn
            // from a range starting at U+4E00.
            const auto meaning = 6 + next(30);
            for (std::uint32_t i = 0; i < meaning; ++i)
                record += next(8) == 0 ? char16_t{u'\uFF1B'} : static_cast<char16_t>(0x4E00 + next(0x51A5));
            record += u"$";
            // Tracks the encoded size rather than the character count, because the GBK file size
            // is the target.
            gbkBytes += rt::gbkEncode(record).size();
            t += record;
        }
        return t;
    }();
    return text;
}

// The process id in the name keeps concurrent runs from writing the same file.
std::filesystem::path benchFile() {
    return std::filesystem::temp_directory_path() /
           ("tavrimo-bench-common-" + std::to_string(::getpid()) + ".ocb");
}

void BM_SaveDictionaryFile(benchmark::State& state) {
    common::TextHolder holder;
    holder.setText(dictionaryText());
    const auto path = benchFile();
    for (auto _ : state)
        if (!holder.save(path)) state.SkipWithError("save failed");
    // Bytes per iteration come from the file left after the last save.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveDictionaryFile)->Unit(benchmark::kMillisecond);

void BM_LoadDictionaryFile(benchmark::State& state) {
    common::TextHolder writer;
    writer.setText(dictionaryText());
    const auto path = benchFile();
    // Written before the timed loop; `holder` is separate so every load starts from the file
    // alone.
    if (!writer.save(path)) state.SkipWithError("save failed");
    common::TextHolder holder;
    for (auto _ : state) {
        if (!holder.load(path)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(holder.text().data());
    }
    // Round-trip check after timing: a load that lost or changed characters marks the run as
    // failed.
    if (holder.text() != dictionaryText()) state.SkipWithError("the loaded text differs");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadDictionaryFile)->Unit(benchmark::kMillisecond);

void BM_TextToRtf(benchmark::State& state) {
    const rt::Text& text = dictionaryText();
    size_t size = 0;
    for (auto _ : state) {
        std::string rtf = common::textToRtf(text);
        size = rtf.size();
        benchmark::DoNotOptimize(rtf.data());
    }
    // Uses the RTF size of the last iteration; every iteration converts the same text.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_TextToRtf)->Unit(benchmark::kMillisecond);

void BM_RtfToText(benchmark::State& state) {
    const std::string rtf = common::textToRtf(dictionaryText());
    for (auto _ : state) {
        rt::Text text = common::rtfToText(rtf);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rtf.size()));
}
BENCHMARK(BM_RtfToText)->Unit(benchmark::kMillisecond);

} // namespace
