/*
 * Exercises URI parsing, resolution of relative references and percent-escaping through the
 * script-visible Uri class. Parsed parts are read back as UTF-8 text, so normalization shows as a
 * difference between the input and the expected string. Refused input is checked by the class name
 * of the script exception that RaisedClass reports. The tables label their rows through
 * SCOPED_TRACE, so a failure names the input that caused it.
 */
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Uri.h"
#include "Tests/Platform/Corvane/System/RaisedClass.h"
#include "Tests/Support/CorvaneTestSupport.h"

namespace
{
using namespace corvane;
using kestrum::test::CorvaneTest;
using kestrum::test::RaisedClass;
using System::Uri;
using System::UriKind;

class Uris : public CorvaneTest
{
};

TEST_F(Uris, AbsoluteUrisSplitIntoTheirParts)
{
    // Mixes what is normalized with what is kept: scheme and host go to lower case, the user info
    // keeps its capital, and "/a/./b/../c d" loses its dot segments and has its space escaped,
    // giving "/a/c%20d".
    Uri* uri = Uri::New(String::New("HTTPS://User@Play.Example.com:8443/a/./b/../c d?x=1&y=2#top"));
    EXPECT_TRUE(uri->get_IsAbsoluteUri());
    EXPECT_EQ(uri->get_Scheme()->ToUtf8(), "https");
    EXPECT_EQ(uri->get_UserInfo()->ToUtf8(), "User");
    EXPECT_EQ(uri->get_Host()->ToUtf8(), "play.example.com");
    EXPECT_EQ(uri->get_Port(), 8443);
    EXPECT_FALSE(uri->get_IsDefaultPort());
    EXPECT_EQ(uri->get_AbsolutePath()->ToUtf8(), "/a/c%20d");
    EXPECT_EQ(uri->get_Query()->ToUtf8(), "?x=1&y=2");
    EXPECT_EQ(uri->get_Fragment()->ToUtf8(), "#top");
    EXPECT_EQ(uri->get_PathAndQuery()->ToUtf8(), "/a/c%20d?x=1&y=2");
    EXPECT_EQ(uri->get_AbsoluteUri()->ToUtf8(), "https://User@play.example.com:8443/a/c%20d?x=1&y=2#top");

    // An empty path becomes "/", and port 80 is supplied from the scheme without appearing in the
    // text.
    Uri* plain = Uri::New(String::New("http://localhost"));
    EXPECT_EQ(plain->get_AbsoluteUri()->ToUtf8(), "http://localhost/");
    EXPECT_EQ(plain->get_Port(), 80);
    Uri* route = Uri::New(String::New("game://open/shop/items/"));
    Array<String*>* segments = route->get_Segments();
    // Asserted rather than expected, because the next lines index the array. Segments keep their
    // trailing slash, so joined together they give the path again.
    ASSERT_EQ(segments->GetLength(), 3u);
    EXPECT_EQ((*segments)[0]->ToUtf8(), "/");
    EXPECT_EQ((*segments)[1]->ToUtf8(), "shop/");
    EXPECT_EQ((*segments)[2]->ToUtf8(), "items/");
    EXPECT_EQ(route->get_Host()->ToUtf8(), "open");
    // Without "//" there is no authority; everything after the scheme is path, with no leading
    // slash added.
    EXPECT_EQ(Uri::New(String::New("mailto:someone@example.com"))->get_AbsolutePath()->ToUtf8(), "someone@example.com");
}

TEST_F(Uris, MalformedTextIsRefused)
{
    // The one-argument constructor wants an absolute URI, so a rooted path is refused too. Other
    // rows break one rule each, such as port 99999, which is above 65535, or a scheme that starts
    // with a digit.
    for (const char* bad : {"", "no scheme here", "/relative/path", "http://", "http://bad host/", "http://host:99999/",
                            "http://host:port/", "1http://host/", "http:relative"})
    {
        SCOPED_TRACE(bad);
        EXPECT_EQ(RaisedClass([&] { Uri::New(String::New(bad)); }), "UriFormatException");
    }
    EXPECT_EQ(RaisedClass([] { Uri::New(nullptr); }), "ArgumentNullException");
    Uri* result = nullptr;
    // TryCreate reports bad text through its return value; a raised exception would fail the test
    // here.
    EXPECT_FALSE(Uri::TryCreate(String::New("::"), UriKind::Absolute, result));
    EXPECT_EQ(result, nullptr);
}

TEST_F(Uris, RelativeReferencesResolveAgainstABase)
{
    // The base has a path of several levels and a query, so the rows show what a reference
    // inherits. "g" replaces the last segment "d;p", "?y" keeps the path but replaces the query,
    // and "#s" keeps both. "../../../g" climbs from /b/c/ to the root and stays there, giving
    // "/g".
    Uri* base = Uri::New(String::New("http://a.example/b/c/d;p?q"));
    struct Case
    {
        const char* reference;
        const char* expected;
    };
    const Case cases[] = {
        {"g", "http://a.example/b/c/g"},
        {"./g/", "http://a.example/b/c/g/"},
        {"/g", "http://a.example/g"},
        {"//other.example/g", "http://other.example/g"},
        {"?y", "http://a.example/b/c/d;p?y"},
        {"#s", "http://a.example/b/c/d;p?q#s"},
        {"../../../g", "http://a.example/g"},
        {"g?y#s", "http://a.example/b/c/g?y#s"},
        {"https://elsewhere/x", "https://elsewhere/x"},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.reference);
        EXPECT_EQ(Uri::New(base, String::New(item.reference))->get_AbsoluteUri()->ToUtf8(), item.expected);
    }
    Uri* relative = Uri::New(String::New("shop/items"), UriKind::Relative);
    EXPECT_FALSE(relative->get_IsAbsoluteUri());
    EXPECT_EQ(relative->ToString()->ToUtf8(), "shop/items");
    // A relative URI has no host to give, so the getter raises instead of returning null or empty
    // text.
    EXPECT_EQ(RaisedClass([&] { relative->get_Host(); }), "InvalidOperationException");
    EXPECT_EQ(RaisedClass([] { Uri::New(String::New("http://x/"), UriKind::Relative); }), "UriFormatException");
    EXPECT_TRUE(Uri::New(String::New("x/y"), UriKind::RelativeOrAbsolute) != nullptr);
}

