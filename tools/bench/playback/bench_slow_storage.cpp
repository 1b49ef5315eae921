// Real-time sound and the window thread when the lesson recording lies on slow storage (a USB stick, a
// network share): the program as a learner meets it, with the Qt backend (offscreen) on its real event
// loop and clock, and the SDL output device on SDL's own audio thread.
//
// The lesson: a 10-minute 44.1 kHz stereo 128 kbit/s MP3 (made here) as lesson 1's recording in both
// voices, and a lesson text of 150 sentences whose time marks cover the ten minutes. The learner opens
// the sentence window ("句子"), steps 20 sentences with the next-sentence key (Page Down) 300 ms
// apart, then leaves sentence mode playing on by itself for 20 s.
//
// Slow storage: each case runs in a fresh process (this program again, with --case) with the slow-storage
// shim preloaded, which delays every call on the course's lesson recordings by 5, 20 or 50 ms and counts
// the bytes read from them; the case of 0 ms runs without the shim.
//
// Probes:
// - output callbacks: the SDL device is wrapped in the paced device (shared/paced_output.h), and each
//   render of the mixer is timed; a render longer than its block's period (frames / rate) is an overrun,
//   heard on a real device as a gap of the time it ran over. Counted, with the worst render and the sum of
//   the overruns;
// - the window thread: a probe thread posts a no-op to it every millisecond and records how late each
//   runs (the worst and the 99th percentile), and the application times every event it dispatches (the
//   longest, and what it was; and the longest but painting, where every player call is made);
// - opening: from the program's entry to the sentence window open and its first read (start-up and the
//   sentence window together), also for the recording with a 3 MB cover picture in an ID3v2 tag and for
//   one without the encoder's tag in its first frame;
// - bytes read from the lesson recording while playing, against the bytes of the MPEG frames of the
//   audio heard meanwhile (the output's frames that were not silent).
// Targets: no output callback over its period at any delay; the window thread waits at most 5 ms while
// stepping and playing; opening at most 250 ms for the tagged file with a 3 MB cover and 600 ms for the
// untagged one (20 ms per call); at most twice the audio's bytes read while playing.
//
// The sound card's pace: SDL's dummy and disk drivers both sleep a fixed 5 ms after each callback, so
// their thread calls back at 5 ms plus the render plus the sleep's lateness (10% slower than real time
// on a busy machine). The cases use the disk driver writing to /dev/null with that sleep off, and the
// paced device makes SDL's thread wait for each block's time as a sound card with a buffer of two blocks
// does: one block every period, a late wake-up caught up within the buffer, and after a render that ran
// past it the card starts again from the late block (the time over is lost, not caught up). The table
// shows the pace reached. Every figure is wall time: on a busy machine they show its load too, so the
// load average is printed with them.
//
// Run without arguments; under four minutes (most of it the play, and the slow openings).
#include "common/lesson_text.h"
#include "common/text_holder.h"
#include "forms/qt/qt_backend.h"
#include "mainwindow/main_window.h"
#include "media/device.h"
#include "media/media.h"
#include "media/sdl/sdl_device.h"
#include "program/program.h"
#include "runtime/convert.h"
#include "sentence/sentence_window.h"
#include "shared/child_case.h"
#include "shared/load_average.h"
#include "shared/long_mp3.h"
#include "shared/paced_output.h"
#include "shared/sample_folder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMetaEnum>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSentences = 150;
constexpr double kLessonSeconds = 600;
constexpr int kSteps = 20;
constexpr int kStepGapMs = 300;
constexpr int kSettleMs = 1000; // the first paints and the first read, before the learner steps
constexpr int kPlayMs = 20'000;
constexpr int kCoverBytes = 3'000'000;
constexpr unsigned kCaseTimeLimitSeconds = 150;
// The text of the paths the shim slows down: every lesson recording of the course.
constexpr const char* kSlowPathText = "/sound/";

// Targets.
constexpr double kWindowWaitTargetMs = 5;
constexpr double kOpenCoverTargetMs = 250;
constexpr double kOpenUntaggedTargetMs = 600;
constexpr double kReadRatioTarget = 2;

double msSince(Clock::time_point from, Clock::time_point to = Clock::now()) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// ---------------------------------------------------------------------------------------------------
// The MP3 files

