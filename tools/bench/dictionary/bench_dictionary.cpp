// What a learner waits for when clicking a word: the lookup (FindWord) and a whole word-card fill, on a
// synthetic dictionary of 50,000 entries (about the size of a full learner's dictionary), in the
// headless program with the sample course. Target: well under 5 ms per card.
//
// The dictionary is sorted by headword, as the real one is, so a word near the end of the alphabet is
// found late; the worst cases are a word with no record (every candidate of its ending scanned to the
// end) and a capitalised one (every scan ignoring letter case).

#include "common/tokens.h"
#include "dictionary/dictionary.h"
#include "dictionary/word_card.h"
#include "forms/headless/headless.h"
#include "login/login_window.h"
#include "mainwindow/main_window.h"
#include "media/media.h"
#include "program/program.h"
#include "program/study_session.h"
#include "shared/card_host.h"
#include "shared/sample_folder.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <set>

namespace {

using namespace tavrimo::dictionary;
using bench::CardHost;

// 50,000 records "$word[phonetic]meaning$", sorted, with the sample words the benchmarks click among
// them, and a few phrases.
const rt::Text& syntheticDictionary() {
    static const rt::Text text = [] {
        std::mt19937 random(14);
        std::uniform_int_distribution<int> letter(0, 25), length(3, 11);
        std::set<rt::Text> words{u"look", u"study", u"the", u"walk", u"zoo"};
        while (words.size() < 49990) {
            rt::Text w;
            for (int n = length(random); n > 0; --n)
                w += static_cast<char16_t>(u'a' + letter(random));
            words.insert(w);
        }
        for (const char16_t* phrase : {u"look after", u"look out", u"walk away", u"the same", u"zoo keeper"})
            words.insert(phrase);
        rt::Text out = u"$";
        for (const rt::Text& w : words)
            out += w + u"[" + w.substr(0, 4) + u"'l@]n.一个常用的词；另一个意思 v.做某事$";
        return out;
    }();
    return text;
}

void BM_FindWord(benchmark::State& state, const char16_t* word) {
    DictionaryStore ciku;
    ciku.load(syntheticDictionary());
    LookupState lookup;
    FindWord(ciku, u"look", lookup); // the store makes its index at the first search
    for (auto _ : state) {
        FindWord(ciku, word, lookup);
        benchmark::DoNotOptimize(lookup.EntryPos);
    }
    state.SetLabel(lookup.found() ? rt::toUtf8(lookup.headword()) : "not found");
}
BENCHMARK_CAPTURE(BM_FindWord, own_record_early, u"look")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FindWord, own_record_late, u"zoo")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FindWord, inflected, u"studied")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FindWord, missing_ed_worst, u"xqzzed")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FindWord, capital_missing_worst, u"Xqzzed")->Unit(benchmark::kMicrosecond);

// One card fill per iteration, alternating between two words so that no fill takes the same-word
// shortcut: the lookup, the two phrase searches, the audio start, the meaning laid out and the card sized.
void BM_CardFill(benchmark::State& state, const char16_t* sentence, int first, int second) {
    bench::SampleFolder folder("tavrimo-bench-dictionary-");
    forms::headless::HeadlessBackend backend;
    auto media = media::createVirtualMedia(backend.clock());
    auto program = std::make_unique<tavrimo::Program>(backend, *media, sys::ProgramFolder(folder.path()));
    program->start();
    program->form6().ciku.assign(syntheticDictionary());
    auto host = std::make_unique<CardHost>(*program);
    program->app().invoke([&] {
        (void)host->Show();
        host->layOut(sentence);
    });
    bool flip = false;
    for (auto _ : state) {
        const int i = flip ? second : first;
        flip = !flip;
        program->app().invoke([&] { host->card.FillWordCard(host->Label1(i).Caption(), i, host->Label1); });
    }
    state.SetLabel(rt::toUtf8(host->card.Headword.Caption()));
    host.reset();
    program.reset();
}
// "The walked look after the zoo." : 1 The, 3 walked, 5 look, 9 the, 11 zoo
BENCHMARK_CAPTURE(BM_CardFill, found_words, u"The walked look after the zoo.", 5, 11)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CardFill, inflected_and_capital, u"The walked look after the zoo.", 1, 3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CardFill, missing_worst, u"Xqzzed Yqzzing of the zoo.", 1, 3)
    ->Unit(benchmark::kMillisecond);

} // namespace
