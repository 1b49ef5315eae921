// A learner's dictionary of real size (a generated dkl.ocb of 2, 5 and 20 MB), headless: reading and
// writing the file, the start of the program to the main window with it (argument 0: the sample's
// dictionary), a word lookup right after the dictionary was loaded or edited and a later one, a whole
// word card (lookup, phrase searches, meaning laid out), and a meaning edit with its atomic save.
// Targets: a lookup under 10 µs, a card under 1 ms, an edit with its save under 300 ms on 5 MB.

#include "common/text_holder.h"
#include "dictionary/dictionary.h"
#include "forms/headless/headless.h"
#include "mainwindow/main_window.h"
#include "media/media.h"
#include "program/program.h"
#include "program/study_session.h"
#include "shared/card_host.h"
#include "shared/generated_dictionary.h"
#include "shared/sample_folder.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

using namespace tavrimo::dictionary;
namespace fs = std::filesystem;

constexpr size_t kMegabyte = 1'000'000;

const rt::Text& dictionaryOf(int64_t megabytes) {
    static std::map<int64_t, rt::Text> made;
    auto it = made.find(megabytes);
    if (it == made.end())
        it = made.emplace(megabytes, bench::generatedDictionary(static_cast<size_t>(megabytes) * kMegabyte))
                 .first;
    return it->second;
}

// A copy of the sample program folder whose dkl.ocb is a generated one of `megabytes` (0: the sample's).
class DictionaryFolder {
public:
    explicit DictionaryFolder(int64_t megabytes) : folder_("tavrimo-bench-dictsize-") {
        if (megabytes > 0) {
            common::TextHolder file;
            file.setText(dictionaryOf(megabytes));
            if (!file.save(folder_.path() / "dkl.ocb")) std::abort();
        }
    }
    const fs::path& path() const { return folder_.path(); }
    fs::path file() const { return folder_.path() / "dkl.ocb"; }
    size_t fileSize() const { return static_cast<size_t>(fs::file_size(file())); }

private:
    bench::SampleFolder folder_;
};

// The program started headless in a folder with the generated dictionary.
struct StartedProgram {
    explicit StartedProgram(const DictionaryFolder& folder)
        : media(media::createVirtualMedia(backend.clock())),
          program(std::make_unique<tavrimo::Program>(backend, *media, sys::ProgramFolder(folder.path()))) {
        program->start();
    }
    ~StartedProgram() { program.reset(); }
    forms::headless::HeadlessBackend backend;
    std::unique_ptr<media::Media> media;
    std::unique_ptr<tavrimo::Program> program;
};

void labelWithSize(benchmark::State& state, const DictionaryFolder& folder) {
    state.SetLabel(std::to_string(folder.fileSize() / 1000) + " kB, " +
                   std::to_string(dictionaryOf(state.range(0)).size()) + " chars");
}

// ---- The file

void BM_DictionaryFileRead(benchmark::State& state) {
    DictionaryFolder folder(state.range(0));
    common::TextHolder holder;
    for (auto _ : state) {
        if (!holder.load(folder.file())) state.SkipWithError("not read");
        benchmark::DoNotOptimize(holder.text().data());
    }
    labelWithSize(state, folder);
}
BENCHMARK(BM_DictionaryFileRead)->Arg(2)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_DictionaryFileSave(benchmark::State& state) {
    DictionaryFolder folder(state.range(0));
    common::TextHolder holder;
    holder.setText(dictionaryOf(state.range(0)));
    for (auto _ : state)
        if (!holder.save(folder.file())) state.SkipWithError("not saved");
    labelWithSize(state, folder);
}
BENCHMARK(BM_DictionaryFileSave)->Arg(2)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

// ---- The start

// From the program's entry to the main window shown (building and tearing down not timed).
void BM_StartupWithDictionary(benchmark::State& state) {
    DictionaryFolder folder(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto backend = std::make_unique<forms::headless::HeadlessBackend>();
        auto media = media::createVirtualMedia(backend->clock());
        auto program =
            std::make_unique<tavrimo::Program>(*backend, *media, sys::ProgramFolder(folder.path()));
        state.ResumeTiming();

        program->start();

        state.PauseTiming();
        if (!program->form6().Visible()) state.SkipWithError("the main window is not shown");
        if (state.range(0) > 0 && program->form6().ciku.text().size() != dictionaryOf(state.range(0)).size())
            state.SkipWithError("the dictionary is not the generated one");
        program.reset();
        media.reset();
        backend.reset();
        state.ResumeTiming();
    }
    state.SetLabel(state.range(0) == 0 ? "sample dictionary"
                                       : std::to_string(folder.fileSize() / 1000) + " kB");
}
BENCHMARK(BM_StartupWithDictionary)->Arg(0)->Arg(2)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

// ---- Lookups

// The first lookup after the dictionary was loaded (the store makes its index of keys then); loading
// the store is not timed.
void BM_FirstLookupAfterLoad(benchmark::State& state) {
    DictionaryStore store;
    LookupState lookup;
    for (auto _ : state) {
        state.PauseTiming();
        store.load(dictionaryOf(state.range(0)));
        state.ResumeTiming();
        FindWord(store, u"studied", lookup);
        benchmark::DoNotOptimize(lookup.EntryPos);
    }
    state.SetLabel(lookup.found() ? rt::toUtf8(lookup.headword()) : "not found");
}
BENCHMARK(BM_FirstLookupAfterLoad)->Arg(2)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

