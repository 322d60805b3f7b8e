// The sticker catalogue read from the streaming-assets folder, packs exported into a temporary
// group container, refused names, and the native list written to "stickerState.json".

#include "Assets/Plugins/iOS/StickersNative.h"
#include "Game/Model/PlatformServices/StickerCatalog.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/AppGroupContainer.h"
#include "Runtime/Rendering/Images/ImageFileEncoding.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr char kStickerTestGroup[] = "group.stickers.test";

std::string StickerTestPng(int32_t width, int32_t height)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 0x40);
    std::vector<uint8_t> png;
    EncodePNG(pixels.data(), width, height, width * 4, kTexFormatRGBA32, png, &AppendEncodedBytes);
    return std::string(png.begin(), png.end());
}

std::string StickerTestRead(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The streaming-assets folder is "Raw" below the working folder while no application bundle is
// mounted: each test works in a folder of its own.
class StickerCatalogTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        char* here = ::getcwd(nullptr, 0);
        m_Previous = here != nullptr ? here : "";
        std::free(here);
        ASSERT_EQ(::chdir(m_Folder.Path().c_str()), 0);
        ::mkdir("Raw", 0700);
        m_Root = std::make_unique<kestrum::test::ScopedEnvironment>(services::kAppDataRootVariable,
                                                                    (m_Folder.Path() + "/data").c_str());
        Forget();
    }
    void TearDown() override
    {
        Forget();
        m_Root.reset();
        if (!m_Previous.empty())
        {
            EXPECT_EQ(::chdir(m_Previous.c_str()), 0);
        }
        GameFixture::TearDown();
    }
    static void Forget()
    {
        StickerCatalog::instance = nullptr;
        StickerCatalog::groupId = nullptr;
        SetStickersSystemVersion(nullptr);
        StickersBegin();
    }
    void WriteAsset(const std::string& name, const std::string& bytes)
    {
        std::ofstream(m_Folder.Path() + "/Raw/" + name, std::ios::binary) << bytes;
    }
    void WriteCatalogue(const std::string& text) { WriteAsset(StickerCatalog::kCatalogueFile, text); }
    std::string Container() const { return m_Folder.Path() + "/data/Groups/" + kStickerTestGroup + "/"; }
    static std::vector<std::string> Texts(StickerCatalog::Names* names)
    {
        std::vector<std::string> texts;
        if (names != nullptr)
            for (corvane::String* name : *names)
                texts.push_back(name != nullptr ? name->ToUtf8() : "<null>");
        return texts;
    }
    static corvane::String* Str(const char* text) { return corvane::String::New(text); }

    kestrum::test::TemporaryFolder m_Folder;
    std::string m_Previous;
    std::unique_ptr<kestrum::test::ScopedEnvironment> m_Root;
};

TEST_F(StickerCatalogTest, PacksOfOneIdOrAListExportIntoTheContainerOnceEach)
{
    WriteCatalogue(R"({"stickerFiles": {"s1": "one.png", "s2": "two.png", "s3": "three.png", "bad": "../x.png"},
                       "stickerPacks": {"single": "s2", "pair": ["s1", "s3"], "holes": ["s1", "nope", "bad"]}})");
    WriteAsset("one.png", StickerTestPng(4, 2));
    WriteAsset("two.png", StickerTestPng(2, 2));
    WriteAsset("three.png", StickerTestPng(3, 3));
    StickerCatalog::SetGroupId(Str(kStickerTestGroup));
    StickerCatalog* catalog = StickerCatalog::get_Instance();
    EXPECT_EQ(EntriesContaining("4 sticker files, 3 sticker packs"), 1);

    EXPECT_EQ(Texts(catalog->ExportPack(Str("single"))), std::vector<std::string>{"two.png"});
    EXPECT_EQ(StickerTestRead(Container() + "two.png"), StickerTestPng(2, 2));
    EXPECT_FALSE(std::ifstream(Container() + "one.png").good()) << "exactly the pack's sticker";

    EXPECT_EQ(Texts(catalog->ExportPack(Str("pair"))), (std::vector<std::string>{"one.png", "three.png"}));
    EXPECT_EQ(EntriesContaining(StickerCatalog::kCopyError), 0);
    EXPECT_EQ(Texts(catalog->ExportPack(Str("pair"))), (std::vector<std::string>{"one.png", "three.png"}))
        << "the second export returns the same names";
    EXPECT_EQ(EntriesContaining(StickerCatalog::kCopyError), 2) << "one copy error per file";
    EXPECT_EQ(catalog->ExportPack(Str("unknown")), nullptr);

    // An unknown id gives null in its place; a name that would leave the folder is refused.
    EXPECT_EQ(Texts(catalog->ExportPack(Str("holes"))), (std::vector<std::string>{"one.png", "<null>", "../x.png"}));
    EXPECT_EQ(EntriesContaining(StickerCatalog::kUnsafeName), 1);
    EXPECT_FALSE(std::ifstream(m_Folder.Path() + "/data/Groups/x.png").good()) << "nothing outside the container";
}

