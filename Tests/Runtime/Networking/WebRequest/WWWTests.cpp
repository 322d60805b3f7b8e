// The download object's base: the version field its factory adds, the error of a bundle that
// fails while it streams, and the cancelling destroy.

#include "Runtime/CoreServices/Utilities/EngineVersion.h"
#include "Runtime/Networking/WebRequest/HeaderHelper.h"
#include "Runtime/Networking/WebRequest/WWW.h"
#include "Tests/Runtime/Networking/WebRequest/ScriptedWebTransport.h"
#include "Tests/Support/FakeDownload.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace
{
using kestrum::test::FakeDownload;
using kestrum::test::ScriptedWebTransport;

// Polls until the condition holds or ten seconds have passed; answers whether it held.
template<class Condition>
bool WaitFor(Condition condition)
{
    // The steady clock keeps a change of the system time from moving the deadline. The condition
    // is tested before the clock, so one that already holds returns without sleeping.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(WWWTest, WebURLsCarryTheEngineVersionAndOtherURLsTheirFieldsAsGiven)
{
    // A null in given means the caller sets no version field, and a null in sent means none may go
    // out. The first four bytes decide, so a bare "http" already counts as a web URL while "htt"
    // does not.
    const struct
    {
        const char* url;
        const char* given;
        const char* sent;
    } rows[] = {
        {"http://127.0.0.1/a", nullptr, kEngineVersionText},
        {"http://127.0.0.1/a", "forged", kEngineVersionText},
        {"https://127.0.0.1/a", nullptr, kEngineVersionText},
        {"http", "forged", kEngineVersionText},
        // Below four bytes, and URLs of other schemes, are left as the caller gave them.
        {"htt", "forged", "forged"},
        {"", nullptr, nullptr},
        {"file:///tmp/a", nullptr, nullptr},
        {"file:///tmp/a", "forged", "forged"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "'" << row.url << "' given " << (row.given ? row.given : "nothing"));
        // The script stays empty because downloads do not go through Start. A new transport for
        // each row keeps its list of downloads at one entry.
        ScriptedWebTransport transport([](auto&) {});
        HeaderHelper headers;
        headers.SetUnchecked("Accept", "text/plain");
        // Lower case on purpose: the factory's X-Kestrum-Version must replace this entry and not
        // add a second one, which the size check below confirms.
        if (row.given != nullptr)
            headers.SetUnchecked("x-kestrum-version", row.given);
        WWW* download = WWW::Create(row.url, nullptr, -1, &headers);
        ASSERT_NE(download, nullptr);
        download->Release();

        // The recorded fields are copies, so they can be read after the download has been
        // released.
        const auto downloads = transport.Downloads();
        ASSERT_EQ(downloads.size(), 1u);
        EXPECT_EQ(downloads[0].first, row.url);
        const HeaderHelper& sent = downloads[0].second;
        ASSERT_NE(sent.Get("Accept"), nullptr);
        EXPECT_EQ(*sent.Get("Accept"), "text/plain");
        const std::string* version = sent.Get("X-Kestrum-Version");
        if (row.sent == nullptr)
        {
            EXPECT_EQ(version, nullptr);
        }
        else
            EXPECT_EQ(version != nullptr ? *version : "(none)", row.sent);
        // Accept and the version make two entries, Accept alone makes one.
        EXPECT_EQ(sent.Size(), row.sent != nullptr ? 2u : 1u);
        EXPECT_EQ(*headers.Get("Accept"), "text/plain") << "the caller's fields are copied, not changed";
    }
}

TEST(WWWTest, ABundleThatFailsWhileStreamingReportsItsErrorWithTheURLOnce)
{
    const std::string url = "http://127.0.0.1/heroes.bundle";
    auto* download = new FakeDownload(url);
    // An archive signature followed by a header that cannot be read.
    download->Deliver(std::string("KestrumFS\0", 10) + std::string(40, '\xEE'), true);
    ASSERT_NE(download->GetStreamLoader(), nullptr);
    // The loader may fail only after Deliver has returned, so the end is polled for.
    ASSERT_TRUE(WaitFor([&] { return download->IsDone(); }));

    const std::string error = download->GetError();
    const std::string suffix = " URL: " + url;
    // Must hold before the subtraction below: the sizes are unsigned, and a shorter error would
    // wrap around. It also demands some message in front of the URL.
    ASSERT_GT(error.size(), suffix.size());
    EXPECT_EQ(error.substr(error.size() - suffix.size()), suffix);
    // find gives the first match, so finding it exactly where the suffix starts rules out an
    // earlier copy.
    EXPECT_EQ(error.find(" URL: "), error.size() - suffix.size()) << "the URL is appended once";
    // Asking again must not append the URL a second time.
    EXPECT_EQ(download->GetError(), error);
    EXPECT_FALSE(download->IsAssetBundleReady());
    download->Release();
    EXPECT_EQ(FakeDownload::s_Alive.load(), 0);
}

TEST(WWWTest, ADownloadThatIsNoBundleGetsNoStreamLoader)
{
    auto* download = new FakeDownload("http://127.0.0.1/page");
    download->Deliver("<html>", false);
    // The second argument of Deliver marks the last piece, so the download is not done until the
    // call that passes true.
    EXPECT_FALSE(download->IsDone());
    download->Deliver("</html>", true);
    EXPECT_EQ(download->GetStreamLoader(), nullptr);
    EXPECT_TRUE(download->IsDone());
    EXPECT_EQ(download->GetError(), "");
    EXPECT_EQ(download->StreamExpectedLength(), 0u);
    download->Release();
}

TEST(WWWTest, TheCancellingDestroyCancelsBeforeItLetsGo)
{
    auto* download = new FakeDownload("http://127.0.0.1/slow");
    // The extra reference keeps the object alive past Destroy, so that WasCancelled can still be
    // read.
    download->Retain();
    WWW::Destroy(download, true);
    // The cancel runs on a worker and may come after Destroy has returned, hence the wait.
    ASSERT_TRUE(WaitFor([&] { return download->WasCancelled(); }));
    EXPECT_EQ(FakeDownload::s_Alive.load(), 1) << "the test's reference still holds it";
    download->Release();
    // The worker may still be about to let go of its reference.
    EXPECT_TRUE(WaitFor([] { return FakeDownload::s_Alive.load() == 0; }));

    auto* kept = new FakeDownload("http://127.0.0.1/slow");
    // Without the cancel the reference is dropped on this thread, so the count is already 0 on
    // return and no wait is needed.
    WWW::Destroy(kept, false);
    EXPECT_EQ(FakeDownload::s_Alive.load(), 0);
}
}
