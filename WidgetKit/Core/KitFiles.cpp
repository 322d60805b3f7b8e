/*
 * Saves, deletes and loads whole files by name in a folder the caller gives, keeping no state
 * between calls. Saving and loading both pass the name through CheckedName before a path is built,
 * and CheckedName logs what IsPlainFileName refuses. A save fills a temporary file and renames it
 * onto the target; a load reads until end of file.
 */
#include "WidgetKit/Core/KitFiles.h"

#include "ScriptAPI/Logging/Debug.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
void LogFileError(const std::string& text)
{
    KestrumEngine::Debug::LogError(corvane::String::New(text.c_str()));
}

// The name as UTF-8 when it is a plain file name, else empty (with the refusal logged).
std::string CheckedName(corvane::String* fileName)
{
    if (!KitFiles::IsPlainFileName(fileName))
    {
        LogFileError("Refused file name '" + (fileName != nullptr ? fileName->ToUtf8() : std::string()) +
                     "': only a plain file name in the data folder is allowed");
        // Empty can mark a refusal because IsPlainFileName accepts no empty name.
        return {};
    }
    return fileName->ToUtf8();
}

// One write may take fewer bytes than asked, so the loop advances by what was taken. Size 0
// succeeds without a write, so an empty array saves as an empty file.
bool WriteAll(int descriptor, const uint8_t* data, size_t size)
{
    while (size > 0)
    {
        const ssize_t written = write(descriptor, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}
}

bool KitFiles::IsPlainFileName(corvane::String* fileName)
{
    if (corvane::String::IsNullOrEmpty(fileName))
        return false;
    const std::string name = fileName->ToUtf8();
    if (name.size() > kLongestFileName || name == "." || name == "..")
        return false;
    // The length 3 is spelled out because the set ends in a NUL, which a plain C string would
    // drop.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool KitFiles::SaveBytesIn(const std::string& folder, corvane::String* fileName, corvane::Array<uint8_t>* bytes)
{
    const std::string name = CheckedName(fileName);
    if (name.empty())
        return false;
    const std::string path = folder + "/" + name;
    if (bytes == nullptr)
    {
        if (unlink(path.c_str()) == 0 || errno == ENOENT)
            return true;
        LogFileError("Could not delete '" + path + "': " + std::strerror(errno));
        return false;
    }

    // A short fixed pattern: a name of the longest length still leaves room for it.
    std::string temporary = folder + "/.kit-save-XXXXXX";
    std::vector<char> pattern(temporary.begin(), temporary.end());
    pattern.push_back('\0');
    // The temporary file shares the target's folder, so the rename below stays on one file system
    // and replaces the old file in one step.
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0)
    {
        LogFileError("Could not create a file in '" + folder + "': " + std::strerror(errno));
        return false;
    }
    temporary = pattern.data();
    errno = 0;
    // fsync comes before the rename, so the target name never switches to content that has not
    // been flushed.
    bool ok = WriteAll(descriptor, bytes->Data(), bytes->GetLength()) && fsync(descriptor) == 0;
    const int writeError = errno;
    // close stands first so the descriptor is released even after a failed write.
    ok = close(descriptor) == 0 && ok;
    // mkstemp makes the file private; the data files of the folder are readable as usual.
    ok = ok && chmod(temporary.c_str(), 0644) == 0;
    ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
    {
        LogFileError("Could not write '" + path + "': " + std::strerror(writeError != 0 ? writeError : errno));
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

corvane::Array<uint8_t>* KitFiles::LoadBytesFrom(const std::string& folder, corvane::String* fileName)
{
    const std::string name = CheckedName(fileName);
    if (name.empty())
        return nullptr;
    const std::string path = folder + "/" + name;
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened gives null without a log entry, unlike a read that fails later.
    if (descriptor < 0)
        return nullptr;
    std::vector<uint8_t> content;
    uint8_t chunk[4096];
    for (;;)
    {
        const ssize_t got = read(descriptor, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            LogFileError("Could not read '" + path + "': " + std::strerror(errno));
            close(descriptor);
            return nullptr;
        }
        if (got == 0)
            break;
        content.insert(content.end(), chunk, chunk + got);
    }
    close(descriptor);
    // An empty file gives an array of length 0, which keeps it distinct from null.
    auto* bytes = corvane::Array<uint8_t>::New(static_cast<int64_t>(content.size()));
    if (!content.empty())
        std::memcpy(bytes->Data(), content.data(), content.size());
    return bytes;
}
