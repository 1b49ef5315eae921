// The operating-system services the program is written against: the program folder and its paths,
// INI profile strings, atomic file replacement, shell open, today's date and the lock that keeps one
// program per program folder.
//
// This is the only header of src/system/ meant for use outside the folder.
//
// Text conventions: program text (names, INI values, design paths) is rt::Text; error messages are
// UTF-8 for logs and message boxes; file contents are raw bytes in std::string.
#pragma once

#include "runtime/text.h"

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sys {

// ---------------------------------------------------------------------------------------------------
// Results

// Success, or a failure with a message (UTF-8) that names what failed and why.
class [[nodiscard]] Result {
public:
    static Result success() { return Result(); }
    static Result failure(std::string message) {
        Result r;
        r.error_ = message.empty() ? std::string("failed") : std::move(message);
        return r;
    }
    bool ok() const { return error_.empty(); }
    explicit operator bool() const { return ok(); }
    // Empty on success.
    const std::string& error() const { return error_; }

private:
    std::string error_;
};

// A value, or a failure with a message (UTF-8). value() on a failure throws std::bad_optional_access.
template <class T> class [[nodiscard]] Expected {
public:
    Expected(T value) : value_(std::move(value)) {}
    static Expected failure(std::string message) {
        return Expected(Failure{}, message.empty() ? std::string("failed") : std::move(message));
    }
    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return value_.value(); }
    T&& value() && { return std::move(value_).value(); }
    const T& operator*() const& { return value_.value(); }
    const T* operator->() const { return &value_.value(); }
    // Empty on success.
    const std::string& error() const { return error_; }

private:
    struct Failure {};
    Expected(Failure, std::string message) : error_(std::move(message)) {}
    std::optional<T> value_;
    std::string error_;
};

// ---------------------------------------------------------------------------------------------------
// Program folder and design paths
//
// The windows name files with design paths: "\"-separated, relative to the program folder, in any
// letter case ("\user\Tom\book\1\3.knt", "\Title\1.knt", "bitmap\checked.bmp"; a leading "\" or none).
// The resolver maps them onto the disk:
// - each component is matched case-insensitively against the entries that exist; when several match,
//   the exact-case one wins, then (for a folder component) a folder, then the first in byte order;
// - a component that does not exist keeps the given spelling, and so does everything after it, so the
//   result can be used to create files and folders;
// - empty components ("a\\b", a trailing "\") are skipped;
// - anything that could leave the program folder is refused, never turned into a path: a component
//   that is "." or "..", holds a "/", a ":" (drive letters, streams), NUL or another control
//   character; a path that starts with "\\" (a network path);
// - a part flagged exact (a user's name) is one component matched exactly (Tom and tom are two users);
//   it must not be empty and must not hold "\" either.
// Symbolic links: reading may go through links that point anywhere (the owner of the folder put them
// there). For Access::Write the resolver refuses a path in which any existing component is a link
// that leads outside the program folder, dangling links included.
//
// The Windows folder of the design (where "\media\type.wav" is found) is <program folder>/windows and
// its system folder <program folder>/windows/system32: design paths "\windows\media\type.wav" and
// "\windows\system32\..." reach them through the resolver.

enum class Access { Read, Write };

// One piece of a design path: a "\"-separated path matched case-insensitively, or (exact) a single
// component matched exactly.
struct PathPart {
    PathPart(rt::TextView designPath) : text(designPath) {}
    PathPart(const char16_t* designPath) : text(designPath) {}
    PathPart(const rt::Text& designPath) : text(designPath) {}
    // A component taken from outside input that names one thing exactly, such as a user's name.
    static PathPart exact(rt::TextView name) {
        PathPart p(name);
        p.isExact = true;
        return p;
    }
    rt::Text text;
    bool isExact = false;
};

class ProgramFolder {
public:
    // root is made absolute and normal; it need not exist yet.
    explicit ProgramFolder(std::filesystem::path root);
    // The folder of the running executable (the current folder when the system cannot tell).
    static ProgramFolder ofExecutable();

    const std::filesystem::path& root() const { return root_; }

