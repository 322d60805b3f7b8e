// The share service over the posting plugin, its native half and the share sheet's stand-in, with
// the application's cache folder in a private temporary folder: who is told what, the busy
// overlay's balance, the picture file's life and mode, and the capture's sizes and broadcasts.

#include "Assets/Plugins/iOS/SocialShareNative.h"
#include "Classes/Kestrum/PlatformPaths.h"
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/PlatformServices/MicroblogClient.h"
#include "Game/Model/PlatformServices/SharePlugin.h"
#include "Game/Model/PlatformServices/SocialNetworkPosts.h"
#include "Game/Model/Screens/Sharing/ShareService.h"
#include "Game/Model/Stats/ImageResizer.h"
#include "Game/Views/PlatformServices/SocialNetworkBridge.h"
#include "Game/Views/PlatformServices/SocialShare.h"
#include "Game/Views/Screens/BusyOverlay.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/MicroblogClientStandIn.h"
#include "Platform/Services/ShareSheetStandIn.h"
#include "Runtime/FileSystems/FileSystemPlatform.h"
#include "Runtime/Player/EngineUtilities.h"
#include "Runtime/Scripting/Behaviours/PluginMessageQueue.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Support/CacheTestSupport.h"
#include "Tests/Support/FakePlayerLoop.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace ShareServiceProbe
{
// Hears the callers' outcomes and the capture broadcasts.
class ShareHeard : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ShareHeard, KestrumEngine::CorvaneBehaviour)

public:
    // The handlers are static and share one list, so the log keeps the order in which different
    // callers hear their outcomes, such as "second false" ahead of "first true".
    static void First(bool ok) { s_Heard.push_back(std::string("first ") + (ok ? "true" : "false")); }
    static void Second(bool ok) { s_Heard.push_back(std::string("second ") + (ok ? "true" : "false")); }
    // A null texture is noted as "none", so a capture that failed still leaves an entry and can be
    // told apart from a callback that was never called.
    static void Captured(KestrumEngine::Texture2D* texture)
    {
        s_Captured.push_back(texture == nullptr ? "none"
                                                : std::to_string(texture->get_width()) + " x " +
                                                      std::to_string(texture->get_height()));
    }
    // Reached by name as a broadcast, through the component on the "Listener" object. It writes to
    // the same list as the callers' outcomes, which lets a test check that an outcome falls
    // between the two broadcasts.
    void OnScreenCapture(bool started) { s_Heard.push_back(started ? "capture started" : "capture finished"); }

    // Both lists are static and outlive a test, so ForgetPosts has to clear them between tests and
    // between table rows.
    static inline std::vector<std::string> s_Heard;
    static inline std::vector<std::string> s_Captured;
};
}

// FindMethod looks handlers up by the names listed here, so a new handler has to be added to this
// list before a delegate can be made from it.
CORVANE_DEFINE_CLASS(ShareServiceProbe::ShareHeard, GameAssembly, "Tests", "ShareHeard", corvane::kClassPublic,
                     CORVANE_METHOD(First), CORVANE_METHOD(Second), CORVANE_METHOD(Captured),
                     CORVANE_METHOD(OnScreenCapture))

