// Players' pictures from a server on 127.0.0.1: shared downloads, the limit of fifteen running,
// addresses that give no texture (empty, not http, 404, no image) and a callback that raises.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Backend/PlayerLists.h"
#include "Game/Model/PlatformServices/PictureDownloads.h"
#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Networking/WebRequest/WebRequestModule.h"
#include "Runtime/Rendering/Images/ImageFileEncoding.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace PictureDownloadsTestScripts
{
// Notes each picture handed over, with the frame; the raising one raises after noting.
class PictureHeard : public corvane::Object
{
    CORVANE_CLASS(PictureHeard, corvane::Object)
    void Heard(KestrumEngine::Texture2D* picture)
    {
        s_Pictures.push_back(picture);
        s_Names.push_back(name != nullptr ? name->ToUtf8() : "");
    }
    void Raise(KestrumEngine::Texture2D* picture)
    {
        Heard(picture);
        corvane::Raise(corvane::CreateArgumentNullException("picture"));
    }
    corvane::String* name = nullptr;
    static inline std::vector<KestrumEngine::Texture2D*> s_Pictures;
    static inline std::vector<std::string> s_Names;
};
}

CORVANE_DEFINE_CLASS(PictureDownloadsTestScripts::PictureHeard, GameAssembly, "Tests", "PictureHeard",
                     corvane::kClassPublic, CORVANE_FIELD(name, corvane::kFieldPublic), CORVANE_METHOD(Heard),
                     CORVANE_METHOD(Raise))

namespace
{
using kestrum::test::LoopbackHttpServer;
using kestrum::test::LoopbackResponse;
using PictureDownloadsTestScripts::PictureHeard;

std::string PictureTestPng(int32_t width, int32_t height)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 0x90);
    std::vector<uint8_t> png;
    EncodePNG(pixels.data(), width, height, width * 4, kTexFormatRGBA32, png, &AppendEncodedBytes);
    return std::string(png.begin(), png.end());
}

class PictureDownloadsTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        InitializeWebRequestModule();
        PictureDownloads::Reset();
        PictureHeard::s_Pictures.clear();
        PictureHeard::s_Names.clear();
        LoopbackResponse png;
        png.fields = {{"Content-Type", "image/png"}};
        png.body = PictureTestPng(3, 2);
        m_Server.Route("/picture.png", png);
        LoopbackResponse text;
        text.body = "not a picture";
        m_Server.Route("/words.txt", text);
        LoopbackResponse slow = png;
        slow.held = true;
        m_Server.Route("/slow.png", slow);
    }
    void TearDown() override
    {
        m_Server.ReleaseHeld();
        PictureDownloads::Reset();
        PictureHeard::s_Pictures.clear();
        ShutdownWebRequestModule();
        GameFixture::TearDown();
    }
    static PictureCallback* Callback(const std::string& name, const char* method = "Heard")
    {
        auto* listener = static_cast<PictureHeard*>(corvane::NewObject(corvane::ClassOf<PictureHeard>()));
        listener->name = corvane::String::New(name.c_str());
        return static_cast<PictureCallback*>(System::MulticastDelegate::New(
            corvane::ClassOf<PictureCallback>(), listener, *corvane::ClassOf<PictureHeard>().FindMethod(method, 1)));
    }
    static PlayerListEntry* Entry(const std::string& url)
    {
        PlayerListEntry* entry = PlayerListEntry::New();
        entry->PictureUrl = corvane::String::New(url.c_str());
        return entry;
    }
    // Frames of 2 ms for up to 30 s: on a loaded machine the connection threads answer slowly.
    bool RunUntilHeard(size_t count)
    {
        return RunFramesUntil([&] { return PictureHeard::s_Pictures.size() >= count; }, kMostFrames,
                              [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); });
    }

    static constexpr int kMostFrames = 15000;
    LoopbackHttpServer m_Server;
};

TEST_F(PictureDownloadsTest, TwoRequestsForOneAddressShareOneDownloadAndItsTexture)
{
    const std::string url = m_Server.URL("/picture.png");
    PictureDownloads::Request(Entry(url), Callback("first"));
    PictureDownloads::Request(Entry(url), Callback("second"));
    ASSERT_TRUE(RunUntilHeard(2));
    EXPECT_EQ(m_Server.RequestCount(), 1u);
    EXPECT_EQ(PictureHeard::s_Names, (std::vector<std::string>{"first", "second"}));
    ASSERT_NE(PictureHeard::s_Pictures[0], nullptr);
    EXPECT_EQ(PictureHeard::s_Pictures[0], PictureHeard::s_Pictures[1]);
    EXPECT_EQ(PictureHeard::s_Pictures[0]->get_width(), 3);
    EXPECT_EQ(PictureHeard::s_Pictures[0]->get_height(), 2);
    EXPECT_EQ(EntriesContaining(PictureDownloads::kAllDone), 1);
}

