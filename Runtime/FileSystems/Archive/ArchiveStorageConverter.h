#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Threads/Semaphore.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/FileSystems/Archive/ArchiveTypes.h"

#include <atomic>
#include <cstdint>

class ArchiveStorageConverter;
class ArchiveStorageReader;
class ArchiveStorageWriter;
class FileAccessor;
class MemoryFile;
class RingBufferMemoryFileData;

// The owner of a conversion. Both calls run on the converting thread; returning false aborts the
// conversion.
class IArchiveStorageConverterListener
{
public:
    // The header and block table are known: the place to call OpenOutput.
    virtual bool OnHeaderRead(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) = 0;
    virtual bool OnDirectoryRead(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) = 0;

protected:
    ~IArchiveStorageConverterListener() = default;
};

// What a conversion step came to.
enum class ArchiveConversionResult : int32_t
{
    // The step finished the work (or, for a fed piece in threaded mode, the bytes were taken).
    kComplete = 0,
    kNeedsMoreInput = 1,
    kFailed = -1,
};

// Turns an archive arriving as a byte stream, in any container kind, into a current-format archive
// file while it arrives: the container is copied unchanged when its blocks already suit the target
// compression, else its uncompressed data is rewritten through the archive writer. The bytes pass
// through a ring of 64 KiB blocks, so a download is never held whole.
//
// Threaded, the feeding thread only stores bytes and signals; a worker thread parses, calls the
// listener and writes. Unthreaded, every step runs inside FeedData. Both give identical output.
class ArchiveStorageConverter
{
public:
    static constexpr uint64_t kRingBlockSize = 64 * 1024;
    static constexpr uint32_t kCopyTransferSize = 32 * 1024;

    ArchiveStorageConverter(IArchiveStorageConverterListener* listener, bool threaded);
    // Stops and joins the worker, then drops outputs, reader and input.
    ~ArchiveStorageConverter();
    ArchiveStorageConverter(const ArchiveStorageConverter&) = delete;
    ArchiveStorageConverter& operator=(const ArchiveStorageConverter&) = delete;

    // Threaded: kComplete when the bytes were taken, kFailed once the conversion has failed.
    // Unthreaded: the result of the conversion step run on them. After Finish: kFailed.
    ArchiveConversionResult FeedData(const void* bytes, uint64_t size);
    // Opens the output once the header is known: the archive writer with chunked blocks of the kind
    // (one streamed stored block for kind 0), or a plain copy when the input's blocks already suit.
    bool OpenOutput(const char* path, uint32_t kind, uint32_t transferSize);
    // After the last byte: completes the conversion and closes the output. The CRC is the one of
    // the written data for a rewritten archive, 0 for a copy.
    bool Finish(uint32_t& crc);

    // The input's directory once known, else null.
    const ArchiveDirectory* GetDirectory() const;
    // The input's total size once the header is read, else 0.
    uint64_t GetArchiveSize() const;
    // Room the output needs: the data (or the whole container, for a copy) with the input's header,
    // block table and directory; 0 before the header is read.
    uint64_t GetConvertedSize() const;
    float GetProgress(float defaultValue) const;
    void SetThreadPriority(int priority);

private:
    ArchiveConversionResult Process();
    ArchiveConversionResult ParseHeader();
    // Moves what has arrived to the output.
    ArchiveConversionResult Transfer();
    // Tells the listener about the directory once it is known; false when the listener refuses.
    bool AnnounceDirectoryWhenKnown();
    bool NeedsRecompression(uint32_t kind) const;
    // The bytes before the position are no longer needed.
    void ReleaseInputBefore(uint64_t position);
    // Lets the feeder run on while the worker waits for a block that must be held whole.
    void SetFeederBlocking(bool blocking);
    void StopWorker();
    static void* WorkerEntry(void* converter);
    void WorkerLoop();

    IArchiveStorageConverterListener* m_Listener;
    RingBufferMemoryFileData* m_Ring;
    MemoryFile* m_Input;
    ArchiveStorageReader* m_Reader;
    uint64_t m_BytesNeeded;
    std::atomic<uint64_t> m_Position;
    std::atomic<uint64_t> m_Total;
    std::atomic<bool> m_HeaderRead;
    bool m_DirectoryAnnounced;
    FileAccessor* m_CopyOutput;
    ArchiveStorageWriter* m_Writer;
    dynamic_array<uint8_t> m_Buffer;
    uint32_t m_TransferSize;
    Thread m_Worker;
    bool m_WorkerStarted;
    std::atomic<bool> m_InputComplete;
    Semaphore m_WakeUp;
    bool m_Threaded;
    bool m_FeederBlocking;
    std::atomic<bool> m_Failed;
};
