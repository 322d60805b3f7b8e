// The plain records of web transfers: result codes and their translation, response statuses,
// redirect limits and origins, and the body source and sink.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Networking/WebRequest/DownloadHandler.h"
#include "Runtime/Networking/WebRequest/RedirectHelper.h"
#include "Runtime/Networking/WebRequest/ResponseHelper.h"
#include "Runtime/Networking/WebRequest/UploadHandler.h"
#include "Runtime/Networking/WebRequest/WebRequestResultCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
std::string MessageOf(int32_t code)
{
    const char* message = GetWebRequestErrorMessage(code);
    return message != nullptr ? message : "(none)";
}

TEST(WebRequestResultCodesTest, FailureCodesHaveTheirMessagesAndNoOtherCodeHasOne)
{
    const struct
    {
        int32_t code;
        const char* message;
    } rows[] = {
        {-1, "(none)"},
        {0, "(none)"},
        {1, "(none)"},
        {2, "Unknown Error"},
        {13, "Out of memory"},
        {14, "Request timeout"},
        {17, "Request aborted"},
        {18, "Redirect limit exceeded"},
        {29, "Redirect limit is invalid"},
        {30, "Encountered invalid redirect (missing Location header?)"},
        {35, "Request already transmitted"},
        {38, "No Internet Connection"},
        {39, "(none)"},
        {INT32_MIN, "(none)"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(MessageOf(row.code), row.message) << row.code;
}

TEST(WebRequestResultCodesTest, PlatformErrorsTranslateToResultCodes)
{
    const std::vector<std::pair<int32_t, int32_t>> rows = {
        {-999, 17},   {-1003, 7},  {-1004, 8},  {-1007, 18}, {-1009, 38}, {-1010, 30}, {-1015, 26},
        {-1016, 26},  {-1102, 12}, {-1200, 16}, {-1201, 23}, {-1206, 23}, {-1207, 2},  {-3003, 11},
        {-72007, 14}, {122, 27},   {300, 20},   {303, 32},   {305, 5},    {306, 6},    {404, 2},
        {500, 2},     {-1, 2},     {0, 2},      {-1005, 2},
    };
    for (const auto& [platformCode, resultCode] : rows)
        EXPECT_EQ(TranslatePlatformError(platformCode), resultCode) << platformCode;
}

TEST(StatusHelperTest, ClassifiesStatusesAsRedirectFinalAndError)
{
    const struct
    {
        int64_t status;
        bool redirect;
        bool final;
        bool error;
    } rows[] = {
        {0, false, true, false},     {100, false, false, false}, {101, false, false, false}, {200, false, true, false},
        {299, false, true, false},   {300, true, false, false},  {301, true, false, false},  {303, true, false, false},
        {304, false, true, false},   {305, true, false, false},  {306, false, true, false},  {307, true, false, false},
        {308, false, true, false},   {399, false, true, false},  {400, false, true, true},   {503, false, true, true},
        {-1004, false, true, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.status);
        StatusHelper status;
        EXPECT_EQ(status.SetStatusCode(row.status), 0);
        EXPECT_EQ(status.IsRedirect(), row.redirect);
        EXPECT_EQ(status.IsFinal(), row.final);
        EXPECT_EQ(status.IsError(), row.error);
    }
}

TEST(RedirectHelperTest, LimitsAreCheckedAndStored)
{
    const struct
    {
        int32_t limit;
        int32_t code;
        int32_t stored;
    } rows[] = {
        {32, 0, 32}, {0, 0, 0}, {128, 0, 128}, {129, 29, 32}, {INT32_MAX, 29, 32}, {-5, 0, -1}, {INT32_MIN, 0, -1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.limit);
        RedirectHelper redirects;
        EXPECT_EQ(redirects.SetRedirectLimit(row.limit), row.code);
        EXPECT_EQ(redirects.GetRedirectLimit(), row.stored);
    }

    // A limit below the redirects already followed is refused.
    RedirectHelper followed;
    EXPECT_EQ(followed.OnRedirect(302), 0);
    EXPECT_EQ(followed.OnRedirect(301), 0);
    EXPECT_EQ(followed.SetRedirectLimit(1), 29);
    EXPECT_EQ(followed.SetRedirectLimit(2), 0);
}

TEST(RedirectHelperTest, RedirectsAreCountedAgainstTheLimit)
{
    RedirectHelper none;
    ASSERT_EQ(none.SetRedirectLimit(0), 0);
    EXPECT_EQ(none.OnRedirect(200), 0) << "not a redirect: not counted";
    EXPECT_EQ(none.OnRedirect(304), 0);
    EXPECT_EQ(none.GetRedirectCount(), 0);
    EXPECT_EQ(none.OnRedirect(302), 18) << "limit 0 fails the first redirect";

    RedirectHelper two;
    ASSERT_EQ(two.SetRedirectLimit(2), 0);
    EXPECT_EQ(two.OnRedirect(301), 0);
    EXPECT_EQ(two.OnRedirect(307), 0);
    EXPECT_EQ(two.OnRedirect(303), 18);

    RedirectHelper unlimited;
    ASSERT_EQ(unlimited.SetRedirectLimit(-5), 0);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(unlimited.OnRedirect(302), 0);

    EXPECT_TRUE(RedirectHelper::IsGetRedirect(302));
    EXPECT_TRUE(RedirectHelper::IsGetRedirect(303));
    EXPECT_FALSE(RedirectHelper::IsGetRedirect(301));
    EXPECT_FALSE(RedirectHelper::IsGetRedirect(307));
}

TEST(RedirectHelperTest, OriginsCompareSchemeHostAndPort)
{
    const struct
    {
        const char* first;
        const char* second;
        bool same;
    } rows[] = {
        {"http://127.0.0.1:8080/a", "http://127.0.0.1:8080/b?c#d", true},
        {"http://Example.COM/a", "HTTP://example.com:80/", true},
        {"https://example.com/", "https://example.com:443/x", true},
        {"http://user:pw@example.com/", "http://example.com/", true},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8081/", false},
        {"http://example.com/", "https://example.com/", false},
        {"http://example.com/", "http://example.org/", false},
        {"http://[::1]:90/", "http://[::1]:90/x", true},
        {"http://[::1]/", "http://[::1]:80/", true},
        {"http://example.com@evil.test/", "http://example.com/", false},
        {"/relative", "/relative", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(HaveSameOrigin(row.first, row.second), row.same) << row.first << " " << row.second;

    EXPECT_TRUE(IsHttpURL("HTTPS://x/"));
    EXPECT_TRUE(IsHttpURL("http://x"));
    EXPECT_FALSE(IsHttpURL("file:///etc/hosts"));
    EXPECT_FALSE(IsHttpURL("ftp://x/"));
    EXPECT_FALSE(IsHttpURL("httpx://x/"));
    EXPECT_EQ(URLWithoutUserInfo("http://user:secret@host:1/p?q@r"), "http://host:1/p?q@r");
    EXPECT_EQ(URLWithoutUserInfo("http://host/p@q"), "http://host/p@q");
}

TEST(UploadHandlerRawTest, ReadsInPiecesRewindsAndAnswersNoBodyWithoutOne)
{
    auto* handler = KS_NEW(UploadHandlerRaw, MemoryLabel::WebRequest)("0123456789", 10);
    char piece[4];
    std::vector<uint32_t> reads;
    for (int i = 0; i < 4; ++i)
    {
        reads.push_back(handler->Read(piece, 1, 4));
        if (i == 1)
        {
            EXPECT_FLOAT_EQ(handler->GetProgress(), 0.8f);
        }
    }
    EXPECT_EQ(reads, (std::vector<uint32_t>{4, 4, 2, 0}));
    EXPECT_EQ(handler->GetRemaining(), 0u);
    handler->Rewind();
    EXPECT_EQ(handler->GetRemaining(), 10u);
    EXPECT_EQ(handler->Read(piece, 2, 2), 4u) << "element size times count";
    EXPECT_EQ(std::string(piece, 4), "0123");
    EXPECT_TRUE(handler->GetContentType().empty());
    handler->Release();

    auto* empty = KS_NEW(UploadHandlerRaw, MemoryLabel::WebRequest)("x", 0);
    EXPECT_EQ(empty->Read(piece, 1, 4), UploadHandler::kNoBody);
    EXPECT_EQ(empty->GetProgress(), 1.0f);
    empty->Release();
}

// A buffer released at the end of the scope.
struct BufferHolder
{
    DownloadHandlerBuffer* buffer = KS_NEW(DownloadHandlerBuffer, MemoryLabel::WebRequest)();
    BufferHolder() = default;
    BufferHolder(const BufferHolder&) = delete;
    BufferHolder& operator=(const BufferHolder&) = delete;
    ~BufferHolder() { buffer->Release(); }
    DownloadHandlerBuffer* operator->() const { return buffer; }
};

TEST(DownloadHandlerBufferTest, ProgressFollowsTheExpectedLength)
{
    BufferHolder buffer;
    EXPECT_EQ(buffer->GetProgress(), 0.5f) << "nothing announced, nothing received";
    buffer->OnExpectLength(1000);
    EXPECT_EQ(buffer->GetCapacity(), 1000u);
    const std::string quarter(250, 'q');
    EXPECT_EQ(buffer->OnReceiveData(quarter.data(), 250), 250u);
    EXPECT_FLOAT_EQ(buffer->GetProgress(), 0.25f);
    EXPECT_EQ(buffer->GetBytesReceived(), 250u);
    buffer->OnExpectLength(10);
    EXPECT_EQ(buffer->GetCapacity(), 1000u) << "never shrinks";
    buffer->OnFailed();
    EXPECT_FLOAT_EQ(buffer->GetProgress(), 0.25f) << "a failure keeps what arrived";
    buffer->OnComplete();
    EXPECT_EQ(buffer->GetProgress(), 1.0f);
}

TEST(DownloadHandlerBufferTest, AFullBufferDoublesOrGrowsToWhatIsNeeded)
{
    const struct
    {
        uint32_t appended;
        uint64_t capacity;
    } rows[] = {{1, 32}, {16, 32}, {17, 33}, {100, 116}};
    const std::string full(16, 'f');
    const std::string more(100, 'm');
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.appended);
        BufferHolder buffer;
        buffer->OnExpectLength(16);
        ASSERT_EQ(buffer->OnReceiveData(full.data(), 16), 16u);
        ASSERT_EQ(buffer->GetCapacity(), 16u);
        EXPECT_EQ(buffer->OnReceiveData(more.data(), row.appended), row.appended);
        EXPECT_EQ(buffer->GetCapacity(), row.capacity);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetSize()),
                  full + more.substr(0, row.appended));
    }
}

TEST(DownloadHandlerBufferTest, AnAnnouncedLengthIsNotReservedBeyondItsCap)
{
    BufferHolder buffer;
    // A server's claim of 4 GiB is kept for the progress only; the buffer grows with what arrives.
    buffer->OnExpectLength(4ull << 30);
    EXPECT_EQ(buffer->GetCapacity(), DownloadHandlerBuffer::kMaxReservation);
    EXPECT_EQ(buffer->GetExpectedLength(), 4ull << 30);
    const std::string chunk(1000, 'c');
    EXPECT_EQ(buffer->OnReceiveData(chunk.data(), 1000), 1000u);
    EXPECT_EQ(buffer->GetSize(), 1000u);
    EXPECT_LT(buffer->GetProgress(), 0.001f);
}
}