namespace share_service_tests
{
using kestrum::test::CachesFolderPlatform;
using KestrumEngine::GameObject;
using ShareServiceProbe::ShareHeard;

constexpr char kShareReceiverName[] = "ShareReceiver";

// Wraps one of ShareHeard's static handlers in a share callback; the target is null because the
// handlers are static. The result of FindMethod is dereferenced at once, so the name must match a
// listed method with one parameter.
ShareService::ShareCallback* HeardAs(const char* method)
{
    return static_cast<ShareService::ShareCallback*>(
        System::MulticastDelegate::New(corvane::ClassOf<ShareService::ShareCallback>(), nullptr,
                                       *corvane::ClassOf<ShareHeard>().FindMethod(method, 1)));
}

// Makes an array that starts with the eight-byte PNG signature, followed by the given number of
// filler bytes: PictureBytes(40) is 48 bytes long. It is no decodable image, so it suits checks of
// lengths and files, not of pixels.
corvane::Array<uint8_t>* PictureBytes(size_t extra)
{
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    auto* bytes = corvane::Array<uint8_t>::New(static_cast<int64_t>(sizeof signature + extra));
    // After the signature each byte is its own index cut to eight bits, so the byte at index 8
    // holds 8 and the one at index 256 would hold 0.
    for (size_t i = 0; i < bytes->GetLength(); ++i)
        bytes->UncheckedAt(i) = i < sizeof signature ? signature[i] : static_cast<uint8_t>(i);
    return bytes;
}

// Skips names that begin with a dot, which drops the "." and ".." entries along with hidden files.
// A folder that cannot be opened gives an empty list, just like an empty folder. The names come in
// the order readdir returns them, so sort before comparing more than one.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* listing = opendir(folder.c_str()))
    {
        while (const dirent* entry = readdir(listing))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        closedir(listing);
    }
    return names;
}

// Surrounds the service with what a post needs: a cache folder, the phone's platform, a busy
// overlay, the plugin's receiver and a listener. Much of the state is static, so both SetUp and
// TearDown clear it.
class ShareServiceTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first and the statics are cleared before any object is made, so
        // the frame at the end of SetUp meets nothing from an earlier test.
        GameFixture::SetUp();
        Forget();
        // The file system is handed a raw pointer while the fixture keeps ownership, so TearDown
        // has to take the pointer back before m_Platform is destroyed.
        m_Platform = std::make_unique<CachesFolderPlatform>(m_Caches.Path());
        SetFileSystemPlatform(m_Platform.get());
        m_Phone.emplace(ShareService::kPhonePlayerPlatform);
        // The static may still point at the overlay of an earlier test, so it is dropped before
        // this test's overlay is added.
        BusyOverlay::instance = nullptr;
        GameObject::New(corvane::String::New("Busy"))->AddComponent<BusyOverlay>();
        GameObject::New(corvane::String::New(kShareReceiverName))->AddComponent<SocialShare>();
        GameObject::New(corvane::String::New("Listener"))->AddComponent<ShareHeard>();
        // One frame gives the new components the chance to start before the test body posts
        // anything.
        m_Loop->RunFrame();
    }
    void TearDown() override
    {
        Forget();
        BusyOverlay::instance = nullptr;
        m_Phone.reset();
        // Must happen while m_Platform is still alive, since members are destroyed only after
        // TearDown returns.
        SetFileSystemPlatform(nullptr);
        GameFixture::TearDown();
    }
    // Drops the plugin's shared object as well, and the receiver's name with it. It therefore
    // belongs before SetUp creates the SocialShare component or at the end of a test; between the
    // rows of a table use ForgetPosts, because no new receiver is made there.
    static void Forget()
    {
        DUD_Social::sharedInstance().reset();
        ForgetPosts();
    }
    // Keeps the plugin's receiver named.
    static void ForgetPosts()
    {
        services::ShareSheetStandIn::Get().Reset();
        SharePlugin::TwitterPostDone = nullptr;
        // The callback and the image path belong to a post that still waits; left in place, they
        // would carry one row's post into the next.
        ShareService::PendingCallback = nullptr;
        ShareService::PendingImagePath = nullptr;
        // Old picture files are cleared away once, at the first post. Resetting the flag makes the
        // next post count as the first again, which the test of leftover pictures depends on.
        ShareService::leftoversDeleted = false;
        ShareHeard::s_Heard.clear();
        ShareHeard::s_Captured.clear();
        // Comes after the pending callback is gone, so a result still in the queue finds no caller
        // and cannot write to the freshly cleared log.
        DrainPluginMessages(GetPluginMessageQueue());
    }
    static void Available(bool available)
    {
        services::ShareSheetStandIn::Get().SetAvailable(services::kShareServiceTwitter, available);
    }
    // The player's answer on the last sheet, delivered.
    static void Answer(int32_t result)
    {
        // Completing the sheet only queues the plugin's message; draining the queue delivers it
        // within this call, with no frame run. A sheet must have been opened before, as the last
        // one is used unchecked.
        services::ShareSheetStandIn::Get().LastSheet()->Complete(result);
        DrainPluginMessages(GetPluginMessageQueue());
    }
    static ShareMessage* Message(const char* text) { return ShareMessage::New(corvane::String::New(text)); }

    // The engine's file system answers the cache folder's existence.
    kestrum::test::ScopedFileSystem m_FileSystem;
    // Declared before m_Platform and so destroyed after it: the folder outlasts the platform
    // object that was given its path.
    kestrum::test::TemporaryFolder m_Caches;
    std::unique_ptr<CachesFolderPlatform> m_Platform;
    // Optional, so that TearDown can end the override at a chosen point, ahead of the base
    // fixture's own teardown.
    std::optional<RuntimePlatformOverride> m_Phone;
};

