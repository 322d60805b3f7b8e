#pragma once

#include "Runtime/FileSystems/FileSystemHandler.h"

#include <string>

class IFile;

// A handler whose open files are IFile objects held in the entry's data (archive nodes, memory
// files). Their file operations behave as those of a disk file: a read at the end fails with 0
// bytes, and a seek takes a signed offset from the start, the position or the end. Every file
// operation fails (position 0) on an entry without an open file.
//
// Its paths lie under a root text. It claims only paths that begin with the root at a component
// boundary (the root itself, or the root followed by "/"), so a path that merely holds the root
// text further on (a URL, a folder named after it) stays with the handler it names; an empty root
// claims every path.
class IFileHandler : public FileSystemHandler
{
public:
    // The root is kept without one trailing "/".
    explicit IFileHandler(const char* root);

    const std::string& GetRoot() const { return m_Root; }

    bool OwnsPath(const char* path) override;
    // The path itself when it begins with the root, else joined to it.
    std::string ToAbsolute(const char* path) override;
    bool IsAbsolute(const char* path) override;
    void InitEntry(FileEntry& entry) override;
    // Closes a file the entry still holds open.
    void ReleaseEntry(FileEntry& entry) override;
    const char* GetLastPathComponent(const char* path) override;

    bool ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) override;
    bool Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& bytesRead) override;
    bool WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* data, uint64_t& bytesWritten) override;
    bool Write(FileEntry& entry, uint64_t size, const void* data, uint64_t& bytesWritten) override;
    bool Seek(FileEntry& entry, int64_t offset, FileOrigin origin) override;
    uint64_t GetPosition(FileEntry& entry) override;
    bool SetSize(FileEntry& entry, uint64_t size) override;

protected:
    static IFile* GetOpenFile(FileEntry& entry) { return static_cast<IFile*>(entry.GetData()); }
    // Whether the path begins with the root at a component boundary.
    bool BeginsWithRoot(const char* path) const;

    std::string m_Root;
};
