#include "Tests/Support/AssetBundleTestSupport.h"

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleFileSystem.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"
#include "Runtime/AssetBundles/Cache.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/Archive/ArchiveStorageWriter.h"
#include "Runtime/FileSystems/Archive/ArchiveTypes.h"
#include "Runtime/FileSystems/Compression/CompressionKind.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"
#include "Tests/Support/FileSystemTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace kestrum::test
{
namespace
{
void Append(Bytes& bytes, const void* data, size_t size)
{
    const uint8_t* begin = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), begin, begin + size);
}

void AppendU32(Bytes& bytes, uint32_t value)
{
    Append(bytes, &value, sizeof(value));
}

void AppendI64(Bytes& bytes, int64_t value)
{
    Append(bytes, &value, sizeof(value));
}

void AlignTo4(Bytes& bytes)
{
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}

void AppendString(Bytes& bytes, const std::string& text)
{
    AppendU32(bytes, static_cast<uint32_t>(text.size()));
    Append(bytes, text.data(), text.size());
    AlignTo4(bytes);
}

void AppendReference(Bytes& bytes, const BundleReference& reference)
{
    AppendU32(bytes, static_cast<uint32_t>(reference.fileID));
    AppendI64(bytes, reference.pathID);
}

void AppendInfo(Bytes& bytes, const BundleEntry& entry)
{
    AppendU32(bytes, static_cast<uint32_t>(entry.preloadIndex));
    AppendU32(bytes, static_cast<uint32_t>(entry.preloadSize));
    AppendReference(bytes, entry.asset);
}
}

int CountLogged(const LogEntryRecorder& log, const std::string& text)
{
    int count = 0;
    for (const LogEntryRecorder::Entry& entry : log.Entries())
        count += entry.message.find(text) != std::string::npos ? 1 : 0;
    return count;
}

Bytes StreamAssetBundle(const BundleContent& content)
{
    Bytes bytes;
    AppendString(bytes, content.name);
    AppendU32(bytes, static_cast<uint32_t>(content.preloadTable.size()));
    for (const BundleReference& reference : content.preloadTable)
        AppendReference(bytes, reference);
    AppendU32(bytes, static_cast<uint32_t>(content.container.size()));
    for (const BundleEntry& entry : content.container)
    {
        AppendString(bytes, entry.key);
        AppendInfo(bytes, entry);
    }
    AppendInfo(bytes, content.mainAsset);
    AppendU32(bytes, content.runtimeCompatibility);
    AppendString(bytes, content.assetBundleName);
    AppendU32(bytes, static_cast<uint32_t>(content.dependencies.size()));
    for (const std::string& dependency : content.dependencies)
        AppendString(bytes, dependency);
    bytes.push_back(content.isStreamedSceneAssetBundle ? 1 : 0);
    AlignTo4(bytes);
    return bytes;
}

Bytes WriteBundleFile(const BundleContent& content, const std::vector<StoredEntry>& assets, int64_t bundleID,
                      const BundleTypeHashes& hashes)
{
    SerializedFileWriter writer(17);
    writer.SetTypeTreesEnabled(false);
    if (bundleID != 0)
    {
        SerializedFileType type;
        type.classID = AssetBundle::kClassID;
        memcpy(type.oldTypeHash, hashes.bundle, sizeof(type.oldTypeHash));
        SerializedFileObject object;
        object.pathID = bundleID;
        object.typeID = writer.AddType(type);
        object.data = StreamAssetBundle(content);
        writer.AddObject(object);
    }
    if (!assets.empty())
    {
        SerializedFileType type;
        type.classID = kStoredAssetClassID;
        memcpy(type.oldTypeHash, hashes.asset, sizeof(type.oldTypeHash));
        const int32_t typeID = writer.AddType(type);
        for (const StoredEntry& entry : assets)
        {
            SerializedFileObject object;
            object.pathID = entry.localIdentifier;
            object.typeID = typeID;
            Bytes data;
            const int32_t value = entry.value;
            Append(data, &value, sizeof(value));
            AppendReference(data, {entry.reference.fileIndex, entry.reference.localIdentifier});
            AppendReference(data, {entry.direct.fileIndex, entry.direct.localIdentifier});
            object.data = data;
            writer.AddObject(object);
        }
    }
    return writer.Write();
}

