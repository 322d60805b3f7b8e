// Loading the game's own data folder (Samples/Game laid out by the data builder): every scene file
// and shared asset file, scene by scene (its shared assets first, as a scene load takes them), held
// against the floor of the same bytes done without the engine:
// - BM_ReadGameData: the reader alone. The persistent manager produces every stored object first
//   (script behaviours told their script, as a load produces them) and closes the files; timed
//   are the opening of each file and the read of its produced objects, in file order, references
//   resolved through the manager and script behaviours reading their fields through their script
//   classes;
// - BM_ParseGameDataFloor: plain code reads each file's bytes, parses the header, metadata and object
//   table and decodes each object's bytes into a plain record made beforehand;
// - BM_LoadGameDataCreatingObjects: the whole-file loads of the persistent manager (objects
//   produced and read), then every loaded object handed over and entered in the instance-ID map;
//   what waking the objects would cost is left out, as the floor has nothing like it;
// - BM_GameDataPlainObjectFloor: the floor plus a plain object per stored object, made on the
//   system heap and entered in a reserved standard map.
// The engine runs in a child process per iteration, started as the player starts without a screen
// (the script runtime with the game's classes, the managers, the default resources): it loads the
// data once to warm up, then kLoadsAChild times, and the iteration's time is the median of those.
// Between loads the objects are destroyed and the files closed, so that each load makes its own.
// After its loads the child checks the last object of every file: written back, it must fill as many
// bytes as were stored, and every script behaviour loaded must have its script object.

