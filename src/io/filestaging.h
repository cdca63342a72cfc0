// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the file writer: the steps by which one file is written, which each system's writer
// implements, so that several files can be written together (filewriter.cpp).
#pragma once

#include "io/filewriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tamberlo::detail {

// One output on its way to its place.
struct StagedFile {
    enum class Kind {
        Replace, // a regular file, replaced by the temporary one
        Create, // a new file: the temporary one takes the path where nothing took it meanwhile
        Through, // a FIFO or a device, written through when placed
    };
    Kind kind = Kind::Create;
    std::string target; // where the content goes, links followed
    std::string temporary; // the content in full beside the target (Replace, Create)
    std::string backup; // what a placed Replace replaced, kept until the write ends
    std::string_view content; // Through: written when placed
    bool placed = false;
    // Create, once placed: the identity of the file made, so that only it is ever removed.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

// Looks at what the path names and writes the content beside it in full (or, for a path
// written through, only checks that it is one); nothing at the path changes.
std::variant<StagedFile, WriteFailure> stageFile(const std::string &path, std::string_view content);

// Puts the content in its place. With keepBackup, a replaced file stays as `backup` until
// finishFile() or undoFile(). `appeared` says that a new file's path was taken meanwhile.
std::optional<WriteFailure> placeFile(StagedFile &file, bool keepBackup, bool &appeared);

// Takes a file back: a placed one gets what it replaced (a new one is removed), an unplaced
// one loses its temporary file. Content written through stays written.
void undoFile(StagedFile &file);

// Removes what is left beside a file: the kept backup, an unplaced temporary file.
void finishFile(StagedFile &file);

} // namespace tamberlo::detail
