// SPDX-License-Identifier: GPL-3.0-or-later
// The file writer on POSIX systems: lstat, readlink, open with O_EXCL, fsync, fchown, fchmod,
// link and rename.
#include "io/filestaging.h"
#include "io/filewriter.h"
#include "io/siblingpath.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <variant>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamberlo {

using detail::StagedFile;

namespace {

// Symbolic links followed before the path counts as a loop (Linux's own limit).
constexpr int kMostLinks = 40;
// New names tried for the file that takes the content first.
constexpr int kMostTemporaryNames = 100;

std::error_code systemError(int error)
{
    return { error, std::generic_category() };
}

WriteFailure failure(WriteFault fault, int error = errno)
{
    return { fault, systemError(error) };
}

// Where the path leads: the path of the last link's target (the path itself where it is no
// link), and what is there.
struct Target {
    std::string path;
    bool exists = false;
    struct stat status { };
};

// The target of the link at `path`, as the link holds it. Through the standard library,
// which grows its buffer to fit the target.
std::optional<std::string> readLink(const std::string &path)
{
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) {
        errno = error.value();
        return std::nullopt;
    }
    return target.native();
}

std::variant<Target, WriteFailure> follow(std::string path)
{
    for (int links = 0; links <= kMostLinks; ++links) {
        Target target;
        target.path = path;
        if (::lstat(path.c_str(), &target.status) != 0) {
            if (errno == ENOENT)
                return target; // a new file; a missing folder shows when it is made
            if (errno == ENOTDIR)
                return failure(WriteFault::NoFolder);
            return failure(errno == ELOOP ? WriteFault::TooManyLinks : WriteFault::CannotOpen);
        }
        target.exists = true;
        if (!S_ISLNK(target.status.st_mode))
            return target;
        const std::optional<std::string> next = readLink(path);
        if (!next)
            return failure(WriteFault::CannotOpen);
        // A relative target is relative to the link's folder.
        path = !next->empty() && next->front() == '/' ? *next : folderOfPath(path) + *next;
    }
    return failure(WriteFault::TooManyLinks, ELOOP);
}

// Writes every byte, through interruptions and short writes.
bool writeAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        content.remove_prefix(std::size_t(written));
    }
    return true;
}

// While it lives, a reader that goes away makes write() fail with EPIPE in this thread
// instead of ending the process with SIGPIPE; a SIGPIPE raised meanwhile is taken back.
class PipeSignalHeld {
public:
    PipeSignalHeld()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_previous);
        m_pendingBefore = pending();
    }
    ~PipeSignalHeld()
    {
        if (!m_pendingBefore && pending()) {
            int signal = 0;
            sigwait(&m_pipe, &signal);
        }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld &) = delete;
    PipeSignalHeld &operator=(const PipeSignalHeld &) = delete;

private:
    static bool pending()
    {
        sigset_t set;
        sigemptyset(&set);
        return sigpending(&set) == 0 && sigismember(&set, SIGPIPE) == 1;
    }

    sigset_t m_pipe {};
    sigset_t m_previous {};
    bool m_pendingBefore = false;
};

// A FIFO, a device: opened as it is and written through.
std::optional<WriteFailure> writeThrough(const std::string &path, std::string_view content)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failure(WriteFault::CannotOpen);
    bool written = false;
    int error = 0;
    {
        const PipeSignalHeld held;
        written = writeAll(fd, content);
        error = errno;
    }
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written)
        return failure(WriteFault::CannotWrite, error);
    return std::nullopt;
}

void syncFolder(const std::string &folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // at best: not every file system can
        ::close(fd);
    }
}

// The content in a new file beside `path`, flushed to the disk and, for a file it replaces,
// with that file's owner, group and permissions; or why not, with nothing left behind.
std::variant<std::string, WriteFailure> writeBeside(
    const std::string &path, std::string_view content, const struct stat *replaced)
{
    std::string temporary;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < kMostTemporaryNames; ++tries) {
        temporary = temporarySibling(path);
        // A replacement starts private and takes the old file's mode once its owner is set.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
            replaced ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            return failure(errno == ENOENT || errno == ENOTDIR ? WriteFault::NoFolder
                                                               : WriteFault::CannotCreate);
    }
    if (fd < 0)
        return failure(WriteFault::CannotCreate, EEXIST);
    const auto abandon = [&](WriteFault fault, int error) -> WriteFailure {
        ::close(fd);
        ::unlink(temporary.c_str());
        return failure(fault, error);
    };
    if (!writeAll(fd, content) || ::fsync(fd) != 0)
        return abandon(WriteFault::CannotWrite, errno);
    if (replaced) {
        struct stat created { };
        if (::fstat(fd, &created) != 0)
            return abandon(WriteFault::CannotWrite, errno);
        // Owner first: changing it may clear the set-user-ID and set-group-ID bits.
        if ((created.st_uid != replaced->st_uid || created.st_gid != replaced->st_gid)
            && ::fchown(fd, replaced->st_uid, replaced->st_gid) != 0)
            return abandon(WriteFault::CannotKeepOwner, errno);
        if (::fchmod(fd, replaced->st_mode & 07777) != 0)
            return abandon(WriteFault::CannotKeepMode, errno);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return failure(WriteFault::CannotWrite, error);
    }
    return temporary;
}

