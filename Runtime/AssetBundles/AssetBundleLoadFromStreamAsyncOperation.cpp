/*
 * Converts a downloaded bundle stream into a data file, in the cache or in a memory folder, and
 * opens it as the archive that the base class integrates. The first FeedStream makes the
 * converter; OnHeaderRead then picks and opens the output, and OnDirectoryRead rejects archives
 * without serialized files. FinishStream ends the conversion, checks the CRC, commits a cache
 * entry and opens the result, in that order. The converter pointer is changed under a lock because
 * progress and priority calls may come from other threads.
 */
#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"

#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/CoreServices/Hashing/Crc32.h"
#include "Runtime/CoreServices/Logging/Format.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/FileSystems/ApplicationFolders.h"
#include "Runtime/FileSystems/Archive/ArchiveStorageReader.h"
#include "Runtime/FileSystems/Compression/CompressionKind.h"
#include "Runtime/FileSystems/FileSystem.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr int kMemoryFolderAttempts = 100;
// Bounds the buffer of the CRC pass: 100000 bytes are read as three pieces of 32768 and a last one
// of 1696.
constexpr uint64_t kCRCReadSize = 32768;
constexpr uint32_t kBundleBlockSize = 131072;
}

AssetBundleLoadFromStreamAsyncOperation::AssetBundleLoadFromStreamAsyncOperation(const std::string& bundleName,
                                                                                 CachingManager* cachingManager)
    : AssetBundleLoadFromAsyncOperation(bundleName),
      m_Converter(nullptr),
      m_ThreadedConversion(false),
      m_ExpectedSize(0)
{
    // Set in the body, since a member of the base class can't stand in this initializer list.
    m_CachingManager = cachingManager;
    m_Write.url = bundleName;
}

AssetBundleLoadFromStreamAsyncOperation::~AssetBundleLoadFromStreamAsyncOperation()
{
    // This runs before the base destructor, so converter and lock file have let go of the target
    // folder by the time it is deleted or marked unused.
    DestroyConverter();
    m_Write.lockFile.Close();
}

CachingManager& AssetBundleLoadFromStreamAsyncOperation::GetCaching()
{
    return m_CachingManager != nullptr ? *m_CachingManager : GetCachingManager();
}

void AssetBundleLoadFromStreamAsyncOperation::DestroyConverter()
{
    // Held over both the deletion and the reset, so GetProgress and SetPriority can't meet a
    // converter that is being deleted.
    ScopedMutexLock lock(m_ConverterLock);
    KS_DELETE(m_Converter, MemoryLabel::File);
    m_Converter = nullptr;
}

float AssetBundleLoadFromStreamAsyncOperation::GetProgress()
{
    ScopedMutexLock lock(m_ConverterLock);
    return m_Converter != nullptr ? m_Converter->GetProgress(0.0f) : 0.0f;
}

void AssetBundleLoadFromStreamAsyncOperation::SetPriority(int32_t priority)
{
    AssetBundleLoadFromAsyncOperation::SetPriority(priority);
    ScopedMutexLock lock(m_ConverterLock);
    if (m_Converter != nullptr)
        m_Converter->SetThreadPriority(priority);
}

