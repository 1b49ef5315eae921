// Shell open: files and folders of the program folder and web pages, handed to the desktop's opener.
#include "system/internal.h"
#include "system/system.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>

// Passed to posix_spawnp so xdg-open gets this process's environment.
extern char** environ;

namespace sys {
namespace fs = std::filesystem;

namespace {

// Not owned and not locked; setShellOpener and shellOpen read and write it directly.
ShellOpener* g_opener = nullptr;

// prefix must be in lower case. Only s is folded, and only for ASCII letters.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Closes the spawn objects on every way out.
struct SpawnSetup {
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    SpawnSetup() {
        posix_spawnattr_init(&attr);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

} // namespace

Result checkShellTarget(std::string_view target, const fs::path& programRoot) {
    // The checks run in order: empty target, control bytes anywhere, a web scheme, then an
    // absolute path that lies under the root and exists.
    if (target.empty()) return Result::failure("nothing to open");
    for (char c : target) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return Result::failure("refused to open a target with control characters");
    }
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (!startsWithNoCase(target, scheme)) continue;
        if (target.size() == scheme.size() || target[scheme.size()] == '/')
            return Result::failure("refused to open a web address without a host");
        return Result::success();
    }
    const std::string quoted = "\"" + std::string(target) + "\"";
    // Anything that does not start with "/", such as a relative path or another scheme, is refused
    // here.
    if (target.front() != '/')
        return Result::failure("refused to open " + quoted + ": not a web page, file or folder");
    fs::path path(target);
    // isInside is lexical, so "/root/../etc" is folded before it is compared.
    if (!detail::isInside(programRoot, path))
        return Result::failure("refused to open " + quoted + ": outside the program folder");
    std::error_code ec;
    // exists follows links. An error reads as missing, so the target is refused.
    if (!fs::exists(path, ec)) return Result::failure("cannot open " + quoted + ": it does not exist");
    return Result::success();
}

// The root passes through ProgramFolder, so it has the same absolute, normal form that resolve
// produces.
XdgShellOpener::XdgShellOpener(fs::path programRoot) : root_(ProgramFolder(std::move(programRoot)).root()) {}

Result XdgShellOpener::open(std::string_view target) {
    if (Result allowed = checkShellTarget(target, root_); !allowed) return allowed;

    std::string program = "xdg-open";
    std::string argument(target);
    char* argv[] = {program.data(), argument.data(), nullptr};

    SpawnSetup setup;
    sigset_t none;
    sigemptyset(&none);
    // An empty mask means the child blocks no signals inherited from this thread. The SETSIGMASK
    // flag is what applies it.
    posix_spawnattr_setsigmask(&setup.attr, &none);
    // Its own session: the opened program outlives us and ignores our terminal's signals.
    posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
    // In the child, descriptor 0 is opened on /dev/null read-only.
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);

    pid_t pid = 0;
    // posix_spawnp searches PATH for the program and returns its error number rather than setting
    // errno.
    int error = posix_spawnp(&pid, program.c_str(), &setup.actions, &setup.attr, argv, environ);
    if (error != 0) return Result::failure("cannot start xdg-open: " + std::string(std::strerror(error)));
    // The opener may run as long as the program it starts; reap it without waiting here.
    std::thread([pid] {
        int status = 0;
        // waitpid is retried when it is interrupted by a signal. The detached thread holds only
        // the pid.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return Result::success();
}

RecordingShellOpener::RecordingShellOpener(fs::path programRoot)
    : root_(ProgramFolder(std::move(programRoot)).root()) {}

Result RecordingShellOpener::open(std::string_view target) {
    if (Result allowed = checkShellTarget(target, root_); !allowed) return allowed;
    // Refused targets never reach the list.
    requests_.emplace_back(target);
    return Result::success();
}

void setShellOpener(ShellOpener* opener) {
    g_opener = opener;
}

ShellOpener* currentShellOpener() {
    return g_opener;
}

Result shellOpen(std::string_view target) {
    if (!g_opener) return Result::failure("no shell opener is installed");
    return g_opener->open(target);
}

Result shellOpen(rt::TextView target) {
    // The text is converted to UTF-8 and then goes through the same checks as any other target.
    return shellOpen(std::string_view(rt::toUtf8(target)));
}

} // namespace sys
