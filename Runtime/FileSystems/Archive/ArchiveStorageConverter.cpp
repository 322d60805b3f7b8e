#include "Runtime/FileSystems/Archive/ArchiveStorageConverter.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/Archive/ArchiveFormat.h"
#include "Runtime/FileSystems/Archive/ArchiveStorageReader.h"
#include "Runtime/FileSystems/Archive/ArchiveStorageWriter.h"
#include "Runtime/FileSystems/FileAccessor.h"
#include "Runtime/FileSystems/IFileAdapter.h"
#include "Runtime/FileSystems/Memory/MemoryFile.h"
#include "Runtime/FileSystems/Memory/RingBufferMemoryFileData.h"

#include <algorithm>

namespace
{
// The signature and the first fields: fewer bytes than this tell nothing yet.
constexpr uint64_t kMinimumHeaderBytes = 13;

ArchiveConversionResult FromReadResult(ArchiveReadResult result)
{
    switch (result)
    {
    case ArchiveReadResult::kSuccess: return ArchiveConversionResult::kComplete;
    case ArchiveReadResult::kShortRead: return ArchiveConversionResult::kNeedsMoreInput;
    case ArchiveReadResult::kInvalid: break;
    }
    return ArchiveConversionResult::kFailed;
}
}

ArchiveStorageConverter::ArchiveStorageConverter(IArchiveStorageConverterListener* listener, bool threaded)
    : m_Listener(listener),
      m_Ring(KS_NEW(RingBufferMemoryFileData, MemoryLabel::File)(MemoryLabel::File, kRingBlockSize)),
      m_Input(KS_NEW(MemoryFile, MemoryLabel::File)(MemoryLabel::File, m_Ring, kReadPermission)),
      m_Reader(nullptr),
      m_BytesNeeded(0),
      m_Position(0),
      m_Total(0),
      m_HeaderRead(false),
      m_DirectoryAnnounced(false),
      m_CopyOutput(nullptr),
      m_Writer(nullptr),
      m_Buffer(MemoryLabel::File),
      m_TransferSize(0),
      m_WorkerStarted(false),
      m_InputComplete(false),
      m_Threaded(threaded),
      m_FeederBlocking(false),
      m_Failed(false)
{
}

ArchiveStorageConverter::~ArchiveStorageConverter()
{
    StopWorker();
    KS_DELETE(m_CopyOutput, MemoryLabel::File);
    KS_DELETE(m_Writer, MemoryLabel::File);
    if (m_Reader != nullptr)
    {
        // The reader reads through the input file: it lets go of it first.
        m_Reader->CloseFile();
        m_Reader->Release(MemoryLabel::File);
    }
    KS_DELETE(m_Input, MemoryLabel::File);
    m_Ring->Release(MemoryLabel::File);
}

void ArchiveStorageConverter::StopWorker()
{
    m_InputComplete.store(true, std::memory_order_release);
    m_WakeUp.Signal();
    if (m_WorkerStarted)
    {
        m_Worker.WaitForExit(QuitSignal::kSend);
        m_WorkerStarted = false;
    }
}

ArchiveConversionResult ArchiveStorageConverter::FeedData(const void* bytes, uint64_t size)
{
    // A failed conversion takes nothing more: the ring would fill up with nobody left to empty it.
    // Nor does a finished one.
    if (m_Failed.load(std::memory_order_acquire) || m_InputComplete.load(std::memory_order_acquire))
        return ArchiveConversionResult::kFailed;
    if (m_Ring->Write(m_Ring->GetSize(), size, bytes) != size)
        return ArchiveConversionResult::kFailed;

    if (!m_Threaded)
    {
        const ArchiveConversionResult result = Process();
        if (result == ArchiveConversionResult::kFailed)
            m_Failed.store(true, std::memory_order_release);
        return result;
    }
    if (m_Failed.load(std::memory_order_acquire))
        return ArchiveConversionResult::kFailed;
    if (!m_WorkerStarted)
    {
        m_WorkerStarted = m_Worker.Run(&ArchiveStorageConverter::WorkerEntry, this);
        if (!m_WorkerStarted)
            return ArchiveConversionResult::kFailed;
    }
    if (!m_InputComplete.load(std::memory_order_acquire))
        m_WakeUp.Signal();
    return ArchiveConversionResult::kComplete;
}