    // The file or folder that a design path names; a failure says why the path was refused.
    Expected<std::filesystem::path> resolve(rt::TextView designPath, Access access = Access::Read) const;
    // The same for a path joined from pieces, for example
    //   resolve({u"\\user", PathPart::exact(name), u"set.ini"}, Access::Write)
    Expected<std::filesystem::path> resolve(std::initializer_list<PathPart> parts,
                                            Access access = Access::Read) const;
    Expected<std::filesystem::path> resolve(std::span<const PathPart> parts,
                                            Access access = Access::Read) const;

    // "\user\<name>", the name matched exactly.
    Expected<std::filesystem::path> userFolder(rt::TextView userName, Access access = Access::Read) const;
    // "\user\<name>\<rest>", the name matched exactly, rest (a design path) case-insensitively.
    Expected<std::filesystem::path> userPath(rt::TextView userName, rt::TextView rest,
                                             Access access = Access::Read) const;

    // The design's Windows folder, <program folder>/windows (matched case-insensitively).
    std::filesystem::path windowsFolder() const;
    // The design's system folder, <program folder>/windows/system32 (matched case-insensitively).
    std::filesystem::path systemFolder() const;

private:
    std::filesystem::path root_;
};

// ---------------------------------------------------------------------------------------------------
// One program per program folder
//
// Two programs on one folder would each hold the learner's files in memory and the last to close would
// overwrite what the other saved. A start therefore holds an exclusive lock on its folder for its whole
// run: flock on the file ".tavrimo.lock" in the folder, made empty when missing and never removed (a
// removed lock file would let a later start lock a new file while the old one is held). The operating
// system releases the lock at any end of the holder, a crash or a kill included, so a lock is never
// left behind. The descriptor is closed on exec: a program the holder starts never inherits the lock.

class ProgramFolderLock {
public:
    enum class State {
        Held,       // this object holds the folder
        InUse,      // another holder has the folder now
        Unavailable // no lock can be taken here (see error()); nothing is held
    };

    // Tries once, without waiting.
    static ProgramFolderLock acquire(const std::filesystem::path& folder);
    // Releases the lock when held.
    ~ProgramFolderLock();
    ProgramFolderLock(ProgramFolderLock&& other) noexcept;
    ProgramFolderLock& operator=(ProgramFolderLock&& other) noexcept;
    ProgramFolderLock(const ProgramFolderLock&) = delete;
    ProgramFolderLock& operator=(const ProgramFolderLock&) = delete;

    State state() const { return state_; }
    bool held() const { return state_ == State::Held; }
    // Why the lock is Unavailable (UTF-8); empty otherwise.
    const std::string& error() const { return error_; }

    // The name of the lock file in the folder.
    static constexpr const char* kFileName = ".tavrimo.lock";

private:
    ProgramFolderLock() = default;
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string error_;
};

// ---------------------------------------------------------------------------------------------------
// Files

// The whole content of a file; nullopt when it is missing, is not a regular file or cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path);

// Replaces the file with bytes, or leaves it untouched: the bytes go to a temporary file in the same
// folder, which is flushed, synced and renamed over the target; then the folder is synced (best
// effort: the new content is in place by then). A file that existed keeps its permission bits; a new
// one gets the usual ones (0666 less the umask). When path is a symbolic link, the file it names is
// replaced (a dangling link is an error). A failure is reported and removes the temporary file.
// The temporary file is named ".NAME.tmp-PID-N"; after a successful write, the files of that pattern
// that processes no longer running left in the folder (a crash, a power loss) are removed.
Result writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Takes the bytes of a file in pieces; false once the write has failed (the rest may be left unmade).
using ByteSink = std::function<bool(std::string_view)>;
// The same for a file whose bytes `produce` hands to the sink in pieces, so that a file of megabytes
// is never held whole in memory. A failed write of a piece fails the whole, as above.
Result writeFileAtomically(const std::filesystem::path& path,
                           const std::function<void(const ByteSink&)>& produce);

// Copies the content of from over to (which is replaced atomically, as above).
Result copyFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Creates the folder and the missing folders above it; success when it exists already.
Result makeFolders(const std::filesystem::path& path);

