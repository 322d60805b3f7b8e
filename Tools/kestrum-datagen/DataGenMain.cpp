#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/Player/Lifecycle/PlayerShutdown.h"
#include "Runtime/Player/Lifecycle/PlayerStartup.h"
#include "Runtime/Serialization/AsyncReadManager.h"
#include "Tools/kestrum-datagen/BundleInfoWriter.h"
#include "Tools/kestrum-datagen/DataFolderBuilder.h"
#include "Tools/kestrum-datagen/SceneDescription.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace
{
// The bundle's information file goes to the bundle's root, the data folder's parent.
bool WriteBundleInfoFile(const SceneDescription& description, const std::string& dataFolder, std::string& error)
{
    if (description.bundleInfo.empty())
        return true;
    const std::string path = AppendPathName(GetParentFolder(dataFolder), "Info.plist");
    std::ofstream output(path, std::ios::binary | std::ios::trunc);
    output << WriteBundleInfo(description.bundleInfo);
    output.close();
    if (!output)
    {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
}

// kestrum-datagen DESCRIPTION.json DATA_FOLDER: lays out the data folder the description names
// and, when the description has bundle information keys, the bundle's "Info.plist" beside it.
int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: kestrum-datagen DESCRIPTION.json DATA_FOLDER\n");
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input)
    {
        std::fprintf(stderr, "kestrum-datagen: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << input.rdbuf();
    SceneDescription description;
    std::string error;
    if (!ParseSceneDescription(text.str(), description, error))
    {
        std::fprintf(stderr, "kestrum-datagen: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (mkdir(argv[2], 0755) != 0 && errno != EEXIST)
    {
        std::fprintf(stderr, "kestrum-datagen: cannot create %s\n", argv[2]);
        return 1;
    }

    RuntimeInitialize();
    bool built = InitializeEngine();
    if (!built)
        error = "the engine did not start";
    else
        built = BuildDataFolder(description, argv[2], error) && WriteBundleInfoFile(description, argv[2], error);
    CleanupEngine();
    DestroyAsyncReadManager();
    RuntimeCleanup();
    if (!built)
    {
        std::fprintf(stderr, "kestrum-datagen: %s\n", error.c_str());
        return 1;
    }
    std::printf("kestrum-datagen: wrote %s\n", argv[2]);
    return 0;
}