void* ArchiveStorageConverter::WorkerEntry(void* converter)
{
    static_cast<ArchiveStorageConverter*>(converter)->WorkerLoop();
    return nullptr;
}

void ArchiveStorageConverter::WorkerLoop()
{
    while (!m_Worker.IsQuitSignaled())
    {
        const ArchiveConversionResult result = Process();
        if (result == ArchiveConversionResult::kFailed)
        {
            m_Failed.store(true, std::memory_order_release);
            // Frees a feeder waiting for room; it then sees the failure.
            m_Ring->SetBlocking(false);
            m_Ring->Discard(UINT64_MAX);
            return;
        }
        // Complete: Finish runs the finished step once more on its own thread, so the worker is
        // done. Wanting bytes after the last one: Finish reports it.
        if (result == ArchiveConversionResult::kComplete || m_InputComplete.load(std::memory_order_acquire))
            return;
        m_WakeUp.WaitForSignal();
    }
}

ArchiveConversionResult ArchiveStorageConverter::ParseHeader()
{
    while (m_BytesNeeded == 0)
    {
        if (m_Ring->GetSize() < kMinimumHeaderBytes)
            return ArchiveConversionResult::kNeedsMoreInput;
        if (!m_Input->Seek(0, kFileOriginBegin))
            return ArchiveConversionResult::kFailed;
        FileEntry entry;
        CreateIFileEntry(MemoryLabel::TempAlloc, m_Input, false, entry);
        FileAccessor file;
        if (!file.Open(entry, kReadPermission, 0))
            return ArchiveConversionResult::kFailed;
        ArchiveHeader header;
        ArchiveBlockInfo blockInfo;
        ArchiveReadResult result = ReadArchiveSignature(file, header);
        if (result == ArchiveReadResult::kSuccess)
        {
            // The older archive form is not read here: ReadFSHeader refuses its signature.
            if (header.IsSignature(kArchiveSignatureWeb) || header.IsSignature(kArchiveSignatureRaw))
                result = ReadStreamHeader(file, header, blockInfo);
            else
                result = ReadFSHeader(file, header);
        }
        if (result != ArchiveReadResult::kSuccess)
            return FromReadResult(result);
        m_BytesNeeded = header.GetBytesNeededForBlockInfo();
        // Block info at the end of a container of unknown size: it can never be found.
        if (m_BytesNeeded == 0)
            return ArchiveConversionResult::kNeedsMoreInput;
    }
    if (m_Ring->GetSize() < m_BytesNeeded)
        return ArchiveConversionResult::kNeedsMoreInput;
    if (!m_Input->Seek(0, kFileOriginBegin))
        return ArchiveConversionResult::kFailed;

    ArchiveStorageReader* reader = KS_NEW(ArchiveStorageReader, MemoryLabel::File)();
    FileEntry entry;
    CreateIFileEntry(MemoryLabel::File, m_Input, false, entry);
    const ArchiveReadResult result = reader->Initialize(entry, 0);
    if (result != ArchiveReadResult::kSuccess)
    {
        reader->Release(MemoryLabel::File);
        return FromReadResult(result);
    }
    m_Reader = reader;
    m_Position.store(0, std::memory_order_relaxed);
    m_Total.store(reader->GetDataSize(), std::memory_order_relaxed);
    m_HeaderRead.store(true, std::memory_order_release);
    ReleaseInputBefore(m_Input->GetPosition());
    // From now on the feeder waits while too much is unread. Unthreaded, the feeder is this thread,
    // which must never wait for itself.
    SetFeederBlocking(true);
    return ArchiveConversionResult::kComplete;
}

