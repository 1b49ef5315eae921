// The lock that keeps a second program off a program folder in use.
#include "system/system.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace sys {
namespace fs = std::filesystem;

namespace {

// Opens the lock file, made when missing. A folder or a lock file the user may only read (another
// user's) still takes a lock through a descriptor opened for reading. O_NONBLOCK: a FIFO in the file's
// place must not hang the start; O_NOFOLLOW: a link in its place is not followed out of the folder.
int openLockFile(const fs::path& path) {
    constexpr int kCommon = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kCommon, 0666);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = ::open(path.c_str(), O_RDONLY | kCommon);
    return fd;
}

} // namespace

ProgramFolderLock ProgramFolderLock::acquire(const fs::path& folder) {
    ProgramFolderLock lock;
    const fs::path path = folder / kFileName;
    lock.fd_ = openLockFile(path);
    if (lock.fd_ < 0) {
        lock.error_ = "cannot open " + path.string() + ": " + std::strerror(errno);
        return lock;
    }
    int result;
    do {
        result = ::flock(lock.fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        lock.state_ = State::Held;
        return lock;
    }
    const int error = errno;
    ::close(lock.fd_);
    lock.fd_ = -1;
    if (error == EWOULDBLOCK) {
        lock.state_ = State::InUse;
    } else {
        lock.error_ = "cannot lock " + path.string() + ": " + std::strerror(error);
    }
    return lock;
}

ProgramFolderLock::~ProgramFolderLock() {
    if (fd_ >= 0) ::close(fd_); // closing the only descriptor releases the lock
}

ProgramFolderLock::ProgramFolderLock(ProgramFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), state_(std::exchange(other.state_, State::Unavailable)),
      error_(std::move(other.error_)) {}

ProgramFolderLock& ProgramFolderLock::operator=(ProgramFolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        state_ = std::exchange(other.state_, State::Unavailable);
        error_ = std::move(other.error_);
    }
    return *this;
}

} // namespace sys
