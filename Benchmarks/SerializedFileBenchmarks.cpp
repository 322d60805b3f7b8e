// Loading a serialized file of 100 000 small objects: opening it (header, metadata, object table)
// and reading every object through the serialized-file reader, against reading the same bytes into
// memory with one fread. Loading should be bound by the bytes, not by the work per object.
//
// Two candidates, both timing the same bytes as the fread:
// - BM_LoadSerializedFile reads every object into one reused text asset: the reader alone, no
//   object is created (and each name read replaces the one before);
// - BM_LoadSerializedFileCreatingObjects creates an object per stored object as a load does:
//   produced through the class registry with its instance ID, read, then entered in the
//   instance-ID map under the object lock as integration does. Destroying them is not timed;
// - BM_LoadFileCompletely is the persistent manager's whole-file load of the same file: identifiers
//   mapped to instance IDs, objects produced and read, then integrated (registered and awoken in
//   kind order). Compared with the previous candidate's ratio it shows the manager's own cost.

#include "Benchmarks/BenchmarkObjectModel.h"
#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Serialization/AsyncReadManager.h"
#include "Runtime/Serialization/PathNamePersistentManager.h"
#include "Runtime/Serialization/SerializedFile.h"
#include "Runtime/Serialization/TextAsset.h"
#include "Tests/Support/SerializedFileWriter.h"
#include "Tests/Support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr int kObjectCount = 100000;

struct ObjectFile
{
    kestrum::test::TemporaryFolder folder;
    std::string path;
    size_t size = 0;
};

