// Form bodies, URL escaping and the parsing of an answer's header text, with no transfer at all.

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Encoding.h"
#include "ScriptAPI/Networking/URLTranscoder.h"
#include "ScriptAPI/Networking/WWW.h"
#include "ScriptAPI/Networking/WebFormData.h"
#include "ScriptAPI/Services/Random.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace form_and_escape_tests
{
using kestrum::test::RaisedExceptionText;
using KestrumEngine::URLTranscoder;
using KestrumEngine::WebFormData;
using KestrumEngine::WWW;
using System::Text::Encoding;

class FormAndEscapeTest : public kestrum::test::GameFixture
{
};

corvane::String* Text(const std::string& text)
{
    return corvane::String::New(text.c_str());
}

std::string Bytes(corvane::Array<uint8_t>* array)
{
    return std::string(array->Data(), array->Data() + array->get_Length());
}

std::string Utf8(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : "(null)";
}

TEST_F(FormAndEscapeTest, TheBodyEscapesNamesAndValuesAndJoinsPairs)
{
    const struct
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> fields;
        const char* body;
    } rows[] = {
        {"blank and ampersand", {{"a b", "x&y"}}, "a+b=x%26y"},
        {"two fields", {{"name1", "value1"}, {"name2", "value2"}}, "name1=value1&name2=value2"},
        {"one field has no separator", {{"k", "v"}}, "k=v"},
        {"accented letter in lower-case digits", {{"n", "\xC3\xA9"}}, "n=%c3%a9"},
        {"tab and other controls", {{"t", "a\tb\x01"}}, "t=a%09b%01"},
        {"meaningful characters never raw", {{"q=1", "+%=&;/?#"}}, "q%3d1=%2b%25%3d%26%3b%2f%3f%23"},
        {"empty value", {{"level", ""}}, "level="},
        {"no fields", {}, ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        WebFormData* form = WebFormData::New();
        for (const auto& field : row.fields)
            form->AddTextField(Text(field.first), Text(field.second));
        EXPECT_EQ(Bytes(form->get_data()), row.body);
    }
}

TEST_F(FormAndEscapeTest, ALatin1FieldEscapesItsValueInLatin1AndItsNameInUtf8)
{
    WebFormData* form = WebFormData::New();
    form->AddTextField(Text("caf\xC3\xA9"), Text("caf\xC3\xA9"), Encoding::GetEncoding(Text("iso-8859-1")));
    EXPECT_EQ(Bytes(form->get_data()), "caf%c3%a9=caf%e9");
}

TEST_F(FormAndEscapeTest, EveryFormHasTheUrlEncodedContentTypeEvenWithoutFields)
{
    WebFormData::Headers* headers = WebFormData::New()->get_headers();
    ASSERT_EQ(headers->get_Count(), 1);
    EXPECT_EQ(Utf8(headers->get_Item(Text("Content-Type"))), "application/x-www-form-urlencoded");
    EXPECT_NE(WebFormData::New()->get_headers(), headers) << "a new dictionary each time";
}

TEST_F(FormAndEscapeTest, AFormDrawsFortyLettersOrDigitsFromTheSharedGenerator)
{
    KestrumEngine::Random::set_seed(7);
    WebFormData* form = WebFormData::New();
    const int32_t afterForm = KestrumEngine::Random::Range(0, 1000000);
    KestrumEngine::Random::set_seed(7);
    for (int draw = 0; draw < WebFormData::kBoundaryLength; ++draw)
        KestrumEngine::Random::Range(48, 110);
    EXPECT_EQ(KestrumEngine::Random::Range(0, 1000000), afterForm) << "exactly forty draws";
    const std::string boundary = Bytes(form->boundary);
    ASSERT_EQ(boundary.size(), 40u);
    for (char character : boundary)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(character))) << character;
}

TEST_F(FormAndEscapeTest, EscapeUrlTextKeepsNullAndEmptyAndEscapesEveryHighByte)
{
    EXPECT_EQ(WWW::EscapeUrlText(nullptr), nullptr);
    EXPECT_EQ(Utf8(WWW::EscapeUrlText(Text(""))), "");
    EXPECT_EQ(WWW::EscapeUrlText(Text("a"), nullptr), nullptr);
    EXPECT_EQ(Utf8(WWW::EscapeUrlText(Text("a b/\xE2\x82\xAC~"))), "a+b%2f%e2%82%ac~");
    EXPECT_EQ(Utf8(WWW::EscapeUrlText(Text("\xC3\xA9"), Encoding::GetEncoding(Text("latin1")))), "%e9");
    std::string allBytes;
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        allBytes.push_back(static_cast<char>(byte));
    auto* input = corvane::Array<uint8_t>::New(static_cast<int64_t>(allBytes.size()));
    std::copy(allBytes.begin(), allBytes.end(), input->Data());
    const std::string escaped = Bytes(URLTranscoder::URLEncode(input));
    EXPECT_EQ(escaped.size(), 3 * allBytes.size()) << "every byte from 0x80 up is escaped";
    EXPECT_EQ(escaped.substr(0, 6), "%80%81");
}

