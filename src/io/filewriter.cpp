// SPDX-License-Identifier: GPL-3.0-or-later
// Why a file was not written, in words: the same on every system.
#include "io/filewriter.h"

namespace tamberlo {

namespace {

std::string_view faultText(WriteFault fault)
{
    switch (fault) {
    case WriteFault::NoFolder:
        return "its folder does not exist";
    case WriteFault::IsFolder:
        return "it is a folder";
    case WriteFault::TooManyLinks:
        return "its symbolic links lead on and on, or in a circle";
    case WriteFault::NotWritable:
        return "the file may not be written";
    case WriteFault::CannotCreate:
        return "no new file can be made in its folder";
    case WriteFault::CannotWrite:
        return "the content could not be written";
    case WriteFault::CannotKeepOwner:
        return "its replacement cannot keep its owner and group";
    case WriteFault::CannotKeepMode:
        return "its replacement cannot keep its permissions";
    case WriteFault::CannotReplace:
        return "the new file could not take the place of the old";
    case WriteFault::CannotOpen:
        return "it cannot be opened for writing";
    }
    return "it could not be written";
}

// The system's own words on one line: Windows ends its messages in ".\r\n".
std::string systemText(const std::error_code &error)
{
    std::string text = error.message();
    for (char &c : text) {
        if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text;
}

} // namespace

std::string writeFailureText(const WriteFailure &failure)
{
    std::string text(faultText(failure.fault));
    if (failure.error) {
        const std::string system = systemText(failure.error);
        if (!system.empty())
            text += " (" + system + ")";
    }
    return text;
}

} // namespace tamberlo