TEST_F(StickerCatalogTest, PackTexturesAreTheExportedImagesThatCouldBeRead)
{
    WriteCatalogue(R"({"stickerFiles": {"s1": "one.png", "s2": "missing.png"}, "stickerPacks": {"p": ["s1", "s2"]}})");
    WriteAsset("one.png", StickerTestPng(4, 2));
    StickerCatalog::SetGroupId(Str(kStickerTestGroup));
    StickerCatalog::Images* images = StickerCatalog::get_Instance()->GetPackTextures(Str("p"));
    ASSERT_NE(images, nullptr);
    ASSERT_EQ(images->GetLength(), 1u);
    EXPECT_EQ((*images)[0]->get_width(), 4);
    EXPECT_EQ((*images)[0]->get_height(), 2);
    EXPECT_EQ(StickerCatalog::get_Instance()->GetPackTextures(Str("none")), nullptr);
    EXPECT_EQ(StickerCatalog::get_Instance()->LoadAndExport(Str("none"))->GetLength(), 0u);
}

TEST_F(StickerCatalogTest, ABrokenCatalogueKeepsWhatWasReadAndAnswersNull)
{
    struct Row
    {
        const char* name;
        const char* text;
        const char* logged;
        const char* knownId;
    };
    const Row rows[] = {
        {"no file", nullptr, StickerCatalog::kNoCatalogue, nullptr},
        {"no packs member", R"({"stickerFiles": {"s1": "one.png"}})", StickerCatalog::kCatalogueError, "s1"},
        {"not JSON", "{\"stickerFiles\": ", StickerCatalog::kCatalogueError, nullptr},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Forget();
        ::unlink((m_Folder.Path() + "/Raw/" + StickerCatalog::kCatalogueFile).c_str());
        if (row.text != nullptr)
            WriteCatalogue(row.text);
        const int before = EntriesContaining(row.logged);
        StickerCatalog* catalog = StickerCatalog::get_Instance();
        EXPECT_EQ(EntriesContaining(row.logged), before + 1);
        EXPECT_EQ(catalog->ExportPack(Str("p")), nullptr);
        if (row.knownId != nullptr)
        {
            EXPECT_EQ(catalog->GetFileName(Str(row.knownId))->ToUtf8(), "one.png");
        }
        EXPECT_EQ(catalog->GetFileName(Str("other")), nullptr);
    }
}

TEST_F(StickerCatalogTest, ABadGroupIdHasNoContainerAndNothingIsWritten)
{
    WriteCatalogue(R"({"stickerFiles": {"s1": "one.png"}, "stickerPacks": {"p": "s1"}})");
    WriteAsset("one.png", StickerTestPng(1, 1));
    for (const char* group : {"../escape", "", "a/b"})
    {
        SCOPED_TRACE(group);
        StickerCatalog::SetGroupId(Str(group));
        EXPECT_EQ(Texts(StickerCatalog::get_Instance()->ExportPack(Str("p"))), std::vector<std::string>{"one.png"});
        StickersAdd("s1", "one.png");
        StickersWrite(group);
    }
    EXPECT_EQ(EntriesContaining(StickerCatalog::kNoContainer), 3);
    EXPECT_FALSE(std::ifstream(m_Folder.Path() + "/data/escape/one.png").good());
    EXPECT_FALSE(std::ifstream(m_Folder.Path() + "/data/escape/stickerState.json").good());
}

TEST_F(StickerCatalogTest, ThreeAddedStickersAreOneArrayElementOfTheStateFile)
{
    StickersBegin();
    StickersAdd("s1", "one.png");
    StickersAdd("s2", "two \"b\".png");
    StickersAdd("s3", "three.png");
    StickersWrite(kStickerTestGroup);
    EXPECT_EQ(StickerTestRead(Container() + kStickerStateFile), "{\n"
                                                                "  \"stickers\" : [\n"
                                                                "    {\n"
                                                                "      \"sticker_0\" : {\n"
                                                                "        \"name\" : \"s1\",\n"
                                                                "        \"filename\" : \"one.png\"\n"
                                                                "      },\n"
                                                                "      \"sticker_1\" : {\n"
                                                                "        \"name\" : \"s2\",\n"
                                                                "        \"filename\" : \"two \\\"b\\\".png\"\n"
                                                                "      },\n"
                                                                "      \"sticker_2\" : {\n"
                                                                "        \"name\" : \"s3\",\n"
                                                                "        \"filename\" : \"three.png\"\n"
                                                                "      }\n"
                                                                "    }\n"
                                                                "  ]\n"
                                                                "}");
    StickersBegin();
    StickersWrite(kStickerTestGroup);
    EXPECT_EQ(StickerTestRead(Container() + kStickerStateFile), "{\n  \"stickers\" : [\n    {\n    }\n  ]\n}");
    char* path = StickersContainerPath(kStickerTestGroup);
    EXPECT_EQ(std::string(path), Container());
    std::free(path);
}

TEST_F(StickerCatalogTest, StickersNeedSystemVersionTen)
{
    for (const auto& [version, supported] : std::vector<std::pair<const char*, bool>>{
             {"9.3", false}, {"9.99", false}, {"10.0", true}, {"10.0.0", true}, {"17.2", true}})
    {
        SCOPED_TRACE(version);
        SetStickersSystemVersion(version);
        EXPECT_EQ(StickerCatalog::IsSupported(), supported);
    }
}
}
