// Breaking a wrapped text into lines (forms::breakLines, the rule both backends lay labels out by), with
// the headless measure of a 9-point font, at the width of the usage-tips window's tip:
// - one usage tip (about 60 characters, Chinese with its marks and a few English words);
// - Chinese text and rows of marks that may never part (closing marks only: every line must be cut
//   inside the row) of 10,000 and 100,000 characters.
// Target: a tip in well under 0.1 ms; ten times the text takes about ten times as long (no text stalls
// a label), 100,000 characters in under 0.1 s.

#include "forms/line_breaking.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double kTipWidth = 4260; // twips

// A 9-point font of the headless measure: a half-width character 90 twips, a full-width one 180.
double measure(rt::TextView piece) {
    double width = 0;
    for (char16_t c : piece)
        width += forms::isFullWidth(c) ? 180 : 90;
    return width;
}

const rt::Text kTip =
    u"3. 按住 Ctrl "
    u"键再单击单词，可以把它标记为生词（再点一次取消标记）。标记过的生词可以在“生词”和“填空”中专门练习。";

rt::Text repeated(rt::TextView piece, size_t length) {
    rt::Text text;
    while (text.size() < length)
        text += piece;
    text.resize(length);
    return text;
}

void BM_BreakLines(benchmark::State& state, const rt::Text& text) {
    size_t lines = 0;
    for (auto _ : state) {
        const std::vector<forms::TextLine> broken = forms::breakLines(text, kTipWidth, measure);
        lines = broken.size();
        benchmark::DoNotOptimize(broken.data());
    }
    state.counters["characters"] = static_cast<double>(text.size());
    state.counters["lines"] = static_cast<double>(lines);
}

const rt::Text kLongChinese =
    repeated(u"然而这样做的理由却出人意料地多种多样（例如“日记”），人们写日记已有几百年的历史。", 10'000);
const rt::Text kMarks10k = repeated(u"，。", 10'000);
const rt::Text kMarks100k = repeated(u"，。", 100'000);
const rt::Text kChinese100k = repeated(kLongChinese, 100'000);

BENCHMARK_CAPTURE(BM_BreakLines, one_tip, kTip)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BreakLines, chinese_10k, kLongChinese)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BreakLines, chinese_100k, kChinese100k)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BreakLines, closing_marks_10k, kMarks10k)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BreakLines, closing_marks_100k, kMarks100k)->Unit(benchmark::kMillisecond);

} // namespace
