// The bundle cache's "__info" files from any bytes: a bundle folder's (time and names) and the
// cache folder's own (its expiry), read when the cache opens and scans its folders. A folder's
// info read with names reads the same time without them; what was read writes back and reads
// again the same, however many names it had, none included; the cache's index lists the folder
// with the time its info gave (0 without one) and ends its scan.
//
// Input: a mode byte (even: a bundle folder's info; odd: the cache folder's), then the text.

#include "Runtime/AssetBundles/Cache.h"
#include "Runtime/AssetBundles/CacheFiles.h"
#include "Runtime/FileSystems/FileSystemPlatform.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Support/CacheTestSupport.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using kestrum::fuzz::Bytes;
using kestrum::fuzz::InputBuilder;
using kestrum::fuzz::InputReader;
using kestrum::fuzz::Require;

namespace
{
// The caching root of the run: a private Library folder.
const std::string& LibraryFolder()
{
    static const std::string folder = [] {
        const std::string path =
            std::filesystem::temp_directory_path() / ("kestrum-fuzz-cache-" + std::to_string(getpid())) / "Library";
        std::filesystem::create_directories(path);
        static kestrum::test::LibraryFolderPlatform platform(path);
        SetFileSystemPlatform(&platform);
        return path;
    }();
    return folder;
}

void WriteText(const std::string& path, const Bytes& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(text.data()), static_cast<std::streamsize>(text.size()));
}

void CheckFolderInfo(const std::string& folder, const Bytes& text)
{
    std::filesystem::create_directories(folder);
    WriteText(folder + "/__info", text);
    int64_t timeWithNames = -7;
    std::vector<std::string> names;
    const bool withNames = ReadFolderInfo(folder, &timeWithNames, &names);
    int64_t timeAlone = -7;
    const bool alone = ReadFolderInfo(folder, &timeAlone, nullptr);
    Require(timeAlone == timeWithNames);
    Require(!withNames || alone);
    if (!alone)
        return;
    // Written back, with the names read or with none, it reads again the same.
    if (!withNames)
        names.clear();
    Require(WriteFolderInfo(folder, names, timeWithNames) != 0);
    int64_t timeAgain = -7;
    std::vector<std::string> namesAgain;
    Require(ReadFolderInfo(folder, &timeAgain, &namesAgain));
    Require(timeAgain == timeWithNames && namesAgain == names);
}

void CheckIndex(const std::string& cacheFolder, const std::string& bundleFolder)
{
    int64_t time = 0;
    const bool hasTime = ReadFolderInfo(bundleFolder, &time, nullptr);
    Cache cache;
    cache.Open("Shared");
    cache.WaitForIndex();
    Require(cache.IsIndexDone());
    for (const CacheEntry& entry : cache.GetEntries())
    {
        Require(entry.path.rfind(cacheFolder, 0) == 0);
        Require(entry.size >= 0);
        if (entry.path == bundleFolder)
            Require(entry.time == (hasTime ? time : 0));
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InputReader input(data, size);
    const bool cacheInfo = input.Take<uint8_t>() % 2 != 0;
    const Bytes text = input.TakeRest();
    const std::string cacheFolder = LibraryFolder() + "/KestrumCache/Shared";
    const std::string bundleFolder = cacheFolder + "/0123456789abcdef0123456789abcdef01234567";
    std::filesystem::remove_all(cacheFolder);
    std::filesystem::create_directories(bundleFolder);
    WriteText(bundleFolder + "/__data", Bytes(64, 1));
    if (cacheInfo)
        WriteText(cacheFolder + "/__info", text);
    else
        CheckFolderInfo(bundleFolder, text);
    CheckIndex(cacheFolder, bundleFolder);
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    const std::string folder = LibraryFolder() + "/seeds";
    const struct
    {
        const char* name;
        std::vector<std::string> names;
        int64_t time;
    } infos[] = {
        {"two-names", {"__data", "second"}, 4102444800},
        {"no-names", {}, 77},
        {"one-name", {"__data"}, 1},
    };
    for (const auto& info : infos)
    {
        std::filesystem::create_directories(folder);
        WriteFolderInfo(folder, info.names, info.time);
        std::ifstream written(folder + "/__info", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
        seeds.Add(info.name, InputBuilder().Put<uint8_t>(0).PutBytes(Bytes(text.begin(), text.end())).Get());
    }
    const std::string expiry = "4102444800\n";
    seeds.Add("cache-expiry", InputBuilder().Put<uint8_t>(1).PutBytes(Bytes(expiry.begin(), expiry.end())).Get());
}