// Each row makes one post. A refused post is checked as soon as Share returns, an accepted one
// twice: while its sheet is open and after the player's answer. The closing checks are the same
// for both, since no way out may leave an overlay, a file or a waiting caller behind.
TEST_F(ShareServiceTest, EveryPostTellsItsCallerOnceAndHoldsTheOverlayUntilItsOutcome)
{
    const struct
    {
        const char* name;
        bool phone, available, picture;
        // No value means the post is refused on the spot: there is no sheet to answer, and the
        // outcome is already in the log when Share returns.
        std::optional<int32_t> answer;
        std::vector<std::string> heard;
        size_t sheets;
    } cases[] = {
        {"not the phone's player", false, true, false, std::nullopt, {"first false"}, 0},
        {"no service on the device", true, false, true, std::nullopt, {"first false"}, 0},
        {"text, sent", true, true, false, services::kComposeResultDone, {"first true"}, 1},
        {"text, cancelled", true, true, false, services::kComposeResultCancelled, {"first false"}, 1},
        {"picture, sent", true, true, true, services::kComposeResultDone, {"first true"}, 1},
        {"picture, cancelled", true, true, true, services::kComposeResultCancelled, {"first false"}, 1},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        ForgetPosts();
        Available(row.available);
        // Lies over the fixture's phone override and ends with the row, so the next row is back on
        // the phone.
        std::optional<RuntimePlatformOverride> desktop;
        if (!row.phone)
            desktop.emplace(2);
        corvane::Array<uint8_t>* picture = row.picture ? PictureBytes(40) : nullptr;
        ShareService::Share(Message("My stage"), picture, HeardAs("First"));
        const std::vector<services::ComposeSheet*> sheets = services::ShareSheetStandIn::Get().Sheets();
        // An assertion rather than an expectation, because the checks below index the first sheet.
        ASSERT_EQ(sheets.size(), row.sheets);
        if (row.answer.has_value())
        {
            EXPECT_TRUE(ShareHeard::s_Heard.empty()) << "the outcome is still to come";
            EXPECT_EQ(BusyOverlay::get_Count(), 1);
            EXPECT_EQ(sheets[0]->InitialText(), "My stage");
            ASSERT_EQ(sheets[0]->Images().size(), row.picture ? 1u : 0u);
            if (row.picture)
            {
                EXPECT_EQ(sheets[0]->Images()[0].bytes.size(), picture->GetLength()) << "the file was there to read";
                const std::vector<std::string> files = FilesIn(m_Caches.Path());
                ASSERT_EQ(files.size(), 1u) << "kept until the outcome arrives";
                const std::string path = m_Caches.Path() + "/" + files[0];
                // Searching backwards from position 0 can match only at the very start, so a
                // result of 0 means that the name begins with the prefix.
                EXPECT_EQ(files[0].rfind(ShareService::kImagePrefix, 0), 0u) << files[0];
                struct stat info
                {
                };
                ASSERT_EQ(stat(path.c_str(), &info), 0);
                // The mask removes the file type bits. What remains must be read and write for the
                // owner alone, so no other user can open the picture while it waits.
                EXPECT_EQ(info.st_mode & 0777, 0600u);
                EXPECT_TRUE(IsExcludedFromBackup(path.c_str()));
            }
            Answer(*row.answer);
        }
        EXPECT_EQ(ShareHeard::s_Heard, row.heard);
        EXPECT_EQ(BusyOverlay::get_Count(), 0) << "every push has its pop";
        EXPECT_TRUE(FilesIn(m_Caches.Path()).empty()) << "no picture file is left";
        // A post still marked as pending would cause later posts to be refused.
        EXPECT_FALSE(ShareService::get_IsPostPending());
    }
}