// A regular file: may it be written where it is? Opening it for writing asks the system
// exactly that (its mode, a read-only file system, a running program) and changes nothing.
std::optional<WriteFailure> checkWritable(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failure(WriteFault::NotWritable);
    ::close(fd);
    return std::nullopt;
}

// Errors of link() that say the file system has no hard links, rather than that this one
// cannot be made.
bool noHardLinks(int error)
{
    return error == EPERM || error == EXDEV || error == EOPNOTSUPP || error == ENOSYS
        || error == EMLINK;
}

// A second name for the file at `path` beside it, which keeps it should the path be given
// another file; or, where the file system has no hard links, a copy of it with its owner,
// group and permissions. Empty where neither can be made.
std::string keepBeside(const std::string &path)
{
    for (int tries = 0; tries < kMostTemporaryNames; ++tries) {
        const std::string backup = temporarySibling(path);
        if (::link(path.c_str(), backup.c_str()) == 0)
            return backup;
        if (errno != EEXIST) {
            if (!noHardLinks(errno))
                return {};
            break;
        }
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return {};
    const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct stat status { };
    if (in.bad())
        return {};
    if (::lstat(path.c_str(), &status) != 0)
        return {};
    auto copied = writeBeside(path, old, &status);
    return std::holds_alternative<std::string>(copied) ? std::get<std::string>(copied)
                                                       : std::string();
}

} // namespace

namespace detail {

std::variant<StagedFile, WriteFailure> stageFile(const std::string &path, std::string_view content)
{
    if (path.empty())
        return WriteFailure { WriteFault::CannotOpen, systemError(ENOENT) };
    auto followed = follow(path);
    if (auto *failed = std::get_if<WriteFailure>(&followed))
        return *failed;
    const Target &target = std::get<Target>(followed);
    StagedFile file;
    file.target = target.path;
    if (target.exists && S_ISDIR(target.status.st_mode))
        return WriteFailure { WriteFault::IsFolder, systemError(EISDIR) };
    if (target.exists && !S_ISREG(target.status.st_mode)) {
        file.kind = StagedFile::Kind::Through;
        file.content = content;
        return file;
    }
    if (target.exists) {
        if (const auto refused = checkWritable(target.path))
            return *refused;
        file.kind = StagedFile::Kind::Replace;
    }
    auto written = writeBeside(target.path, content, target.exists ? &target.status : nullptr);
    if (auto *failed = std::get_if<WriteFailure>(&written))
        return *failed;
    file.temporary = std::move(std::get<std::string>(written));
    return file;
}

std::optional<WriteFailure> placeFile(StagedFile &file, bool keepBackup, bool &appeared)
{
    appeared = false;
    switch (file.kind) {
    case StagedFile::Kind::Through:
        if (auto failed = writeThrough(file.target, file.content))
            return failed;
        break;
    case StagedFile::Kind::Replace: {
        if (keepBackup) {
            file.backup = keepBeside(file.target);
            if (file.backup.empty())
                return failure(WriteFault::CannotReplace);
        }
        if (::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
            const int error = errno;
            if (!file.backup.empty())
                ::unlink(file.backup.c_str());
            file.backup.clear();
            return failure(WriteFault::CannotReplace, error);
        }
        file.temporary.clear();
        break;
    }
    case StagedFile::Kind::Create: {
        // Linked into place, so that whatever appeared at the path meanwhile stays; where
        // the file system has no hard links, renamed into place.
        struct stat created { };
        if (::lstat(file.temporary.c_str(), &created) != 0)
            return failure(WriteFault::CannotWrite);
        int result = ::link(file.temporary.c_str(), file.target.c_str());
        int error = errno;
        if (result != 0 && error != EEXIST) {
            result = ::rename(file.temporary.c_str(), file.target.c_str());
            error = errno;
        }
        if (result != 0) {
            appeared = error == EEXIST;
            return failure(
                error == ENOENT ? WriteFault::NoFolder : WriteFault::CannotReplace, error);
        }
        ::unlink(file.temporary.c_str()); // after a rename no longer there
        file.temporary.clear();
        file.device = static_cast<std::uint64_t>(created.st_dev);
        file.inode = static_cast<std::uint64_t>(created.st_ino);
        break;
    }
    }
    file.placed = true;
    syncFolder(folderOfPath(file.target));
    return std::nullopt;
}

void undoFile(StagedFile &file)
{
    if (!file.placed) {
        if (!file.temporary.empty())
            ::unlink(file.temporary.c_str());
        file.temporary.clear();
        return;
    }
    if (file.kind == StagedFile::Kind::Replace && !file.backup.empty()) {
        if (::rename(file.backup.c_str(), file.target.c_str()) == 0)
            file.backup.clear();
    } else if (file.kind == StagedFile::Kind::Create) {
        // Only the file made here: another that took its path since stays.
        struct stat status { };
        if (::lstat(file.target.c_str(), &status) == 0
            && static_cast<std::uint64_t>(status.st_dev) == file.device
            && static_cast<std::uint64_t>(status.st_ino) == file.inode)
            ::unlink(file.target.c_str());
    }
    file.placed = false;
    syncFolder(folderOfPath(file.target));
}

void finishFile(StagedFile &file)
{
    if (!file.backup.empty())
        ::unlink(file.backup.c_str());
    if (!file.temporary.empty())
        ::unlink(file.temporary.c_str());
    file.backup.clear();
    file.temporary.clear();
}

} // namespace detail

} // namespace tamberlo
