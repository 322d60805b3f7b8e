// The share plugin from the script half through the native half to the share sheet's stand-in and
// back by plugin message: availability, what a post puts in the sheet, refusals, the result
// messages and events, the old-system rule and the URL check.

#include "Assets/Plugins/iOS/SocialShareNative.h"
#include "Game/Base/GameAssembly.h"
#include "Game/Model/PlatformServices/SharePlugin.h"
#include "Game/Model/PlatformServices/WebHelper.h"
#include "Game/Views/PlatformServices/SocialShare.h"
#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/ShareSheetStandIn.h"
#include "Platform/Shell/UrlOpener.h"
#include "Runtime/Player/EngineUtilities.h"
#include "Runtime/Scripting/Behaviours/PluginMessageQueue.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace SocialShareTestScripts
{
// Notes each result event as "<service> true|false".
class ShareResultHeard : public corvane::Object
{
    // The handlers below are instance methods, so a delegate to them needs a receiver, which
    // Listener creates.
    CORVANE_CLASS(ShareResultHeard, corvane::Object)
    void Twitter(bool sent) { s_Heard.push_back(std::string("twitter ") + (sent ? "true" : "false")); }
    void Facebook(bool sent) { s_Heard.push_back(std::string("facebook ") + (sent ? "true" : "false")); }
    void SinaWeibo(bool sent) { s_Heard.push_back(std::string("sinaweibo ") + (sent ? "true" : "false")); }
    void TencentWeibo(bool sent) { s_Heard.push_back(std::string("tencentweibo ") + (sent ? "true" : "false")); }
    // Static, so the tests can read it without holding the receiver; ForgetShareState empties it.
    static inline std::vector<std::string> s_Heard;
};
}

// The method names have to match the listener strings in kShareServices, because Listener finds a
// handler by its name.
CORVANE_DEFINE_CLASS(SocialShareTestScripts::ShareResultHeard, GameAssembly, "Tests", "ShareResultHeard",
                     corvane::kClassPublic, CORVANE_METHOD(Twitter), CORVANE_METHOD(Facebook),
                     CORVANE_METHOD(SinaWeibo), CORVANE_METHOD(TencentWeibo))