// The service holds one waiting post at a time. The first caller keeps its place, while the second
// hears false at once and leaves no trace in the sheets, the overlay or the cache folder.
TEST_F(ShareServiceTest, ASecondPostWhileTheFirstWaitsIsRefusedAndTheFirstStillHearsItsOutcome)
{
    Available(true);
    ShareService::Share(Message("first"), PictureBytes(10), HeardAs("First"));
    ShareService::Share(Message("second"), PictureBytes(10), HeardAs("Second"));
    // Nothing has been drained and no frame has run, so the refusal must come from within the
    // second Share call itself.
    EXPECT_EQ(ShareHeard::s_Heard, std::vector<std::string>{"second false"});
    EXPECT_EQ(services::ShareSheetStandIn::Get().Sheets().size(), 1u);
    EXPECT_EQ(BusyOverlay::get_Count(), 1) << "the refused post pushes nothing";
    EXPECT_EQ(FilesIn(m_Caches.Path()).size(), 1u) << "and writes no file";

    Answer(services::kComposeResultDone);
    // The single answer goes to the first caller only; the second, already refused, hears nothing
    // more.
    EXPECT_EQ(ShareHeard::s_Heard, (std::vector<std::string>{"second false", "first true"}));
    EXPECT_EQ(BusyOverlay::get_Count(), 0);
    // A late or repeated outcome finds nobody waiting and changes nothing.
    ShareService::OnNativeResult(true);
    EXPECT_EQ(ShareHeard::s_Heard.size(), 2u);
    EXPECT_EQ(BusyOverlay::get_Count(), 0);
}

TEST_F(ShareServiceTest, PicturesLeftByAnEarlierRunGoAtTheFirstPostAndOtherFilesStay)
{
    // The third file has the same extension as the others, so its survival shows that the
    // extension alone does not mark a file for deletion.
    for (const char* name : {"share-old1.png", "share-old2.png", "keep.png"})
        std::ofstream(m_Caches.Path() + "/" + name) << "x";
    Available(true);
    // A text post writes no picture of its own, so whatever the folder holds afterwards was there
    // before.
    ShareService::ShareText(Message("hello"), HeardAs("First"));
    // Checked before the answer, because the clearing belongs to the start of a post and not to
    // its outcome.
    EXPECT_EQ(FilesIn(m_Caches.Path()), std::vector<std::string>{"keep.png"});
    Answer(services::kComposeResultDone);
    EXPECT_EQ(ShareHeard::s_Heard, std::vector<std::string>{"first true"});
}

TEST_F(ShareServiceTest, APictureThatCannotBeWrittenIsRefusedWithoutHoldingTheOverlay)
{
    // The service is made available so that the refusal can only come from the picture, whose
    // cache folder is taken away next.
    Available(true);
    SetFileSystemPlatform(nullptr);
    ShareService::Share(Message("no cache"), PictureBytes(10), HeardAs("First"));
    EXPECT_EQ(ShareHeard::s_Heard, std::vector<std::string>{"first false"});
    EXPECT_EQ(BusyOverlay::get_Count(), 0);
    // The picture has to be on disk before a sheet is opened, so a failed write never reaches the
    // player.
    EXPECT_TRUE(services::ShareSheetStandIn::Get().Sheets().empty());
    EXPECT_FALSE(ShareService::get_IsPostPending());
}