bool AssetBundleLoadFromStreamAsyncOperation::FeedStream(const void* bytes, uint64_t count)
{
    // Nothing more is accepted after an error or once the archive is open.
    if (GetError() != kAssetBundleLoadNoError || m_Archive != nullptr)
        return false;
    // The pointer is read without the lock here, so feeding and finishing must not overlap.
    if (m_Converter == nullptr)
    {
        ArchiveStorageConverter* converter =
            KS_NEW(ArchiveStorageConverter, MemoryLabel::File)(this, m_ThreadedConversion);
        // The priority is applied before the converter is visible to other threads.
        converter->SetThreadPriority(GetPriority());
        ScopedMutexLock lock(m_ConverterLock);
        m_Converter = converter;
    }
    // An empty delivery still makes the converter, so a later finish goes through it instead of
    // stopping at the null test.
    if (count == 0)
        return true;
    if (m_Converter->FeedData(bytes, count) == ArchiveConversionResult::kFailed)
    {
        // Has no effect if a callback has already recorded a more exact error.
        SetError(kAssetBundleLoadDecompressFailed);
        return false;
    }
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::FinishStream()
{
    if (GetError() != kAssetBundleLoadNoError || m_Archive != nullptr)
        return false;
    // Each step needs the one before. The CRC reported by the converter is compared before
    // anything is committed, and the commit may change the output path that OpenArchive reads. The
    // first failure skips the rest.
    const bool finished = FinishConversion() && CommitCachedBundle(GetCaching(), m_Write) && OpenArchive();
    // An error recorded by a step itself wins, then the cache writer's text, then the general
    // error below. A CRC mismatch therefore stays a CRC mismatch.
    if (!finished && !m_Write.error.empty())
        SetError(kAssetBundleLoadCacheFailed, m_Write.error.c_str());
    // Any failure that left no error of its own.
    if (!finished)
        SetError(kAssetBundleLoadDecompressFailed);
    return finished;
}

bool AssetBundleLoadFromStreamAsyncOperation::FinishConversion()
{
    // A stream that ended before any byte came has nothing to convert.
    if (m_Converter == nullptr)
        return false;
    uint32_t crc = 0;
    const bool finished = m_Converter->Finish(crc);
    // The converter is gone before its output is committed or opened again, whether or not it
    // finished well.
    DestroyConverter();
    // The error is tested too, as one may have been recorded while the converter was finishing.
    if (!finished || GetError() != kAssetBundleLoadNoError)
        return false;
    // An expected CRC of 0 asks for no check. If the converter reports 0, the expected value is
    // kept and VerifyArchiveCRC does the comparison from the written data.
    if (m_ExpectedCRC != 0 && crc != 0)
    {
        if (crc != m_ExpectedCRC)
        {
            SetError(kAssetBundleLoadInvalidCRC,
                     Format("CRC Mismatch. Provided %x, calculated %x from data. Will not load AssetBundle '%s'",
                            m_ExpectedCRC, crc, m_BundleName.c_str())
                         .c_str());
            return false;
        }
        // Marks the check as done, which saves VerifyArchiveCRC a second pass over all the data.
        m_ExpectedCRC = 0;
    }
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::OpenArchive()
{
    // The data is complete: the folder no longer needs guarding from clean-up.
    if (m_Write.lockFile.IsOpen())
    {
        m_Write.lockFile.Lock(kFileUnlock);
        m_Write.lockFile.Close();
    }
    // A committed cache entry has moved into its final folder.
    m_TargetFolder = m_Write.outputPath;

    ArchiveStorageReader* reader = KS_NEW(ArchiveStorageReader, MemoryLabel::File)();
    const std::string data = AppendPathName(m_TargetFolder, "__data");
    // The CRC comes last, as it needs an initialized reader and may read the whole archive; a
    // cheaper test that fails spares that work.
    if (reader->Initialize(data.c_str(), 0) != ArchiveReadResult::kSuccess || !reader->IsDirectoryKnown() ||
        reader->HasStreamedCompressedBlocks() || !VerifyArchiveCRC(*reader))
    {
        reader->Release(MemoryLabel::File);
        return false;
    }
    // The reader waits for integration with its file closed.
    reader->CloseFile();
    m_Archive = reader;
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::VerifyArchiveCRC(ArchiveStorageReader& reader)
{
    if (m_ExpectedCRC == 0)
        return true;
    const uint64_t size = reader.GetDataSize();
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min(size, kCRCReadSize)));
    uint32_t crc = Crc32Init();
    // The offset moves by the bytes really read, so short reads are fine. A failed or empty read
    // ends the loop instead of repeating forever, and the CRC of what was read up to then is
    // compared.
    for (uint64_t offset = 0; offset < size;)
    {
        uint64_t bytesRead = 0;
        if (!reader.Read(offset, std::min(size - offset, kCRCReadSize), buffer.data(), bytesRead) || bytesRead == 0)
            break;
        crc = Crc32Update(crc, buffer.data(), static_cast<size_t>(bytesRead));
        offset += bytesRead;
    }
    crc = Crc32Finish(crc);
    if (crc == m_ExpectedCRC)
        return true;
    SetError(kAssetBundleLoadInvalidCRC,
             Format("CRC Mismatch. Provided %x, calculated %x from data. Will not load AssetBundle '%s'", m_ExpectedCRC,
                    crc, m_BundleName.c_str())
                 .c_str());
    return false;
}

std::string AssetBundleLoadFromStreamAsyncOperation::CreateMemoryTarget()
{
    // The memory file system has to be there before a folder can be made under its base.
    GetFileSystem()->AcquireMemoryFileSystem();
    return CreateUniqueTemporaryFolder(kMemoryFolderBase, kMemoryFolderAttempts);
}

bool AssetBundleLoadFromStreamAsyncOperation::OnHeaderRead(ArchiveStorageConverter& converter, ArchiveStorageReader&)
{
    // Atomic, so the size can be asked for from another thread while the stream is still being
    // fed.
    m_ExpectedSize.store(converter.GetArchiveSize(), std::memory_order_release);
    // Without a cache folder name the cache isn't tried. If it can't take the bundle, the memory
    // folder below is used instead, so a cache failure at this point doesn't fail the load.
    bool target = !m_Write.cacheFolderName.empty() && BeginCachedBundleWrite(GetCaching(), m_Write, converter);
    // Also tells the destructor whether to mark the folder unused or to delete it.
    m_TargetInCache = target;
    if (!target)
    {
        // Nothing is committed to the cache later.
        m_Write.cacheFolderName.clear();
        m_Write.cached = false;
        m_Write.outputPath = CreateMemoryTarget();
        target = !m_Write.outputPath.empty();
    }
    if (!target)
    {
        SetError(kAssetBundleLoadCacheFailed);
        return false;
    }
    // Recorded before the output is opened, so the destructor cleans the folder up even if opening
    // fails.
    m_TargetFolder = m_Write.outputPath;
    CachedBundleOutputResult opened;
    if (m_TargetInCache)
    {
        opened = OpenCachedBundleOutput(GetCaching(), m_Write, converter);
    }
    else
    {
        // The memory file system has no locks, and nothing cleans its folders away: the output
        // opens without "__lock".
        const uint32_t kind = GetCaching().IsCompressionEnabled() ? kCompressionLz4 : kCompressionNone;
        const std::string data = AppendPathName(m_TargetFolder, "__data");
        opened = converter.OpenOutput(data.c_str(), kind, kBundleBlockSize) ? CachedBundleOutputResult::kOpened
                                                                            : CachedBundleOutputResult::kOutputFailed;
    }
    switch (opened)
    {
    case CachedBundleOutputResult::kOpened: return true;
    case CachedBundleOutputResult::kLockFailed: SetError(kAssetBundleLoadCacheFailed); return false;
    case CachedBundleOutputResult::kOutputFailed: break;
    }
    SetError(kAssetBundleLoadDecompressFailed);
    return false;
}

bool AssetBundleLoadFromStreamAsyncOperation::OnDirectoryRead(ArchiveStorageConverter&, ArchiveStorageReader& reader)
{
    // One node with the serialized-file flag is enough. An empty directory, or one holding only
    // other nodes, is refused as not being a bundle.
    for (const ArchiveNode& node : reader.GetDirectory())
    {
        if ((node.flags & kArchiveNodeSerializedFile) != 0)
            return true;
    }
    SetError(kAssetBundleLoadNotAnAssetBundle);
    return false;
}