ArchiveConversionResult ArchiveStorageConverter::Process()
{
    if (!m_HeaderRead.load(std::memory_order_relaxed))
    {
        const ArchiveConversionResult parsed = ParseHeader();
        if (parsed != ArchiveConversionResult::kComplete)
            return parsed;
        if (m_Listener != nullptr && !m_Listener->OnHeaderRead(*this, *m_Reader))
            return ArchiveConversionResult::kFailed;
    }
    if (!AnnounceDirectoryWhenKnown())
        return ArchiveConversionResult::kFailed;
    if (m_CopyOutput == nullptr && m_Writer == nullptr)
        return ArchiveConversionResult::kFailed;
    const ArchiveConversionResult result = Transfer();
    // The data read may have brought the directory (a stream keeps it at the start of its data);
    // a step that ends the conversion must not leave it unannounced.
    if (result != ArchiveConversionResult::kFailed && !AnnounceDirectoryWhenKnown())
        return ArchiveConversionResult::kFailed;
    return result;
}

bool ArchiveStorageConverter::AnnounceDirectoryWhenKnown()
{
    if (m_DirectoryAnnounced || !m_Reader->IsDirectoryKnown())
        return true;
    m_DirectoryAnnounced = true;
    return m_Listener == nullptr || m_Listener->OnDirectoryRead(*this, *m_Reader);
}

ArchiveConversionResult ArchiveStorageConverter::Transfer()
{
    // A copy moves the container's bytes; a rewrite moves its uncompressed data through the reader.
    const bool copy = m_CopyOutput != nullptr;
    const uint64_t chunk = copy ? kCopyTransferSize : m_TransferSize;
    m_Buffer.resize_uninitialized(chunk);
    const uint64_t total = m_Total.load(std::memory_order_relaxed);
    uint64_t position = m_Position.load(std::memory_order_relaxed);
    while (position < total)
    {
        const uint64_t size = std::min(total - position, chunk);
        uint64_t bytesRead = 0;
        const bool read = copy ? m_Input->ReadAt(position, size, m_Buffer.data(), bytesRead)
                               : m_Reader->Read(position, size, m_Buffer.data(), bytesRead);
        if (!read)
            return ArchiveConversionResult::kFailed;
        if (bytesRead == 0)
        {
            // A compressed block is decoded whole once all its stored bytes are here, and it may be
            // larger than the ring lets the feeder get ahead: the feeder must not wait now, or
            // neither thread would move. The pending block is bounded by the reader's block limit.
            SetFeederBlocking(false);
            return ArchiveConversionResult::kNeedsMoreInput;
        }
        SetFeederBlocking(true);
        uint64_t written = 0;
        const bool wrote = copy ? m_CopyOutput->Write(bytesRead, m_Buffer.data(), written) && written == bytesRead
                                : m_Writer->AddData(m_Buffer.data(), bytesRead);
        if (!wrote)
            return ArchiveConversionResult::kFailed;
        position += bytesRead;
        m_Position.store(position, std::memory_order_relaxed);
        // A rewrite may read the next block again from its start: a block that came up short is
        // decoded whole once all its bytes are here, so they stay until it has been read.
        ReleaseInputBefore(copy ? position : m_Reader->GetFirstFileByteNeeded(position, m_Input->GetPosition()));
    }
    return ArchiveConversionResult::kComplete;
}

void ArchiveStorageConverter::ReleaseInputBefore(uint64_t position)
{
    m_Ring->Discard(position);
}

void ArchiveStorageConverter::SetFeederBlocking(bool blocking)
{
    if (!m_Threaded || m_FeederBlocking == blocking)
        return;
    m_FeederBlocking = blocking;
    m_Ring->SetBlocking(blocking);
}

bool ArchiveStorageConverter::NeedsRecompression(uint32_t kind) const
{
    // A copy takes its length from the header's total size; the older streams may leave it 0, and
    // a copy of nothing would pass for a converted archive.
    if (m_Reader->GetHeader().totalSize == 0)
        return true;
    for (const ArchiveStorageBlock& block : m_Reader->GetBlocks())
    {
        const uint32_t blockKind = block.GetCompressionKind();
        if (block.IsStreamed() && blockKind != kCompressionNone)
            return true;
        // Stored and LZ4 blocks of either kind suit an LZ4 target as they are.
        if (kind == kCompressionLz4 ? (blockKind == kCompressionLzma || blockKind > kCompressionLz4HC)
                                    : blockKind != kind)
            return true;
    }
    return false;
}