TEST_F(Uris, DataStringsEscapeAndUnescape)
{
    struct Case
    {
        // UTF-16, as the script string stores it; escaping works on the UTF-8 bytes, so the single
        // unit U+20AC becomes the three escapes %E2%82%AC.
        std::u16string text;
        const char* escaped;
    };
    const Case cases[] = {
        {u"a b&c=d", "a%20b%26c%3Dd"},
        {u"safe-_.!~*'()", "safe-_.!~*'()"},
        {u"\u00E9\u20AC", "%C3%A9%E2%82%AC"},
        {u"100%", "100%25"},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.escaped);
        String* text = String::NewUtf16(item.text.data(), item.text.size());
        String* escaped = Uri::EscapeDataString(text);
        EXPECT_EQ(escaped->ToUtf8(), item.escaped);
        EXPECT_TRUE(Uri::UnescapeDataString(escaped)->Equals(text));
    }
    // Sequences that are not escapes, or not UTF-8, stay as written.
    EXPECT_EQ(Uri::UnescapeDataString(String::New("%zz%4"))->ToUtf8(), "%zz%4");
    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 cannot continue one. The first escape
    // therefore stays as text while the second still decodes to "(".
    EXPECT_EQ(Uri::UnescapeDataString(String::New("%C3%28"))->ToUtf8(), "%C3(");
    // A plus sign is not read as a space; only %2B is decoded.
    EXPECT_EQ(Uri::UnescapeDataString(String::New("a+b%2Bc"))->ToUtf8(), "a+b+c");
    // The letter a needs no escaping, so length alone causes the refusal.
    const std::string tooLong(32767, 'a');
    EXPECT_EQ(RaisedClass([&] { Uri::EscapeDataString(String::New(tooLong.c_str())); }), "UriFormatException");
}
}
