/*
 * Decides which folder tree a description may name files from, reads those files, and checks the
 * description's own text. FindDescriptionTree yields a resolved tree, and KeepNamedFilesInside
 * stores it in file-wide state that ReadNamedFile tests each opened file against. The tree must be
 * set before the first read, since an empty one lifts the limit. Failures return false with a
 * reason in words.
 */
#include "Tools/kestrum-datagen/DescriptionFiles.h"

#include "Runtime/CoreServices/Utilities/PathNameUtility.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// The resolved folder named files must lie in; empty while any path may be read.
std::string namedFileTree;

bool RefuseFile(std::string& reason, const std::string& what)
{
    reason = what;
    return false;
}

bool IsByteOrderMarkByte(char byte)
{
    return byte == kByteOrderMark[0] || byte == kByteOrderMark[1] || byte == kByteOrderMark[2];
}

bool ResolvePath(const std::string& path, std::string& resolved)
{
    char buffer[PATH_MAX];
    if (realpath(path.c_str(), buffer) == nullptr)
        return false;
    resolved = buffer;
    return true;
}

// Where the open file really is: the name the system keeps for the descriptor, so that a link
// swapped in between a check of the name and the open cannot lead elsewhere.
bool ResolveOpenFile(int file, const std::string& path, std::string& resolved)
{
    char buffer[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(file);
    const ssize_t length = readlink(link.c_str(), buffer, sizeof(buffer) - 1);
    // readlink adds no terminating NUL, so the length is used below. Where the link cannot be
    // read, the name itself is resolved instead.
    if (length <= 0)
        return ResolvePath(path, resolved);
    resolved.assign(buffer, static_cast<size_t>(length));
    return true;
}

bool LiesInside(const std::string& resolved, const std::string& tree)
{
    // The character after the prefix must be a slash: for the tree "/data/game", "/data/game2/x"
    // has the same start but a "2" at index 10, so it is outside. The root needs its own case
    // because it already ends in the slash.
    return tree == "/" || resolved == tree || (resolved.starts_with(tree) && resolved[tree.size()] == '/');
}

bool HoldsMarker(const std::string& folder)
{
    struct stat status
    {
    };
    // A folder with the marker's name does not count.
    return stat(AppendPathName(folder, kDescriptionTreeMarker).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}
}

bool FindDescriptionTree(const std::string& descriptionPath, const std::string& given, std::string& tree,
                         std::string& reason)
{
    if (!given.empty())
    {
        // A given tree that cannot be resolved is an error; there is no fallback to the marker
        // search.
        if (ResolvePath(given, tree))
            return true;
        return RefuseFile(reason, "the folder tree " + given + " cannot be found: " + std::strerror(errno));
    }
    std::string own = GetParentFolder(descriptionPath);
    if (!ResolvePath(own.empty() ? "." : own, own))
        return RefuseFile(reason, "the folder of " + descriptionPath + " cannot be found: " + std::strerror(errno));
    // The nearest marker wins: for a description in /p/a/b and a marker in /p, the tree is /p, and
    // without any marker it is /p/a/b. The path is resolved beforehand, so the climb ends at the
    // root.
    for (std::string folder = own;; folder = GetParentFolder(folder))
    {
        if (HoldsMarker(folder))
        {
            tree = folder;
            return true;
        }
        if (folder == "/" || folder.empty())
            break;
    }
    tree = own;
    return true;
}

void KeepNamedFilesInside(const std::string& tree)
{
    // Must be a resolved path, since LiesInside compares text only.
    namedFileTree = tree;
}

bool ReadNamedFile(const std::string& path, uint64_t limit, std::string& bytes, std::string& reason)
{
    // Non-blocking, so that opening a pipe without a writer returns at once; it is refused below.
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return RefuseFile(reason, std::string("cannot be read: ") + std::strerror(errno));
    struct stat status
    {
    };
    bool read = false;
    // The checks ask the open descriptor, not the name, so they hold for the very file that is
    // read. A size equal to the limit passes.
    if (fstat(file, &status) != 0)
        reason = std::string("cannot be read: ") + std::strerror(errno);
    else if (!S_ISREG(status.st_mode))
        reason = "is not a regular file";
    else if (static_cast<uint64_t>(status.st_size) > limit)
        reason = "is " + std::to_string(status.st_size) + " bytes, more than the " + std::to_string(limit) +
                 " a named file may have";
    else if (std::string resolved;
             !namedFileTree.empty() && !(ResolveOpenFile(file, path, resolved) && LiesInside(resolved, namedFileTree)))
        reason = "lies outside " + namedFileTree + ", the folder tree whose files the description may name";
    else
    {
        bytes.assign(static_cast<size_t>(status.st_size), '\0');
        size_t done = 0;
        // A file that grows while it is read keeps the size it had.
        while (done < bytes.size())
        {
            // One call may return fewer bytes than asked for, hence the loop, and an interrupted
            // call is repeated. The local flag "read" hides the system function, hence the "::".
            const ssize_t got = ::read(file, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += static_cast<size_t>(got);
        }
        bytes.resize(done);
        // A file that ended early counts as a failure, though bytes then holds the part that was
        // read.
        read = done == static_cast<size_t>(status.st_size);
        if (!read)
            reason = std::string("cannot be read: ") + (errno != 0 ? std::strerror(errno) : "it shrank while read");
    }
    close(file);
    return read;
}

// Strips a whole byte-order mark from the text in place, so what follows sees only the content.
bool CheckDescriptionText(std::string& text, std::string& reason)
{
    size_t dropped = 0;
    if (text.starts_with(kByteOrderMark))
    {
        text.erase(0, 3);
        dropped = 3;
    }
    else if (!text.empty() && IsByteOrderMarkByte(text[0]))
        return RefuseFile(reason, "byte 0: a partial byte-order mark; a description is UTF-8 text");
    const size_t nul = text.find('\0');
    // Adding the dropped bytes gives the position in the file: a NUL at index 10 after a removed
    // mark is reported as byte 13.
    if (nul != std::string::npos)
        return RefuseFile(reason,
                          "byte " + std::to_string(nul + dropped) + ": a NUL byte; a description is text without them");
    return true;
}
