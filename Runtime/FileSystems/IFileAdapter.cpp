/*
 * Forwards a FileEntry's file operations to an IFile object. CreateIFileEntry puts a new adapter
 * into the entry as its accessor handler, and Open then stores the file in the entry's data, where
 * the later calls find it through FileOf. With no file there, the forwarding calls return false or
 * 0. Close ends the chain: it frees an owned file, unbinds the entry and deletes the adapter.
 */
#include "Runtime/FileSystems/IFileAdapter.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/FileSystemHandler.h"
#include "Runtime/FileSystems/IFile.h"

namespace
{
// The accessor handler of one entry over one file; it lives until that entry is closed.
class IFileAdapter final : public FileAccessorHandler
{
public:
    IFileAdapter(MemoryLabel label, IFile* file, bool ownsFile) : m_Label(label), m_File(file), m_OwnsFile(ownsFile) {}

    bool Open(FileEntry& entry, FilePermission, uint32_t) override
    {
        // The entry opened here may be a copy of the one CreateIFileEntry filled, so handler and
        // file are bound to this very entry.
        entry.SetHandlers(nullptr, this);
        entry.SetData(m_File);
        return m_File != nullptr && m_File->IsOpen();
    }

    bool ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) override
    {
        IFile* file = FileOf(entry);
        return file != nullptr && file->ReadAt(position, size, buffer, bytesRead);
    }

    bool Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& bytesRead) override
    {
        IFile* file = FileOf(entry);
        return file != nullptr && file->Read(size, buffer, bytesRead);
    }

    bool WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* data, uint64_t& bytesWritten) override
    {
        IFile* file = FileOf(entry);
        return file != nullptr && file->WriteAt(position, size, data, bytesWritten);
    }

    bool Write(FileEntry& entry, uint64_t size, const void* data, uint64_t& bytesWritten) override
    {
        IFile* file = FileOf(entry);
        return file != nullptr && file->Write(size, data, bytesWritten);
    }

    bool Close(FileEntry& entry) override
    {
        bool closed = true;
        if (m_OwnsFile && m_File != nullptr)
        {
            closed = m_File->Close();
            KS_DELETE(m_File, m_Label);
        }
        // The entry is unbound before the adapter goes, so it keeps no pointer to a deleted
        // handler or file.
        entry.SetHandlers(nullptr, nullptr);
        entry.SetData(nullptr);
        // The adapter deletes itself, so no member may be touched from here on; the result waits
        // in a local for that reason.
        KS_DELETE(this, m_Label);
        return closed;
    }

    bool Seek(FileEntry& entry, int64_t offset, FileOrigin origin) override
    {
        IFile* file = FileOf(entry);
        // A negative offset survives the cast by wrapping: from position 10, an offset of -4
        // becomes 2^64 - 4, and the unsigned sum is 6.
        return file != nullptr && file->Seek(static_cast<uint64_t>(offset), origin);
    }

    uint64_t GetPosition(FileEntry& entry) override
    {
        IFile* file = FileOf(entry);
        return file != nullptr ? file->GetPosition() : 0;
    }

    bool SetSize(FileEntry& entry, uint64_t size) override
    {
        IFile* file = FileOf(entry);
        return file != nullptr && file->SetSize(size);
    }

    uint64_t GetSize(FileEntry& entry) override
    {
        IFile* file = FileOf(entry);
        return file != nullptr ? file->GetSize() : 0;
    }

private:
    static IFile* FileOf(FileEntry& entry) { return static_cast<IFile*>(entry.GetData()); }

    MemoryLabel m_Label;
    IFile* m_File;
    bool m_OwnsFile;
};
}

void CreateIFileEntry(MemoryLabel label, IFile* file, bool takeOwnership, FileEntry& entry)
{
    entry.Clear();
    entry.SetHandlers(nullptr, KS_NEW(IFileAdapter, label)(label, file, takeOwnership));
}
