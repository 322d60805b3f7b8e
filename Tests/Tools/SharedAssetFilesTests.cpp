// A description's shared asset files: their assets join the description's own, with their file
// names taken from beside the shared file, the description's own asset of a path stays, and a
// list or file that cannot be joined is refused with the reason.

#include "Tools/kestrum-datagen/SharedAssetFiles.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
// Reads from a table of file names and texts.
ReadSharedFile FilesOf(const std::map<std::string, std::string>& files)
{
    return [files](const std::string& path, std::string& text) {
        const auto found = files.find(path);
        if (found == files.end())
            return false;
        text = found->second;
        return true;
    };
}

TEST(SharedAssetFilesTest, TheSharedAssetsJoinWithTheirFilesFromBesideTheSharedFile)
{
    const std::map<std::string, std::string> files = {
        {"../Art/GameArt.json",
         R"({"assets": {"Textures/Icons": {"class": "Texture2D", "image": "Atlases/Icons.svg"},
                        "Sprites/Coin": {"class": "Sprite", "rect": [0, 0, 64, 64]},
                        "Sounds/Chime": {"class": "AudioClip", "wav": "Chime.wav"}}})"},
        {"Shaders.json", R"({"assets": {"Shaders/Glow": {"class": "Shader", "file": "Glow.shader"}}})"},
    };
    std::string json = R"({"scenes": ["Main"], "assetFiles": ["../Art/GameArt.json", "Shaders.json"],
                           "assets": {"Sprites/Coin": {"class": "Sprite", "rect": [0, 0, 32, 32]}}})";
    std::string error;
    ASSERT_TRUE(JoinSharedAssetFiles(json, FilesOf(files), error)) << error;
    EXPECT_EQ(json, R"({"scenes":["Main"],"assets":{"Sprites/Coin":{"class":"Sprite","rect":[0,0,32,32]},)"
                    R"("Textures/Icons":{"class":"Texture2D","image":"../Art/Atlases/Icons.svg"},)"
                    R"("Sounds/Chime":{"class":"AudioClip","wav":"../Art/Chime.wav"},)"
                    R"("Shaders/Glow":{"class":"Shader","file":"Glow.shader"}}})");
    // A description without shared files, or without assets of its own, is joined as it is.
    std::string plain = R"({"scenes": ["Main"]})";
    ASSERT_TRUE(JoinSharedAssetFiles(plain, FilesOf(files), error));
    EXPECT_EQ(plain, R"({"scenes": ["Main"]})");
    std::string noAssets = R"({"assetFiles": ["Shaders.json"]})";
    ASSERT_TRUE(JoinSharedAssetFiles(noAssets, FilesOf(files), error));
    EXPECT_EQ(noAssets, R"({"assets":{"Shaders/Glow":{"class":"Shader","file":"Glow.shader"}}})");
}

TEST(SharedAssetFilesTest, AListOrFileThatCannotBeJoinedIsRefusedWithTheReason)
{
    const std::map<std::string, std::string> files = {
        {"List.json", R"(["Sprites/Coin"])"},
        {"Broken.json", R"({"assets": )"},
        {"Flat.json", R"({"assets": []})"},
    };
    const struct
    {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"assetFiles": "GameArt.json"})", "\"assetFiles\" must be a list of file names"},
        {R"({"assetFiles": [3]})", "\"assetFiles\"[0] must be a file name"},
        {R"({"assetFiles": ["Missing.json"]})", "\"assetFiles\": Missing.json cannot be read"},
        {R"({"assetFiles": ["Broken.json"]})", "Broken.json: JSON error at offset 11: Invalid value."},
        {R"({"assetFiles": ["List.json"]})", "List.json: must be {\"assets\": {...}}"},
        {R"({"assetFiles": ["Flat.json"]})", "Flat.json: must be {\"assets\": {...}}"},
        {R"({"assetFiles": ["Flat.json"], "assets": []})", "\"assets\" must be an object"},
    };
    for (const auto& refused : cases)
    {
        SCOPED_TRACE(refused.json);
        std::string json = refused.json;
        std::string error;
        EXPECT_FALSE(JoinSharedAssetFiles(json, FilesOf(files), error));
        EXPECT_EQ(error, refused.error);
        EXPECT_EQ(json, refused.json);
    }
}
}