// ---------------------------------------------------------------------------------------------------
// INI profile strings
//
// The classic profile-file rules, on files in GBK:
// - a line "[name]" starts a section (the name is what lies between "[" and the last "]", blanks
//   trimmed); "name=value" is a key of the section above it (name and value blank-trimmed); a line
//   whose first non-blank character is ";" is a comment; any other line (no "=", a "[" without "]")
//   and the lines before the first section belong to no key and are kept as they are;
// - section and key names are matched without regard to letter case; of two sections or two keys of
//   one section with the same name, the first is the one read and written;
// - a value in matching double or single quotes is read without them;
// - a file that starts with a UTF-8 byte-order mark is read and written as UTF-8 (and keeps its mark);
//   bytes that are not valid in the file's encoding read as U+FFFD and never stop the reading.
// Writing keeps every line it does not touch byte for byte (comments, blank lines, order, line ends);
// a replaced key keeps its place, its name and the blanks around "=", and its line end; a new key goes
// after the last non-blank line of its section, a new section at the end of the file; new lines end
// with CR LF. A value never puts a line break into the file: CR, LF and NUL in a value are written as
// blanks. Writing the value a key reads now, or one that would read back the same, leaves its line as
// it is, so loading and saving without a change keeps the file byte for byte.

// An INI file held in memory: load once, get and set many keys, save once. Gets and sets have exactly
// the meaning of getProfileString and writeProfileString on the file.
class IniFile {
public:
    IniFile() = default;
    // Reads the file; a missing file gives an empty one. A file that exists but cannot be read gives an
    // empty one that refuses to save (so it never overwrites what it could not read): see loadError().
    static IniFile load(const std::filesystem::path& path);
    // Parses bytes as the content of a file (no path: save() is refused).
    static IniFile fromBytes(std::string bytes);

    // The value of key in section, or defaultValue (without its trailing blanks) when the section or
    // key is missing. The result holds at most maxChars - 1 bytes of GBK text, cut at a character
    // boundary (maxChars < 1 gives "").
    rt::Text get(rt::TextView section, rt::TextView key, rt::TextView defaultValue = {},
                 int maxChars = 255) const;
    // Sets key in section to value (see the rules above). Names are blank-trimmed; a section name or a
    // key name that is empty or holds CR, LF or NUL, and a key name that holds "=" or starts with "["
    // or ";", are refused.
    Result set(rt::TextView section, rt::TextView key, rt::TextView value);

    // Writes the file atomically when something was set since load; success without writing otherwise.
    Result save();
    // True when a set changed the content since load or the last save.
    bool changed() const { return changed_; }
    // Why load could not read an existing file; empty when it could.
    const std::string& loadError() const { return loadError_; }
    // The whole file as it would be saved.
    std::string bytes() const;

private:
    enum class LineKind { Other, Section, Key };
    struct Line {
        std::string raw; // without its line end
        std::string eol; // "\r\n", "\n" or "" (last line)
        LineKind kind = LineKind::Other;
        rt::Text name;         // section or key name as read (blank-trimmed)
        size_t valueStart = 0; // key: offset of the value's first byte in raw (just after "=")
    };
    struct Section {
        size_t header; // index of the "[name]" line
        size_t end;    // one past its last line
    };

    void parse(std::string_view bytes);
    Line parseLine(std::string raw, std::string eol) const;
    rt::Text decode(std::string_view bytes) const;
    std::string encode(rt::TextView text) const;
    rt::Text normalizedName(rt::TextView name) const;
    std::optional<Section> findSection(rt::TextView name) const;
    std::optional<size_t> findKey(const Section& section, rt::TextView key) const;
    rt::Text valueOf(const Line& line) const;
    void insertLine(size_t at, std::string raw);

    std::filesystem::path path_;
    bool hasPath_ = false;
    std::string loadError_;
    std::string bom_; // "\xEF\xBB\xBF" when the file is UTF-8
    std::vector<Line> lines_;
    bool changed_ = false;
};

// One-key forms, each reading (and writing) the whole file once.
rt::Text getProfileString(rt::TextView section, rt::TextView key, rt::TextView defaultValue,
                          const std::filesystem::path& path, int maxChars = 255);
