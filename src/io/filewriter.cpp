// SPDX-License-Identifier: GPL-3.0-or-later
// Writing files together, and why a file was not written in words: the same on every
// system, over the steps that each system's writer implements (filestaging.h).
#include "io/filewriter.h"
#include "io/filestaging.h"

#include <filesystem>
#include <variant>

namespace tamberlo {

namespace {

using detail::StagedFile;

// Times a new file is staged again where another appeared at its path meanwhile.
constexpr int kMostAttempts = 3;
// Symbolic links followed before a path counts as a loop (Linux's own limit).
constexpr int kMostLinks = 40;

std::filesystem::path fileSystemPath(const std::string &path)
{
#ifdef _WIN32
    return std::filesystem::u8path(path); // UTF-8 there, as the writer takes it
#else
    return std::filesystem::path(path);
#endif
}

// Where a path leads once its symbolic links are followed, as an absolute path with its
// existing folders resolved; empty where the path cannot be looked at.
std::filesystem::path placeOf(const std::string &text)
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(fileSystemPath(text), error);
    for (int links = 0; !error && links <= kMostLinks; ++links) {
        // A path that is not there yet, or cannot be looked at, is no link.
        std::error_code missing;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, missing)))
            break;
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    if (error)
        return {};
    path = std::filesystem::weakly_canonical(path, error);
    return error ? std::filesystem::path() : path.lexically_normal();
}

// Takes back every file written so far: the placed ones in the reverse of their order, then
// the temporary files of the rest.
BatchFailure abandon(std::vector<StagedFile> &staged, const std::vector<std::size_t> &placed,
    std::size_t index, const WriteFailure &failure)
{
    for (auto it = placed.rbegin(); it != placed.rend(); ++it)
        detail::undoFile(staged[*it]);
    for (StagedFile &file : staged) {
        if (!file.placed)
            detail::undoFile(file);
        detail::finishFile(file);
    }
    return { index, failure };
}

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

std::optional<WriteFailure> writeFileAtomically(const std::string &path, std::string_view content)
{
    if (const std::optional<BatchFailure> failed = writeFilesTogether({ { path, content } }))
        return failed->failure;
    return std::nullopt;
}

std::optional<BatchFailure> writeFilesTogether(const std::vector<FileOutput> &outputs)
{
    std::vector<StagedFile> staged;
    staged.reserve(outputs.size());
    const std::vector<std::size_t> none;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        auto file = detail::stageFile(outputs[i].path, outputs[i].content);
        if (auto *failed = std::get_if<WriteFailure>(&file))
            return abandon(staged, none, i, *failed);
        staged.push_back(std::move(std::get<StagedFile>(file)));
    }

    // Files first, then what is written through and cannot be taken back.
    std::vector<std::size_t> order;
    for (const bool through : { false, true })
        for (std::size_t i = 0; i < staged.size(); ++i)
            if ((staged[i].kind == StagedFile::Kind::Through) == through)
                order.push_back(i);

    std::vector<std::size_t> placed;
    for (std::size_t step = 0; step < order.size(); ++step) {
        const std::size_t i = order[step];
        // The last to be placed replaces for good: nothing after it can fail.
        const bool keepBackup = step + 1 < order.size();
        for (int attempt = 1;; ++attempt) {
            bool appeared = false;
            const std::optional<WriteFailure> failed
                = detail::placeFile(staged[i], keepBackup, appeared);
            if (!failed)
                break;
            if (!appeared || attempt == kMostAttempts)
                return abandon(staged, placed, i, *failed);
            // Something took the new file's path meanwhile: look again at what is there.
            detail::undoFile(staged[i]);
            auto again = detail::stageFile(outputs[i].path, outputs[i].content);
            if (auto *refused = std::get_if<WriteFailure>(&again))
                return abandon(staged, placed, i, *refused);
            staged[i] = std::move(std::get<StagedFile>(again));
        }
        placed.push_back(i);
    }
    for (StagedFile &file : staged)
        detail::finishFile(file);
    return std::nullopt;
}

bool namesSameFile(const std::string &first, const std::string &second)
{
    std::error_code error;
    const std::filesystem::path a = fileSystemPath(first);
    const std::filesystem::path b = fileSystemPath(second);
    if (std::filesystem::exists(a, error) && std::filesystem::exists(b, error))
        return std::filesystem::equivalent(a, b, error) && !error;
    const std::filesystem::path placeA = placeOf(first);
    return !placeA.empty() && placeA == placeOf(second);
}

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