namespace
{
using SocialShareTestScripts::ShareResultHeard;

// The name of the object that carries SocialShare. The native half sends its result messages to
// the object of this name.
constexpr char kShareObjectName[] = "ShareReceiver";

// Everything in which the services differ, so one test body can run for all of them. The name
// doubles as the first word of the expected note, and listener is the ShareResultHeard method that
// writes it.
struct ShareServiceRow
{
    const char* name;
    const char* serviceType;
    bool (*canPost)();
    void (*post)(corvane::String*, corvane::String*, corvane::String*);
    void (*subscribe)(SharePlugin::ResultEvent*);
    void (*unsubscribe)(SharePlugin::ResultEvent*);
    const char* listener;
};

const ShareServiceRow kShareServices[] = {
    {"twitter", services::kShareServiceTwitter, &SharePlugin::CanPostToTwitter, &SharePlugin::PostToTwitter,
     &SharePlugin::add_TwitterPostDone, &SharePlugin::remove_TwitterPostDone, "Twitter"},
    {"facebook", services::kShareServiceFacebook, &SharePlugin::CanPostToFacebook, &SharePlugin::PostToFacebook,
     &SharePlugin::add_FacebookPostDone, &SharePlugin::remove_FacebookPostDone, "Facebook"},
    {"sinaweibo", services::kShareServiceSinaWeibo, &SharePlugin::CanPostToSinaWeibo, &SharePlugin::PostToSinaWeibo,
     &SharePlugin::add_SinaWeiboPostDone, &SharePlugin::remove_SinaWeiboPostDone, "SinaWeibo"},
    {"tencentweibo", services::kShareServiceTencentWeibo, &SharePlugin::CanPostToTencentWeibo,
     &SharePlugin::PostToTencentWeibo, &SharePlugin::add_TencentWeiboPostDone,
     &SharePlugin::remove_TencentWeiboPostDone, "TencentWeibo"},
};

class SocialShareTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Comes before the behaviour is made: starting it gives the native half the receiver's
        // name, which a later reset would take away again.
        ForgetShareState();
        m_Receiver = KestrumEngine::GameObject::New(corvane::String::New(kShareObjectName));
        m_Receiver->AddComponent<SocialShare>();
        // A frame has to run for the behaviour to start and pass on its object's name.
        m_Loop->RunFrame();
    }
    void TearDown() override
    {
        ForgetShareState();
        GameFixture::TearDown();
    }
    // The share state lives in single shared objects and static events on both sides of the
    // plugin, so it would carry over into the next test. This runs in set-up as well as tear-down,
    // so a test doesn't depend on what ran before it.
    static void ForgetShareState()
    {
        services::ShareSheetStandIn::Get().Reset();
        DUD_Social::sharedInstance().reset();
        SetSocialShareSystemVersion(nullptr);
        SharePlugin::TwitterPostDone = SharePlugin::FacebookPostDone = nullptr;
        SharePlugin::SinaWeiboPostDone = SharePlugin::TencentWeiboPostDone = nullptr;
        ShareResultHeard::s_Heard.clear();
        // Draining delivers whatever is still queued. The result events are already null at this
        // point, so a left-over message can't add a note to the list just emptied.
        DrainPluginMessages(GetPluginMessageQueue());
        shell::SetUrlOpener(nullptr);
    }
    static SharePlugin::ResultEvent* Listener(const char* method)
    {
        // One receiver is made on first use and kept for the whole run. Delegates are equal when
        // target and method are, so the fresh one passed to unsubscribe matches the one that was
        // subscribed.
        static ShareResultHeard* s_Listener = nullptr;
        if (s_Listener == nullptr)
            s_Listener = static_cast<ShareResultHeard*>(corvane::NewObject(corvane::ClassOf<ShareResultHeard>()));
        return static_cast<SharePlugin::ResultEvent*>(
            System::MulticastDelegate::New(corvane::ClassOf<SharePlugin::ResultEvent>(), s_Listener,
                                           *corvane::ClassOf<ShareResultHeard>().FindMethod(method, 1)));
    }
    static corvane::String* Str(const char* text) { return corvane::String::New(text); }
    static void DeliverMessages() { DrainPluginMessages(GetPluginMessageQueue()); }
    // Writes the 8-byte PNG signature and then extraBytes filler bytes, so 100 extra bytes give a
    // file of 108. There is no real picture data behind the signature. The file is closed when the
    // stream goes out of scope at the return, so the caller can post it at once.
    std::string WritePicture(const char* name, size_t extraBytes = 0)
    {
        const std::string path = m_Folder.Path() + "/" + name;
        // Binary mode keeps the line-end bytes inside the signature from being translated on
        // platforms that do so.
        std::ofstream file(path, std::ios::binary);
        const unsigned char signature[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
        file.write(reinterpret_cast<const char*>(signature), sizeof signature);
        file << std::string(extraBytes, 'x');
        return path;
    }

    KestrumEngine::GameObject* m_Receiver = nullptr;
    kestrum::test::TemporaryFolder m_Folder;
};