TEST_F(FormAndEscapeTest, HeaderTextKeepsTheLaterOfTwoNamesAndDropsLinesWithoutColonAndBlank)
{
    WWW::Headers* headers = WWW::ParseHttpHeaderString(Text("Status: HTTP/1.1 200 OK\n"
                                                            "X-Twice: first\r\n"
                                                            "x-twice: second\r"
                                                            "Broken:no-blank\n"
                                                            "no separator at all\n"
                                                            "Empty: \n"
                                                            "Colons: a: b"));
    EXPECT_EQ(Utf8(headers->get_Item(Text("STATUS"))), "HTTP/1.1 200 OK");
    EXPECT_EQ(Utf8(headers->get_Item(Text("X-TWICE"))), "second");
    EXPECT_EQ(Utf8(headers->get_Item(Text("x-Twice"))), "second") << "names match without regard to case";
    EXPECT_FALSE(headers->ContainsKey(Text("BROKEN")));
    EXPECT_EQ(Utf8(headers->get_Item(Text("EMPTY"))), "");
    EXPECT_EQ(Utf8(headers->get_Item(Text("COLONS"))), "a: b");
    EXPECT_EQ(headers->get_Count(), 4);
    int32_t upperKeys = 0;
    for (auto pair : *headers)
        upperKeys += Utf8(pair.key) == Utf8(pair.key->ToUpperInvariant()) ? 1 : 0;
    EXPECT_EQ(upperKeys, 4) << "keys are stored upper-cased";
}

TEST_F(FormAndEscapeTest, ARawStatusLineFirstIsKeptUnderTheStatusKey)
{
    WWW::Headers* headers = WWW::ParseHttpHeaderString(Text("HTTP/1.1 404 Not Found\nHTTP/1.1 500 Later: x"));
    EXPECT_EQ(Utf8(headers->get_Item(Text(WWW::kStatusKey))), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(Utf8(headers->get_Item(Text("HTTP/1.1 500 LATER"))), "x") << "only the first line is a status line";
}

TEST_F(FormAndEscapeTest, OversizedHeaderTextIsCutToTheLimitsWithOneWarningEach)
{
    std::string text = "Long: " + std::string(1 << 20, 'x') + "\nKept: yes\n";
    for (int header = 0; header < WWW::kMaxHeaderCount + 50; ++header)
        text += "H" + std::to_string(header) + ": v\n";
    WWW::Headers* headers = WWW::ParseHttpHeaderString(Text(text));
    EXPECT_FALSE(headers->ContainsKey(Text("LONG")));
    EXPECT_EQ(Utf8(headers->get_Item(Text("KEPT"))), "yes");
    EXPECT_EQ(headers->get_Count(), WWW::kMaxHeaderCount);
    EXPECT_EQ(EntriesContaining("longer than the limit"), 1);
    EXPECT_EQ(EntriesContaining("past the limit"), 1);
    EXPECT_EQ(RaisedExceptionText([] { WWW::ParseHttpHeaderString(nullptr); }),
              std::string("ArgumentException: ") + WWW::kNullHeaderTextMessage);
}

TEST_F(FormAndEscapeTest, TheCharsetOfAContentTypeLosesQuotesBlanksAndFurtherParameters)
{
    const struct
    {
        const char* contentType;
        const char* charset;
    } rows[] = {
        {"text/plain; charset=\"ISO-8859-1\"; x", "ISO-8859-1"},
        {"text/plain;CharSet= 'utf-8' ", "utf-8"},
        {"text/html; charset=latin1", "latin1"},
        {"text/html", "(null)"},
        {"text/html; charset", "(null)"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.contentType);
        EXPECT_EQ(Utf8(WWW::CharsetOf(Text(row.contentType))), row.charset);
    }
}

TEST_F(FormAndEscapeTest, FlattenedHeadersAlternateNamesAndValues)
{
    EXPECT_EQ(WWW::FlattenHeaders(nullptr), nullptr);
    auto* headers = WWW::Headers::New();
    headers->Add(Text("A"), Text("1"));
    headers->Add(Text("B"), Text("2"));
    corvane::Array<corvane::String*>* flat = WWW::FlattenHeaders(headers);
    ASSERT_EQ(flat->get_Length(), 4);
    EXPECT_EQ(Utf8((*flat)[0]) + Utf8((*flat)[1]) + Utf8((*flat)[2]) + Utf8((*flat)[3]), "A1B2");
}
}
