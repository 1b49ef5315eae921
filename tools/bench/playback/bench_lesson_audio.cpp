// What the lesson recording costs the learner at start-up and at every lesson switch, on the headless
// backend with the virtual sound device:
// - start-up: from the program's entry (Program::start, the sample's automatic login) to the main window
//   shown and the sentence window open and read, in milliseconds, and the peak memory of the process
//   (VmHWM), with the sample course as it is and with a 10-minute 44.1 kHz stereo MP3 of 128 kbit/s (made
//   here, about 9.6 MB) in place of every recording of book 1;
// - lesson steps: the resident memory (VmRSS) after each of 13 steps to the next lesson in the sentence
//   window, with the long recordings.
// Targets: start-up at most 20 ms and 30 MB more with the long recording than with the sample one; the
// memory of the steps does not grow with each lesson.
//
// Every case runs in a fresh process of its own (this program started again with --case), so that one
// case's peak memory is not another's. Run without arguments.
#include "forms/headless/headless.h"
#include "mainwindow/main_window.h"
#include "media/media.h"
#include "program/program.h"
#include "runtime/convert.h"
#include "sentence/sentence_window.h"
#include "shared/child_case.h"
#include "shared/long_mp3.h"
#include "shared/sample_folder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A line of /proc/self/status in kB ("VmHWM", "VmRSS").
long statusKb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
    }
    return -1;
}

struct Program {
    explicit Program(const fs::path& folder)
        : backend(std::make_unique<forms::headless::HeadlessBackend>()),
          media(media::createVirtualMedia(backend->clock())),
          program(std::make_unique<tavrimo::Program>(*backend, *media, sys::ProgramFolder(folder))) {}
    ~Program() {
        program.reset();
        media.reset();
        backend.reset();
    }
    // The program's entry, then the sentence window opened on sentence 1 and read.
    void startAndOpenSentences() {
        program->start();
        tavrimo::Form6& main = program->form6();
        (void)main.Check2.setValue(forms::vbUnchecked);
        (void)main.Label12(1).setCaption(u"0"); // no usage tips
        (void)main.Label8(7).setCaption(u"1");
        program->app().invoke([this] { (void)program->form1().Show(); });
    }

    std::unique_ptr<forms::headless::HeadlessBackend> backend;
    std::unique_ptr<media::Media> media;
    std::unique_ptr<tavrimo::Program> program;
};

// One case, in this process: prints "<start-up ms> <peak kB>" and, for the steps, the kB after each step.
int runCase(const std::string& which, const fs::path& folder) {
    Program p(folder);
    const auto t0 = std::chrono::steady_clock::now();
    p.startAndOpenSentences();
    const auto t1 = std::chrono::steady_clock::now();
    if (!p.program->form1().Visible()) {
        std::fprintf(stderr, "the sentence window is not shown\n");
        return 1;
    }
    // The lesson recording must have been opened (and found) for the figures to mean anything.
    bool opened = false;
    for (const auto& entry : p.media->log()) {
        if (entry.text.rfind("open ", 0) == 0 && entry.text.find(".mp3") != std::string::npos &&
            entry.text.find("(missing)") == std::string::npos)
            opened = true;
    }
    if (!opened) {
        std::fprintf(stderr, "the lesson recording was not opened\n");
        for (const auto& entry : p.media->log())
            std::fprintf(stderr, "  %s\n", entry.line().c_str());
        return 1;
    }
    std::printf("%.2f %ld", std::chrono::duration<double, std::milli>(t1 - t0).count(), statusKb("VmHWM"));
    if (which == "steps") {
        tavrimo::Form6& main = p.program->form6();
        for (int step = 0; step < 13; ++step) {
            p.program->app().invoke([&main] { main.SenNextLesson(); });
            std::printf(" %ld", statusKb("VmRSS"));
        }
    }
    std::printf("\n");
    return 0;
}

// Runs one case in a fresh process and gives what it printed ("" when it failed).
std::string runChild(const char* self, const std::string& which, const fs::path& folder) {
    return bench::runCase(self, {which, folder.string()}).value_or("");
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--case") return runCase(argv[2], argv[3]);

    bench::SampleFolder sample("tavrimo-bench-audio-");
    bench::SampleFolder longFolder("tavrimo-bench-audio-long-");
    const fs::path recording = longFolder.path() / "long.mp3";
    std::printf("making a 10-minute 44.1 kHz stereo MP3 of 128 kbit/s...\n");
    if (!bench::writeLongMp3(recording)) {
        std::fprintf(stderr, "cannot write %s\n", recording.c_str());
        return 1;
    }
    std::printf("%s: %.1f MB\n", recording.filename().c_str(),
                static_cast<double>(fs::file_size(recording)) / 1e6);
    for (const char* book : {"1", "第1册"}) {
        for (const auto& entry : fs::directory_iterator(longFolder.path() / "sound" / fs::u8path(book))) {
            fs::remove(entry.path());
            fs::copy_file(recording, entry.path());
        }
    }
    // Warm-up, so that the first case does not pay for the file system's cold caches.
    runChild(argv[0], "startup", sample.path());
    runChild(argv[0], "startup", longFolder.path());

    std::printf("case                      start-up ms   peak MB   (3 runs each)\n");
    for (const auto& [name, folder] :
         {std::pair{"sample lesson", sample.path()}, std::pair{"10-minute lesson", longFolder.path()}}) {
        for (int run = 0; run < 3; ++run) {
            double ms = 0;
            long kb = 0;
            std::sscanf(runChild(argv[0], "startup", folder).c_str(), "%lf %ld", &ms, &kb);
            std::printf("%-24s %12.2f %9.1f\n", name, ms, static_cast<double>(kb) / 1024);
        }
    }
    std::printf("resident MB after each of 13 steps to the next lesson (10-minute lessons):\n ");
    const std::string steps = runChild(argv[0], "steps", longFolder.path());
    std::istringstream in(steps);
    double ms = 0;
    long kb = 0;
    in >> ms >> kb;
    while (in >> kb)
        std::printf(" %.0f", static_cast<double>(kb) / 1024);
    std::printf("\n");
    return 0;
}
