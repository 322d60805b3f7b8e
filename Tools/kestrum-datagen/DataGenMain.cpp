#include "Platform/Shell/QuotedText.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Player/Lifecycle/PlayerShutdown.h"
#include "Runtime/Player/Lifecycle/PlayerStartup.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Runtime/Serialization/Caches/AsyncReadManager.h"
#include "Tools/kestrum-datagen/BundleInfoWriter.h"
#include "Tools/kestrum-datagen/DataFolderBuilder.h"
#include "Tools/kestrum-datagen/DescriptionFaults.h"
#include "Tools/kestrum-datagen/DescriptionFiles.h"
#include "Tools/kestrum-datagen/DescriptionJson.h"
#include "Tools/kestrum-datagen/OutputFolder.h"
#include "Tools/kestrum-datagen/SceneDescription.h"
#include "Tools/kestrum-datagen/SharedAssetFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr const char kUsage[] =
    "usage: kestrum-datagen [--root FOLDER] DESCRIPTION.json DATA_FOLDER\n"
    "Lays out the data folder the description names (creating its parent folders) and,\n"
    "when the description has bundle information keys, \"Info.plist\" beside it.\n"
    "Named files are regular files of at most 32 MiB (SVG 1 MiB) inside the description's\n"
    "folder tree; JSON nests at most 64 levels (Samples/README.md lists the limits).\n"
    "  --root FOLDER  the folder tree the description and its named files lie in (by default\n"
    "                 the nearest folder above the description holding \"data-root.txt\", else\n"
    "                 the description's own folder)\n"
    "  --help         print this text\n";

// A description's text, read from a regular file of bounded size and checked to be text; false
// after printing "PATH: reason" otherwise.
bool ReadFileText(const std::string& path, std::string& text)
{
    std::string reason;
    if (!ReadNamedFile(path, kMaxNamedFileBytes, text, reason) || !CheckDescriptionText(text, reason))
    {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), reason.c_str());
        return false;
    }
    return true;
}

// The description, and the game-data and configuration descriptions it names, read from beside it.
bool ReadDescription(const char* path, SceneDescription& description)
{
    std::string text;
    if (!ReadFileText(path, text))
        return false;
    description.file = path;
    std::string error;
    const std::string folder = GetParentFolder(path);
    const ReadSharedFile readShared = [&folder](const std::string& name, std::string& shared) {
        return ReadFileText(AppendPathName(folder, name), shared);
    };
    if (!JoinSharedAssetFiles(text, readShared, error) || !ParseSceneDescription(text, description, error))
    {
        // The fault's line, as the builder's own faults give theirs: "FILE: JSON-PATH: what".
        std::fprintf(stderr, "%s: %s\n", path, error.c_str());
        return false;
    }
    for (SceneFileDescription& scene : description.sceneFiles)
    {
        if (scene.file.empty())
            continue;
        scene.path = AppendPathName(folder, scene.file);
        if (!ReadFileText(scene.path, text))
            return false;
        if (!ParseSceneFile(text, description, scene, error))
        {
            std::fprintf(stderr, "%s: %s\n", scene.path.c_str(), error.c_str());
            return false;
        }
    }
    if (!(description.gameDataPath.empty() ||
          ReadFileText(AppendPathName(folder, description.gameDataPath), description.gameDataJson)) ||
        !(description.gameConfigPath.empty() ||
          ReadFileText(AppendPathName(folder, description.gameConfigPath), description.gameConfigJson)))
        return false;
    for (const std::string& layer : description.gameConfigLayerPaths)
    {
        const std::string layerPath = AppendPathName(folder, layer);
        if (!ReadFileText(layerPath, text))
            return false;
        if (!LayDescriptionMembers(description.gameConfigJson, text, error))
        {
            std::fprintf(stderr, "%s: %s\n", layerPath.c_str(), error.c_str());
            return false;
        }
    }
    return true;
}

// The bundle's information file, written to the folder being built under its own name; it ends
// up beside the data folder.
bool WriteBundleInfoFile(const SceneDescription& description, const std::string& path, std::string& error)
{
    std::ofstream output(path, std::ios::binary | std::ios::trunc);
    output << WriteBundleInfo(description.bundleInfo);
    output.close();
    if (!output)
    {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Builds the data folder's files into the staging folder inside a started engine. The message is
// printed, and its string freed, while the engine's allocators still run.
bool BuildInsideEngine(const SceneDescription& description, const StagedOutput& output)
{
    RuntimeInitialize();
    // Script behaviours and the game data's and the configuration's assets are script objects:
    // their classes come from the script runtime.
    const char* const noArguments[] = {""};
    bool built =
        InitializeScriptingRuntime(output.StagingFolder().c_str(), output.StagingFolder().c_str(), 1, noArguments) &&
        InitializeEngine();
    // Script fields of the GUI's style class (a skin's styles) are stored through the GUI module.
    if (built)
        InitializeIMGUIModule();
    {
        std::string error = built ? std::string() : std::string("the engine did not start");
        DescriptionFaults faults(description.file);
        built =
            built && BuildDataFolder(description, output.StagingFolder(), faults, error) &&
            (description.bundleInfo.empty() || WriteBundleInfoFile(description, output.StagedBundleInfoPath(), error));
        for (const std::string& line : faults.Lines())
            std::fprintf(stderr, "%s\n", line.c_str());
        if (!built && !error.empty())
            std::fprintf(stderr, "kestrum-datagen: %s\n", error.c_str());
    }
    CleanupIMGUIModule();
    CleanupEngine();
    CleanupScriptingRuntime();
    DestroyAsyncReadManager();
    RuntimeCleanup();
    return built;
}
}

// kestrum-datagen DESCRIPTION.json DATA_FOLDER. Nothing is left half-written: the files are built
// in a staging folder beside the data folder and move into place only when all of them are done.
int main(int argc, char** argv)
{
    std::vector<const char*> operands;
    std::string givenTree;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--root") == 0)
        {
            if (i + 1 == argc || argv[i + 1][0] == '\0')
            {
                std::fputs("kestrum-datagen: --root needs a folder (--help lists the options)\n", stderr);
                return 2;
            }
            givenTree = argv[++i];
            continue;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-help") == 0 ||
            std::strcmp(argv[i], "-h") == 0)
        {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (argv[i][0] == '-' && argv[i][1] != '\0')
        {
            std::fprintf(stderr, "kestrum-datagen: unknown option %s (--help lists the options)\n",
                         shell::QuoteForMessage(argv[i]).c_str());
            return 2;
        }
        operands.push_back(argv[i]);
    }
    if (operands.size() != 2)
    {
        std::fprintf(stderr,
                     "kestrum-datagen: takes two arguments, a description and a data folder, not %zu "
                     "(--help lists the options)\n",
                     operands.size());
        return 2;
    }
    std::string tree;
    std::string error;
    if (!FindDescriptionTree(operands[0], givenTree, tree, error))
    {
        std::fprintf(stderr, "kestrum-datagen: %s\n", error.c_str());
        return 1;
    }
    KeepNamedFilesInside(tree);
    SceneDescription description;
    if (!ReadDescription(operands[0], description))
        return 1;
    StagedOutput output(operands[1]);
    if (!output.Begin(error) || !BuildInsideEngine(description, output) || !output.Commit(error))
    {
        if (!error.empty())
            std::fprintf(stderr, "kestrum-datagen: %s\n", error.c_str());
        return 1;
    }
    std::printf("kestrum-datagen: wrote %s\n", operands[1]);
    return 0;
}