TEST_F(SocialShareTest, EachServicePostsThroughItsSheetAndHearsItsOwnResult)
{
    EXPECT_STREQ(DUD_Social::sharedInstance().gameObjectName(), kShareObjectName) << "named when the behaviour started";
    for (const ShareServiceRow& row : kShareServices)
    {
        SCOPED_TRACE(row.name);
        // The result is compared with the whole list further down, so notes from the previous
        // service must not remain.
        ShareResultHeard::s_Heard.clear();
        EXPECT_FALSE(row.canPost()) << "no service is available until the device has it";
        // Only this service is switched on, and the check before it was still false, so switching
        // on an earlier service did not affect this one.
        services::ShareSheetStandIn::Get().SetAvailable(row.serviceType, true);
        EXPECT_TRUE(row.canPost());
        row.subscribe(Listener(row.listener));

        const std::string picture = WritePicture((std::string(row.name) + ".png").c_str(), 100);
        // The post goes from the script half through the native half to the sheet within this
        // call, so the sheet can be inspected without running a frame.
        row.post(Str("Look at my stage"), Str(picture.c_str()), Str("https://example.test/game"));
        std::remove(picture.c_str());
        services::ComposeSheet* sheet = services::ShareSheetStandIn::Get().LastSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->ServiceType(), row.serviceType);
        EXPECT_TRUE(sheet->IsPresented());
        EXPECT_EQ(sheet->InitialText(), "Look at my stage");
        ASSERT_EQ(sheet->Images().size(), 1u) << "read during the call, before the file went";
        EXPECT_EQ(sheet->Images()[0].bytes.size(), 108u);
        EXPECT_EQ(sheet->Urls(), std::vector<std::string>{"https://example.test/game"});
        // The path contains the service's name, so the entries of the other rows don't match and
        // the count is 1 for each row.
        EXPECT_EQ(EntriesContaining(std::string(kImagePathLine) + picture), 1);

        // Plays the part of the player finishing the sheet. This only queues a plugin message; the
        // event is raised when the queue is drained.
        sheet->Complete(services::kComposeResultDone);
        EXPECT_TRUE(ShareResultHeard::s_Heard.empty()) << "the message comes on a later delivery";
        DeliverMessages();
        EXPECT_EQ(ShareResultHeard::s_Heard, std::vector<std::string>{std::string(row.name) + " true"});

        // A second post on the same service shows that cancelling is reported as false and not
        // passed over, and that the subscription outlasts one result.
        row.post(Str("again"), nullptr, nullptr);
        services::ShareSheetStandIn::Get().LastSheet()->Complete(services::kComposeResultCancelled);
        DeliverMessages();
        EXPECT_EQ(ShareResultHeard::s_Heard.back(), std::string(row.name) + " false");
        // Takes the handler off again, so each row leaves its service's event as it found it.
        row.unsubscribe(Listener(row.listener));
    }
}

TEST_F(SocialShareTest, NullTextsArriveEmptyAndAddNothing)
{
    services::ShareSheetStandIn::Get().SetAvailable(services::kShareServiceTwitter, true);
    // Null is allowed for all three texts. The sheet still appears, and neither the picture nor
    // the link is logged, because there is nothing to add.
    SharePlugin::PostToTwitter(nullptr, nullptr, nullptr);
    services::ComposeSheet* sheet = services::ShareSheetStandIn::Get().LastSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->InitialText(), "");
    EXPECT_TRUE(sheet->Images().empty());
    EXPECT_TRUE(sheet->Urls().empty());
    EXPECT_EQ(EntriesContaining(kImagePathLine), 0);
    EXPECT_EQ(EntriesContaining(kUrlStringLine), 0);
}