std::string BuildBundleArchive(const std::string& folder, const std::vector<std::pair<std::string, Bytes>>& files,
                               uint32_t* crc)
{
    const std::string path = folder + "/bundle.archive";
    ArchiveStorageWriter writer;
    EXPECT_TRUE(writer.Create(path.c_str()));
    EXPECT_TRUE(writer.BeginBlock(false, kCompressionLz4, 0, 4096));
    uint64_t offset = 0;
    for (const auto& [name, bytes] : files)
    {
        EXPECT_TRUE(writer.AddData(bytes.data(), bytes.size()));
        EXPECT_TRUE(writer.AddNode(name.c_str(), kArchiveNodeSerializedFile, offset, bytes.size()));
        offset += bytes.size();
    }
    uint32_t written = 0;
    EXPECT_TRUE(writer.Finalize(written));
    if (crc != nullptr)
        *crc = written;
    return ReadWholeFile(path);
}

AssetBundleTestBase::AssetBundleTestBase()
    : m_Platform(m_Scope.folder.Path() + "/Library"),
      m_PreviousPlatform(GetFileSystemPlatform())
{
    MakeFolder(m_Scope.folder.Path() + "/Library");
    SetFileSystemPlatform(&m_Platform);
    m_Caching.Initialize();
    m_Caching.GetCache().WaitForIndex();
}

AssetBundleTestBase::~AssetBundleTestBase()
{
    UnloadAll();
    // Its loading thread goes with the test.
    ReleasePreloadManager();
    AssetBundleFileSystem::Destroy();
    SetFileSystemPlatform(&m_PreviousPlatform);
}

void AssetBundleTestBase::UnloadAll()
{
    for (int32_t instanceID : m_Loaded)
    {
        if (Object* object = InstanceIDToObject(instanceID))
            static_cast<AssetBundle*>(object)->Unload(true);
    }
    m_Loaded.clear();
}

std::string AssetBundleTestBase::Archive(BundleContent content, const std::string& node, uint32_t* crc,
                                         int64_t bundleID, const BundleTypeHashes& hashes)
{
    if (content.container.empty())
        content.container = {{"Assets/Hero.prefab", 0, 0, {0, 2}}};
    return BuildBundleArchive(m_Scope.folder.Path(), {{node, WriteBundleFile(content, {{2, 42}}, bundleID, hashes)}},
                              crc);
}

AssetBundleLoadFromStreamAsyncOperation* AssetBundleTestBase::Stream(const std::string& archive, bool cache,
                                                                     uint32_t crc, bool threaded, uint32_t seed)
{
    auto* operation = KS_NEW(AssetBundleLoadFromStreamAsyncOperation, MemoryLabel::NewDelete)(kURL, &m_Caching);
    if (cache)
        operation->SetCacheEntryName("heroes-entry");
    operation->SetExpectedCRC(crc);
    operation->SetThreadedConversion(threaded);
    std::mt19937 random(seed);
    for (size_t offset = 0; offset < archive.size();)
    {
        const size_t piece = std::min<size_t>(archive.size() - offset, 1 + random() % 700);
        if (!operation->FeedStream(archive.data() + offset, piece))
            break;
        offset += piece;
    }
    m_Finished = operation->FinishStream();
    return operation;
}

void AssetBundleTestBase::Drop(AssetBundleLoadFromStreamAsyncOperation* operation)
{
    operation->Release();
    operation->Release();
}

AssetBundle* AssetBundleTestBase::Integrate(AssetBundleLoadFromStreamAsyncOperation& operation)
{
    operation.IntegrateMainThread();
    const int32_t instanceID = operation.GetAssetBundleInstanceID();
    if (instanceID == 0)
        return nullptr;
    TrackLoaded(instanceID);
    return static_cast<AssetBundle*>(InstanceIDToObject(instanceID));
}
}
