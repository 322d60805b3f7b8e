/*
 * Checks small services: joining and splitting text, the advertising identifier, and opening web
 * addresses. The opener tests replace the shell's opener with one that collects addresses in a
 * local vector, and take it out again before the test ends. The shell also keeps its own list of
 * opened addresses, which is cleared so that one test does not see those of another.
 */
#include "Game/Base/Services/AdvertisingInfo.h"
#include "Game/Base/Services/TextUtil.h"
#include "Game/Base/Services/UrlOpener.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Shell/UrlOpener.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using SmallServicesTest = kestrum::test::ScriptMathTest;
using TextList = System::Collections::Generic::List<corvane::String*>;

TEST_F(SmallServicesTest, JoinPutsTheSeparatorOnlyBetweenNeighbours)
{
    struct Case
    {
        // Two empty texts still have one separator between them, and a null element counts as an
        // empty text: {"a", nullptr, "c"} gives "a,,c".
        std::vector<const char*> texts;
        std::string expected;
    };
    const Case cases[] = {
        {{}, ""}, {{"one"}, "one"}, {{"1", "22", "333"}, "1,22,333"}, {{"", ""}, ","}, {{"a", nullptr, "c"}, "a,,c"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        TextList* list = TextList::New();
        for (const char* text : c.texts)
            list->Add(text != nullptr ? corvane::String::New(text) : nullptr);
        corvane::String* joined = TextUtil::Join(list, u',');
        ASSERT_NE(joined, nullptr);
        EXPECT_EQ(joined->ToUtf8(), c.expected);
    }
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { TextUtil::Join(nullptr, u','); }), "NullReferenceException");
}

TEST_F(SmallServicesTest, SplitKeepsEveryPieceBetweenTheSeparatorsEmptyOnesIncluded)
{
    using ::testing::ElementsAre;
    EXPECT_THAT(TextUtil::Split("a=1;b=2", ';'), ElementsAre("a=1", "b=2"));
    // Three separators make four pieces, the last one empty; by the same count, an empty text is
    // one empty piece.
    EXPECT_THAT(TextUtil::Split("a;;b;", ';'), ElementsAre("a", "", "b", ""));
    EXPECT_THAT(TextUtil::Split("", ';'), ElementsAre(""));
    EXPECT_THAT(TextUtil::Split("no separator", ';'), ElementsAre("no separator"));
}

TEST_F(SmallServicesTest, WithoutAnAdvertisingIdentifierTheIdIsBlankAndTrackingIsOff)
{
    EXPECT_TRUE(AdvertisingInfo::IsIdBlank());
    // A blank identifier is still a string: GetId() answers kFallbackId and not null.
    EXPECT_EQ(AdvertisingInfo::GetId()->ToUtf8(), AdvertisingInfo::kFallbackId);
    EXPECT_FALSE(AdvertisingInfo::IsTrackingEnabled());
}

TEST_F(SmallServicesTest, OpenHandsTheUrlToTheShellsOpener)
{
    std::vector<std::string> opened;
    shell::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    shell::ClearOpenedUrls();
    UrlOpener::Open(corvane::String::New("https://example.org/help?topic=1"));
    // The lambda holds a reference to the local vector, so it must not stay installed after this
    // test.
    shell::SetUrlOpener(nullptr);
    EXPECT_THAT(opened, ::testing::ElementsAre("https://example.org/help?topic=1"));
    EXPECT_THAT(shell::GetOpenedUrls(), ::testing::ElementsAre("https://example.org/help?topic=1"));
    shell::ClearOpenedUrls();
}

TEST_F(SmallServicesTest, OnlyWebAddressesAreOpened)
{
    std::vector<std::string> opened;
    shell::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    // "httpx" shows that a matching start is not enough, and the bare scheme shows that something
    // must follow it.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "tel:123", "", "https://", "httpx://a"})
        UrlOpener::Open(corvane::String::New(url));
    UrlOpener::Open(nullptr);
    // The case of the scheme does not matter, and the address is handed on as written.
    UrlOpener::Open(corvane::String::New("HTTP://example.org/"));
    shell::SetUrlOpener(nullptr);
    EXPECT_THAT(opened, ::testing::ElementsAre("HTTP://example.org/"));
    shell::ClearOpenedUrls();
}
}
