/*
 * Runs one parsed scenario against a headless session. Run executes the commands in order: setup
 * commands fill setup_ before start or restart, window commands drive input into the running
 * program, and expect commands read values back and compare them with compareValues. The program
 * folder is made on first use, in a fresh temporary directory, and is copied from the sample
 * folder or a chosen folder, or left empty. A failing step throws StepFailure, which go turns into
 * "line N: message". Whatever the outcome, the session is then reset and the temporary folder
 * removed.
 */
#include "runner.h"

#include "common/text_holder.h"
#include "expect.h"
#include "forms/headless/input_driver.h"
#include "runtime/convert.h"
#include "runtime/gbk.h"
#include "session.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <sstream>

namespace scenario {
namespace fs = std::filesystem;
namespace {

// A failed step of a scenario: the message after "line N: ".
struct StepFailure {
    // Only the text; go adds the line of the command that was executing.
    std::string message;
};

// Every check in this file ends its step this way: the throw unwinds out of execute into go, so
// nothing after the fail in that command, and no later command, runs.
[[noreturn]] void fail(std::string message) {
    throw StepFailure{std::move(message)};
}

// Gives messages of the form "expected X, got Y", which the expect checks share.
[[noreturn]] void failExpect(const std::string& expected, const std::string& got) {
    fail("expected " + expected + ", got " + got);
}

std::string utf8(rt::TextView text) {
    return rt::toUtf8(text);
}

rt::Text text16(const std::string& text) {
    return rt::fromUtf8(text);
}

// A word that is not numeric fails the step and names what was wanted, e.g. number("abc", "dpi")
// fails with dpi must be a number, not "abc". Callers that cast to int drop any fraction.
double number(const std::string& word, const char* what) {
    rt::Text t = text16(word);
    if (!rt::IsNumeric(t)) fail(std::string(what) + " must be a number, not \"" + word + "\"");
    return rt::Val(t);
}

// "Form1.Label1(3).Caption" -> window "Form1", control "Label1", index 3, property "Caption".
struct Reference {
    std::string window;
    std::string control; // empty: the window itself
    // Set only when the control part ends in "(i)"; unset asks for a control that is not indexed.
    std::optional<int> index;
    std::string member; // property or variable; may be empty for click targets
};

// Splits a dotted reference. With `memberLast` the last part is a property or variable name.
Reference parseReference(const std::string& text, bool memberLast) {
    std::vector<std::string> parts;
    std::string part;
    int depth = 0;
    // Dots inside parentheses do not split, so "F.C(1.5).P" gives the three parts F, C(1.5) and P.
    for (char c : text) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == '.' && depth == 0) {
            parts.push_back(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    parts.push_back(part);
    Reference ref;
    ref.window = parts[0];
    size_t next = 1;
    // With memberLast the last part is kept for the member, so at most one part can name a
    // control. For example, "Form1.Label1(3).Caption" has three parts, controlEnd is 2, and
    // parts[1] is the control.
    size_t controlEnd = memberLast ? parts.size() - 1 : parts.size();
    // parts is never empty, so parts.size() - 1 above cannot wrap. A bare window name cannot name
    // a member.
    if (memberLast && parts.size() < 2) fail("\"" + text + "\" names no property or variable");
    if (next < controlEnd) {
        std::string c = parts[next++];
        auto open = c.find('(');
        if (open != std::string::npos) {
            if (c.back() != ')') fail("bad index in \"" + text + "\"");
            // The index is the text between "(" and the final ")": in "Label1(3)" open is 6, and
            // substr(7, 9 - 6 - 2) is "3".
            ref.index = static_cast<int>(number(c.substr(open + 1, c.size() - open - 2), "an index"));
            c.resize(open);
        }
        ref.control = c;
    }
    // A further part before the member, as in "F.C.D.P", is refused here rather than ignored.
    if (next < controlEnd) fail("\"" + text + "\" has too many parts");
    if (memberLast) ref.member = parts.back();
    return ref;
}

std::string valueText(const forms::Value& value) {
    return utf8(value.toText());
}

// A path as a scenario writes it, with "/" or "\\" between its parts, in the design's form.
rt::Text designPath(const std::string& path) {
    rt::Text t = text16(path);
    // Scenarios may write "/", but the program folder resolves design paths with "\".
    std::replace(t.begin(), t.end(), u'/', u'\\');
    return t;
}

// A design path or folder-relative path given in a scenario, refused when it would leave the folder.
fs::path folderPath(const fs::path& folder, const std::string& path) {
    sys::ProgramFolder pf(folder);
    // Resolution asks for write access, and any error it reports fails the step with that error's
    // text.
    auto resolved = pf.resolve(designPath(path), sys::Access::Write);
    if (!resolved) fail("path \"" + path + "\": " + resolved.error());
    return *resolved;
}

// A path as scenarios show it: relative to the program folder, with "/".
std::string shownPath(const fs::path& folder, const fs::path& path) {
    std::error_code ec;
    fs::path relative = fs::path(path).lexically_relative(folder);
    // lexically_relative gives an empty path when no relative form exists, and one starting with
    // ".." for a path outside the folder. In both cases the full path is shown, in generic form
    // with "/".
    if (relative.empty() || relative.native().starts_with("..")) return path.generic_string();
    (void)ec;
    return relative.generic_string();
}

class Run {
public:
    // Only references are kept, so the scenario and the options must outlive the Run; runScenario
    // keeps both for the whole call.
    Run(const Scenario& scenario, const RunnerOptions& options) : scenario_(scenario), options_(options) {}

    ScenarioResult go() {
        ScenarioResult result;
        result.name = scenario_.name;
        // Starts at the scenario's own line and follows each command, so a failure is reported at
        // the command that was executing.
        int line = scenario_.line;
        try {
            for (const Command& command : scenario_.commands) {
                line = command.line;
                execute(command);
            }
            result.passed = true;
        } catch (const StepFailure& f) {
            result.failure = "line " + std::to_string(line) + ": " + f.message;
        } catch (const std::exception& e) {
            // Standard exceptions, from the program or from filesystem calls, also become a failed
            // result instead of ending the whole run.
            result.failure = "line " + std::to_string(line) + ": " + e.what();
        }
        // This runs after success and after failure alike. The session is reset before cleanUp, so
        // the folder is removed only after the session made over it is gone.
        session_.reset();
        cleanUp();
        return result;
    }

private:
    // The setup verbs only change setup_, which takes effect at the next start or restart. Any
    // verb not known here goes to windowCommand, which needs a running program.
    void execute(const Command& c) {
        const auto& w = c.words;
        const std::string& verb = w[0];
        // Counts the words after the verb, so need(2) wants exactly three words.
        auto need = [&](size_t n) {
            if (w.size() != n + 1)
                fail(verb + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s"));
        };
        if (verb == "folder") {
            need(1);
            // folder() makes the folder once, reading folderChoice_ only then, so a choice made
            // after that point could no longer apply.
            if (folderReady()) fail("folder must come before the program folder is used");
            folderChoice_ = w[1];
        } else if (verb == "date") {
            need(1);
            // date, dpi, screen and workarea change nothing in a program already running; they are
            // read at the next start or restart.
            setup_.date = parseDate(w[1]);
        } else if (verb == "dpi") {
            need(1);
            setup_.dpi = static_cast<int>(number(w[1], "dpi"));
        } else if (verb == "screen") {
            need(2);
            setup_.widthPx = static_cast<int>(number(w[1], "the width"));
            setup_.heightPx = static_cast<int>(number(w[2], "the height"));
        } else if (verb == "workarea") {
            need(4);
            std::array<int, 4> area{};
            for (size_t i = 0; i < 4; ++i)
                area[i] = static_cast<int>(number(w[i + 1], "the work area"));
            setup_.workArea = area;
        } else if (verb == "pointer") {
            need(2);
            // Unlike the setup verbs, pointer acts on the running backend at once, and fails
            // before start.
            running().backend().setCursorPosition(static_cast<int>(number(w[1], "X")),
                                                  static_cast<int>(number(w[2], "Y")));
        } else if (verb == "engine-missing") {
            need(1);
            if (w[1] == "wmp")
                setup_.mediaPlayerMissing = true;
            else if (w[1] == "real")
                setup_.realAudioMissing = true;
            else
                fail("engine-missing takes wmp or real");
        } else if (verb == "capture-missing") {
            need(0);
            setup_.captureMissing = true;
        } else if (verb == "write" || verb == "write-rtf") {
            need(2);
            // folderPath calls folder(), so writing a file also fixes the program folder and a
            // later "folder" command fails.
            fs::path path = folderPath(folder(), w[1]);
            fs::create_directories(path.parent_path());
            std::string bytes =
                verb == "write" ? rt::gbkEncode(text16(w[2])) : common::textToRtf(text16(w[2]));
            auto written = sys::writeFileAtomically(path, bytes);
            if (!written) fail("cannot write " + w[1] + ": " + written.error());
        } else if (verb == "remove") {
            need(1);
            std::error_code ec;
            // Errors are collected in ec, so removing a missing path does not fail the step.
            fs::remove_all(folderPath(folder(), w[1]), ec);
        } else if (verb == "start") {
            need(0);
            // Refused only while a started program is still running. After the program has ended,
            // start runs again on the same session.
            if (session_ && session_->started() && !session_->app().ended())
                fail("the program is running already");
            session().start(setup_);
        } else if (verb == "restart") {
            need(0);
            session().restart(setup_);
        } else if (verb == "advance") {
            need(1);
            double ms = number(w[1], "advance");
            if (ms < 0) fail("advance takes a time of 0 or more");
            // Milliseconds become microseconds rounded to the nearest one: 0.0007 ms gives 0.7 +
            // 0.5, which truncates to 1 µs.
            running().advance(static_cast<forms::Micros>(ms * 1000.0 + 0.5));
        } else if (verb == "expect") {
            expect(c);
        } else {
            windowCommand(c);
        }
    }

    // ---- Program folder

    bool folderReady() const { return !folder_.empty(); }

    const fs::path& folder() {
        // Made on first use by any command that needs the folder, so folderChoice_ is fixed from
        // then on.
        if (folder_.empty()) makeFolder();
        return folder_;
    }

    void makeFolder() {
        // The engine is static, so every Run in the process shares it; it is seeded once from
        // random_device.
        static std::mt19937_64 random(std::random_device{}());
        fs::path base = fs::temp_directory_path() / "tavrimo-scenario";
        fs::create_directories(base);
        fs::path made;
        // create_directory returns false when the name already exists; such a name is cleared and
        // another tried, up to 100 names in all.
        for (int attempt = 0; attempt < 100; ++attempt) {
            made = base / ("run-" + std::to_string(random()));
            if (fs::create_directory(made)) break;
            made.clear();
        }
        if (made.empty()) fail("cannot make a temporary program folder");
        // folder_ is set before the copy, so if the copy fails the step, cleanUp at the end of go
        // still removes the made folder.
        folder_ = made;
        fs::path source;
        // "sample" copies the options' sample folder and "empty" copies nothing. Any other choice
        // is a folder path, taken relative to the scenario file's folder unless it is absolute.
        if (folderChoice_ == "sample")
            source = options_.sampleFolder;
        else if (folderChoice_ != "empty")
            source = fs::path(folderChoice_).is_absolute() ? fs::path(folderChoice_)
                                                           : options_.scriptFolder / folderChoice_;
        if (!source.empty()) {
            if (!fs::is_directory(source)) fail("no program folder at " + source.string());
            // The copy is recursive, and symbolic links are copied as links rather than followed.
            fs::copy(source, folder_, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        }
    }

    void cleanUp() {
        if (!folder_.empty()) {
            std::error_code ec;
            // Errors are ignored here, since the result has already been decided when go calls
            // this.
            fs::remove_all(folder_, ec);
        }
    }

    // ---- Program

    Session& session() {
        // Making the session also makes the program folder. The window set from the options is
        // passed when one was given, and an empty factory otherwise.
        if (!session_) {
            WindowSetFactory extra;
            if (options_.windowSet) extra = options_.windowSet;
            session_ = std::make_unique<Session>(folder(), extra);
        }
        return *session_;
    }

    Session& running() {
        // Both a session that has not started and a program that has ended fail the step, so every
        // command going through here needs a live program.
        if (!session_ || !session_->started()) fail("the program has not been started");
        if (session_->app().ended()) fail("the program has ended");
        return *session_;
    }

    static sys::Date parseDate(const std::string& text) {
        int y = 0, m = 0, d = 0;
        char a = 0, b = 0;
        std::istringstream in(text);
        // Reads a number, a character, a number, a character and a number, and wants both
        // characters to be "-". Text after the day is not read.
        if (!(in >> y >> a >> m >> b >> d) || a != '-' || b != '-') fail("date takes YYYY-MM-DD");
        sys::Date date{y, m, d};
        // A day that parses but is not a real date, such as month 13, is refused here.
        if (!date.valid()) fail("no such date: " + text);
        return date;
    }

    forms::Form& window(const std::string& name) {
        forms::Form* form = running().app().window(text16(name));
        if (!form) fail("no window " + name);
        return *form;
    }

    // The control (or window) a reference names; loads its window as program code would.
    forms::Control& target(const Reference& ref) {
        forms::Form& form = window(ref.window);
        if (ref.control.empty()) return form;
        forms::Control* control = nullptr;
        // ref.index passes through as it is, so an unset index asks for a control that is not
        // indexed.
        running().app().invoke([&] { control = form.control(text16(ref.control), ref.index); });
        if (!control)
            fail("no control " + ref.window + "." + ref.control +
                 (ref.index ? "(" + std::to_string(*ref.index) + ")" : ""));
        return *control;
    }

    void windowCommand(const Command& c) {
        const auto& w = c.words;
        const std::string& verb = w[0];
        // Every verb handled here, including menu, answer and dialog, fails before start or after
        // the program has ended.
        Session& s = running();
        forms::Application& app = s.app();
        auto need = [&](size_t n) {
            if (w.size() != n + 1)
                fail(verb + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s"));
        };
        if (verb == "close") {
            need(1);
            check(forms::headless::InputDriver(app).close(window(w[1])));
        } else if (verb == "activate") {
            // The window system makes the window active (the learner switches to it).
            need(1);
            app.input().windowActivated(window(w[1]));
        } else if (verb == "set") {
            need(2);
            Reference ref = parseReference(w[1], true);
            forms::Form& form = window(ref.window);
            forms::Value value{text16(w[2])};
            forms::Status status;
            // A member of the window itself is set as a form variable when the form has one by
            // that name. Otherwise target gives the form, or the named control, and the member is
            // set through Control::set.
            if (ref.control.empty() && form.hasVariable(text16(ref.member))) {
                app.invoke([&] { status = form.setVariable(text16(ref.member), value); });
            } else {
                forms::Control& control = target(ref);
                app.invoke([&] { status = control.set(text16(ref.member), value); });
            }
            // A status that failed becomes the step's failure message, prefixed with the command
            // and its reference.
            if (status.failed()) fail("set " + w[1] + ": " + status.message());
        } else if (verb == "call") {
            need(1);
            Reference ref = parseReference(w[1], true);
            forms::Form& form = window(ref.window);
            // Only procedures of the window itself can be called, so any control part is refused.
            if (!ref.control.empty() || !form.hasProcedure(text16(ref.member))) fail("no procedure " + w[1]);
            // Unlike set, the call is made directly on the form, not through app.invoke.
            forms::Status status = form.call(text16(ref.member));
            if (status.failed()) fail("call " + w[1] + ": " + status.message());
        } else if (verb == "click" || verb == "rclick" || verb == "dblclick") {
            need(1);
            forms::Control& t = target(parseReference(w[1], false));
            // Menu items are not clicked with the pointer: their Click event is raised through
            // invoke. This holds for rclick and dblclick too.
            if (t.kind() == forms::ControlKind::Menu) {
                // A menu item of a window's menu bar: choosing it runs its Click.
                app.invoke([&] { t.raise(forms::Event::Click); });
                return;
            }
            forms::headless::InputDriver in(app);
            if (verb == "click")
                check(in.click(t));
            else if (verb == "rclick")
                check(in.rightClick(t));
            else
                check(in.doubleClick(t));
        } else if (verb == "mouse") {
            need(6);
            forms::Control& t = target(parseReference(w[2], false));
            const int button = static_cast<int>(number(w[3], "the button"));
            const int shift = static_cast<int>(number(w[4], "the shift"));
            const float x = static_cast<float>(number(w[5], "X"));
            const float y = static_cast<float>(number(w[6], "Y"));
            using Action = forms::headless::InputDriver::MouseAction;
            // Move is the default, so "move" leaves it unchanged and only an unknown word fails.
            Action action = Action::Move;
            if (w[1] == "down")
                action = Action::Down;
            else if (w[1] == "up")
                action = Action::Up;
            else if (w[1] != "move")
                fail("mouse takes down, up or move");
            check(forms::headless::InputDriver(app).mouse(action, t, button, shift, x, y));
        } else if (verb == "wheel") {
            need(2);
            forms::Control& t = target(parseReference(w[1], false));
            const int notches = static_cast<int>(number(w[2], "the notches"));
            check(forms::headless::InputDriver(app).wheel(t, notches));
        } else if (verb == "key") {
            // The subverb decides the word count: press takes WINDOW ASCII, while down and up take
            // WINDOW CODE SHIFT.
            if (w.size() < 2) fail("key takes down, up or press");
            forms::headless::InputDriver in(app);
            if (w[1] == "press") {
                need(3);
                check(in.keyPress(window(w[2]), static_cast<int>(number(w[3], "the key ascii"))));
            } else if (w[1] == "down" || w[1] == "up") {
                need(4);
                const int code = static_cast<int>(number(w[3], "the key code"));
                const int shift = static_cast<int>(number(w[4], "the shift"));
                if (w[1] == "down")
                    check(in.keyDown(window(w[2]), code, shift));
                else
                    check(in.keyUp(window(w[2]), code, shift));
            } else {
                fail("key takes down, up or press");
            }
        } else if (verb == "type") {
            need(2);
            forms::Control& t = target(parseReference(w[1], false));
            check(forms::headless::InputDriver(app).type(t, text16(w[2])));
        } else if (verb == "menu") {
            need(1);
            if (w[1] == "none") {
                s.backend().chooseNothingInNextPopup();
                return;
            }
            // Only the last dotted part, with an optional "(i)", is passed on:
            // "Form1.mnuFile.mnuOpen(2)" gives item "mnuOpen" and index 2. A "(" without a closing
            // ")" stays in the name.
            std::string item = w[1];
            auto dot = item.rfind('.');
            if (dot != std::string::npos) item = item.substr(dot + 1);
            std::optional<int> index;
            auto open = item.find('(');
            if (open != std::string::npos && item.back() == ')') {
                index = static_cast<int>(number(item.substr(open + 1, item.size() - open - 2), "an index"));
                item.resize(open);
            }
            // The choice is given to the backend ahead of time for the next popup menu, so this
            // command comes before the step that opens the menu.
            s.backend().chooseInNextPopup(text16(item), index);
        } else if (verb == "answer") {
            need(1);
            // A name the headless backend does not know fails the step instead of guessing a
            // button.
            auto button = forms::headless::buttonFromName(text16(w[1]));
            if (!button) fail("no button " + w[1]);
            s.backend().answerNextMessageBox(*button);
        } else if (verb == "dialog") {
            // Each form of the command hands the backend the answer to the next dialog, of the
            // given kind or any kind for cancel.
            if (w.size() >= 2 && w[1] == "cancel") {
                need(1);
                s.backend().cancelNextDialog();
            } else if (w.size() >= 2 && w[1] == "color") {
                need(2);
                s.backend().answerNextColorDialog(static_cast<rt::Color>(number(w[2], "the colour")));
            } else if (w.size() >= 2 && w[1] == "font") {
                need(3);
                forms::FontChoice font;
                font.name = text16(w[2]);
                font.size = static_cast<float>(number(w[3], "the font size"));
                s.backend().answerNextFontDialog(font);
            } else {
                fail("dialog takes color N, font NAME SIZE or cancel");
            }
        } else {
            fail("unknown command " + verb);
        }
    }

    // Input driver outcomes test false on failure and carry the text of their problem, which
    // becomes the step's message.
    static void check(const forms::headless::InputDriver::Outcome& outcome) {
        if (!outcome) fail(outcome.problem);
    }

    // ---- Expectations

    void expect(const Command& c) {
        const auto& w = c.words;
        if (w.size() < 2) fail("expect needs something to check");
        const std::string& what = w[1];
        if (what == "msgbox") {
            // The prompt must match exactly, in UTF-8; the title is compared only when a fourth
            // word is given.
            if (w.size() != 3 && w.size() != 4) fail("expect msgbox takes TEXT [TITLE]");
            // A message box shown before the program ended can still be checked.
            if (!session_ || !session_->started()) fail("the program has not been started");
            auto* box = session_->backend().takeUncheckedMessageBox();
            if (!box) failExpect("a message box \"" + w[2] + "\"", "none");
            if (utf8(box->prompt) != w[2])
                failExpect("message box \"" + w[2] + "\"", "\"" + utf8(box->prompt) + "\"");
            if (w.size() == 4 && utf8(box->title) != w[3])
                failExpect("message box title \"" + w[3] + "\"", "\"" + utf8(box->title) + "\"");
            return;
        }
        if (what == "no-msgbox") {
            if (w.size() != 2) fail("expect no-msgbox takes nothing more");
            // Passes when no program has started, since then no box can have been shown.
            if (session_ && session_->started()) {
                if (auto* box = session_->backend().takeUncheckedMessageBox())
                    failExpect("no message box", "\"" + utf8(box->prompt) + "\"");
            }
            return;
        }
        if (what == "file") {
            if (w.size() != 4 || (w[3] != "exists" && w[3] != "missing"))
                fail("expect file takes PATH exists|missing");
            sys::ProgramFolder pf(folder());
            auto path = pf.resolve(designPath(w[2]));
            // A path that does not resolve counts as missing rather than failing the step.
            const bool exists = path && fs::exists(*path);
            if (exists != (w[3] == "exists"))
                failExpect(w[2] + " " + w[3], exists ? "it exists" : "it is missing");
            return;
        }
        if (what == "count") {
            if (w.size() != 4) fail("expect count takes PATH N");
            sys::ProgramFolder pf(folder());
            auto path = pf.resolve(designPath(w[2]));
            // -1 stands for no folder. Entries are counted without recursing: two files and a
            // subfolder count as 3.
            long n = -1;
            if (path && fs::is_directory(*path)) {
                n = 0;
                for (auto it = fs::directory_iterator(*path); it != fs::directory_iterator(); ++it)
                    ++n;
            }
            const long expected = static_cast<long>(number(w[3], "the count"));
            if (n != expected)
                failExpect(std::to_string(expected) + " entries in " + w[2],
                           n < 0 ? std::string("no folder") : std::to_string(n));
            return;
        }
        if (what == "shell-open") {
            if (w.size() != 3) fail("expect shell-open takes TEXT");
            const auto& requests = shell().requests();
            // shellChecked_ walks the recorded requests in order, and each expect shell-open
            // checks the next one. Web addresses compare as given; other requests are shown
            // relative to the program folder.
            if (shellChecked_ >= requests.size()) failExpect("a request to open \"" + w[2] + "\"", "none");
            std::string request = requests[shellChecked_++];
            if (!request.starts_with("http://") && !request.starts_with("https://"))
                request = shownPath(folder(), request);
            if (request != w[2]) failExpect("a request to open \"" + w[2] + "\"", "\"" + request + "\"");
            return;
        }
        // expect LHS OP VALUE, where LHS may take two or three words.
        size_t lhsWords = 1;
        // The left side takes these words: text PATH is 2, player NAME ASPECT is 3, ini PATH
        // SECTION KEY is 4, and a reference is 1. So "expect ini a.ini S K == v" has 1 + 4 + 2 = 7
        // words.
        if (what == "text")
            lhsWords = 2;
        else if (what == "ini")
            lhsWords = 4;
        else if (what == "player")
            lhsWords = 3;
        if (w.size() != 1 + lhsWords + 2) fail("expect takes LHS OP VALUE");
        const std::string& op = w[1 + lhsWords];
        const std::string& expected = w[2 + lhsWords];
        std::string actual = readValue(std::vector<std::string>(w.begin() + 1, w.begin() + 1 + lhsWords));
        bool known = true;
        bool ok = compareValues(actual, op, expected, known);
        // compareValues clears known for an unknown operator; that becomes its own failure, not a
        // failed comparison.
        if (!known) fail("unknown operator " + op);
        if (!ok) failExpect(describe(w[1], op, expected), "\"" + actual + "\"");
    }

    static std::string describe(const std::string& lhs, const std::string& op, const std::string& expected) {
        return lhs + " " + op + " \"" + expected + "\"";
    }

    sys::RecordingShellOpener& shell() { return session().shell(); }

    std::string readValue(const std::vector<std::string>& lhs) {
        const std::string& what = lhs[0];
        if (what == "text") {
            sys::ProgramFolder pf(folder());
            auto path = pf.resolve(designPath(lhs[1]));
            common::TextHolder holder;
            // An unresolved path and a file that does not load both read as "<missing>", which a
            // scenario can compare against.
            if (!path || !holder.load(*path)) return "<missing>";
            return utf8(holder.text());
        }
        if (what == "ini") {
            sys::ProgramFolder pf(folder());
            auto path = pf.resolve(designPath(lhs[1]));
            // An unresolved path reads as "", like a missing key, since getProfileString is given
            // "" as its default.
            if (!path) return "";
            return utf8(sys::getProfileString(text16(lhs[2]), text16(lhs[3]), u"", *path));
        }
        if (what == "player") {
            Session& s = running();
            media::PlayerControl* player = s.media().findPlayer(lhs[1]);
            if (!player) return "<none>";
            const std::string& aspect = lhs[2];
            if (aspect == "file") {
                rt::Text file = player->openFile();
                if (file.empty()) return "";
                sys::ProgramFolder pf(folder());
                auto path = pf.resolve(file);
                // A file inside the program folder is shown relative with "/"; one that does not
                // resolve is shown as stored.
                return path ? shownPath(folder(), *path) : utf8(file);
            }
            if (aspect == "state") return media::stateName(player->playState());
            if (aspect == "position") return utf8(rt::CStr(player->positionInUnit()));
            if (aspect == "rate") return utf8(rt::CStr(player->playbackRate()));
            if (aspect == "end") {
                const std::optional<double> end = player->segmentEnd();
                return end ? utf8(rt::CStr(*end)) : "";
            }
            // An unknown aspect fails the step rather than reading as an empty value.
            fail("player takes file, state, position, rate or end");
        }
        if (what == "effects") {
            std::string joined;
            for (const auto& effect : running().media().effects()) {
                if (!joined.empty()) joined += ";";
                sys::ProgramFolder pf(folder());
                auto path = pf.resolve(effect.path);
                // Effects are joined with ";" in the order the media layer gives them, each path
                // shown as for player file.
                joined += path ? shownPath(folder(), *path) : utf8(effect.path);
            }
            return joined;
        }
        if (what == "focus") {
            forms::Control* focus = running().app().focus();
            return focus ? utf8(focus->path()) : "";
        }
        if (what == "ended") {
            // Does not need a running program: a program that never started reads "False".
            return session_ && session_->started() && session_->app().ended() ? "True" : "False";
        }
        // Any other first word is taken as a dotted reference to a window, control or variable.
        return readProperty(what);
    }

    // WINDOW.PROP, WINDOW.CONTROL[(i)].PROP, WINDOW.VARIABLE, WINDOW.Loaded, WINDOW.ARRAY.Count. Never loads.
    std::string readProperty(const std::string& text) {
        Reference ref = parseReference(text, true);
        Session& s = running();
        forms::Form* form = s.app().window(text16(ref.window));
        if (!form) fail("no window " + ref.window);
        // Loaded is answered before the load check, so it is the only member readable on an
        // unloaded window.
        if (ref.control.empty() && ref.member == "Loaded") return form->isLoaded() ? "True" : "False";
        // Every other member of an unloaded window reads "<unloaded>" instead of failing.
        if (!form->isLoaded()) return "<unloaded>";
        const rt::Text member = text16(ref.member);
        if (ref.control.empty()) {
            // A form variable wins over a property with the same name. A variable that cannot be
            // read gives "<error: ...>" as its value instead of failing.
            if (form->hasVariable(member)) {
                auto value = form->getVariable(member);
                return value ? valueText(value.value) : "<error: " + value.status.message() + ">";
            }
            auto value = form->get(member);
            if (!value) fail(ref.window + " has no property or variable " + ref.member);
            return valueText(value.value);
        }
        // Without an index, a control array name answers only Count, UBound and LBound; any other
        // member fails.
        if (!ref.index) {
            if (forms::ControlArrayBase* array = form->controlArray(text16(ref.control))) {
                if (ref.member == "Count") return std::to_string(array->Count());
                if (ref.member == "UBound") return std::to_string(array->UBound());
                if (ref.member == "LBound") return std::to_string(array->LBound());
                fail(ref.window + "." + ref.control + " is a control array: give an index");
            }
        }
        forms::Control* control = form->control(text16(ref.control), ref.index);
        if (!control) return "<none>";
        // A member containing "(" is read as an indexed property, never through Control::get.
        if (auto indexed = indexedProperty(ref.member)) return readIndexed(*control, *indexed, text);
        auto value = control->get(member);
        if (!value) fail(text + ": " + value.status.message());
        return valueText(value.value);
    }

    struct IndexedProperty {
        std::string name;
        int index = 0;
    };

    // "List(0)" -> List, 0; nullopt for a plain property name.
    static std::optional<IndexedProperty> indexedProperty(const std::string& member) {
        // "List(0)" has open at 4, so the name is "List" and the index comes from substr(5, 7 - 4
        // - 2) = "0".
        const auto open = member.find('(');
        if (open == std::string::npos) return std::nullopt;
        if (member.back() != ')') fail("bad index in \"" + member + "\"");
        return IndexedProperty{
            member.substr(0, open),
            static_cast<int>(number(member.substr(open + 1, member.size() - open - 2), "an index"))};
    }

    // The indexed properties scenarios read: the items of a list or combo box ("" past the last item).
    static std::string readIndexed(forms::Control& control, const IndexedProperty& p,
                                   const std::string& text) {
        // The name is matched with rt::Compare::Text. Only list and combo boxes answer it, and any
        // other name or control kind fails below.
        if (rt::StrComp(text16(p.name), u"List", rt::Compare::Text) == 0) {
            if (control.kind() == forms::ControlKind::ListBox)
                return utf8(static_cast<forms::ListBox&>(control).List(p.index));
            if (control.kind() == forms::ControlKind::ComboBox)
                return utf8(static_cast<forms::ComboBox&>(control).List(p.index));
        }
        fail(text + ": no such indexed property");
    }

    const Scenario& scenario_;
    const RunnerOptions& options_;
    // Read only by makeFolder: "sample", "empty", or a folder path.
    std::string folderChoice_ = "sample";
    // Empty until makeFolder runs; cleanUp removes it only when it is set.
    fs::path folder_;
    // Filled by the setup verbs and handed to start and restart.
    SessionSetup setup_;
    std::unique_ptr<Session> session_;
    // Index of the next recorded shell request that expect shell-open has not yet checked.
    size_t shellChecked_ = 0;
};

} // namespace

// Each call builds a fresh Run, so the folder, the session and the shell request position never
// carry over between scenarios.
ScenarioResult runScenario(const Scenario& scenario, const RunnerOptions& options) {
    Run run(scenario, options);
    return run.go();
}

} // namespace scenario