// When the shorter side is below 512, both sides are scaled by 512 divided by that side. For 400 x
// 800 the factor is 1.28, which gives 512 x 1024; for 300 x 200 it is 2.56, which gives 768 x 512.
// At 512 or above the size is kept, as with 1024 x 768.
TEST_F(ShareServiceTest, TheCaptureSizeBringsAShortSideUpTo512AndKeepsLargerCaptures)
{
    const struct
    {
        float width, height;
        // Fractions are dropped, not rounded: 600 x 500 scales to 614.4 and gives 614, and 2048 x
        // 100 scales to 10485.76 and gives 10485. The second case also shows that the longer side
        // has no upper limit.
        int32_t outWidth, outHeight;
    } cases[] = {{1024, 768, 1024, 768}, {400, 800, 512, 1024}, {300, 200, 768, 512},
                 {512, 512, 512, 512},   {600, 500, 614, 512},  {2048, 100, 10485, 512}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
        int32_t width = 0, height = 0;
        ShareService::CaptureSize(row.width, row.height, width, height);
        EXPECT_EQ(width, row.outWidth);
        EXPECT_EQ(height, row.outHeight);
    }
}

TEST_F(ShareServiceTest, ACaptureBroadcastsAroundItAndAFailedOneTellsItsCallerNothingCame)
{
    // Built like HeardAs, but for the other delegate type, whose handler takes a texture.
    const auto callback = static_cast<ShareService::TextureCallback*>(
        System::MulticastDelegate::New(corvane::ClassOf<ShareService::TextureCallback>(), nullptr,
                                       *corvane::ClassOf<ShareHeard>().FindMethod("Captured", 1)));
    // An empty rectangle cannot be captured. The caller must still be called once, with no
    // texture, and the closing broadcast must still follow the opening one.
    ShareService::Capture(callback, KestrumEngine::Rect(0, 0, 0, 0));
    // A capture finishes in later frames, not inside the call, so the loop has to run before
    // anything is checked.
    m_Loop->RunFrames(4);
    EXPECT_EQ(ShareHeard::s_Captured, std::vector<std::string>{"none"});
    EXPECT_EQ(ShareHeard::s_Heard, (std::vector<std::string>{"capture started", "capture finished"}));

    // Captures that work hand over textures of the capture sizes.
    ShareHeard::s_Captured.clear();
    // All three are asked for before a frame runs, and the results must come back in the order
    // asked. The second one's offset of 10, 20 has no effect on its size, 512 x 1024.
    for (const KestrumEngine::Rect& rect : {KestrumEngine::Rect(0, 0, 1024, 768), KestrumEngine::Rect(10, 20, 400, 800),
                                            KestrumEngine::Rect(0, 0, 300, 200)})
        ShareService::Capture(callback, rect);
    m_Loop->RunFrames(4);
    EXPECT_EQ(ShareHeard::s_Captured, (std::vector<std::string>{"1024 x 768", "512 x 1024", "768 x 512"}));

    Available(true);
    ShareHeard::s_Heard.clear();
    // The negative width makes the capture fail although the service is available. The caller
    // hears false before the closing broadcast goes out, and no post is started.
    ShareService::CaptureAndShare(Message("with a picture"), HeardAs("First"), KestrumEngine::Rect(0, 0, -5, 10));
    m_Loop->RunFrames(4);
    EXPECT_EQ(ShareHeard::s_Heard, (std::vector<std::string>{"capture started", "first false", "capture finished"}));
    EXPECT_TRUE(services::ShareSheetStandIn::Get().Sheets().empty());
    EXPECT_EQ(BusyOverlay::get_Count(), 0);
}