// Creates the file when it is missing (not its folder).
Result writeProfileString(rt::TextView section, rt::TextView key, rt::TextView value,
                          const std::filesystem::path& path);

// ---------------------------------------------------------------------------------------------------
// Shell open
//
// Opens a file or folder with the desktop's handler, or a web address in the browser. A target is an
// absolute path (UTF-8 bytes, as a std::filesystem::path holds it) of a file or folder that exists
// under the program folder, or an "http://" or "https://" address without control characters; any
// other target is refused without being handed on.

class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    // Hands the target on, or refuses it; never waits for the opened program.
    virtual Result open(std::string_view target) = 0;
};

// Checks a target against the rules above for the program folder root.
Result checkShellTarget(std::string_view target, const std::filesystem::path& programRoot);

// Runs "xdg-open <target>" as an argument vector (posix_spawnp, no shell), in its own session with
// stdin from /dev/null; a background thread reaps it.
class XdgShellOpener final : public ShellOpener {
public:
    explicit XdgShellOpener(std::filesystem::path programRoot);
    Result open(std::string_view target) override;

private:
    std::filesystem::path root_;
};

// Records what it would open (accepted targets only, in order), for tests.
class RecordingShellOpener final : public ShellOpener {
public:
    explicit RecordingShellOpener(std::filesystem::path programRoot);
    Result open(std::string_view target) override;
    const std::vector<std::string>& requests() const { return requests_; }
    void clear() { requests_.clear(); }

private:
    std::filesystem::path root_;
    std::vector<std::string> requests_;
};

// The opener the windows use; none at start (shellOpen then fails). Not owned.
void setShellOpener(ShellOpener* opener);
ShellOpener* currentShellOpener();
// Opens through the current opener. A path is passed as path.native().
Result shellOpen(std::string_view target);
// The same for a web address held as program text.
Result shellOpen(rt::TextView target);

// Installs an opener for the life of this object, then puts the previous one back.
class ScopedShellOpener {
public:
    explicit ScopedShellOpener(ShellOpener& opener) : previous_(currentShellOpener()) {
        setShellOpener(&opener);
    }
    ~ScopedShellOpener() { setShellOpener(previous_); }
    ScopedShellOpener(const ScopedShellOpener&) = delete;
    ScopedShellOpener& operator=(const ScopedShellOpener&) = delete;

private:
    ShellOpener* previous_;
};

// ---------------------------------------------------------------------------------------------------
// Dates

bool isLeapYear(int year);
// 28 to 31; 0 for a month outside 1..12.
int daysInMonth(int year, int month);

// A calendar date (proleptic Gregorian), years 1 to 9999.
struct Date {
    int year = 1970;
    int month = 1;
    int day = 1;

    bool valid() const;
    // The date days calendar days later (earlier for a negative count); month and year ends roll over.
    Date addDays(int days) const;
    // Days from other to this date (negative when this one is earlier).
    int daysSince(const Date& other) const;
    // The short-date form "yyyy/M/d": "2026/1/5".
    rt::Text format() const;
    // Reads the short-date form: digits "/" digits "/" digits, blanks around allowed, a year of 1 to 4
    // digits, and a real day of that month; anything else gives nullopt.
    static std::optional<Date> parse(rt::TextView text);

    friend bool operator==(const Date&, const Date&) = default;
    friend auto operator<=>(const Date&, const Date&) = default;
};

// Today's date from the current source: the system clock's local date unless a source is set.
Date today();
// today().format()
rt::Text todayShortDate();
// Replaces the source of today's date; an empty function restores the system clock.
void setTodaySource(std::function<Date()> source);
// The source set now (empty: the system clock).
std::function<Date()> currentTodaySource();

// Fixes today's date for the life of this object (tests, the scenario runner), then restores the
// previous source.
class ScopedToday {
public:
    explicit ScopedToday(Date fixed);
    explicit ScopedToday(std::function<Date()> source);
    ~ScopedToday();
    ScopedToday(const ScopedToday&) = delete;
    ScopedToday& operator=(const ScopedToday&) = delete;

private:
    std::function<Date()> previous_;
};

} // namespace sys
