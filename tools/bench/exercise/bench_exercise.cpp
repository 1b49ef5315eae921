// The fill-in window at work on the longest sentence of the sample course: a keystroke in the input box
// (the typing click and the live check of the typed text), a word ended with Space (the whole check of a
// wrong word), and the cloze build of the sentence (labels, blanks, phrases, hint row). The cloze plan
// alone is measured too. Target: well under 1 ms each.

#include "common/lesson_text.h"
#include "common/text_holder.h"
#include "exercise/cloze.h"
#include "exercisewin/fillin_window.h"
#include "forms/headless/headless.h"
#include "mainwindow/main_window.h"
#include "media/media.h"
#include "program/program.h"
#include "shared/sample_folder.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The longest sentence record of the sample course, with a new-word mark after its first word.
rt::Text longestSampleRecord() {
    rt::Text longest;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TAVRIMO_DATA_DIR) / "book")) {
        if (entry.path().extension() != ".knt") continue;
        common::TextHolder holder;
        if (!holder.load(entry.path())) continue;
        for (const common::ListItem& record : common::listItems(holder.text(), common::kRecordSeparator)) {
            const common::SentenceRecord r = common::SentenceRecord::parse(record.text);
            if (r.EnglishText.size() > common::SentenceRecord::parse(longest).EnglishText.size())
                longest = rt::Text(record.text);
        }
    }
    const size_t firstBlank = longest.find(u' ');
    if (firstBlank == rt::Text::npos) return longest;
    return longest.substr(0, firstBlank) + u"☆" + longest.substr(firstBlank);
}

// The program with the fill-in window open on the longest sample sentence.
class OpenFillIn {
public:
    OpenFillIn() : folder_("tavrimo-bench-exercise-") {
        media_ = media::createVirtualMedia(backend_.clock());
        program_ = std::make_unique<tavrimo::Program>(backend_, *media_, sys::ProgramFolder(folder_.path()));
        input_ = std::make_unique<forms::headless::InputDriver>(program_->app());
        program_->start();
        record_ = longestSampleRecord();
        program_->app().invoke([this] { program_->form6().kewen = u"*" + record_ + u"*"; });
        (void)input_->click(*input_->find(u"Form6.Command4"));
    }

    tavrimo::Program& program() { return *program_; }
    tavrimo::Form8& window() { return program_->form8(); }
    forms::headless::InputDriver& input() { return *input_; }
    const rt::Text& record() const { return record_; }

private:
    bench::SampleFolder folder_;
    forms::headless::HeadlessBackend backend_;
    std::unique_ptr<media::Media> media_;
    std::unique_ptr<tavrimo::Program> program_;
    std::unique_ptr<forms::headless::InputDriver> input_;
    rt::Text record_;
};

void BM_KeystrokeInTheInputBox(benchmark::State& state) {
    OpenFillIn open;
    forms::TextBox& box = open.window().Text1;
    for (auto _ : state) {
        (void)open.input().type(box, u"x");
        state.PauseTiming();
        open.program().app().invoke([&] { (void)box.setText(u""); });
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KeystrokeInTheInputBox)->Unit(benchmark::kMicrosecond);

void BM_WordEndedWithSpace(benchmark::State& state) {
    OpenFillIn open;
    forms::TextBox& box = open.window().Text1;
    open.program().app().invoke([&] { (void)box.setText(u"xyz"); });
    for (auto _ : state)
        if (!open.input().type(box, u" ")) state.SkipWithError("the input box takes no key");
    if (open.window().engine().WrongPenalty == 0) state.SkipWithError("no word was checked");
}
BENCHMARK(BM_WordEndedWithSpace)->Unit(benchmark::kMicrosecond);

void BM_BuildClozeOfTheLongestSentence(benchmark::State& state) {
    OpenFillIn open;
    for (auto _ : state)
        open.program().app().invoke([&] { open.window().engine().BuildCloze(); });
    state.counters["labels"] = static_cast<double>(open.window().Label1.Count());
}
BENCHMARK(BM_BuildClozeOfTheLongestSentence)->Unit(benchmark::kMicrosecond);

void BM_PlanClozeOfTheLongestSentence(benchmark::State& state) {
    OpenFillIn open;
    const rt::Text english = common::SentenceRecord::parse(open.record()).EnglishText;
    const rt::Text& phrases = open.program().form6().wws;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            tavrimo::exercise::planCloze(english, false, phrases, tavrimo::exercise::PhraseWords::Two));
}
BENCHMARK(BM_PlanClozeOfTheLongestSentence)->Unit(benchmark::kMicrosecond);

} // namespace