// Grows a 2 x 2 picture to 4 x 6. The centre of new column 1 lies at 1.5 * 2 / 4 = 0.75, in source
// column 0, and that of column 2 at 1.25, in column 1. Likewise row 2 falls at 0.83 and row 3 at
// 1.17.
TEST_F(ShareServiceTest, TheNearestResizeTakesThePixelUnderEachNewCentre)
{
    auto* texture = KestrumEngine::Texture2D::New(2, 2, ShareService::kCaptureFormatRGB24, false);
    auto* pixels = corvane::Array<KestrumEngine::Color>::New(4);
    // Each channel is 0 or 1, values that eight bits per channel store exactly, so the colours can
    // be compared below without a tolerance.
    const KestrumEngine::Color corners[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    for (size_t i = 0; i < 4; ++i)
        pixels->UncheckedAt(i) = corners[i];
    texture->SetPixels(pixels);
    texture->Apply();
    ASSERT_TRUE(ImageResizer::ResizeNearest(texture, 4, 6));
    EXPECT_EQ(texture->get_width(), 4);
    EXPECT_EQ(texture->get_height(), 6);
    corvane::Array<KestrumEngine::Color>* resized = texture->GetPixels();
    // Rows 0-2 are the first source row, 3-5 the second; columns 0-1 the first source column.
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 4; ++x)
        {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            // The integer divisions turn a new position into its source index: x = 3, y = 4 gives
            // (4 / 3) * 2 + 3 / 2 = 3, the white corner.
            const KestrumEngine::Color expected = corners[(y / 3) * 2 + x / 2];
            const KestrumEngine::Color actual = resized->UncheckedAt(static_cast<size_t>(y) * 4 + x);
            EXPECT_EQ(actual.r, expected.r);
            EXPECT_EQ(actual.g, expected.g);
            EXPECT_EQ(actual.b, expected.b);
        }
    // A zero size and a missing texture are refused with false, and the refused call leaves the
    // texture at its earlier width of 4.
    EXPECT_FALSE(ImageResizer::ResizeNearest(texture, 0, 5));
    EXPECT_FALSE(ImageResizer::ResizeNearest(nullptr, 5, 5));
    EXPECT_EQ(texture->get_width(), 4);
}

// A post through the social network's bridge, over the microblog client's stand-in.
class SharePluginTest : public ShareServiceTest
{
protected:
    void SetUp() override
    {
        ShareServiceTest::SetUp();
        ForgetBridge();
    }
    void TearDown() override
    {
        // The object is destroyed while the static still leads to it, since ForgetBridge clears
        // that pointer next. The condition covers tests that never create a bridge.
        if (KestrumEngine::Object::op_Implicit(SocialNetworkBridge::s_Instance))
            KestrumEngine::Object::DestroyImmediate(SocialNetworkBridge::s_Instance->get_gameObject());
        ForgetBridge();
        ShareServiceTest::TearDown();
    }
    static void ForgetBridge()
    {
        services::MicroblogClientStandIn::Get().Reset();
        MicroblogEvents::Clear();
        MicroblogClient::s_PumpRunner = nullptr;
        SocialNetworkBridge::s_Instance = nullptr;
    }
    // True as long as one of the six outcome events still has a listener; a delegate field is null
    // again once its last handler is removed.
    static bool BridgeHeardBy()
    {
        using B = SocialNetworkPosts;
        return B::ImagePostSucceeded != nullptr || B::ImagePostFailed != nullptr || B::ImagePostCancelled != nullptr ||
               B::TextPostSucceeded != nullptr || B::TextPostFailed != nullptr || B::TextPostCancelled != nullptr;
    }
};