// A download whose outcome is known within its first step (here an address that is not fetched;
// over http, a transfer done before the step ends) still takes the requests made in that frame.
TEST_F(PictureDownloadsTest, ARequestInTheFrameOfADownloadDoneAtOnceSharesIt)
{
    for (const char* url : {"file:///etc/hostname", "pictures/own.png"})
    {
        SCOPED_TRACE(url);
        PictureHeard::s_Pictures.clear();
        PictureHeard::s_Names.clear();
        const int loggedBefore = EntriesContaining(PictureDownloads::kNotFetched);
        PictureDownloads::Request(Entry(url), Callback("first"));
        PictureDownloads::Request(Entry(url), Callback("second"));
        EXPECT_EQ(PictureDownloads::s_Running, 1);
        ASSERT_TRUE(RunUntilHeard(2));
        EXPECT_EQ(PictureHeard::s_Names, (std::vector<std::string>{"first", "second"}));
        EXPECT_EQ(PictureHeard::s_Pictures, (std::vector<KestrumEngine::Texture2D*>{nullptr, nullptr}));
        EXPECT_EQ(EntriesContaining(PictureDownloads::kNotFetched), loggedBefore + 1) << "one download, not two";
        EXPECT_EQ(PictureDownloads::s_Running, 0);
    }
}

TEST_F(PictureDownloadsTest, TheSixteenthAddressWaitsForAFreeSlotOfFifteen)
{
    for (int i = 0; i < 20; ++i)
        PictureDownloads::Request(Entry(m_Server.URL("/slow.png?n=" + std::to_string(i))), Callback(std::to_string(i)));
    EXPECT_EQ(PictureDownloads::s_Running, 15);
    EXPECT_EQ(PictureDownloads::s_Waiting->get_Count(), 5);
    RunFramesUntil([&] { return m_Server.RequestCount() >= 15; }, kMostFrames,
                   [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); });
    RunFramesUntil([] { return false; }, 10);
    EXPECT_EQ(m_Server.RequestCount(), 15u) << "the others wait while fifteen run";
    m_Server.ReleaseHeld();
    ASSERT_TRUE(RunUntilHeard(20));
    EXPECT_EQ(m_Server.RequestCount(), 20u);
    EXPECT_EQ(PictureDownloads::s_Running, 0);
    EXPECT_EQ(PictureDownloads::s_Waiting->get_Count(), 0);
}

TEST_F(PictureDownloadsTest, AddressesWithoutAPictureGiveNoTextureOnALaterFrame)
{
    struct Row
    {
        const char* name;
        std::string url;
        const char* logged;
    };
    const Row rows[] = {
        {"empty", "", nullptr},
        {"file address", "file:///etc/hostname", PictureDownloads::kNotFetched},
        {"not found", m_Server.URL("/missing.png"), PictureDownloads::kFailedDownload},
        {"not an image", m_Server.URL("/words.txt"), PictureDownloads::kNotAnImage},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        PictureHeard::s_Pictures.clear();
        const int loggedBefore = row.logged != nullptr ? EntriesContaining(row.logged) : 0;
        PictureDownloads::Request(Entry(row.url), Callback(row.name));
        EXPECT_TRUE(PictureHeard::s_Pictures.empty()) << "never before the call returns";
        ASSERT_TRUE(RunUntilHeard(1));
        EXPECT_EQ(PictureHeard::s_Pictures[0], nullptr);
        if (row.logged != nullptr)
        {
            EXPECT_EQ(EntriesContaining(row.logged), loggedBefore + 1);
        }
    }
    EXPECT_EQ(m_Server.RequestCount(), 2u) << "only the two http addresses were fetched";
}

TEST_F(PictureDownloadsTest, ACallbackThatRaisesStopsNeitherTheOthersNorTheNextDownload)
{
    // The fifteen are held at the server, so none can finish before the last request is made.
    for (int i = 0; i < 15; ++i)
        PictureDownloads::Request(Entry(m_Server.URL("/slow.png?n=" + std::to_string(i))),
                                  Callback("raiser" + std::to_string(i), "Raise"));
    PictureDownloads::Request(Entry(m_Server.URL("/slow.png?n=0")), Callback("after"));
    PictureDownloads::Request(Entry(m_Server.URL("/picture.png?n=waiting")), Callback("waiting"));
    EXPECT_EQ(PictureDownloads::s_Waiting->get_Count(), 1);
    m_Server.ReleaseHeld();
    ASSERT_TRUE(RunUntilHeard(17));
    EXPECT_NE(std::find(PictureHeard::s_Names.begin(), PictureHeard::s_Names.end(), "after"),
              PictureHeard::s_Names.end());
    EXPECT_NE(std::find(PictureHeard::s_Names.begin(), PictureHeard::s_Names.end(), "waiting"),
              PictureHeard::s_Names.end())
        << "the waiting download still started";
    EXPECT_EQ(ErrorsContaining(PictureDownloads::kCallbackFailed), 15);
}
}