// The first lookup after a meaning edit: every iteration changes a record and looks up.
void BM_FirstLookupAfterEdit(benchmark::State& state) {
    DictionaryStore store;
    store.load(dictionaryOf(state.range(0)));
    LookupState lookup;
    FindWord(store, u"zoo", lookup);
    const rt::Text record = lookup.EntryText;
    const rt::Text edited = u"zoo[" + lookup.phonetic() + u"]n.动物园（改）";
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        (void)store.changeEntry(flip ? edited : record, flip ? record : edited);
        flip = !flip;
        state.ResumeTiming();
        FindWord(store, u"studied", lookup);
        benchmark::DoNotOptimize(lookup.EntryPos);
    }
    state.SetLabel(lookup.found() ? rt::toUtf8(lookup.headword()) : "not found");
}
// The edit between lookups is not timed: a fixed number of them keeps the run short.
BENCHMARK(BM_FirstLookupAfterEdit)->Arg(2)->Arg(5)->Arg(20)->Iterations(40)->Unit(benchmark::kMicrosecond);

void BM_LaterLookup(benchmark::State& state, const char16_t* word) {
    DictionaryStore store;
    store.load(dictionaryOf(state.range(0)));
    LookupState lookup;
    FindWord(store, word, lookup);
    for (auto _ : state) {
        FindWord(store, word, lookup);
        benchmark::DoNotOptimize(lookup.EntryPos);
    }
    state.SetLabel(lookup.found() ? rt::toUtf8(lookup.headword()) : "not found");
}
BENCHMARK_CAPTURE(BM_LaterLookup, own_record, u"zoo")->Arg(2)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LaterLookup, capital_missing_worst, u"Xqzzed")
    ->Arg(2)
    ->Arg(5)
    ->Arg(20)
    ->Unit(benchmark::kMicrosecond);

// ---- The word card

// One card fill per iteration, alternating between two words ("look" with its phrase "look after", and
// "zoo"), in the program started on the generated dictionary.
void BM_WordCard(benchmark::State& state) {
    DictionaryFolder folder(state.range(0));
    StartedProgram started(folder);
    tavrimo::Program& program = *started.program;
    auto host = std::make_unique<bench::CardHost>(program);
    program.app().invoke([&] {
        (void)host->Show();
        host->layOut(u"The walked look after the zoo.");
    });
    bool flip = false;
    for (auto _ : state) {
        const int i = flip ? 11 : 5;
        flip = !flip;
        program.app().invoke([&] { host->card.FillWordCard(host->Label1(i).Caption(), i, host->Label1); });
    }
    state.SetLabel(rt::toUtf8(host->card.Headword.Caption() + u" " + host->card.Label14.Caption()));
    host.reset();
}
BENCHMARK(BM_WordCard)->Arg(2)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

// ---- A meaning edit

// The word card's change of a meaning: the record replaced in the dictionary, which is written at once.
bool changeMeaning(tavrimo::Program& program, rt::TextView oldRecord, rt::TextView newRecord) {
    tavrimo::StudySession& session = program.session();
    return session.dictionary().changeEntry(oldRecord, newRecord) && session.saveDictionary().ok();
}

// One meaning edit per iteration, back and forth between two meanings of "zoo": the replacement in the
// dictionary and its atomic save to dkl.ocb.
void BM_MeaningEdit(benchmark::State& state) {
    DictionaryFolder folder(state.range(0));
    StartedProgram started(folder);
    tavrimo::Program& program = *started.program;
    tavrimo::Form6& main = program.form6();
    LookupState lookup;
    FindWord(main.ciku, u"zoo", lookup);
    const rt::Text record = lookup.EntryText;
    const rt::Text edited = u"zoo[" + lookup.phonetic() + u"]n.动物园（改）";
    bool flip = false;
    for (auto _ : state) {
        program.app().invoke([&] {
            if (!changeMeaning(program, flip ? edited : record, flip ? record : edited))
                state.SkipWithError("not changed");
        });
        flip = !flip;
    }
    labelWithSize(state, folder);
}
BENCHMARK(BM_MeaningEdit)->Arg(2)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

// A meaning edit and the card filled right after it (the lookup then meets a changed dictionary).
void BM_MeaningEditThenCard(benchmark::State& state) {
    DictionaryFolder folder(state.range(0));
    StartedProgram started(folder);
    tavrimo::Program& program = *started.program;
    tavrimo::Form6& main = program.form6();
    auto host = std::make_unique<bench::CardHost>(program);
    program.app().invoke([&] {
        (void)host->Show();
        host->layOut(u"The walked look after the zoo.");
    });
    LookupState lookup;
    FindWord(main.ciku, u"zoo", lookup);
    const rt::Text record = lookup.EntryText;
    const rt::Text edited = u"zoo[" + lookup.phonetic() + u"]n.动物园（改）";
    bool flip = false;
    for (auto _ : state) {
        program.app().invoke([&] {
            (void)changeMeaning(program, flip ? edited : record, flip ? record : edited);
            host->card.FillWordCard(host->Label1(11).Caption(), 11, host->Label1);
        });
        flip = !flip;
    }
    host.reset();
    labelWithSize(state, folder);
}
BENCHMARK(BM_MeaningEditThenCard)->Arg(2)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace
