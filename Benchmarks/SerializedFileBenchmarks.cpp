// Loading a serialized file of small objects (10 k, 100 k and 1 M text assets of a few dozen bytes
// each), held against the floor of the same work done without the engine:
// - BM_LoadSerializedFile opens the file (header, metadata, object table) and reads every object
//   into an object of its own, produced beforehand as a load produces it: the reader alone;
// - BM_LoadFloor reads the file's bytes once, parses the header and the object table and decodes
//   every object's three strings into plain records;
// - BM_LoadSerializedFileCreatingObjects produces every object through the class registry with its
//   instance ID, reads it, then enters it in the instance-ID map under the object lock as
//   integration does (room made for the file's objects first);
// - BM_LoadFloorCreatingObjects is the floor plus a plain object per stored object, made on the
//   system heap and entered in a reserved standard map.
// - BM_LoadFileCompletely is the persistent manager's whole-file load of the same file: identifiers
//   mapped to instance IDs, objects produced and read, then integrated (registered and awoken in
//   kind order). Held against the same floor, it shows the manager's own cost beside the previous
//   candidate's ratio. Its growth lines (time per object at 100 k over that at 10 k, and at 1 M
//   over 100 k, beside the floor's) show whether the load stays linear in the object count.
// - BM_FirstLoadInProcess is the manager's first whole-file load in a fresh process, held against
//   BM_LaterLoadInProcess, the later loads of the same file in that process: what a fresh heap
//   costs the first.
// Destroying what an iteration made is not timed.

#include "Benchmarks/BenchmarkChildProcess.h"
#include "Benchmarks/BenchmarkObjectModel.h"
#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/PlainSerializedFile.h"
#include "Benchmarks/SystemAllocator.h"
#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Serialization/Caches/AsyncReadManager.h"
#include "Runtime/Serialization/Files/SerializedFile.h"
#include "Runtime/Serialization/Persistence/PathNamePersistentManager.h"
#include "Runtime/Serialization/Resources/TextAsset.h"
#include "Tests/Support/SerializedFileWriter.h"
#include "Tests/Support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unordered_map>
#include <vector>

