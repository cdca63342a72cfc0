// SPDX-License-Identifier: GPL-3.0-or-later
// Names beside a file, for the file writer: where a path's folder ends, and a fresh name in
// that folder for content that is to take the file's place.
#pragma once

#include <string>

namespace tamberlo {

// The folder part of a path with its last separator ("out/" of "out/a.png"; on Windows '\\'
// separates too), or "" for a name alone.
std::string folderOfPath(const std::string &path);

// A name in the same folder that no file is likely to have, hidden on POSIX systems:
// ".a.png.tamberlo-k3x9qz" beside "a.png". Differs from call to call and from process to
// process; whoever creates it must still refuse one that exists.
std::string temporarySibling(const std::string &path);

} // namespace tamberlo
