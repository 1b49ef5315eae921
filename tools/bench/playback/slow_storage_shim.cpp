// Slow storage for a benchmark, preloaded into its process (LD_PRELOAD): every call on a file whose path
// contains a given text takes a given time longer, as on a USB stick or a network share, and the bytes
// read from such files are counted.
//
// Environment:
//   TAVRIMO_SLOW_PATH      the text a path must contain to be slow ("/sound/": every lesson recording);
//                          unset or empty: nothing is slow, nothing is counted
//   TAVRIMO_SLOW_DELAY_MS  the delay added to every call on such a file, in milliseconds (default 0)
//
// The calls covered are the ones a decoder or a file class reaches through the C library's exported
// symbols: opening (open, openat, fopen and their 64-bit and checked forms), reading (read, pread, readv,
// preadv, fread and the checked forms), seeking (lseek, fseek, fseeko), asking for the size (stat,
// lstat, fstat, fstatat, statx and the old __xstat forms), duplicating and closing a descriptor, and
// mapping it. Descriptors and streams opened on a slow file are tracked until they are closed; calls
// the C library makes inside itself (fread's own read) are not seen, which is why the stream functions
// are covered too.
//
// The benchmark reads the counters through dlsym (RTLD_DEFAULT) on the functions at the end; without the
// shim they are simply not there.
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// Descriptors above this are never tracked (a benchmark opens far fewer).
constexpr int kMaxTrackedFd = 4096;
constexpr int kMaxTrackedStreams = 64;

std::array<std::atomic<bool>, kMaxTrackedFd> slowFd{};
std::array<std::atomic<FILE*>, kMaxTrackedStreams> slowStream{};
std::atomic<std::uint64_t> bytesRead{0};
std::atomic<std::uint64_t> callCount{0};
std::atomic<std::uint64_t> mapCount{0};

const char* slowText() {
    static const char* text = [] {
        const char* t = std::getenv("TAVRIMO_SLOW_PATH");
        return t && *t ? t : nullptr;
    }();
    return text;
}

long delayMicros() {
    static const long micros = [] {
        const char* t = std::getenv("TAVRIMO_SLOW_DELAY_MS");
        return t ? static_cast<long>(std::strtod(t, nullptr) * 1000) : 0L;
    }();
    return micros;
}

bool slowPath(const char* path) {
    const char* text = slowText();
    return text && path && std::strstr(path, text) != nullptr;
}

bool isSlowFd(int fd) {
    return fd >= 0 && fd < kMaxTrackedFd && slowFd[static_cast<std::size_t>(fd)].load();
}

// A path relative to a directory descriptor; an empty one (AT_EMPTY_PATH) names the descriptor itself.
bool slowPathAt(int dir, const char* path) {
    return slowPath(path) || ((!path || !*path) && isSlowFd(dir));
}

void trackFd(int fd, bool slow) {
    if (fd >= 0 && fd < kMaxTrackedFd) slowFd[static_cast<std::size_t>(fd)].store(slow);
}

bool isSlowStream(FILE* stream) {
    if (!stream) return false;
    for (auto& s : slowStream)
        if (s.load() == stream) return true;
    return false;
}

void trackStream(FILE* stream) {
    for (auto& s : slowStream) {
        FILE* empty = nullptr;
        if (s.compare_exchange_strong(empty, stream)) return;
    }
}

void untrackStream(FILE* stream) {
    for (auto& s : slowStream) {
        FILE* expected = stream;
        s.compare_exchange_strong(expected, nullptr);
    }
}

// One call on a slow file: counted, then the medium's delay. errno is kept for the caller.
void slowCall() {
    callCount.fetch_add(1, std::memory_order_relaxed);
    const long micros = delayMicros();
    if (micros <= 0) return;
    const int saved = errno;
    timespec wait{micros / 1'000'000, (micros % 1'000'000) * 1000};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
    errno = saved;
}