namespace
{
struct ObjectFile
{
    kestrum::test::TemporaryFolder folder;
    std::string path;
    size_t size = 0;
    int count = 0;
};

std::string ExpectedName(int index)
{
    return "item " + std::to_string(index);
}

std::string ExpectedScript(int index)
{
    return "value=" + std::to_string(index * 7);
}

// Text assets in a format 17 file without type trees (as player data is built): every object takes
// the plain streamed read. One file per object count, written on first use and removed at exit.
const ObjectFile& GetObjectFile(int count)
{
    static std::map<int, std::unique_ptr<ObjectFile>> files;
    std::unique_ptr<ObjectFile>& file = files[count];
    if (file != nullptr)
        return *file;
    StartBenchmarkObjectModel();
    CreateFileSystem();
    CreateAsyncReadManager();
    file = std::make_unique<ObjectFile>();
    TextAsset* asset = static_cast<TextAsset*>(
        ClassRegistry::Produce(TextAsset::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    kestrum::test::SerializedFileWriter writer(17);
    writer.SetTypeTreesEnabled(false);
    const int32_t type = writer.AddType(kestrum::test::SerializedFileType::Of(*asset));
    for (int i = 0; i < count; ++i)
    {
        asset->SetName(ExpectedName(i).c_str());
        asset->SetScriptText(CoreString(ExpectedScript(i).c_str()));
        writer.AddObject(kestrum::test::SerializedFileObject::Of(*asset, i + 1, type));
    }
    DeleteObjectImmediately(asset);
    const kestrum::test::Bytes bytes = writer.Write();
    file->path = kestrum::test::WriteFixtureFile(file->folder.Path(), "level0", bytes);
    file->size = bytes.size();
    file->count = count;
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
    state.counters["objects/s"] = benchmark::Counter(objectFile.count, benchmark::Counter::kIsIterationInvariantRate);
}

// The last object of the file must have been read whole.
void CheckLastObject(benchmark::State& state, const ObjectFile& objectFile, const char* name, const char* script)
{
    if (ExpectedName(objectFile.count - 1) != name || ExpectedScript(objectFile.count - 1) != script)
        state.SkipWithError("the last object was not read right");
}

// The objects of the file as a load produces them before reading: persistent instance IDs are
// positive and even, twice the local identifier.
std::vector<Object*, SystemAllocator<Object*>> ProduceObjects(const ObjectFile& objectFile)
{
    std::vector<Object*, SystemAllocator<Object*>> objects;
    objects.reserve(static_cast<size_t>(objectFile.count));
    for (int i = 0; i < objectFile.count; ++i)
        objects.push_back(ClassRegistry::Produce(TextAsset::kClassID, 2 * (i + 1), MemoryLabel::BaseObject,
                                                 kCreateObjectFromNonMainThread));
    return objects;
}

void DeleteObjects(std::vector<Object*, SystemAllocator<Object*>>& objects)
{
    for (Object* object : objects)
        DeleteObjectImmediately(object);
    objects.clear();
}

void BM_LoadSerializedFile(benchmark::State& state)
{
    const ObjectFile& objectFile = GetObjectFile(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<Object*, SystemAllocator<Object*>> objects = ProduceObjects(objectFile);
        state.ResumeTiming();

        SerializedFile* file = OpenObjectFile(objectFile, state);
        if (file == nullptr)
        {
            DeleteObjects(objects);
            break;
        }
        size_t index = 0;
        for (const ObjectInfo& info : file->GetObjects())
            file->ReadObject(info.pathID, 1, true, nullptr, nullptr, *objects[index++]);
        file->Release();

        state.PauseTiming();
        const TextAsset& last = static_cast<const TextAsset&>(*objects.back());
        CheckLastObject(state, objectFile, last.GetName(), last.GetScript().c_str());
        DeleteObjects(objects);
        state.ResumeTiming();
    }
    ReportBytesAndObjects(state, objectFile);
}

void BM_LoadSerializedFileCreatingObjects(benchmark::State& state)
{
    const ObjectFile& objectFile = GetObjectFile(static_cast<int>(state.range(0)));
    std::vector<Object*, SystemAllocator<Object*>> objects;
    objects.reserve(objectFile.count);
    for (auto _ : state)
    {
        SerializedFile* file = OpenObjectFile(objectFile, state);
        if (file == nullptr)
            break;
        for (const ObjectInfo& info : file->GetObjects())
        {
            const int32_t instanceID = static_cast<int32_t>(2 * info.pathID);
            Object* object = ClassRegistry::Produce(info.classID, instanceID, file->GetObjectMemoryLabel(),
                                                    kCreateObjectFromNonMainThread);
            file->ReadObject(info.pathID, 1, true, nullptr, nullptr, *object);
            objects.push_back(object);
        }
        LockObjectCreation();
        ReserveInstanceIDs(objects.size());
        for (size_t i = 0; i < objects.size(); ++i)
        {
            // The object first, its bucket once the object (holding the ID) has come in.
            if (i + 2 * kLoadedInstancePrefetchDistance < objects.size())
                __builtin_prefetch(objects[i + 2 * kLoadedInstancePrefetchDistance]);
            if (i + kLoadedInstancePrefetchDistance < objects.size())
                __builtin_prefetch(
                    InstanceIDMapBucketOf(objects[i + kLoadedInstancePrefetchDistance]->GetInstanceID()));
            Object::RegisterLoadedInstance(objects[i]);
        }
        UnlockObjectCreation();
        file->Release();

        state.PauseTiming();
        const TextAsset& last = static_cast<const TextAsset&>(*objects.back());
        CheckLastObject(state, objectFile, last.GetName(), last.GetScript().c_str());
        if (InstanceIDToObject(objects.back()->GetInstanceID()) != objects.back())
            state.SkipWithError("the last object was not registered");
        DeleteObjects(objects);
        state.ResumeTiming();
    }
    ReportBytesAndObjects(state, objectFile);
}

// Destroys every loaded text asset; false when their number is not the count.
bool DestroyLoadedObjects(int count)
{
    dynamic_array<int32_t> loaded(MemoryLabel::TempAlloc);
    FindInstanceIDsOfClass(TextAsset::kClassID, loaded, FoundObjectOrder::kUnsorted);
    for (const int32_t instanceID : loaded)
        DestroyObjectFromInstanceID(instanceID);
    return loaded.size() == static_cast<size_t>(count);
}

void BM_LoadFileCompletely(benchmark::State& state)
{
    const ObjectFile& objectFile = GetObjectFile(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        state.PauseTiming();
        PathNamePersistentManager* manager = PathNamePersistentManager::Create();
        state.ResumeTiming();

        if (manager->LoadFileCompletely(objectFile.path.c_str()) != LoadFileResult::kSuccess)
            state.SkipWithError("the file was not loaded");

        state.PauseTiming();
        if (!DestroyLoadedObjects(objectFile.count))
            state.SkipWithError("not every object was loaded");
        KS_DELETE(manager, MemoryLabel::Manager);
        state.ResumeTiming();
    }
    ReportBytesAndObjects(state, objectFile);
    // Large temporary blocks of a load (the integration queue among them) overflow to this allocator;
    // its peak is that of the whole process, so read it from a run of one size alone.
    const BaseAllocator* overflow = GetMemoryLabelManager().GetAllocator(MemoryLabel::TempOverflow);
    state.counters["overflow_peak_MB"] = static_cast<double>(overflow->GetPeakAllocatedMemorySize()) / (1 << 20);
}

// The first whole-file load of a process against the later ones: a child process loads the file
// (its path and object count the argument) kLaterLoads + 1 times, each time by a fresh persistent
// manager, destroying the objects in between, and prints the first load's time and the median of
// the others, in seconds, then the minor page faults of the first load and of the last.
constexpr char kFirstLoadChild[] = "first-load";
constexpr int kLaterLoads = 5;

long MinorPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

int RunFirstLoadChild(const char* argument)
{
    char path[4096];
    int count = 0;
    if (sscanf(argument, "%d %4095[^\n]", &count, path) != 2)
        return 2;
    StartBenchmarkObjectModel();
    CreateFileSystem();
    CreateAsyncReadManager();
    std::vector<double, SystemAllocator<double>> seconds;
    long faults[2] = {0, 0};
    for (int load = 0; load <= kLaterLoads; ++load)
    {
        PathNamePersistentManager* manager = PathNamePersistentManager::Create();
        const long faultsBefore = MinorPageFaults();
        const auto start = std::chrono::steady_clock::now();
        const bool loaded = manager->LoadFileCompletely(path) == LoadFileResult::kSuccess;
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        faults[load == 0 ? 0 : 1] = MinorPageFaults() - faultsBefore;
        const bool destroyed = DestroyLoadedObjects(count);
        KS_DELETE(manager, MemoryLabel::Manager);
        if (!loaded || !destroyed)
            return 1;
    }
    const double first = seconds.front();
    std::sort(seconds.begin() + 1, seconds.end());
    printf("%.9f %.9f %ld %ld\n", first, seconds[1 + kLaterLoads / 2], faults[0], faults[1]);
    return 0;
}

KS_BENCHMARK_CHILD(kFirstLoadChild, RunFirstLoadChild);

// One child per iteration; the first load's time, or (later) the median of the later loads'.
void RunFirstLoadBenchmark(benchmark::State& state, bool later)
{
    const ObjectFile& objectFile = GetObjectFile(static_cast<int>(state.range(0)));
    std::string output;
    for (auto _ : state)
    {
        double first = 0, rest = 0;
        long firstFaults = 0, laterFaults = 0;
        if (!RunBenchmarkChild(kFirstLoadChild, std::to_string(objectFile.count) + " " + objectFile.path, output) ||
            sscanf(output.c_str(), "%lf %lf %ld %ld", &first, &rest, &firstFaults, &laterFaults) != 4)
        {
            state.SkipWithError("the loading child failed");
            break;
        }
        state.SetIterationTime(later ? rest : first);
        state.counters["page_faults"] = static_cast<double>(later ? laterFaults : firstFaults);
    }
    ReportBytesAndObjects(state, objectFile);
}

void BM_FirstLoadInProcess(benchmark::State& state)
{
    RunFirstLoadBenchmark(state, false);
}

void BM_LaterLoadInProcess(benchmark::State& state)
{
    RunFirstLoadBenchmark(state, true);
}

// The floor: plain code over the file's bytes, on the system heap.
struct PlainTextAsset
{
    PlainString name;
    PlainString script;
    PlainString pathName;
};

// Reads the whole file into the buffer, parses the header and metadata into the table and decodes
// every object's strings, handing each record to the consumer. False when the file does not parse.
template<class Consume>
bool LoadPlain(const ObjectFile& objectFile, PlainBytes& buffer, PlainObjectTable& table, Consume consume)
{
    uint32_t dataOffset = 0;
    if (!ReadPlainFile(objectFile.path, buffer) || !ParsePlainMetadata(buffer, table, dataOffset))
        return false;
    const uint8_t* data = buffer.data() + dataOffset;
    for (const PlainObjectInfo& info : table)
    {
        PlainCursor object(data + info.byteStart, data + info.byteStart + info.byteSize);
        PlainTextAsset& asset = consume(info);
        object.ReadString(asset.name);
        object.ReadString(asset.script);
        object.ReadString(asset.pathName);
        if (!object.Ok())
            return false;
    }
    return true;
}

void BM_LoadFloor(benchmark::State& state)
{
    const ObjectFile& objectFile = GetObjectFile(static_cast<int>(state.range(0)));
    PlainBytes buffer(objectFile.size);
    PlainObjectTable table;
    std::vector<PlainTextAsset, SystemAllocator<PlainTextAsset>> assets;
    for (auto _ : state)
    {
        state.PauseTiming();
        assets.assign(static_cast<size_t>(objectFile.count), PlainTextAsset());
        state.ResumeTiming();

        size_t index = 0;
        if (!LoadPlain(objectFile, buffer, table,
                       [&](const PlainObjectInfo&) -> PlainTextAsset& { return assets[index++]; }))
        {
            state.SkipWithError("the file did not parse");
            break;
        }

        state.PauseTiming();
        CheckLastObject(state, objectFile, assets.back().name.c_str(), assets.back().script.c_str());
        assets.clear();
        state.ResumeTiming();
    }
    ReportBytesAndObjects(state, objectFile);
}

void BM_LoadFloorCreatingObjects(benchmark::State& state)
{
    const ObjectFile& objectFile = GetObjectFile(static_cast<int>(state.range(0)));
    PlainBytes buffer(objectFile.size);
    PlainObjectTable table;
    std::unordered_map<int32_t, PlainTextAsset*, std::hash<int32_t>, std::equal_to<int32_t>,
                       SystemAllocator<std::pair<const int32_t, PlainTextAsset*>>>
        map;
    PlainTextAsset* last = nullptr;
    for (auto _ : state)
    {
        map.reserve(static_cast<size_t>(objectFile.count));
        if (!LoadPlain(objectFile, buffer, table, [&](const PlainObjectInfo& info) -> PlainTextAsset& {
                last = SystemNew<PlainTextAsset>();
                map.emplace(static_cast<int32_t>(2 * info.pathID), last);
                return *last;
            }))
        {
            state.SkipWithError("the file did not parse");
            break;
        }

        state.PauseTiming();
        CheckLastObject(state, objectFile, last->name.c_str(), last->script.c_str());
        for (const auto& entry : map)
            SystemDelete(entry.second);
        map.clear();
        state.ResumeTiming();
    }
    ReportBytesAndObjects(state, objectFile);
}

void ObjectCounts(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}
}

BENCHMARK(BM_LoadSerializedFile)->Apply(ObjectCounts);
BENCHMARK(BM_LoadFloor)->Apply(ObjectCounts);
BENCHMARK(BM_LoadSerializedFileCreatingObjects)->Apply(ObjectCounts);
BENCHMARK(BM_LoadFloorCreatingObjects)->Apply(ObjectCounts);
BENCHMARK(BM_LoadFileCompletely)->Apply(ObjectCounts);
BENCHMARK(BM_FirstLoadInProcess)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterLoadInProcess)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

KS_BENCHMARK_RATIO(BM_LoadSerializedFile, BM_LoadFloor);
KS_BENCHMARK_RATIO(BM_LoadSerializedFileCreatingObjects, BM_LoadFloorCreatingObjects);
KS_BENCHMARK_RATIO(BM_LoadFileCompletely, BM_LoadFloorCreatingObjects);
KS_BENCHMARK_RATIO(BM_FirstLoadInProcess, BM_LaterLoadInProcess);
KS_BENCHMARK_SCALING(BM_LoadFileCompletely, 10000, 100000);
KS_BENCHMARK_SCALING(BM_LoadFloorCreatingObjects, 10000, 100000);
KS_BENCHMARK_SCALING(BM_LoadFileCompletely, 100000, 1000000);
KS_BENCHMARK_SCALING(BM_LoadFloorCreatingObjects, 100000, 1000000);