#include "Benchmarks/BenchmarkChildProcess.h"
#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/GameDataFolder.h"
#include "Benchmarks/PlainSerializedFile.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/GraphicsDevice/NullGfxDevice.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/ObjectModel/Objects/PostLoadAwakeQueue.h"
#include "Runtime/Player/Lifecycle/PlayerStartup.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Runtime/Serialization/Lifetime/CopySerialized.h"
#include "Runtime/Serialization/Persistence/PersistentManager.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Tests/Support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace game_data_load_benchmarks
{
constexpr char kLoadChild[] = "game-data-load";
constexpr int kLoadsAChild = 3;

// The scene files and their shared asset files as a scene load takes them: "sharedobjects<n>.assets"
// then "level<n>", for every scene the folder has.
std::vector<std::string> GameDataFiles(const std::string& data)
{
    std::vector<std::string> files;
    for (int scene = 0;; ++scene)
    {
        const std::string level = "level" + std::to_string(scene);
        if (!std::ifstream(data + "/" + level).good())
            return files;
        const std::string shared = "sharedobjects" + std::to_string(scene) + ".assets";
        if (std::ifstream(data + "/" + shared).good())
            files.push_back(shared);
        files.push_back(level);
    }
}

// The child: the engine started on the data folder as the player starts without a screen.
bool StartEngine(const std::string& data)
{
    static NullGfxDevice device;
    RuntimeInitialize();
    const char* const noArguments[] = {""};
    if (!InitializeScriptingRuntime(data.c_str(), data.c_str(), 1, noArguments) ||
        !PlayerInitEngineNoGraphics(data.c_str()))
        return false;
    // The managers that load with graphics (the default resources among them) take the null device.
    SetGfxDevice(&device);
    return PlayerInitEngineGraphics();
}

// One file's objects by local identifier, with the instance IDs the load gave them.
struct LoadedFile
{
    std::string path;
    dynamic_array<int64_t> identifiers{MemoryLabel::TempAlloc};
    dynamic_array<int32_t> instanceIDs{MemoryLabel::TempAlloc};
};

typedef std::vector<LoadedFile> LoadedFiles;

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Every object of the files produced (none read), the files closed; the read then opens each file
// again and reads its objects in file order (a read's pending pass takes every produced object in
// the order it was produced). The seconds of the opening and reads.
double ReadProducedObjects(PersistentManager& manager, LoadedFiles& files)
{
    for (LoadedFile& file : files)
    {
        file.identifiers.clear();
        manager.GetAllLocalIdentifiers(file.path.c_str(), file.identifiers);
        file.instanceIDs.resize_uninitialized(file.identifiers.size());
        for (size_t i = 0; i < file.identifiers.size(); ++i)
        {
            file.instanceIDs[i] = manager.GetInstanceIDFromPathAndFileID(file.path.c_str(), file.identifiers[i]);
            manager.GetOrProduceObject(file.instanceIDs[i]);
        }
    }
    manager.UnloadUnusedSerializedFiles();
    const auto start = std::chrono::steady_clock::now();
    for (const LoadedFile& file : files)
    {
        if (!file.instanceIDs.empty())
            manager.ReadObjectThreaded(file.instanceIDs[0]);
    }
    return SecondsSince(start);
}

// The whole-file loads (the scene files as scene objects), then every loaded object registered.
double LoadCreatingObjects(PersistentManager& manager, LoadedFiles& files)
{
    const auto start = std::chrono::steady_clock::now();
    for (LoadedFile& file : files)
    {
        file.identifiers.clear();
        manager.GetAllLocalIdentifiers(file.path.c_str(), file.identifiers);
        file.instanceIDs.resize_uninitialized(file.identifiers.size());
        const bool scene = file.path.rfind("level", 0) == 0;
        manager.LoadFileCompletelyThreaded(file.path.c_str(), file.identifiers.data(), file.instanceIDs.data(),
                                           static_cast<int32_t>(file.identifiers.size()),
                                           scene ? kLoadFileAsSceneObjects : kLoadFileDefault, nullptr);
    }
    dynamic_array<int32_t> loading(MemoryLabel::TempAlloc);
    manager.GetLoadingInstanceIDs(loading);
    PostLoadAwakeQueue queue(MemoryLabel::TempAlloc);
    manager.IntegrateThreadedObjects(loading.data(), static_cast<int32_t>(loading.size()), queue);
    queue.RegisterAll();
    const double seconds = SecondsSince(start);
    queue.Clear();
    return seconds;
}

// The reader's objects are still being loaded: they are registered, never woken.
void RegisterReadObjects(PersistentManager& manager)
{
    dynamic_array<int32_t> loading(MemoryLabel::TempAlloc);
    manager.GetLoadingInstanceIDs(loading);
    PostLoadAwakeQueue queue(MemoryLabel::TempAlloc);
    manager.IntegrateThreadedObjects(loading.data(), static_cast<int32_t>(loading.size()), queue);
    queue.RegisterAll();
    queue.Clear();
}

// The files' objects destroyed and the files closed, so that the next load produces and opens
// everything again, into memory freed as the floor frees its own.
void DestroyLoadedObjects(PersistentManager& manager, const LoadedFiles& files)
{
    for (const LoadedFile& file : files)
    {
        for (const int32_t instanceID : file.instanceIDs)
            DestroyObjectFromInstanceID(instanceID);
        manager.RemoveObjectsFromPath(file.path.c_str());
    }
    manager.UnloadUnusedSerializedFiles();
}

// An empty text when every file's last object was read whole and every script behaviour of the
// load has its script object; else what went wrong.
std::string CheckLoad(const std::string& data, const LoadedFiles& files, int& behaviours)
{
    PlainBytes bytes;
    PlainObjectTable table;
    dynamic_array<uint8_t> written(MemoryLabel::TempAlloc);
    behaviours = 0;
    for (const LoadedFile& file : files)
    {
        uint32_t dataOffset = 0;
        if (!ReadPlainFile(data + "/" + file.path, bytes) || !ParsePlainMetadata(bytes, table, dataOffset))
            return file.path + " does not parse";
        for (size_t i = 0; i < file.identifiers.size(); ++i)
        {
            Object* object = InstanceIDToObject(file.instanceIDs[i]);
            if (object == nullptr)
                return file.path + ": an object was not loaded";
            if (object->GetClassID() != CorvaneBehaviour::kClassID)
                continue;
            ++behaviours;
            if (static_cast<CorvaneBehaviour*>(object)->GetInstance() == nullptr)
                return file.path + ": a script behaviour has no script object";
        }
        if (table.empty())
            continue;
        const auto last = std::find(file.identifiers.begin(), file.identifiers.end(), table.back().pathID);
        if (last == file.identifiers.end())
            return file.path + ": its last object was not loaded";
        Object* object = InstanceIDToObject(file.instanceIDs[last - file.identifiers.begin()]);
        WriteObjectToVector(*object, written, kReferencesAsFileAndPathID);
        if (written.size() != table.back().byteSize)
            return file.path + ": its last object (class " + std::to_string(object->GetClassID()) + ") wrote " +
                   std::to_string(written.size()) + " of its " + std::to_string(table.back().byteSize) + " bytes";
    }
    return std::string();
}

// Argument: "read" or "create", then the data folder. Prints the median seconds of its loads, the
// objects a load made and the script behaviours among them.
int RunLoadChild(const char* argument)
{
    const std::string text = argument;
    const size_t space = text.find(' ');
    if (space == std::string::npos)
        return 2;
    const bool reader = text.substr(0, space) == "read";
    const std::string data = text.substr(space + 1);
    if (!StartEngine(data))
        return 1;
    PersistentManager& manager = *GetPersistentManager();
    std::vector<double> seconds;
    LoadedFiles files;
    for (const std::string& path : GameDataFiles(data))
        files.push_back(LoadedFile{path});
    for (int load = 0; load <= kLoadsAChild; ++load)
    {
        const double took = reader ? ReadProducedObjects(manager, files) : LoadCreatingObjects(manager, files);
        if (reader)
            RegisterReadObjects(manager);
        if (load > 0)
            seconds.push_back(took);
        if (load < kLoadsAChild)
            DestroyLoadedObjects(manager, files);
    }
    int behaviours = 0;
    const std::string fault = CheckLoad(data, files, behaviours);
    if (!fault.empty())
    {
        fprintf(stderr, "%s\n", fault.c_str());
        return 1;
    }
    size_t objects = 0;
    for (const LoadedFile& file : files)
        objects += file.identifiers.size();
    std::sort(seconds.begin(), seconds.end());
    printf("%.9f %zu %d\n", seconds[seconds.size() / 2], objects, behaviours);
    fflush(stdout);
    // The loaded objects and the script runtime are left to the end of the process.
    _Exit(0);
}

KS_BENCHMARK_CHILD(kLoadChild, RunLoadChild);

void RunEngineLoad(benchmark::State& state, const char* mode)
{
    const std::string& data = GameDataFolder();
    if (data.empty())
    {
        state.SkipWithError("the game's data folder could not be built");
        return;
    }
    std::string output;
    for (auto _ : state)
    {
        double seconds = 0;
        size_t objects = 0;
        int behaviours = 0;
        // The figures are the last line; the engine's start prints before them.
        const bool ran = RunBenchmarkChild(kLoadChild, std::string(mode) + " " + data, output);
        const size_t lastLine = output.rfind('\n', output.size() >= 2 ? output.size() - 2 : 0);
        const char* figures = output.c_str() + (lastLine == std::string::npos ? 0 : lastLine + 1);
        if (!ran || sscanf(figures, "%lf %zu %d", &seconds, &objects, &behaviours) != 3)
        {
            state.SkipWithError("the loading child failed");
            break;
        }
        state.SetIterationTime(seconds);
        state.counters["objects"] = static_cast<double>(objects);
        state.counters["behaviours"] = static_cast<double>(behaviours);
    }
}

void BM_ReadGameData(benchmark::State& state)
{
    RunEngineLoad(state, "read");
}

void BM_LoadGameDataCreatingObjects(benchmark::State& state)
{
    RunEngineLoad(state, "create");
}

// A stored object as plain code keeps it: its bytes as little-endian words.
struct PlainStoredObject
{
    std::vector<uint32_t, SystemAllocator<uint32_t>> words;
};

// The data folder's files, their bytes, kept between iterations (as the reader's block cache is),
// and their tables.
struct PlainFiles
{
    std::string data;
    std::vector<std::string> paths;
    std::vector<PlainBytes, SystemAllocator<PlainBytes>> bytes;
    std::vector<PlainObjectTable, SystemAllocator<PlainObjectTable>> tables;
    size_t objectCount = 0;
};

// Reads and parses every file, decoding each object into the record the consumer gives. False when a
// file does not parse.
template<class Consume>
bool ParsePlainFiles(PlainFiles& files, Consume consume)
{
    const std::vector<std::string>& paths = files.paths;
    files.bytes.resize(paths.size());
    files.tables.resize(paths.size());
    for (size_t file = 0; file < paths.size(); ++file)
    {
        PlainBytes& bytes = files.bytes[file];
        uint32_t dataOffset = 0;
        if (!ReadPlainFile(files.data + "/" + paths[file], bytes) ||
            !ParsePlainMetadata(bytes, files.tables[file], dataOffset))
            return false;
        for (const PlainObjectInfo& info : files.tables[file])
        {
            PlainCursor object(bytes.data() + dataOffset + info.byteStart,
                               bytes.data() + dataOffset + info.byteStart + info.byteSize);
            PlainStoredObject& record = consume(file, info);
            record.words.resize(info.byteSize / sizeof(uint32_t));
            for (uint32_t& word : record.words)
                word = object.Read<uint32_t>();
            object.Skip(object.Remaining());
            if (!object.Ok())
                return false;
        }
    }
    return true;
}

// The files once, to count their objects; false (the benchmark stopped) when the data is missing.
bool PrepareFloor(benchmark::State& state, PlainFiles& files)
{
    files.data = GameDataFolder();
    if (files.data.empty())
    {
        state.SkipWithError("the game's data folder could not be built");
        return false;
    }
    files.paths = GameDataFiles(files.data);
    PlainStoredObject scratch;
    if (!ParsePlainFiles(files, [&](size_t, const PlainObjectInfo&) -> PlainStoredObject& {
            ++files.objectCount;
            return scratch;
        }))
    {
        state.SkipWithError("the game's data does not parse");
        return false;
    }
    return true;
}

// The floor measured as the child measures the engine: once to warm up, then kLoadsAChild times;
// the iteration's time is their median. The load returns its seconds, negative when the data does
// not parse.
void RunFloor(benchmark::State& state, size_t objectCount, const std::function<double()>& load)
{
    for (auto _ : state)
    {
        std::vector<double, SystemAllocator<double>> seconds;
        for (int repetition = 0; repetition <= kLoadsAChild; ++repetition)
        {
            const double took = load();
            if (took < 0)
            {
                state.SkipWithError("the game's data does not parse");
                return;
            }
            if (repetition > 0)
                seconds.push_back(took);
        }
        std::sort(seconds.begin(), seconds.end());
        state.SetIterationTime(seconds[seconds.size() / 2]);
    }
    state.counters["objects"] = static_cast<double>(objectCount);
}

void BM_ParseGameDataFloor(benchmark::State& state)
{
    PlainFiles files;
    if (!PrepareFloor(state, files))
        return;
    std::vector<PlainStoredObject, SystemAllocator<PlainStoredObject>> records;
    RunFloor(state, files.objectCount, [&] {
        records.assign(files.objectCount, PlainStoredObject());
        size_t index = 0;
        const auto start = std::chrono::steady_clock::now();
        const bool parsed = ParsePlainFiles(
            files, [&](size_t, const PlainObjectInfo&) -> PlainStoredObject& { return records[index++]; });
        const double seconds = SecondsSince(start);
        benchmark::DoNotOptimize(records.back().words.data());
        return parsed ? seconds : -1.0;
    });
}

void BM_GameDataPlainObjectFloor(benchmark::State& state)
{
    PlainFiles files;
    if (!PrepareFloor(state, files))
        return;
    std::unordered_map<int64_t, PlainStoredObject*, std::hash<int64_t>, std::equal_to<int64_t>,
                       SystemAllocator<std::pair<const int64_t, PlainStoredObject*>>>
        map;
    RunFloor(state, files.objectCount, [&] {
        const auto start = std::chrono::steady_clock::now();
        map.reserve(files.objectCount);
        // Keyed by file and identifier, as instance IDs name an object of any file.
        const bool parsed = ParsePlainFiles(files, [&](size_t file, const PlainObjectInfo& info) -> PlainStoredObject& {
            PlainStoredObject* object = SystemNew<PlainStoredObject>();
            map.emplace(static_cast<int64_t>(file) << 40 | info.pathID, object);
            return *object;
        });
        const double seconds = SecondsSince(start);
        for (const auto& entry : map)
            SystemDelete(entry.second);
        map.clear();
        return parsed ? seconds : -1.0;
    });
}

BENCHMARK(BM_ReadGameData)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseGameDataFloor)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGameDataCreatingObjects)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameDataPlainObjectFloor)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

KS_BENCHMARK_RATIO(BM_ReadGameData, BM_ParseGameDataFloor);
KS_BENCHMARK_RATIO(BM_LoadGameDataCreatingObjects, BM_GameDataPlainObjectFloor);
}
