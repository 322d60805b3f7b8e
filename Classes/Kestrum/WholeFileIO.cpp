#include "Classes/Kestrum/WholeFileIO.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Distinguishes the temporary files of one process's writes.
std::atomic<unsigned> s_TemporaryCounter{0};

std::string Reason(const char* what)
{
    return std::string(what) + " (" + strerror(errno) + ")";
}

const char* FileTypeName(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISLNK(mode))
        return "a symbolic link";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a device";
}

bool WriteAll(int descriptor, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t wrote = write(descriptor, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// Makes the last rename in the file's folder survive a crash of the machine.
bool SyncFolderOf(const std::string& path)
{
    const std::string folder = path.substr(0, path.rfind('/'));
    const int descriptor = open(folder.empty() ? "/" : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = fsync(descriptor) == 0;
    close(descriptor);
    return synced;
}

std::string TemporaryPrefix(const std::string& path)
{
    return path + ".tmp-";
}

// A new file of this process's own beside the path; -1 when none could be made.
int CreateTemporary(const std::string& path, std::string& temporary)
{
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        temporary = TemporaryPrefix(path) + std::to_string(getpid()) + "-" + std::to_string(s_TemporaryCounter++);
        const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}
}

WholeFileRead ReadWholeFile(const std::string& path, std::string& bytes, std::string& problem)
{
    bytes.clear();
    const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
    {
        // A path whose folder is a file can hold no file either.
        if (errno == ENOENT || errno == ENOTDIR)
            return WholeFileRead::kMissing;
        problem = errno == ELOOP ? std::string("it is a symbolic link") : Reason("it cannot be opened");
        return WholeFileRead::kRefused;
    }
    struct stat info;
    const bool typed = fstat(descriptor, &info) == 0;
    if (!typed || !S_ISREG(info.st_mode))
    {
        problem = typed ? std::string("it is ") + FileTypeName(info.st_mode) : Reason("its type cannot be read");
        close(descriptor);
        return WholeFileRead::kRefused;
    }
    char buffer[16384];
    for (;;)
    {
        const ssize_t got = read(descriptor, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            problem = Reason("it cannot be read");
            close(descriptor);
            bytes.clear();
            return WholeFileRead::kRefused;
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    close(descriptor);
    return WholeFileRead::kRead;
}

void RemoveAbandonedTemporaries(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string prefix = TemporaryPrefix(path.substr(slash + 1));
    DIR* entries = opendir(folder.c_str());
    if (entries == nullptr)
        return;
    while (const dirent* entry = readdir(entries))
    {
        if (strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
            unlinkat(dirfd(entries), entry->d_name, 0);
    }
    closedir(entries);
}

namespace
{
// Writes and syncs the bytes into a temporary file beside the path and hands it to the publishing
// step (a rename or a link); the temporary never outlives the call.
template<typename Publish>
bool WriteThenPublish(const std::string& path, const std::string& bytes, Publish publish)
{
    std::string temporary;
    const int descriptor = CreateTemporary(path, temporary);
    if (descriptor < 0)
        return false;
    bool ok = WriteAll(descriptor, bytes);
    ok = fsync(descriptor) == 0 && ok;
    ok = close(descriptor) == 0 && ok;
    ok = ok && publish(temporary);
    const int publishError = errno;
    unlink(temporary.c_str()); // gone already after a rename; a link leaves it behind
    if (!ok)
    {
        errno = publishError;
        return false;
    }
    return SyncFolderOf(path);
}
}

bool ReplaceWholeFile(const std::string& path, const std::string& bytes)
{
    return WriteThenPublish(path, bytes,
                            [&](const std::string& temporary) { return rename(temporary.c_str(), path.c_str()) == 0; });
}

bool CreateWholeFile(const std::string& path, const std::string& bytes)
{
    // A hard link is made only where no entry exists, so of several creators exactly one wins.
    return WriteThenPublish(path, bytes,
                            [&](const std::string& temporary) { return link(temporary.c_str(), path.c_str()) == 0; });
}