// Each row posts through the bridge and tries a second post while the first one runs. Whatever the
// outcome, the first caller must hear it once, the overlay must be released and the bridge's
// events must be left without listeners.
TEST_F(SharePluginTest, APostThroughTheBridgeTellsItsCallerOnceAndLetsGoOfEverythingAtItsOutcome)
{
    const struct
    {
        const char* name;
        bool picture, signIn, succeed;
        std::vector<std::string> heard;
        const char* posted;
        // A null here skips the log checks for the row; it does not assert that nothing was
        // logged.
        const char* logged;
    } cases[] = {
        {"picture, posted", true, true, true, {"first true"}, "image", nullptr},
        {"text, posted", false, true, true, {"first true"}, "text", nullptr},
        {"text, refused", false, true, false, {"first false"}, "text", ShareService::kPluginFailed},
        {"picture, not signed in", true, false, true, {"first false"}, nullptr, ShareService::kPluginCancelled},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        ForgetPosts();
        services::MicroblogClientStandIn::Get().Reset();
        MicroblogClient::get_Instance()->Initialize(corvane::String::New("key"), corvane::String::New("secret"));
        services::MicroblogClientStandIn::Script script;
        script.signInSucceeds = row.signIn;
        script.postsSucceed = row.succeed;
        // The row's name is part of the text, so finding it in the log proves that this row's
        // reason was written and not an earlier one's.
        script.error = std::string("no luck for ") + row.name;
        services::MicroblogClientStandIn::Get().SetScript(script);
        KestrumEngine::Texture2D* picture =
            row.picture ? KestrumEngine::Texture2D::New(8, 8, ShareService::kCaptureFormatRGB24, false) : nullptr;
        // The error log goes on growing through the test, so the row is judged by the difference
        // from this count.
        const int loggedBefore = row.logged != nullptr ? ErrorsContaining(row.logged) : 0;
        ShareService::PostViaPlugin(Message("via the bridge"), picture, HeardAs("First"));
        EXPECT_EQ(BusyOverlay::get_Count(), 1);
        // Another post while this one waits is refused, the running one undisturbed.
        ShareService::PostViaPlugin(Message("too soon"), nullptr, HeardAs("Second"));
        EXPECT_EQ(ShareHeard::s_Heard, std::vector<std::string>{"second false"});
        // The refusal above came at once, whereas the running post needs frames to sign in, post
        // and report back.
        m_Loop->RunFrames(2);
        std::vector<std::string> expected{"second false"};
        expected.insert(expected.end(), row.heard.begin(), row.heard.end());
        EXPECT_EQ(ShareHeard::s_Heard, expected);
        EXPECT_EQ(BusyOverlay::get_Count(), 0) << "every push has its pop";
        EXPECT_FALSE(BridgeHeardBy()) << "all listeners removed";
        EXPECT_FALSE(ShareService::get_IsPostPending());
        const auto& posts = services::MicroblogClientStandIn::Get().Posts();
        // The || binds before the ?:, and each of the four rows yields 1. A post without a sign-in
        // is recorded too, with its sent flag false, as checked below.
        ASSERT_EQ(posts.size(), row.posted != nullptr || !row.signIn ? 1u : 0u);
        if (!posts.empty())
        {
            EXPECT_EQ(posts[0].kind, row.picture ? "image" : "text");
            EXPECT_EQ(posts[0].message, "via the bridge");
            EXPECT_EQ(posts[0].sent, row.signIn && row.succeed);
        }
        if (row.logged != nullptr)
        {
            EXPECT_EQ(ErrorsContaining(row.logged) - loggedBefore, 1);
            EXPECT_EQ(ErrorsContaining(script.error.c_str()) > 0, true) << "the client's reason is logged";
        }
    }
}

// Walks through the states of the session's list in turn: missing, present without the feature,
// naming it, and reset. Only the third enables sharing; a missing list counts as disabled.
TEST_F(SharePluginTest, SharingIsEnabledOnlyWhenTheSessionsFeatureListNamesIt)
{
    BackendSessionState::EnabledFeatures = nullptr;
    EXPECT_FALSE(ShareService::IsShareEnabled()) << "no list";
    BackendSessionState::EnabledFeatures = BackendSessionState::Texts::New();
    BackendSessionState::EnabledFeatures->Add(corvane::String::New("shop"));
    EXPECT_FALSE(ShareService::IsShareEnabled());
    BackendSessionState::EnabledFeatures->Add(corvane::String::New(ShareService::kShareFeature));
    EXPECT_TRUE(ShareService::IsShareEnabled());
    // Also keeps the static list from reaching later tests.
    BackendSessionState::Reset();
    EXPECT_FALSE(ShareService::IsShareEnabled()) << "a new session starts without the old list";
}
}
