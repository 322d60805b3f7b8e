// Path resolution: building an entry through the file system, which reads the mounted-handler
// snapshot under its lock, against the same walk over a plain list without any lock, on 1 and 4
// threads.

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/FileSystems/HandlerChain.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
// A handler that claims the paths beginning with its prefix.
class PrefixHandler : public HandlerChain
{
public:
    explicit PrefixHandler(const char* prefix) : m_Prefix(prefix), m_Length(strlen(prefix)) {}
    // A path shorter than the prefix fails at its terminator, so the comparison never reads past
    // the end of either string.
    bool OwnsPath(const char* path) override { return strncmp(path, m_Prefix, m_Length) == 0; }

private:
    // Held as a bare pointer, so the prefix must outlive the handler; the string literals passed
    // below do.
    const char* m_Prefix;
    size_t m_Length;
};

PrefixHandler s_Catalog("res:");
PrefixHandler s_Memory("mem:/");
PrefixHandler s_Archive("archive:/");
const char* const kPaths[] = {"/var/app/Data/level0", "archive:/ARC-1/ARC-1", "mem:/cache/__data",
                              "/var/app/Data/sharedobjects0.assets"};

FileSystem& MountedFileSystem()
{
    // The static's initialiser runs once even when four threads arrive together, so each handler
    // is mounted a single time however often the benchmarks call this.
    static FileSystem& fileSystem = []() -> FileSystem& {
        FileSystem& created = CreateFileSystem();
        created.Mount(&s_Catalog);
        created.Mount(&s_Memory);
        created.Mount(&s_Archive);
        return created;
    }();
    return fileSystem;
}

void ResolvePathThroughFileSystem(benchmark::State& state)
{
    // Called ahead of the loop to keep creation and mounting out of the timed iterations.
    MountedFileSystem();
    size_t next = 0;
    for (auto _ : state)
    {
        // The mask cycles through indices 0 to 3, which relies on kPaths having exactly four
        // entries.
        FileEntry entry(kPaths[next++ & 3]);
        benchmark::DoNotOptimize(entry.GetHandler());
    }
}

void ResolvePathUnlocked(benchmark::State& state)
{
    FileSystem& fileSystem = MountedFileSystem();
    // Must list the handlers in the order of the Mount calls, as the walk below starts from the
    // last.
    const std::vector<FileSystemHandler*> mounted = {&s_Catalog, &s_Memory, &s_Archive};
    FileSystemHandler* root = fileSystem.GetRootHandler();
    size_t next = 0;
    for (auto _ : state)
    {
        const char* path = kPaths[next++ & 3];
        char buffer[FileEntry::kPathBufferSize];
        memcpy(buffer, path, strlen(path) + 1);
        // Stays the root when no prefix matches. One round of the four paths costs 3 + 1 + 2 + 3 =
        // 9 prefix tests.
        FileSystemHandler* handler = root;
        for (auto it = mounted.rbegin(); it != mounted.rend(); ++it)
        {
            if ((*it)->OwnsPath(path))
            {
                handler = *it;
                break;
            }
        }
        // Nothing else reads the buffer, so without this the compiler could drop the copy.
        benchmark::DoNotOptimize(buffer);
        benchmark::DoNotOptimize(handler);
    }
}
}

BENCHMARK(ResolvePathThroughFileSystem)->Threads(1)->Threads(4);
BENCHMARK(ResolvePathUnlocked)->Threads(1)->Threads(4);

KS_BENCHMARK_RATIO(ResolvePathThroughFileSystem, ResolvePathUnlocked);