void countRead(long long got) {
    if (got > 0) bytesRead.fetch_add(static_cast<std::uint64_t>(got), std::memory_order_relaxed);
}

// The C library's own function of that name.
template <typename Fn> Fn next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

// The C library's function the shim stands in front of. Only functions the C library exports are
// defined here, so a caller that reached one of them can always be passed on.
#define REAL(name) static const auto real = next<decltype(&name)>(#name)
#define REAL_OF_TYPE(name, type) static const auto real = next<type>(#name)

// A read through `real` of a file descriptor: on a slow file, delayed and its bytes counted.
template <typename Real, typename... Args> ssize_t slowRead(Real real, int fd, Args... args) {
    if (!isSlowFd(fd)) return real(fd, args...);
    slowCall();
    const ssize_t got = real(fd, args...);
    countRead(got);
    return got;
}

// A read through `real` of a C stream: on a slow file, delayed and its bytes counted.
template <typename Real> size_t slowFread(Real real, void* buffer, size_t size, size_t count, FILE* stream) {
    if (!isSlowStream(stream)) return real(buffer, size, count, stream);
    slowCall();
    const size_t got = real(buffer, size, count, stream);
    countRead(static_cast<long long>(got * size));
    return got;
}

// The mode argument of an open that creates.
mode_t modeOf(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

int afterOpen(int fd, bool slow) {
    if (fd >= 0) trackFd(fd, slow);
    return fd;
}

} // namespace

extern "C" {

// ---- Counters for the benchmark

std::uint64_t tavrimo_slow_bytes_read() {
    return bytesRead.load();
}
std::uint64_t tavrimo_slow_calls() {
    return callCount.load();
}
std::uint64_t tavrimo_slow_maps() {
    return mapCount.load();
}

// ---- Opening

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    REAL(open);
    const bool slow = slowPath(path);
    if (slow) slowCall();
    return afterOpen(real(path, flags, mode), slow);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    REAL(open64);
    const bool slow = slowPath(path);
    if (slow) slowCall();
    return afterOpen(real(path, flags, mode), slow);
}

int openat(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    REAL(openat);
    const bool slow = slowPath(path);
    if (slow) slowCall();
    return afterOpen(real(dir, path, flags, mode), slow);
}

int openat64(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    REAL(openat64);
    const bool slow = slowPath(path);
    if (slow) slowCall();
    return afterOpen(real(dir, path, flags, mode), slow);
}

// The checked forms that fortified code calls for an open without a mode.
int __open_2(const char* path, int flags) {
    REAL_OF_TYPE(__open_2, int (*)(const char*, int));
    const bool slow = slowPath(path);
    if (slow) slowCall();
    return afterOpen(real(path, flags), slow);
}

int __open64_2(const char* path, int flags) {
    REAL_OF_TYPE(__open64_2, int (*)(const char*, int));
    const bool slow = slowPath(path);
    if (slow) slowCall();
    return afterOpen(real(path, flags), slow);
}

int __openat_2(int dir, const char* path, int flags) {
    REAL_OF_TYPE(__openat_2, int (*)(int, const char*, int));
    const bool slow = slowPath(path);
    if (slow) slowCall();
    return afterOpen(real(dir, path, flags), slow);
}

int __openat64_2(int dir, const char* path, int flags) {
    REAL_OF_TYPE(__openat64_2, int (*)(int, const char*, int));
    const bool slow = slowPath(path);
    if (slow) slowCall();
    return afterOpen(real(dir, path, flags), slow);
}

FILE* fopen(const char* path, const char* mode) {
    REAL(fopen);
    const bool slow = slowPath(path);
    if (slow) slowCall();
    FILE* stream = real(path, mode);
    if (stream) {
        trackFd(fileno(stream), slow);
        if (slow) trackStream(stream);
    }
    return stream;
}

