// What every fuzz target shares: the engine started once, quiet logging, the seed writer, and
// (without libFuzzer) a main that replays inputs from files and folders.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/Serialization/Caches/AsyncReadManager.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace
{
// Corrupted inputs log on every run: the messages are checked by the tests, not printed here.
int DropConsoleOutput(int, const char*, va_list)
{
    return 0;
}

void StartEngine()
{
    kestrum::test::EnsureObjectModelStarted();
    CreateFileSystem();
    CreateAsyncReadManager();
    SetConsoleHook(&DropConsoleOutput);
}

const char kWriteSeedsFlag[] = "-write_seeds=";
}

void kestrum::fuzz::SeedWriter::Add(const std::string& name, const Bytes& bytes)
{
    std::filesystem::create_directories(m_Folder);
    std::ofstream stream(m_Folder + "/" + name, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ++m_Count;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    StartEngine();
    for (int i = 1; i < *argc; ++i)
    {
        const std::string argument = (*argv)[i];
        if (argument.rfind(kWriteSeedsFlag, 0) != 0)
            continue;
        kestrum::fuzz::SeedWriter seeds(argument.substr(sizeof(kWriteSeedsFlag) - 1));
        WriteFuzzSeeds(seeds);
        printf("wrote %zu seeds\n", seeds.Count());
        exit(seeds.Count() != 0 ? 0 : 1);
    }
    return 0;
}

#ifdef KESTRUM_FUZZ_REPLAY_MAIN
namespace
{
bool Replay(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
    {
        fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return true;
}
}

// Replays every file named, and every file of every folder named, in name order; arguments that
// start with "-" are libFuzzer's options and are ignored. A folder that does not exist holds no
// inputs.
int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    size_t replayed = 0;
    bool readable = true;
    for (int i = 1; i < argc; ++i)
    {
        const std::filesystem::path path = argv[i];
        if (argv[i][0] == '-')
            continue;
        std::vector<std::filesystem::path> inputs;
        if (std::filesystem::is_directory(path))
        {
            for (const auto& entry : std::filesystem::directory_iterator(path))
            {
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
            }
            std::sort(inputs.begin(), inputs.end());
        }
        else if (std::filesystem::exists(path))
        {
            inputs.push_back(path);
        }
        for (const std::filesystem::path& input : inputs)
        {
            readable = Replay(input) && readable;
            ++replayed;
        }
    }
    printf("replayed %zu inputs\n", replayed);
    return readable ? 0 : 1;
}
#endif