// Text assets of a few dozen bytes each, in a format 17 file without type trees (as player data is
// built): every object takes the plain streamed read.
const ObjectFile& GetObjectFile()
{
    static const ObjectFile* file = [] {
        StartBenchmarkObjectModel();
        CreateFileSystem();
        CreateAsyncReadManager();
        ObjectFile* created = new ObjectFile();
        TextAsset* asset = static_cast<TextAsset*>(
            ClassRegistry::Produce(TextAsset::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        kestrum::test::SerializedFileWriter writer(17);
        writer.SetTypeTreesEnabled(false);
        const int32_t type = writer.AddType(kestrum::test::SerializedFileType::Of(*asset));
        for (int i = 0; i < kObjectCount; ++i)
        {
            asset->SetName(("item " + std::to_string(i)).c_str());
            asset->SetScriptText(CoreString(("value=" + std::to_string(i * 7)).c_str()));
            writer.AddObject(kestrum::test::SerializedFileObject::Of(*asset, i + 1, type));
        }
        DeleteObjectImmediately(asset);
        const kestrum::test::Bytes bytes = writer.Write();
        created->path = kestrum::test::WriteFixtureFile(created->folder.Path(), "level0", bytes);
        created->size = bytes.size();
        return created;
    }();
    return *file;
}

// Opened as the persistent manager opens files; null (and the benchmark stopped) when refused.
SerializedFile* OpenObjectFile(const ObjectFile& objectFile, benchmark::State& state)
{
    SerializedFile* file = KS_NEW(SerializedFile, MemoryLabel::Serialization)();
    ResourceImageGroup images;
    if (file->InitializeRead(objectFile.path.c_str(), images, kSerializedFileCacheBlockSize,
                             kSerializedFileCacheBlockCount, 0) == SerializedFileLoadResult::kAccepted)
        return file;
    state.SkipWithError("the file was not accepted");
    file->Release();
    return nullptr;
}

// The whole file's bytes and objects per iteration.
void ReportBytesAndObjects(benchmark::State& state, const ObjectFile& objectFile)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(objectFile.size));
    state.counters["objects/s"] = benchmark::Counter(kObjectCount, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_LoadSerializedFile(benchmark::State& state)
{
    const ObjectFile& objectFile = GetObjectFile();
    TextAsset* asset = static_cast<TextAsset*>(
        ClassRegistry::Produce(TextAsset::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    for (auto _ : state)
    {
        SerializedFile* file = OpenObjectFile(objectFile, state);
        if (file == nullptr)
            break;
        for (const ObjectInfo& info : file->GetObjects())
            file->ReadObject(info.pathID, 1, true, nullptr, nullptr, *asset);
        benchmark::DoNotOptimize(asset->GetScript().data());
        file->Release();
    }
    DeleteObjectImmediately(asset);
    ReportBytesAndObjects(state, objectFile);
}
BENCHMARK(BM_LoadSerializedFile)->Unit(benchmark::kMillisecond);

void BM_LoadSerializedFileCreatingObjects(benchmark::State& state)
{
    const ObjectFile& objectFile = GetObjectFile();
    std::vector<Object*> objects;
    objects.reserve(kObjectCount);
    for (auto _ : state)
    {
        SerializedFile* file = OpenObjectFile(objectFile, state);
        if (file == nullptr)
            break;
        for (const ObjectInfo& info : file->GetObjects())
        {
            // Persistent instance IDs are positive and even.
            const int32_t instanceID = static_cast<int32_t>(2 * info.pathID);
            Object* object = ClassRegistry::Produce(info.classID, instanceID, file->GetObjectMemoryLabel(),
                                                    kCreateObjectFromNonMainThread);
            file->ReadObject(info.pathID, 1, true, nullptr, nullptr, *object);
            objects.push_back(object);
        }
        LockObjectCreation();
        for (Object* object : objects)
            Object::RegisterLoadedInstance(object);
        UnlockObjectCreation();
        file->Release();

        state.PauseTiming();
        for (Object* object : objects)
            DeleteObjectImmediately(object);
        objects.clear();
        state.ResumeTiming();
    }
    ReportBytesAndObjects(state, objectFile);
}
BENCHMARK(BM_LoadSerializedFileCreatingObjects)->Unit(benchmark::kMillisecond);

void BM_LoadFileCompletely(benchmark::State& state)
{
    const ObjectFile& objectFile = GetObjectFile();
    dynamic_array<int32_t> loaded(MemoryLabel::TempAlloc);
    for (auto _ : state)
    {
        state.PauseTiming();
        PathNamePersistentManager* manager = PathNamePersistentManager::Create();
        state.ResumeTiming();

        if (manager->LoadFileCompletely(objectFile.path.c_str()) != LoadFileResult::kSuccess)
            state.SkipWithError("the file was not loaded");

        state.PauseTiming();
        loaded.clear();
        FindInstanceIDsOfClass(TextAsset::kClassID, loaded, FoundObjectOrder::kUnsorted);
        for (const int32_t instanceID : loaded)
            DestroyObjectFromInstanceID(instanceID);
        KS_DELETE(manager, MemoryLabel::Manager);
        state.ResumeTiming();
    }
    ReportBytesAndObjects(state, objectFile);
}
BENCHMARK(BM_LoadFileCompletely)->Unit(benchmark::kMillisecond);

void BM_FreadSerializedFile(benchmark::State& state)
{
    const ObjectFile& objectFile = GetObjectFile();
    std::vector<char> buffer(objectFile.size);
    for (auto _ : state)
    {
        FILE* stream = fopen(objectFile.path.c_str(), "rb");
        const size_t read = fread(buffer.data(), 1, buffer.size(), stream);
        fclose(stream);
        benchmark::DoNotOptimize(read);
        benchmark::DoNotOptimize(buffer.data());
    }
    ReportBytesAndObjects(state, objectFile);
}
BENCHMARK(BM_FreadSerializedFile)->Unit(benchmark::kMillisecond);

KS_BENCHMARK_RATIO(BM_LoadSerializedFile, BM_FreadSerializedFile);
KS_BENCHMARK_RATIO(BM_LoadSerializedFileCreatingObjects, BM_FreadSerializedFile);
KS_BENCHMARK_RATIO(BM_LoadFileCompletely, BM_FreadSerializedFile);

}
