// SPDX-License-Identifier: GPL-3.0-or-later
// Writing output files (a chart, a netlist) so that what each path names keeps its kind: a
// regular file is replaced at once and whole, anything else is written through, and nothing
// is left behind where the content cannot be written. Several files of one run are written
// together: all of them, or none.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tamberlo {

// Why a file was not written. In every case nothing at the path has changed, and no file of
// the writer's is left behind.
enum class WriteFault {
    NoFolder, // the folder it would go in does not exist (or a part of the path is no folder)
    IsFolder, // the path names a folder
    TooManyLinks, // symbolic links that lead on and on, or in a circle
    NotWritable, // the existing file may not be written: its mode, or a read-only file system
    CannotCreate, // no new file can be made in its folder (no permission, full, read-only)
    CannotWrite, // writing the content failed (the disk is full, an I/O error, a device's
                 // refusal)
    CannotKeepOwner, // the existing file's owner or group cannot be given to its replacement
    CannotKeepMode, // the existing file's permissions cannot be given to its replacement
    CannotReplace, // the new content could not take the place of the old
    CannotOpen, // a path that is no regular file (a FIFO, a device, a socket) cannot be opened
                // for writing, or the path cannot be looked at
};

struct WriteFailure {
    WriteFault fault;
    std::error_code error; // what the system said: errno, or a Windows error code
};

// Writes `content` to the file that `path` (UTF-8) names:
// - A regular file is replaced atomically: the content goes to a new file in the same folder,
//   which is flushed to the disk, given the old file's owner, group and permissions (POSIX;
//   on Windows ReplaceFileW keeps its attributes and access control list), and renamed over
//   it. Readers see the old file or the new one, never a part. A file that may not be
//   written, or whose owner or mode its replacement cannot take, is refused.
// - A path that does not exist becomes a new regular file the same way, with the permissions
//   a new file gets (0666 less the umask); one that appears meanwhile is not replaced.
// - A symbolic link stays a link: its target, followed to the end, gets the content as above.
// - A path that is no regular file and no folder (a FIFO, a character or block device,
//   /dev/null, a Windows device or pipe) is opened and written through, never replaced and
//   never removed. Opening a FIFO waits for its reader, as a shell's redirection does.
// - A folder, a missing folder or an unwritable place is a failure.
// Nothing, or why not.
std::optional<WriteFailure> writeFileAtomically(const std::string &path, std::string_view content);

// One file of several written together: where it goes (UTF-8 on Windows, the file system's
// bytes elsewhere) and what it is to hold, which the caller keeps alive until the write ends.
struct FileOutput {
    std::string path;
    std::string_view content;
};

// Which of the outputs could not be written, and why.
struct BatchFailure {
    std::size_t index;
    WriteFailure failure;
};

// Writes every output as writeFileAtomically() writes one, so that they succeed or fail
// together. Each is first written in full beside its target; only when all are do they take
// their places, one after the other, each replaced file kept meanwhile under a name beside it.
// Should one not take its place, those already placed get back what they replaced (new files
// are removed again) and nothing is left beside them. Paths that are written through (a FIFO,
// a device) come last, as their content cannot be taken back once written; where one of them
// fails, the files placed before it are restored all the same. The outputs are to name
// different files (see namesSameFile()).
std::optional<BatchFailure> writeFilesTogether(const std::vector<FileOutput> &outputs);

// Whether two paths name the same file: the same existing file once symbolic links are
// followed, or, where it does not exist yet, the same place. Looks, changes nothing.
bool namesSameFile(const std::string &first, const std::string &second);

// Why, in words for a message, on one line: what failed and what the system said, "its
// folder does not exist (No such file or directory)".
std::string writeFailureText(const WriteFailure &failure);

} // namespace tamberlo