// Each row breaks one thing and leaves the rest harmless. An item over its limit is left out with
// one log line, and one that can't be read as a picture or link is left out without a "too large"
// line. In both cases the sheet is still presented.
TEST_F(SocialShareTest, WhatTheSheetRefusesIsLoggedAndTheSheetStillShows)
{
    services::ShareSheetStandIn& sheets = services::ShareSheetStandIn::Get();
    sheets.SetAvailable(services::kShareServiceFacebook, true);
    // The limits are small enough for the rows to cross them with a text of 12 characters, a
    // picture of 108 bytes and a link of 32 characters, while "ok" fits.
    sheets.SetLimits(5, 20, 10);
    const std::string big = WritePicture("big.png", 100);
    const std::string notPicture = m_Folder.Path() + "/notes.txt";
    // The unnamed stream is destroyed at the end of this statement, so the file is complete and
    // closed before a post reads it.
    std::ofstream(notPicture) << "plain words";
    struct Row
    {
        const char* name;
        std::string text, image, url;
        // Null means that the item is dropped without a "too large" entry; the loop then checks
        // that the number of such entries has not changed.
        const char* logged;
        size_t images, urls;
    };
    const Row rows[] = {
        {"long text", "far too long", "", "", kTextTooLarge, 0, 0},
        {"big picture", "ok", big, "", kImageTooLarge, 0, 0},
        {"long link", "ok", "", "https://example.test/a/long/path", kUrlTooLarge, 0, 0},
        {"missing picture", "ok", m_Folder.Path() + "/none.png", "", nullptr, 0, 0},
        {"not a picture", "ok", notPicture, "", nullptr, 0, 0},
        {"not a link", "ok", "", "a b", nullptr, 0, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Both counts are taken before the post, because the log still holds the entries of the
        // earlier rows.
        const int refusedBefore = EntriesContaining("too large to fit");
        const int loggedBefore = row.logged != nullptr ? EntriesContaining(row.logged) : 0;
        SharePlugin::PostToFacebook(Str(row.text.c_str()), Str(row.image.c_str()), Str(row.url.c_str()));
        services::ComposeSheet* sheet = sheets.LastSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(sheet->IsPresented());
        EXPECT_EQ(sheet->Images().size(), row.images);
        EXPECT_EQ(sheet->Urls().size(), row.urls);
        if (row.logged != nullptr)
            EXPECT_EQ(EntriesContaining(row.logged), loggedBefore + 1);
        else
            EXPECT_EQ(EntriesContaining("too large to fit"), refusedBefore) << "nothing more is logged";
    }
}

TEST_F(SocialShareTest, AResultWithoutAReceiverNameSendsNoMessage)
{
    services::ShareSheetStandIn& sheets = services::ShareSheetStandIn::Get();
    sheets.SetAvailable(services::kShareServiceTwitter, true);
    // With a scripted result the sheet completes by itself when posted, so this test never calls
    // Complete.
    sheets.SetScriptedResult(services::kComposeResultDone);
    SharePlugin::add_TwitterPostDone(Listener("Twitter"));
    // Three ways to be without a name: a reset native half that was never told one, an empty name
    // and a null one. They have to behave alike.
    const std::function<void()> unnamed[] = {[] { DUD_Social::sharedInstance().reset(); },
                                             [] { SocialShareSetGameObjectName(""); },
                                             [] { SocialShareSetGameObjectName(nullptr); }};
    for (const auto& forget : unnamed)
    {
        forget();
        SharePlugin::PostToTwitter(Str("hi"), nullptr, nullptr);
        EXPECT_TRUE(sheets.LastSheet()->IsCompleted()) << "the scripted player answered";
        // Looks at the queue and not at the events, which shows that no message was sent, and not
        // merely that nobody heard it.
        EXPECT_EQ(GetPluginMessageQueue().GetQueuedCount(), 0u);
    }
    // One entry for each of the three rounds: the completion did run each time, and only the
    // message was held back.
    EXPECT_EQ(EntriesContaining(std::string(kCompletionResultLine) + "1"), 3);
    // With the name restored the same post is heard again, so the missing name was the only thing
    // that stopped the earlier ones.
    SocialShareSetGameObjectName(kShareObjectName);
    SharePlugin::PostToTwitter(Str("hi"), nullptr, nullptr);
    DeliverMessages();
    EXPECT_EQ(ShareResultHeard::s_Heard, std::vector<std::string>{"twitter true"});
}

TEST_F(SocialShareTest, AnUnavailableServiceShowsNothingAndAnOldSystemHasNoTencentWeibo)
{
    SharePlugin::PostToSinaWeibo(Str("hi"), nullptr, nullptr);
    EXPECT_EQ(services::ShareSheetStandIn::Get().LastSheet(), nullptr) << "not available: no sheet, no result";

    // The service is made available first, so the refusals that follow can only come from the
    // system version.
    services::ShareSheetStandIn::Get().SetAvailable(services::kShareServiceTencentWeibo, true);
    SetSocialShareSystemVersion("6.1");
    EXPECT_FALSE(SharePlugin::CanPostToTencentWeibo());
    // A link is passed on purpose: had the post gone past the version check, the link's line would
    // be in the log.
    SharePlugin::PostToTencentWeibo(Str("hi"), nullptr, Str("https://example.test"));
    EXPECT_EQ(services::ShareSheetStandIn::Get().LastSheet(), nullptr);
    // One entry although both CanPostToTencentWeibo and the post were called on the old system.
    EXPECT_EQ(EntriesContaining(kTencentWeiboTooOld), 1);
    EXPECT_EQ(EntriesContaining(kUrlStringLine), 0) << "the fixed line only";
    // Availability was not touched in between, so the version alone turns the answer: 6.1 is too
    // old and 7.0 is enough.
    SetSocialShareSystemVersion("7.0");
    EXPECT_TRUE(SharePlugin::CanPostToTencentWeibo());
}

TEST_F(SocialShareTest, OnlyDoneRaisesTrueAndOtherPlatformsAreNotSupported)
{
    SharePlugin::add_FacebookPostDone(Listener("Facebook"));
    // The result method is called directly on the component, without the native half or the
    // message queue, so texts that the native half might not send can be tried too.
    auto* share = m_Receiver->GetComponent<SocialShare>();
    // The match is exact, so lower case and a trailing space count as not done. Anything else,
    // null and empty text included, still raises the event with false; the six calls therefore
    // give six notes, of which only the first is true.
    for (const char* text : {"DONE", "CANCELLED", "done", "DONE ", ""})
        share->FacebookPostResult(Str(text));
    share->FacebookPostResult(nullptr);
    EXPECT_EQ(ShareResultHeard::s_Heard,
              (std::vector<std::string>{"facebook true", "facebook false", "facebook false", "facebook false",
                                        "facebook false", "facebook false"}));
    share->TwitterPostResult(Str("DONE")) /* no handler: nothing */;

    // Twitter is made available first, so the false below is due to the platform and not to a
    // missing service.
    services::ShareSheetStandIn::Get().SetAvailable(services::kShareServiceTwitter, true);
    RuntimePlatformOverride desktop(2);
    EXPECT_FALSE(SharePlugin::CanPostToTwitter());
    EXPECT_EQ(EntriesContaining(SharePlugin::kNotSupported), 1);
}

// A link passes only if it is well formed, its scheme is one that can be opened and an opener is
// set. The rows cover the parts one by one: the case of the scheme doesn't matter, a scheme must
// be present and may not start with a digit, and a percent sign needs two hex digits, so "%41"
// passes while "%2" and "%zz" fail.
TEST_F(SocialShareTest, TheUrlCheckTakesOnlyWellFormedLinksThatAnOpenerTakes)
{
    struct Row
    {
        const char* url;
        bool withoutOpener;
        bool withOpener;
    };
    const Row rows[] = {
        {"https://example.test/page?x=1#top", false, true},
        {"HTTP://example.test", false, true},
        {"kestrum-companion://", false, false},
        {"not a url", false, false},
        {"", false, false},
        {"//example.test/no-scheme", false, false},
        {"1http://example.test", false, false},
        {"https://example.test/%zz", false, false},
        {"https://example.test/%2", false, false},
        {"https://example.test/%41", false, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.url);
        shell::SetUrlOpener(nullptr);
        EXPECT_EQ(CanOpenUrl(row.url), row.withoutOpener);
        // An opener that does nothing is enough, because the check only asks whether there is one.
        shell::SetUrlOpener([](const std::string&) {});
        EXPECT_EQ(CanOpenUrl(row.url), row.withOpener);
        EXPECT_EQ(WebHelper::CanOpenUrl(Str(row.url)), row.withOpener) << "the one check";
    }
    // The opener from the last row is still set, so it is the null alone that makes this false.
    EXPECT_FALSE(CanOpenUrl(nullptr));
    shell::SetOpenableSchemes({"http", "https", "kestrum-companion"});
    EXPECT_TRUE(CanOpenUrl("kestrum-companion://"));
    // ForgetShareState clears the opener but not this list, so the test has to put the two web
    // schemes back itself, or the extra one would stay for later tests.
    shell::SetOpenableSchemes({"http", "https"});
}
}