bool ArchiveStorageConverter::OpenOutput(const char* path, uint32_t kind, uint32_t transferSize)
{
    if (m_CopyOutput != nullptr || m_Writer != nullptr || !m_HeaderRead.load(std::memory_order_acquire))
        return false;
    KS_ERROR_RETURN_IF(transferSize == 0, false, "Archive conversion of '%s' needs a transfer size above 0", path);

    if (NeedsRecompression(kind))
    {
        m_TransferSize = transferSize;
        ArchiveStorageWriter* writer = KS_NEW(ArchiveStorageWriter, MemoryLabel::File)();
        const bool begun =
            writer->Create(path) && (kind == kCompressionNone ? writer->BeginBlock(true, kCompressionNone, 1, 0)
                                                              : writer->BeginBlock(false, kind, 1, transferSize));
        if (!begun)
        {
            KS_DELETE(writer, MemoryLabel::File);
            return false;
        }
        m_Writer = writer;
        return true;
    }

    FileAccessor* copy = KS_NEW(FileAccessor, MemoryLabel::File)();
    if (!copy->Open(path, kWritePermission, 0))
    {
        KS_DELETE(copy, MemoryLabel::File);
        ErrorStringF("Unable to open archive file for writing: '%s'", path);
        return false;
    }
    m_CopyOutput = copy;
    m_Total.store(m_Reader->GetHeader().totalSize, std::memory_order_relaxed);
    return true;
}

bool ArchiveStorageConverter::Finish(uint32_t& crc)
{
    StopWorker();
    if (m_Failed.load(std::memory_order_acquire))
        return false;
    if (Process() != ArchiveConversionResult::kComplete)
    {
        m_Failed.store(true, std::memory_order_release);
        return false;
    }

    // Either way the conversion is whole only with the directory read and announced.
    const bool directoryRead = m_Reader->IsDirectoryKnown() && m_DirectoryAnnounced;
    if (m_CopyOutput != nullptr)
    {
        const bool closed = m_CopyOutput->Close();
        KS_DELETE(m_CopyOutput, MemoryLabel::File);
        m_CopyOutput = nullptr;
        KS_ERROR_RETURN_IF(!closed, false, "Failed to close archive file after conversion");
        crc = 0;
        return directoryRead;
    }
    if (!directoryRead)
        return false;
    // The rewritten data is exactly the input's, so the nodes keep their offsets; a node the
    // writer refuses (a second one of a path) is left out.
    for (const ArchiveNode& node : m_Reader->GetDirectory())
        m_Writer->AddNode(node.path.c_str(), node.flags, node.offset, node.size);
    return m_Writer->Finalize(crc);
}

const ArchiveDirectory* ArchiveStorageConverter::GetDirectory() const
{
    if (!m_HeaderRead.load(std::memory_order_acquire) || !m_Reader->IsDirectoryKnown())
        return nullptr;
    return &m_Reader->GetDirectory();
}

uint64_t ArchiveStorageConverter::GetArchiveSize() const
{
    return m_HeaderRead.load(std::memory_order_acquire) ? m_Reader->GetHeader().totalSize : 0;
}

uint64_t ArchiveStorageConverter::GetConvertedSize() const
{
    if (!m_HeaderRead.load(std::memory_order_acquire))
        return 0;
    const ArchiveDirectory* directory = GetDirectory();
    const uint64_t directorySize = directory != nullptr ? GetDirectorySize(*directory) : GetDirectorySize({});
    return m_Total.load(std::memory_order_relaxed) + m_Reader->GetHeader().GetHeaderSize() +
           GetBlockTableSize(m_Reader->GetBlocks()) + directorySize;
}

float ArchiveStorageConverter::GetProgress(float defaultValue) const
{
    if (!m_HeaderRead.load(std::memory_order_acquire))
        return defaultValue;
    const uint64_t total = m_Total.load(std::memory_order_relaxed);
    if (total == 0)
        return defaultValue;
    return static_cast<float>(static_cast<double>(m_Position.load(std::memory_order_relaxed)) / total);
}

void ArchiveStorageConverter::SetThreadPriority(int priority)
{
    m_Worker.SetPriority(priority);
}
