#include "Tests/Tools/SceneLanguageBuilds.h"

#include "Tests/Tools/SampleArt.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <sstream>
#include <sys/stat.h>

namespace kestrum::test
{
namespace
{
Built BuildDescriptionBy(const std::string& builder, const TemporaryFolder& folder, const std::string& text,
                         const char* name)
{
    const std::string path = folder.Path() + "/" + name;
    WriteWholeFile(path, text);
    Built built;
    built.dataFolder = DataFolderOf(folder);
    built.run = RunCommandKeepingErrorsApart(builder + " '" + path + "' '" + built.dataFolder + "'");
    return built;
}
}

Built BuildDescription(const TemporaryFolder& folder, const std::string& text, const char* name)
{
    return BuildDescriptionBy(KESTRUM_DATAGEN_PROGRAM, folder, text, name);
}

Built BuildDescriptionReachingSamples(const TemporaryFolder& folder, const std::string& text)
{
    return BuildDescriptionBy(DataGenReachingSamples(folder.Path()), folder, text, "scene.json");
}

std::string FaultLinesOf(const std::string& errors, const std::string& file)
{
    std::string lines;
    std::istringstream text(errors);
    for (std::string line; std::getline(text, line);)
    {
        if (line.rfind(file + ": ", 0) == 0)
            lines += line + "\n";
    }
    return lines;
}

bool Exists(const std::string& path)
{
    struct stat status
    {
    };
    return stat(path.c_str(), &status) == 0;
}

bool HasStagingFolder(const TemporaryFolder& folder)
{
    DIR* directory = opendir(folder.Path().c_str());
    bool found = false;
    while (const dirent* entry = directory != nullptr ? readdir(directory) : nullptr)
        found = found || std::string(entry->d_name).find(".staging-") != std::string::npos;
    if (directory != nullptr)
        closedir(directory);
    return found;
}

void ExpectHoldsInChildProcess(std::string (*check)(const std::string& dataFolder), const std::string& dataFolder,
                               const char* holds)
{
    EXPECT_EXIT(
        {
            const std::string failures = check(dataFolder);
            std::fprintf(stderr, "%s\n", failures.empty() ? holds : failures.c_str());
            std::_Exit(failures.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), holds);
}

std::string SoundFile(uint16_t format, uint16_t channels, uint32_t frequency, uint16_t bits, uint32_t frames)
{
    const uint32_t dataSize = frames * channels * (bits / 8);
    std::string bytes = "RIFF";
    const auto word = [&bytes](uint32_t value, int size) { bytes.append(reinterpret_cast<const char*>(&value), size); };
    word(36 + dataSize, 4);
    bytes += "WAVEfmt ";
    word(16, 4);
    word(format, 2);
    word(channels, 2);
    word(frequency, 4);
    word(frequency * channels * (bits / 8), 4);
    word(channels * (bits / 8), 2);
    word(bits, 2);
    bytes += "data";
    word(dataSize, 4);
    for (uint32_t i = 0; i < dataSize; ++i)
        bytes += static_cast<char>(i * 7);
    return bytes;
}
}