FILE* fopen64(const char* path, const char* mode) {
    REAL(fopen64);
    const bool slow = slowPath(path);
    if (slow) slowCall();
    FILE* stream = real(path, mode);
    if (stream) {
        trackFd(fileno(stream), slow);
        if (slow) trackStream(stream);
    }
    return stream;
}

int dup(int fd) {
    REAL(dup);
    const bool slow = isSlowFd(fd);
    if (slow) slowCall();
    return afterOpen(real(fd), slow);
}

int dup2(int fd, int to) {
    REAL(dup2);
    const bool slow = isSlowFd(fd);
    if (slow) slowCall();
    return afterOpen(real(fd, to), slow);
}

int dup3(int fd, int to, int flags) {
    REAL(dup3);
    const bool slow = isSlowFd(fd);
    if (slow) slowCall();
    return afterOpen(real(fd, to, flags), slow);
}

// ---- Reading

ssize_t read(int fd, void* buffer, size_t bytes) {
    REAL(read);
    return slowRead(real, fd, buffer, bytes);
}

ssize_t __read_chk(int fd, void* buffer, size_t bytes, size_t size) {
    REAL_OF_TYPE(__read_chk, ssize_t(*)(int, void*, size_t, size_t));
    return slowRead(real, fd, buffer, bytes, size);
}

ssize_t pread(int fd, void* buffer, size_t bytes, off_t at) {
    REAL(pread);
    return slowRead(real, fd, buffer, bytes, at);
}

ssize_t pread64(int fd, void* buffer, size_t bytes, off64_t at) {
    REAL(pread64);
    return slowRead(real, fd, buffer, bytes, at);
}

ssize_t __pread_chk(int fd, void* buffer, size_t bytes, off_t at, size_t size) {
    REAL_OF_TYPE(__pread_chk, ssize_t(*)(int, void*, size_t, off_t, size_t));
    return slowRead(real, fd, buffer, bytes, at, size);
}

ssize_t __pread64_chk(int fd, void* buffer, size_t bytes, off64_t at, size_t size) {
    REAL_OF_TYPE(__pread64_chk, ssize_t(*)(int, void*, size_t, off64_t, size_t));
    return slowRead(real, fd, buffer, bytes, at, size);
}

ssize_t readv(int fd, const iovec* parts, int count) {
    REAL(readv);
    return slowRead(real, fd, parts, count);
}

ssize_t preadv(int fd, const iovec* parts, int count, off_t at) {
    REAL(preadv);
    return slowRead(real, fd, parts, count, at);
}

ssize_t preadv64(int fd, const iovec* parts, int count, off64_t at) {
    REAL(preadv64);
    return slowRead(real, fd, parts, count, at);
}

ssize_t preadv2(int fd, const iovec* parts, int count, off_t at, int flags) {
    REAL(preadv2);
    return slowRead(real, fd, parts, count, at, flags);
}

ssize_t preadv64v2(int fd, const iovec* parts, int count, off64_t at, int flags) {
    REAL(preadv64v2);
    return slowRead(real, fd, parts, count, at, flags);
}

size_t fread(void* buffer, size_t size, size_t count, FILE* stream) {
    REAL(fread);
    return slowFread(real, buffer, size, count, stream);
}

size_t fread_unlocked(void* buffer, size_t size, size_t count, FILE* stream) {
    REAL(fread_unlocked);
    return slowFread(real, buffer, size, count, stream);
}

// A mapping of a slow file: its bytes would be read by page faults the shim cannot count, so it is only
// counted as a mapping (the benchmark says so when there is one).
void* mmap(void* at, size_t length, int protection, int flags, int fd, off_t offset) {
    REAL(mmap);
    if (isSlowFd(fd)) {
        slowCall();
        mapCount.fetch_add(1);
    }
    return real(at, length, protection, flags, fd, offset);
}

void* mmap64(void* at, size_t length, int protection, int flags, int fd, off64_t offset) {
    REAL(mmap64);
    if (isSlowFd(fd)) {
        slowCall();
        mapCount.fetch_add(1);
    }
    return real(at, length, protection, flags, fd, offset);
}

