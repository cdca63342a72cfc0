// SPDX-License-Identifier: GPL-3.0-or-later
// The file writer on Windows: CreateFileW with CREATE_NEW, FlushFileBuffers, ReplaceFileW and
// MoveFileExW, on UTF-16 paths.
#include "io/filestaging.h"
#include "io/filewriter.h"
#include "io/siblingpath.h"

#include <algorithm>
#include <string>
#include <variant>

#include <windows.h>

namespace tamberlo {

using detail::StagedFile;

namespace {

// New names tried for the file that takes the content first.
constexpr int kMostTemporaryNames = 100;

// Win32 error numbers belong to system_category() here, so the code's message comes from Windows
// and not from the errno table. GetLastError() is per thread and later calls may overwrite it.
std::error_code lastError()
{
    return { static_cast<int>(GetLastError()), std::system_category() };
}

// Reads the last error at the moment it is called, so it has to run before any cleanup call that
// could change it. Where a case is refused without a failed system call, SetLastError() comes
// first.
WriteFailure failure(WriteFault fault)
{
    return { fault, lastError() };
}

// Converts in two passes: the first call only measures, the second fills. "é" is two bytes in
// UTF-8 and gives a length of 1. Invalid UTF-8 makes the measuring call return 0, so the result is
// empty; stageFile() relies on that to refuse such a path.
std::wstring wide(const std::string &utf8)
{
    if (utf8.empty())
        return {};
    const int length = MultiByteToWideChar(
        CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
            static_cast<int>(utf8.size()), text.data(), length);
    return text;
}

// The way back from wide(), needed because StagedFile holds its paths as UTF-8 strings. The
// explicit size keeps a terminating null out of the count and the result.
std::string utf8(const std::wstring &text)
{
    if (text.empty())
        return {};
    const int length = WideCharToMultiByte(
        CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
            length, nullptr, nullptr);
    return bytes;
}

// Owns one file handle and closes it on every way out of a scope. Copying is disabled, as two
// owners would close the same handle twice.
class Handle {
public:
    explicit Handle(HANDLE handle) noexcept
        : m_handle(handle)
    {
    }
    ~Handle() { close(); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    bool valid() const noexcept { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const noexcept { return m_handle; }
    // Gives true when nothing is open, so a second call, or the destructor after an explicit
    // close, does nothing. Callers that must know whether closing worked call it themselves, since
    // the destructor drops the result.
    bool close() noexcept
    {
        const bool closed = !valid() || CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE m_handle;
};

bool writeAll(HANDLE handle, std::string_view content)
{
    while (!content.empty()) {
        // WriteFile() takes a 32-bit count, so larger content goes in pieces of at most 1 GiB: 2.5
        // GiB is asked for as 1, 1 and 0.5 GiB when each write is complete.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handle, content.data(), chunk, &written, nullptr))
            return false;
        // Advances by what was really written, so a short write goes on from where it stopped.
        content.remove_prefix(written);
    }
    return true;
}

// A device or a pipe: opened as it is and written through.
std::optional<WriteFailure> writeThrough(const std::wstring &path, std::string_view content)
{
    // OPEN_EXISTING makes no file: if the device or pipe has gone since it was staged, this fails
    // instead of leaving a regular file in its place.
    Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return failure(WriteFault::CannotOpen);
    if (!writeAll(file.get(), content))
        return failure(WriteFault::CannotWrite);
    if (!file.close())
        return failure(WriteFault::CannotWrite);
    return std::nullopt;
}

// The content in a new file beside `path`, flushed to the disk; or why not, with nothing
// left behind.
std::variant<std::wstring, WriteFailure> writeBeside(
    const std::string &path, std::string_view content)
{
    std::wstring temporary;
    HANDLE created = INVALID_HANDLE_VALUE;
    for (int tries = 0; created == INVALID_HANDLE_VALUE && tries < kMostTemporaryNames; ++tries) {
        temporary = wide(temporarySibling(path));
        // CREATE_NEW fails where the name is taken, so an existing file is never overwritten; only
        // that error leads to another try with a new name. Share mode 0 keeps others from opening
        // the file while it is being filled.
        created = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_NORMAL, nullptr);
        const DWORD error = GetLastError();
        if (created == INVALID_HANDLE_VALUE && error != ERROR_FILE_EXISTS
            && error != ERROR_ALREADY_EXISTS)
            return failure(
                error == ERROR_PATH_NOT_FOUND ? WriteFault::NoFolder : WriteFault::CannotCreate);
    }
    Handle file(created);
    if (!file.valid())
        return failure(WriteFault::CannotCreate);
    if (!writeAll(file.get(), content) || !FlushFileBuffers(file.get())) {
        // Taken before the close and the delete, which could replace the error to be reported. The
        // handle must be closed first, because it was opened without delete sharing.
        const WriteFailure failed = failure(WriteFault::CannotWrite);
        file.close();
        DeleteFileW(temporary.c_str());
        return failed;
    }
    if (!file.close()) {
        const WriteFailure failed = failure(WriteFault::CannotWrite);
        DeleteFileW(temporary.c_str());
        return failed;
    }
    return temporary;
}

// Where a path leads, links and junctions followed: the final path of what is there.
std::string finalPath(HANDLE handle, const std::string &path)
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        // On success the length excludes the terminating null; when the buffer is too small it is
        // the size needed, including the null. A path of 300 characters returns 301 against the
        // first 260, the buffer grows to 302, and the next call returns 300, which fits.
        const DWORD length = GetFinalPathNameByHandleW(
            handle, buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
        if (length == 0)
            return path;
        if (length < buffer.size()) {
            buffer.resize(length);
            return utf8(buffer);
        }
        buffer.resize(length + 1);
    }
}

} // namespace

namespace detail {

// Decides by what is at the path how placeFile() will act, and prepares all that can be done
// without touching the target. For Create and Replace the full content is on disk in `temporary`
// afterwards; for Through nothing has been written yet.
std::variant<StagedFile, WriteFailure> stageFile(const std::string &path, std::string_view content)
{
    if (path.empty())
        return WriteFailure { WriteFault::CannotOpen,
            std::error_code(ERROR_FILE_NOT_FOUND, std::system_category()) };
    const std::wstring name = wide(path);
    if (name.empty())
        return failure(WriteFault::CannotOpen); // no valid UTF-8
    StagedFile file;
    file.target = path;
    // Opened for its attributes only, following links, so that nothing is locked or changed;
    // a folder needs FILE_FLAG_BACKUP_SEMANTICS to be opened at all.
    Handle existing(CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!existing.valid()) {
        const DWORD error = GetLastError();
        // A missing folder is told apart from a missing last name: only the latter means a new
        // file can be made.
        if (error == ERROR_PATH_NOT_FOUND)
            return failure(WriteFault::NoFolder);
        if (error != ERROR_FILE_NOT_FOUND)
            return failure(WriteFault::CannotOpen);
        file.kind = StagedFile::Kind::Create;
    } else if (GetFileType(existing.get()) != FILE_TYPE_DISK) {
        file.kind = StagedFile::Kind::Through;
        // Only a view is stored, so the caller's content must stay alive until placeFile() writes
        // it.
        file.content = content;
        return file;
    } else {
        BY_HANDLE_FILE_INFORMATION information {};
        if (!GetFileInformationByHandle(existing.get(), &information))
            return failure(WriteFault::CannotOpen);
        if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // The query before this succeeded, so the error that failure() reads has to be set by
            // hand.
            SetLastError(ERROR_DIRECTORY);
            return failure(WriteFault::IsFolder);
        }
        if (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
            SetLastError(ERROR_ACCESS_DENIED);
            return failure(WriteFault::NotWritable);
        }
        file.kind = StagedFile::Kind::Replace;
        // The resolved path makes the new file land beside the link's target and replace that,
        // leaving the link itself in place.
        file.target = finalPath(existing.get(), path);
    }
    existing.close();
    auto written = writeBeside(file.target, content);
    if (auto *failed = std::get_if<WriteFailure>(&written))
        return *failed;
    file.temporary = utf8(std::get<std::wstring>(written));
    return file;
}

// Returning early leaves `placed` unset and `temporary` named, which is how undoFile() knows to
// delete the staged file. `appeared` becomes true only when a new file's path turned out to be
// taken.
std::optional<WriteFailure> placeFile(StagedFile &file, bool keepBackup, bool &appeared)
{
    appeared = false;
    switch (file.kind) {
    case StagedFile::Kind::Through:
        if (auto failed = writeThrough(wide(file.target), file.content))
            return failed;
        break;
    case StagedFile::Kind::Replace: {
        // ReplaceFileW keeps the old file's attributes, access control list and creation
        // time; with a backup name it moves the old file there.
        const std::string backup = keepBackup ? temporarySibling(file.target) : std::string();
        const std::wstring backupName = wide(backup);
        if (!ReplaceFileW(wide(file.target).c_str(), wide(file.temporary).c_str(),
                backup.empty() ? nullptr : backupName.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS,
                nullptr, nullptr))
            return failure(WriteFault::CannotReplace);
        // Recorded only once the replacement has succeeded, so undoFile() has a backup to move
        // back.
        file.backup = backup;
        file.temporary.clear();
        break;
    }
    case StagedFile::Kind::Create:
        // Moved into place without replacing whatever appeared there meanwhile.
        if (!MoveFileExW(
                wide(file.temporary).c_str(), wide(file.target).c_str(), MOVEFILE_WRITE_THROUGH)) {
            const DWORD error = GetLastError();
            appeared = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
            return failure(WriteFault::CannotReplace);
        }
        file.temporary.clear();
        break;
    }
    file.placed = true;
    return std::nullopt;
}

// A file not yet placed loses only its temporary. A placed one gets its backup moved over it or,
// if it was new, is deleted. Content written through stays as it is, with no branch for it.
void undoFile(StagedFile &file)
{
    if (!file.placed) {
        if (!file.temporary.empty())
            DeleteFileW(wide(file.temporary).c_str());
        file.temporary.clear();
        return;
    }
    if (file.kind == StagedFile::Kind::Replace && !file.backup.empty()) {
        if (MoveFileExW(wide(file.backup).c_str(), wide(file.target).c_str(),
                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            file.backup.clear();
    } else if (file.kind == StagedFile::Kind::Create) {
        DeleteFileW(wide(file.target).c_str());
    }
    file.placed = false;
}

// Gives up the way back: once the backup is deleted, undoFile() cannot restore the old file.
// Clearing the names makes a second call harmless.
void finishFile(StagedFile &file)
{
    if (!file.backup.empty())
        DeleteFileW(wide(file.backup).c_str());
    if (!file.temporary.empty())
        DeleteFileW(wide(file.temporary).c_str());
    file.backup.clear();
    file.temporary.clear();
}

} // namespace detail

} // namespace tamberlo