std::vector<unsigned char> readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool writeBytes(const fs::path& file, const std::vector<unsigned char>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Where the parts of an MPEG-1 Layer III file lie: the ID3v2 tag before it, the encoder's tag frame
// (Xing or Info) if the first frame is one, and the audio frames after it.
struct Mp3Layout {
    std::size_t id3v2Bytes = 0;
    std::optional<std::size_t> tagFrameAt; // the first frame, when it holds the encoder's tag
    std::size_t tagFrameBytes = 0;
    bool lameFields = false; // the tag frame carries the encoder's gapless fields
    std::size_t audioBytes = 0;
    long audioFrames = 0;
    int rate = 0;
    double seconds() const { return rate > 0 ? static_cast<double>(audioFrames) * 1152 / rate : 0; }
    double audioBytesPerSecond() const {
        return seconds() > 0 ? static_cast<double>(audioBytes) / seconds() : 0;
    }
};

// The length of an MPEG-1 Layer III frame whose header starts at `at` (0: not such a header).
std::size_t frameLength(const std::vector<unsigned char>& b, std::size_t at, int* rate = nullptr) {
    static constexpr int kKbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static constexpr int kRates[] = {44100, 48000, 32000, 0};
    if (at + 4 > b.size() || b[at] != 0xFF || (b[at + 1] & 0xFE) != 0xFA) return 0; // MPEG-1, Layer III
    const int kbps = kKbps[b[at + 2] >> 4];
    const int r = kRates[(b[at + 2] >> 2) & 3];
    if (kbps == 0 || r == 0) return 0;
    if (rate) *rate = r;
    return static_cast<std::size_t>(144 * kbps * 1000 / r + ((b[at + 2] >> 1) & 1));
}

Mp3Layout layoutOf(const std::vector<unsigned char>& b) {
    Mp3Layout layout;
    std::size_t at = 0;
    if (b.size() >= 10 && std::memcmp(b.data(), "ID3", 3) == 0) {
        const std::size_t size = (std::size_t{b[6]} << 21) | (std::size_t{b[7]} << 14) |
                                 (std::size_t{b[8]} << 7) | std::size_t{b[9]};
        layout.id3v2Bytes = 10 + size + ((b[5] & 0x10) ? 10 : 0);
        at = layout.id3v2Bytes;
    }
    bool first = true;
    for (std::size_t length; (length = frameLength(b, at, &layout.rate)) > 0 && at + length <= b.size();
         at += length) {
        if (first) {
            first = false;
            const std::size_t sideInfo = (b[at + 3] >> 6) == 3 ? 17 : 32; // mono : stereo
            const std::size_t tag = at + 4 + sideInfo;
            if (tag + 4 <= b.size() &&
                (std::memcmp(&b[tag], "Xing", 4) == 0 || std::memcmp(&b[tag], "Info", 4) == 0)) {
                layout.tagFrameAt = at;
                layout.tagFrameBytes = length;
                const auto* end = b.data() + at + length;
                layout.lameFields = std::search(b.data() + tag, end, "LAME", "LAME" + 4) != end;
                continue;
            }
        }
        layout.audioBytes += length;
        ++layout.audioFrames;
    }
    return layout;
}

// The file with an ID3v2.3 tag before it holding a title and a front-cover picture of `pictureBytes`
// (a JPEG header, then noise, as a photo's data looks to a parser).
std::vector<unsigned char> withCover(const std::vector<unsigned char>& mp3, std::size_t pictureBytes) {
    auto frame = [](const char* id, const std::vector<unsigned char>& data) {
        std::vector<unsigned char> f(id, id + 4);
        const auto n = static_cast<std::uint32_t>(data.size());
        for (int shift : {24, 16, 8, 0})
            f.push_back(static_cast<unsigned char>(n >> shift));
        f.push_back(0);
        f.push_back(0);
        f.insert(f.end(), data.begin(), data.end());
        return f;
    };
    std::vector<unsigned char> title = {0};
    for (const char* c = "Lesson 1"; *c; ++c)
        title.push_back(static_cast<unsigned char>(*c));
    std::vector<unsigned char> picture = {0};
    for (const char* c = "image/jpeg"; *c; ++c)
        picture.push_back(static_cast<unsigned char>(*c));
    picture.insert(picture.end(), {0, 3, 0}); // end of the type, front cover, no description
    picture.insert(picture.end(), {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0});
    std::mt19937 noise(7);
    while (picture.size() < pictureBytes)
        picture.push_back(static_cast<unsigned char>(noise()));
    picture.insert(picture.end(), {0xFF, 0xD9});

    std::vector<unsigned char> frames = frame("TIT2", title);
    const auto apic = frame("APIC", picture);
    frames.insert(frames.end(), apic.begin(), apic.end());
    const auto size = static_cast<std::uint32_t>(frames.size());
    std::vector<unsigned char> out = {'I', 'D', '3', 3, 0, 0};
    for (int shift : {21, 14, 7, 0})
        out.push_back(static_cast<unsigned char>((size >> shift) & 0x7F));
    out.insert(out.end(), frames.begin(), frames.end());
    out.insert(out.end(), mp3.begin(), mp3.end());
    return out;
}

// The file without the frame of the encoder's tag: a decoder must find its length by reading it.
std::vector<unsigned char> withoutEncoderTag(const std::vector<unsigned char>& mp3, const Mp3Layout& layout) {
    std::vector<unsigned char> out = mp3;
    if (layout.tagFrameAt) {
        const auto from = out.begin() + static_cast<std::ptrdiff_t>(*layout.tagFrameAt);
        out.erase(from, from + static_cast<std::ptrdiff_t>(layout.tagFrameBytes));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------
// The lesson text: 150 sentences of four seconds each, the same marks in both voices.

bool writeLessonText(const fs::path& file) {
    static const char16_t* const kWords[] = {u"the", u"learner", u"listens", u"to",      u"every", u"word",
                                             u"of",  u"this",    u"long",    u"lesson",  u"and",   u"repeats",
                                             u"it",  u"slowly",  u"after",   u"teacher", u"again", u"today"};
    constexpr int kWordCount = static_cast<int>(std::size(kWords));
    const double span = kLessonSeconds / kSentences;
    rt::Text lesson = u"*";
    for (int k = 1; k <= kSentences; ++k) {
        common::SentenceRecord record;
        record.EnglishText = u"Sentence " + rt::CStr(k);
        for (int w = 0; w < 6 + k % 7; ++w)
            record.EnglishText += rt::Text(u" ") + kWords[(k * 5 + w * 3) % kWordCount];
        record.EnglishText += u".";
        record.ChineseText = u"这是长课文的第" + rt::CStr(k) + u"句。";
        record.ScoreHistory = u"000";
        record.NoteText = u" ";
        const rt::Text start = common::timeText((k - 1) * span + 0.1);
        const rt::Text end = common::timeText(k * span - 0.1);
        record.UkStart = record.UsStart = start;
        record.UkEnd = record.UsEnd = end;
        lesson += record.joined() + u"*";
    }
    common::TextHolder holder;
    holder.setText(lesson);
    return holder.save(file).ok();
}

// ---------------------------------------------------------------------------------------------------
// The probes, inside a case's process

enum Phase { Opening, Settling, Stepping, Playing, Done, kPhases };
std::atomic<int> currentPhase{Opening};

bool measuredPhase(int phase) {
    return phase == Stepping || phase == Playing;
}

// Every render of the mixer on the paced SDL output timed and counted, by the phase it began in.
class RenderCounters {
public:
    struct Figures {
        long callbacks = 0;
        long overruns = 0;
        double worstMs = 0;
        double lostMs = 0;
        long frames = 0;
        long heardFrames = 0; // frames of the output that were not silent
    };

    // `inner` paced as a sound card, counting into these counters (which must outlive it).
    std::unique_ptr<bench::PacedOutput> pace(std::unique_ptr<media::AudioDevice> inner) {
        return std::make_unique<bench::PacedOutput>(
            std::move(inner), bench::RunsDry::LateEnd,
            [this](const bench::PacedBlock& block) { count(block); },
            [this] { phase_ = currentPhase.load(); });
    }

    Figures figures(std::initializer_list<int> phases) const {
        Figures f;
        for (int p : phases) {
            const Counters& c = counters_[static_cast<std::size_t>(p)];
            f.callbacks += c.callbacks.load();
            f.overruns += c.overruns.load();
            f.worstMs = std::max(f.worstMs, static_cast<double>(c.worstNs.load()) / 1e6);
            f.lostMs += static_cast<double>(c.lostNs.load()) / 1e6;
            f.frames += c.frames.load();
            f.heardFrames += c.heardFrames.load();
        }
        return f;
    }

private:
    // Written only by the device's thread; read by the window thread once the phases are over.
    struct Counters {
        std::atomic<long> callbacks{0}, overruns{0}, frames{0}, heardFrames{0};
        std::atomic<std::int64_t> worstNs{0}, lostNs{0};
    };

    void count(const bench::PacedBlock& block) {
        Counters& c = counters_[static_cast<std::size_t>(phase_)];
        const std::int64_t period = block.period.count();
        const std::int64_t took =
            std::chrono::duration_cast<std::chrono::nanoseconds>(block.end - block.start).count();
        c.callbacks.store(c.callbacks.load() + 1);
        c.frames.store(c.frames.load() + block.frames);
        if (took > period) {
            c.overruns.store(c.overruns.load() + 1);
            c.lostNs.store(c.lostNs.load() + took - period);
        }
        if (took > c.worstNs.load()) c.worstNs.store(took);
        long heard = 0;
        const float* out = block.samples;
        for (int i = 0; i < block.frames; ++i)
            if (out[2 * i] != 0.0F || out[2 * i + 1] != 0.0F) ++heard;
        c.heardFrames.store(c.heardFrames.load() + heard);
    }

    std::array<Counters, kPhases> counters_;
    int phase_ = Opening; // the phase the render under way began in (the device's thread only)
};

// The application, timing every event it dispatches on the window thread while the learner steps and
// plays (the outermost dispatch only: an event sent from inside another is part of that one's time).
class ProbedApplication final : public QApplication {
public:
    ProbedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override {
        struct Depth {
            int& depth;
            explicit Depth(int& d) : depth(++d) {}
            ~Depth() { --depth; }
        } depth{depth_};
        if (depth_ > 1 || !measuredPhase(currentPhase.load())) return QApplication::notify(receiver, event);
        // Taken before the dispatch, which may delete the receiver.
        const QEvent::Type type = event->type();
        const char* receiverClass = receiver ? receiver->metaObject()->className() : "?";
        const auto t0 = Clock::now();
        const bool handled = QApplication::notify(receiver, event);
        const double ms = msSince(t0);
        // Painting is timed apart: it holds the thread as long on any storage (and longer on a busy
        // machine), while the player calls run in the other events (timers, keys, posted calls).
        const bool painting = type == QEvent::UpdateRequest || type == QEvent::Paint ||
                              type == QEvent::UpdateLater || type == QEvent::Expose;
        if (!painting) longestOtherMs = std::max(longestOtherMs, ms);
        if (ms > longestEventMs) {
            longestEventMs = ms;
            const char* typeName = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
            longestEvent = (typeName ? std::string(typeName) : std::to_string(static_cast<int>(type))) +
                           " to " + receiverClass;
        }
        return handled;
    }

    double longestEventMs = 0;
    std::string longestEvent;
    double longestOtherMs = 0; // the longest event other than painting

private:
    int depth_ = 0;
};

// A thread that posts a no-op to the window thread every millisecond; each records how late it ran.
class WindowThreadPinger {
public:
    WindowThreadPinger()
        : thread_([this] {
              while (!stop_.load()) {
                  const auto posted = Clock::now();
                  QMetaObject::invokeMethod(
                      qApp,
                      [this, posted] {
                          if (measuredPhase(currentPhase.load())) lateMs_.push_back(msSince(posted));
                      },
                      Qt::QueuedConnection);
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          }) {}
    ~WindowThreadPinger() { finish(); }

    void finish() {
        stop_.store(true);
        if (thread_.joinable()) thread_.join();
    }
    // How late the no-ops ran, in ms (read on the window thread).
    std::vector<double> lateness() const { return lateMs_; }

private:
    std::vector<double> lateMs_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The shim's counters, when it is preloaded.
std::uint64_t shimCounter(const char* name) {
    using Counter = std::uint64_t (*)();
    auto* fn = reinterpret_cast<Counter>(dlsym(RTLD_DEFAULT, name));
    return fn ? fn() : 0;
}

bool shimLoaded() {
    return dlsym(RTLD_DEFAULT, "tavrimo_slow_bytes_read") != nullptr;
}

// A key pressed and released in `window`, delivered as the window system does: to the widget that has
// the window's focus.
void postKey(QWidget* window, Qt::Key key) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

// One case in this process: prints its figures as "name=value" lines. `full`: the steps and the play
// too, otherwise the opening only.
int runCase(const fs::path& folder, bool full) {
    alarm(kCaseTimeLimitSeconds); // a case that hangs ends instead of holding the whole run
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_NO_SIGNAL_HANDLERS", "1");
    bench::useUnpacedDiskDriver();

    // Qt's notes on the offscreen platform would drown the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    int argc = 1;
    char name[] = "bench_slow_storage";
    char* argv[] = {name, nullptr};
    ProbedApplication qtApplication(argc, argv);
    forms::qt::QtBackend backend;
    std::string error;
    auto sdl = media::SdlOutput::open(&error);
    if (!sdl) {
        std::fprintf(stderr, "no SDL output: %s\n", error.c_str());
        return 1;
    }
    std::printf("driver=%s\n", sdl->driver().c_str());
    RenderCounters renders;
    auto pacedOutput = renders.pace(std::move(sdl));
    const int rate = pacedOutput->sampleRate();
    media::Media sound(backend.clock(), std::move(pacedOutput));
    tavrimo::Program program(backend, sound, sys::ProgramFolder(folder));

    // Opening: the program's entry (the automatic login to the main window), then a click on "句子".
    const std::uint64_t bytesBefore = shimCounter("tavrimo_slow_bytes_read");
    const std::uint64_t callsBefore = shimCounter("tavrimo_slow_calls");
    const auto t0 = Clock::now();
    program.start();
    const double startMs = msSince(t0);
    tavrimo::Form6& main = program.form6();
    (void)main.Check2.setValue(forms::vbUnchecked); // no step on into lesson 2
    (void)main.Label12(1).setCaption(u"0");         // no usage tips
    (void)main.Label8(7).setCaption(u"1");          // from sentence 1
    forms::Input& learner = program.app().input();
    learner.mouseDown(main.Command1, forms::vbLeftButton, 0, 30, 30);
    learner.mouseUp(main.Command1, forms::vbLeftButton, 0, 30, 30);
    const double openMs = msSince(t0);
    const std::uint64_t bytesOpened = shimCounter("tavrimo_slow_bytes_read");
    const std::uint64_t callsOpened = shimCounter("tavrimo_slow_calls");

    tavrimo::Form1& sentences = program.form1();
    QWidget* window = backend.widgetOf(sentences);
    if (!sentences.Visible() || !window) {
        std::fprintf(stderr, "the sentence window is not shown\n");
        return 1;
    }
    bool opened = false;
    for (const auto& entry : sound.log()) {
        if (entry.text.rfind("open ", 0) == 0 && entry.text.find(".mp3") != std::string::npos &&
            entry.text.find("(missing)") == std::string::npos)
            opened = true;
    }
    if (!opened) {
        std::fprintf(stderr, "the lesson recording was not opened\n");
        return 1;
    }
    std::printf("open_ms=%.1f\nopen_start_ms=%.1f\nread_open=%llu\ncalls_open=%llu\n", openMs, startMs,
                static_cast<unsigned long long>(bytesOpened - bytesBefore),
                static_cast<unsigned long long>(callsOpened - callsBefore));

    if (full) {
        WindowThreadPinger pinger;
        std::array<Clock::time_point, kPhases> began{};
        std::array<std::uint64_t, kPhases> readAt{};
        auto enter = [&](Phase phase) {
            began[phase] = Clock::now();
            readAt[phase] = shimCounter("tavrimo_slow_bytes_read");
            currentPhase.store(phase);
        };
        enter(Settling);
        int steps = 0;
        rt::Text sentenceAfterSteps;
        std::function<void()> step = [&] {
            if (steps == 0) enter(Stepping);
            postKey(window, Qt::Key_PageDown);
            if (++steps < kSteps) {
                QTimer::singleShot(kStepGapMs, step);
                return;
            }
            // After the last step has been handled: sentence mode plays on by itself.
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    sentenceAfterSteps = sentences.Label7.Caption();
                    enter(Playing);
                    QTimer::singleShot(kPlayMs, [&] {
                        enter(Done);
                        QCoreApplication::exit(0);
                    });
                },
                Qt::QueuedConnection);
        };
        QTimer::singleShot(kSettleMs, step);
        program.app().run();
        pinger.finish();

        const RenderCounters::Figures heard = renders.figures({Stepping, Playing});
        const RenderCounters::Figures playing = renders.figures({Playing});
        const RenderCounters::Figures stepping = renders.figures({Stepping});
        const RenderCounters::Figures before = renders.figures({Opening, Settling});
        std::vector<double> late = pinger.lateness();
        std::sort(late.begin(), late.end());
        const double wallMs = msSince(began[Stepping], began[Done]);
        std::printf("sentence_after_steps=%s\n", rt::toUtf8(sentenceAfterSteps).c_str());
        std::printf("callbacks=%ld\noverruns=%ld\nworst_callback_ms=%.2f\nlost_ms=%.1f\nwall_ms=%.0f\n",
                    heard.callbacks, heard.overruns, heard.worstMs, heard.lostMs, wallMs);
        std::printf("pace=%.3f\n", static_cast<double>(heard.frames) / rate * 1000 / std::max(1.0, wallMs));
        std::printf("opening_overruns=%ld\nopening_worst_callback_ms=%.2f\n", before.overruns,
                    before.worstMs);
        std::printf("pings=%zu\n", late.size());
        if (!late.empty()) {
            std::printf("wait_worst_ms=%.2f\nwait_p99_ms=%.2f\n", late.back(),
                        late[std::min(late.size() - 1, late.size() * 99 / 100)]);
        }
        std::printf("event_worst_ms=%.2f\nevent_worst=%s\nevent_other_ms=%.2f\n",
                    qtApplication.longestEventMs, qtApplication.longestEvent.c_str(),
                    qtApplication.longestOtherMs);
        std::printf("heard_step_s=%.2f\nheard_play_s=%.2f\n",
                    static_cast<double>(stepping.heardFrames) / rate,
                    static_cast<double>(playing.heardFrames) / rate);
        std::printf("read_step=%llu\nread_play=%llu\n",
                    static_cast<unsigned long long>(readAt[Playing] - readAt[Stepping]),
                    static_cast<unsigned long long>(readAt[Done] - readAt[Playing]));
    }
    std::printf("shim=%d\ncalls=%llu\nmaps=%llu\n", shimLoaded() ? 1 : 0,
                static_cast<unsigned long long>(shimCounter("tavrimo_slow_calls")),
                static_cast<unsigned long long>(shimCounter("tavrimo_slow_maps")));
    std::fflush(stdout);
    // The figures are out; how long the teardown takes on slow storage is not measured here.
    std::_Exit(0);
}

// ---------------------------------------------------------------------------------------------------
// The parent: the files, the cases, the table

using Figures = std::map<std::string, std::string>;

// Runs one case in a fresh process, with the shim preloaded when `delayMs` > 0; its figures, empty
// when it failed.
Figures runChild(const char* self, const fs::path& folder, int delayMs, bool full) {
    std::vector<std::pair<std::string, std::string>> env;
    if (delayMs > 0)
        env = {{"LD_PRELOAD", TAVRIMO_SLOW_STORAGE_SHIM},
               {"TAVRIMO_SLOW_PATH", kSlowPathText},
               {"TAVRIMO_SLOW_DELAY_MS", std::to_string(delayMs)}};
    const std::optional<std::string> out =
        bench::runCase(self, {full ? "full" : "open", folder.string()}, env);
    if (!out) {
        std::fprintf(stderr, "case %d ms (%s) failed\n", delayMs, full ? "full" : "opening");
        return {};
    }
    Figures figures;
    std::istringstream lines(*out);
    for (std::string line; std::getline(lines, line);) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) figures[line.substr(0, eq)] = line.substr(eq + 1);
    }
    if (delayMs > 0 && figures["shim"] != "1") {
        std::fprintf(stderr, "the slow-storage shim was not loaded\n");
        return {};
    }
    return figures;
}

std::string text(const Figures& f, const std::string& key) {
    auto it = f.find(key);
    return it == f.end() ? "?" : it->second;
}

double number(const Figures& f, const std::string& key) {
    auto it = f.find(key);
    return it == f.end() ? -1 : std::atof(it->second.c_str());
}

// Puts `mp3` in place of lesson 1's recording in both voices.
bool installRecording(const fs::path& folder, const std::vector<unsigned char>& mp3) {
    return writeBytes(folder / "sound" / "1" / "1.mp3", mp3) &&
           writeBytes(folder / "sound" / fs::u8path("第1册") / "I-01.mp3", mp3);
}

void describe(const char* name, const std::vector<unsigned char>& mp3) {
    const Mp3Layout l = layoutOf(mp3);
    std::printf("  %-26s %5.1f MB, ID3v2 tag %7.1f kB, encoder tag %s, %.1f s of audio in %ld frames\n", name,
                static_cast<double>(mp3.size()) / 1e6, static_cast<double>(l.id3v2Bytes) / 1e3,
                l.tagFrameAt ? (l.lameFields ? "with the gapless fields" : "without the gapless fields")
                             : "none",
                l.seconds(), l.audioFrames);
}

// The steps and the play at each delay: one row per case, then what each case saw besides.
void printPlayingTable(const std::map<int, Figures>& cases, double audioBytesPerSecond) {
    std::printf("per call  callbacks over  worst   sound   window thread wait  longest event ms  opening  "
                "read / heard\n");
    std::printf("          their period    cb ms   lost ms  worst ms   p99 ms    all  but paint     ms   "
                "stepping playing\n");
    std::printf("target          0                           %5.0f                      %5.0f                "
                "   <= %.0fx\n",
                kWindowWaitTargetMs, kWindowWaitTargetMs, kReadRatioTarget);
    for (const auto& [delay, f] : cases) {
        if (f.empty()) {
            std::printf("%5d ms  (failed)\n", delay);
            continue;
        }
        // The bytes read against the MPEG frames of the audio heard meanwhile (the shim's count).
        auto ratio = [&](const char* read, const char* heard) {
            char cell[16] = "-";
            const double audio = number(f, heard) * audioBytesPerSecond;
            if (delay > 0 && audio > 0) std::snprintf(cell, sizeof cell, "%.1fx", number(f, read) / audio);
            return std::string(cell);
        };
        std::printf("%5d ms  %5.0f of %-5.0f %7.1f %8.0f %9.1f %8.1f %6.1f %9.1f %8.0f %8s %7s\n", delay,
                    number(f, "overruns"), number(f, "callbacks"), number(f, "worst_callback_ms"),
                    number(f, "lost_ms"), number(f, "wait_worst_ms"), number(f, "wait_p99_ms"),
                    number(f, "event_worst_ms"), number(f, "event_other_ms"), number(f, "open_ms"),
                    ratio("read_step", "heard_step_s").c_str(), ratio("read_play", "heard_play_s").c_str());
    }
    std::printf("\n");
    for (const auto& [delay, f] : cases) {
        if (f.empty()) continue;
        std::printf(
            "%2d ms: %s driver, output at %.3f x real time; sentence %s after the steps; %.1f s heard "
            "while stepping, %.1f s while playing;\n       longest event: %s; while opening: %.0f "
            "overruns, worst callback %.1f ms",
            delay, text(f, "driver").c_str(), number(f, "pace"), text(f, "sentence_after_steps").c_str(),
            number(f, "heard_step_s"), number(f, "heard_play_s"), text(f, "event_worst").c_str(),
            number(f, "opening_overruns"), number(f, "opening_worst_callback_ms"));
        if (delay > 0)
            std::printf(
                "; %s calls on the recording in all, %.1f MB read while stepping, %.1f MB while playing",
                text(f, "calls").c_str(), number(f, "read_step") / 1e6, number(f, "read_play") / 1e6);
        if (number(f, "maps") > 0)
            std::printf("; MAPPED %s times (bytes read through a mapping are not counted)",
                        text(f, "maps").c_str());
        if (text(f, "sentence_after_steps") != rt::toUtf8(rt::CStr(1 + kSteps)))
            std::printf("; NOT ALL STEPS TAKEN");
        std::printf("\n");
    }
}

// The best of a few openings of each form of the recording, without and with slow storage.
bool printOpeningTable(const char* self, const fs::path& folder,
                       const std::vector<std::pair<const char*, const std::vector<unsigned char>*>>& files) {
    constexpr int kRuns = 3;
    constexpr int kDelay = 20;
    std::printf("\nopening: start-up and the sentence window to its first read, ms (best of %d runs)\n",
                kRuns);
    std::printf(
        "                                    0 ms per call   %d ms per call   calls   MB read   target\n",
        kDelay);
    for (const auto& [name, mp3] : files) {
        if (!installRecording(folder, *mp3)) return false;
        double best[2] = {-1, -1};
        Figures slowest;
        for (int k = 0; k < 2; ++k) {
            for (int run = 0; run < kRuns; ++run) {
                const Figures f = runChild(self, folder, k == 0 ? 0 : kDelay, false);
                const double ms = number(f, "open_ms");
                if (ms >= 0 && (best[k] < 0 || ms < best[k])) {
                    best[k] = ms;
                    if (k == 1) slowest = f;
                }
            }
        }
        const double target = mp3 == files[1].second   ? kOpenCoverTargetMs
                              : mp3 == files[2].second ? kOpenUntaggedTargetMs
                                                       : 0;
        char targetCell[16] = "-";
        if (target > 0) std::snprintf(targetCell, sizeof targetCell, "<= %.0f", target);
        std::printf("  %-32s %12.0f %16.0f %9.0f %9.1f   %s\n", name, best[0], best[1],
                    number(slowest, "calls_open"), number(slowest, "read_open") / 1e6, targetCell);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--case")
        return runCase(argv[3], std::string(argv[2]) == "full");

    bench::SampleFolder folder("tavrimo-bench-slow-");
    const fs::path made = folder.path() / "long.mp3";
    std::printf("making a 10-minute 44.1 kHz stereo MP3 of 128 kbit/s and a lesson text of %d sentences...\n",
                kSentences);
    if (!bench::writeLongMp3(made) ||
        !writeLessonText(folder.path() / "user" / fs::u8path("默认用户") / "book" / "1" / "1.knt")) {
        std::fprintf(stderr, "cannot write the lesson\n");
        return 1;
    }
    const std::vector<unsigned char> tagged = readBytes(made);
    fs::remove(made);
    const Mp3Layout layout = layoutOf(tagged);
    if (!layout.tagFrameAt || layout.audioFrames == 0) {
        std::fprintf(stderr, "the encoder wrote no tag frame: the untagged case would be the same file\n");
        return 1;
    }
    const std::vector<unsigned char> covered = withCover(tagged, kCoverBytes);
    const std::vector<unsigned char> untagged = withoutEncoderTag(tagged, layout);
    std::printf("load average %s on %u cores\n", bench::loadAverage().c_str(),
                std::thread::hardware_concurrency());
    std::printf("lesson 1's recording (both voices), in three forms:\n");
    describe("encoder tag", tagged);
    describe("encoder tag, 3 MB cover", covered);
    describe("no encoder tag", untagged);

    std::printf("\nslow storage: every call on the lesson recordings takes the delay longer (the shim);\n"
                "the sentence window opened, %d steps %d ms apart, then %d s of sentence mode playing on\n\n",
                kSteps, kStepGapMs, kPlayMs / 1000);
    if (!installRecording(folder.path(), tagged)) return 1;
    // Warm-up, so that the first case does not pay for the file system's cold caches.
    (void)runChild(argv[0], folder.path(), 0, false);
    std::map<int, Figures> cases;
    for (int delay : {0, 5, 20, 50})
        cases[delay] = runChild(argv[0], folder.path(), delay, true);
    printPlayingTable(cases, layout.audioBytesPerSecond());

    if (!printOpeningTable(argv[0], folder.path(),
                           {{"encoder tag", &tagged},
                            {"encoder tag, 3 MB cover picture", &covered},
                            {"no encoder tag", &untagged}}))
        return 1;
    return 0;
}