// ---- Seeking

off_t lseek(int fd, off_t offset, int whence) {
    REAL(lseek);
    if (isSlowFd(fd)) slowCall();
    return real(fd, offset, whence);
}

off64_t lseek64(int fd, off64_t offset, int whence) {
    REAL(lseek64);
    if (isSlowFd(fd)) slowCall();
    return real(fd, offset, whence);
}

int fseek(FILE* stream, long offset, int whence) {
    REAL(fseek);
    if (isSlowStream(stream)) slowCall();
    return real(stream, offset, whence);
}

int fseeko(FILE* stream, off_t offset, int whence) {
    REAL(fseeko);
    if (isSlowStream(stream)) slowCall();
    return real(stream, offset, whence);
}

int fseeko64(FILE* stream, off64_t offset, int whence) {
    REAL(fseeko64);
    if (isSlowStream(stream)) slowCall();
    return real(stream, offset, whence);
}

// ---- The size and the kind of a file

int stat(const char* path, struct stat* out) {
    REAL(stat);
    if (slowPath(path)) slowCall();
    return real(path, out);
}

int stat64(const char* path, struct stat64* out) {
    REAL(stat64);
    if (slowPath(path)) slowCall();
    return real(path, out);
}

int lstat(const char* path, struct stat* out) {
    REAL(lstat);
    if (slowPath(path)) slowCall();
    return real(path, out);
}

int lstat64(const char* path, struct stat64* out) {
    REAL(lstat64);
    if (slowPath(path)) slowCall();
    return real(path, out);
}

int fstat(int fd, struct stat* out) {
    REAL(fstat);
    if (isSlowFd(fd)) slowCall();
    return real(fd, out);
}

int fstat64(int fd, struct stat64* out) {
    REAL(fstat64);
    if (isSlowFd(fd)) slowCall();
    return real(fd, out);
}

int fstatat(int dir, const char* path, struct stat* out, int flags) {
    REAL(fstatat);
    if (slowPathAt(dir, path)) slowCall();
    return real(dir, path, out, flags);
}

int fstatat64(int dir, const char* path, struct stat64* out, int flags) {
    REAL(fstatat64);
    if (slowPathAt(dir, path)) slowCall();
    return real(dir, path, out, flags);
}

int statx(int dir, const char* path, int flags, unsigned int mask, struct statx* out) {
    REAL(statx);
    if (slowPathAt(dir, path)) slowCall();
    return real(dir, path, flags, mask, out);
}

// The old entry points that libraries built against an older C library still call.
int __xstat(int version, const char* path, struct stat* out) {
    REAL_OF_TYPE(__xstat, int (*)(int, const char*, struct stat*));
    if (slowPath(path)) slowCall();
    return real(version, path, out);
}

int __xstat64(int version, const char* path, struct stat64* out) {
    REAL_OF_TYPE(__xstat64, int (*)(int, const char*, struct stat64*));
    if (slowPath(path)) slowCall();
    return real(version, path, out);
}

int __fxstat(int version, int fd, struct stat* out) {
    REAL_OF_TYPE(__fxstat, int (*)(int, int, struct stat*));
    if (isSlowFd(fd)) slowCall();
    return real(version, fd, out);
}

int __fxstat64(int version, int fd, struct stat64* out) {
    REAL_OF_TYPE(__fxstat64, int (*)(int, int, struct stat64*));
    if (isSlowFd(fd)) slowCall();
    return real(version, fd, out);
}

// ---- Closing

int close(int fd) {
    REAL(close);
    if (isSlowFd(fd)) {
        slowCall();
        trackFd(fd, false);
    }
    return real(fd);
}

int fclose(FILE* stream) {
    REAL(fclose);
    if (isSlowStream(stream)) {
        slowCall();
        untrackStream(stream);
        trackFd(fileno(stream), false);
    }
    return real(stream);
}

} // extern "C"
