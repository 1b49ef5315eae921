// Whole-file reading and atomic replacement; every writer of the program goes through here.
#include "system/system.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <signal.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace sys {
namespace fs = std::filesystem;

namespace {

std::string describe(const std::string& what, const fs::path& path, int error) {
    return what + " " + path.string() + ": " + std::strerror(error);
}

// Closes a descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the close's own error (0 when fine).
    int close() {
        int result = ::close(fd_) == 0 ? 0 : errno;
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// A temporary file beside target, opened for writing with the usual permission bits (0666 less umask).
int openTemporary(const fs::path& target, fs::path& temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target.parent_path() / ("." + target.filename().string() + ".tmp-" +
                                            std::to_string(::getpid()) + "-" + std::to_string(counter++));
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// What the write should replace: the file a symbolic link names, or path itself.
Expected<fs::path> replacementTarget(const fs::path& path) {
    std::error_code ec;
    auto st = fs::symlink_status(path, ec);
    if (ec || !fs::is_symlink(st)) return path;
    fs::path target = fs::canonical(path, ec);
    if (ec)
        return Expected<fs::path>::failure("cannot follow the link " + path.string() + ": " + ec.message());
    return target;
}

// The process number in a name of the temporary-file pattern ".NAME.tmp-PID-N" (NAME not empty, PID and
// N decimal digits); nullopt for any other name.
std::optional<long> temporaryOwner(const std::string& name) {
    auto digitsBetween = [&](size_t from, size_t to) {
        if (from >= to || to - from > 18) return false;
        for (size_t i = from; i < to; ++i)
            if (name[i] < '0' || name[i] > '9') return false;
        return true;
    };
    if (name.size() < 2 || name[0] != '.') return std::nullopt;
    const size_t lastDash = name.rfind('-');
    if (lastDash == std::string::npos || !digitsBetween(lastDash + 1, name.size())) return std::nullopt;
    static constexpr std::string_view kMarker = ".tmp-";
    const size_t marker = name.rfind(kMarker, lastDash);
    if (marker == std::string::npos || marker < 2) return std::nullopt;
    const size_t pidStart = marker + kMarker.size();
    if (!digitsBetween(pidStart, lastDash)) return std::nullopt;
    return std::stol(name.substr(pidStart, lastDash - pidStart));
}

// Whether no process numbered pid runs on this machine. A process of another user (EPERM) runs; our own
// number is never stale, since a write of another thread of ours may be under way.
bool processGone(long pid) {
    if (pid <= 0 || pid == static_cast<long>(::getpid())) return false;
    if (pid > std::numeric_limits<pid_t>::max()) return true;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes the temporary files that writes of ended processes left in the folder (a crash or a power
// loss between creating the temporary file and renaming it). Only regular files of our own name
// pattern whose process no longer runs are removed; a live process may be writing its own.
void removeStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const auto owner = temporaryOwner(name);
        if (!owner || !processGone(*owner)) continue;
        std::error_code statError;
        if (!it->is_regular_file(statError) || it->is_symlink(statError)) continue;
        ::unlink(it->path().c_str());
    }
}

void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::optional<std::string> readFile(const fs::path& path) {
    // O_NONBLOCK: a FIFO in the file's place must not hang the program; it is refused below.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    std::string bytes;
    if (st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}

Result writeFileAtomically(const fs::path& path, std::string_view bytes) {
    return writeFileAtomically(path, [bytes](const ByteSink& sink) { sink(bytes); });
}

Result writeFileAtomically(const fs::path& path, const std::function<void(const ByteSink&)>& produce) {
    auto resolved = replacementTarget(path);
    if (!resolved) return Result::failure(resolved.error());
    std::error_code ec;
    fs::path absolute = fs::absolute(*resolved, ec);
    const fs::path target = (ec ? *resolved : absolute).lexically_normal();

    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode))
        return Result::failure("cannot replace " + target.string() + ": it is a folder");

    fs::path temporary;
    Descriptor fd(openTemporary(target, temporary));
    if (fd.get() < 0) return Result::failure(describe("cannot create a temporary file for", target, errno));

    auto fail = [&](const std::string& what, int error) {
        ::unlink(temporary.c_str());
        return Result::failure(describe(what, target, error));
    };

    int writeError = 0;
    const ByteSink sink = [&](std::string_view bytes) {
        size_t written = 0;
        while (writeError == 0 && written < bytes.size()) {
            ssize_t n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
            if (n < 0) {
                if (errno != EINTR) writeError = errno;
                continue;
            }
            written += static_cast<size_t>(n);
        }
        return writeError == 0;
    };
    try {
        produce(sink);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    if (writeError != 0) return fail("cannot write", writeError);
    if (existed && ::fchmod(fd.get(), old.st_mode & 07777) != 0)
        return fail("cannot set the permissions of", errno);
    if (::fsync(fd.get()) != 0) return fail("cannot flush", errno);
    if (int error = fd.close(); error != 0) return fail("cannot close", error);
    if (::rename(temporary.c_str(), target.c_str()) != 0) return fail("cannot replace", errno);
    syncFolder(target.parent_path());
    removeStaleTemporaries(target.parent_path());
    return Result::success();
}

Result copyFile(const fs::path& from, const fs::path& to) {
    auto bytes = readFile(from);
    if (!bytes) return Result::failure("cannot read " + from.string());
    return writeFileAtomically(to, *bytes);
}

Result makeFolders(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) return Result::failure("cannot create the folder " + path.string() + ": " + ec.message());
    if (!fs::is_directory(path, ec))
        return Result::failure("cannot create the folder " + path.string() + ": a file has its name");
    return Result::success();
}

} // namespace sys
