/*
 * Checks how TextByteReader turns bytes into lines, into pairs of key and text, and into CSV
 * records. The tests build a reader over bytes in memory, read it to its end and compare
 * everything it gave, with the final null written as "<null>", so that a reader that stops early
 * or gives an extra line is caught. ReadCSV works with a static list, so its state after the last
 * record is checked too. Real files in a temporary folder are used for Open alone.
 */
#include "Game/Model/Presentation/TextByteReader.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

// Copies the bytes as they are, without a terminator. The cast through uint8_t keeps values above
// 7F, such as C3, from turning negative where char is signed.
TextByteReader* ReaderOver(const std::string& text)
{
    auto* bytes = corvane::Array<uint8_t>::New(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        (*bytes)[static_cast<int32_t>(i)] = static_cast<uint8_t>(text[i]);
    return TextByteReader::New(bytes);
}

// Writes null as a visible word, so that an empty line and the end of the input differ in the
// comparisons.
std::string Utf8(corvane::String* text)
{
    return text == nullptr ? "<null>" : text->ToUtf8();
}

// Every line until the reader answers null, then that null.
Lines AllLines(TextByteReader* reader, bool skipEmptyLines)
{
    Lines lines;
    for (;;)
    {
        corvane::String* line = reader->ReadLine(skipEmptyLines);
        lines.push_back(Utf8(line));
        if (line == nullptr)
            return lines;
    }
}

// Every record until ReadCSV answers null, each as its fields joined by "|", then "<null>".
Lines AllRecords(TextByteReader* reader)
{
    Lines records;
    for (;;)
    {
        TextByteReader::Fields* fields = reader->ReadCSV();
        if (fields == nullptr)
        {
            records.push_back("<null>");
            return records;
        }
        std::string record;
        // The bar stands between fields only, so "a||b" means three fields with an empty one in
        // the middle and "|a" two with an empty first. No case has a bar in its input.
        for (int32_t i = 0; i < fields->count; ++i)
            record += (i > 0 ? "|" : "") + Utf8(fields->GetAt(i));
        records.push_back(record);
    }
}

class TextByteReaderTest : public kestrum::test::GameFixture
{
};

// CR and LF each end a line by themselves. Without skipping, "a", CR, LF, "b" therefore gives an
// empty line between the two, and with skipping the LF is dropped as a leading control byte.
TEST_F(TextByteReaderTest, LinesEndAtCarriageReturnOrLineFeedAndSkippingDropsControlBytesOnly)
{
    const struct
    {
        const char* name;
        // A hex escape takes every hex digit that follows it, so the literal with the final "e" is
        // split in two. In one piece the e would become part of the escape.
        std::string text;
        bool skip;
        Lines expected;
    } cases[] = {
        {"CR LF with skipping", "a\r\nb", true, {"a", "b", "<null>"}},
        {"CR LF without skipping", "a\r\nb", false, {"a", "", "b", "<null>"}},
        {"leading tabs go, spaces stay", "\t\tx\n  y", true, {"x", "  y", "<null>"}},
        {"a last line without terminator", "one\ntwo", true, {"one", "two", "<null>"}},
        {"only control bytes", "\r\n\t\n", true, {"<null>"}},
        {"UTF-8 decoded",
         "gr\xC3\xBC\xC3\x9F"
         "e\n",
         true,
         {"gr\xC3\xBC\xC3\x9F"
          "e",
          "<null>"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AllLines(ReaderOver(c.text), c.skip), c.expected);
    }
    // With no line break at the end, the line is over when the bytes are, and nothing is left to
    // read after it.
    TextByteReader* reader = ReaderOver("last");
    EXPECT_TRUE(reader->get_CanRead());
    EXPECT_EQ(Utf8(reader->ReadLine()), "last");
    EXPECT_FALSE(reader->get_CanRead());
    // A null array gives a reader with nothing to read instead of an exception.
    EXPECT_FALSE(TextByteReader::New(static_cast<corvane::Array<uint8_t>*>(nullptr))->get_CanRead());
}

TEST_F(TextByteReaderTest, TheDictionaryKeepsTrimmedPairsAndSkipsCommentsAndHalfLines)
{
    // A line is split at its first equals sign, so "sum = a=b" keeps "a=b" as its text. Both
    // halves are trimmed and must not be empty, and a repeated key takes the later text.
    TextByteReader* reader = ReaderOver("// a comment = ignored\n"
                                        "  title =  Hello  \n"
                                        "=no key\n"
                                        "no value=\n"
                                        "no equals sign\n"
                                        "greeting = one\\ntwo\n"
                                        "sum = a=b\n"
                                        "title = Later\n");
    TextByteReader::Dictionary* entries = reader->ReadDictionary();
    std::map<std::string, std::string> read;
    // Also asks for the keys the skipped lines might have left behind. The count of three below
    // rules out entries under any other spelling.
    for (const char* key : {"title", "greeting", "sum", "=no key", "no value", "no equals sign", "// a comment"})
    {
        corvane::String* value = nullptr;
        if (entries->TryGetValue(corvane::String::New(key), &value))
            read[key] = Utf8(value);
    }
    const std::map<std::string, std::string> expected = {{"title", "Later"}, {"greeting", "one\ntwo"}, {"sum", "a=b"}};
    EXPECT_EQ(read, expected);
    EXPECT_EQ(entries->get_Count(), 3);
}

TEST_F(TextByteReaderTest, RecordsSplitAtCommasWithQuotedFieldsThatMaySpanLines)
{
    // A comma at the end of a line opens no further field, but one at its start leaves an empty
    // first field. A quoted field that is still open at a line's end takes in the next line with a
    // line break between them, and if the input ends first the whole record is dropped, "a"
    // included.
    const struct
    {
        const char* name;
        std::string text;
        Lines expected;
    } cases[] = {
        {"an empty field between two commas", "a,,b\n", {"a||b", "<null>"}},
        {"no empty last field", "a,b,\n", {"a|b", "<null>"}},
        {"an empty first field", ",a\n", {"|a", "<null>"}},
        {"spaces of unquoted fields stay", " a , b\n", {" a | b", "<null>"}},
        {"quoted commas and doubled quotes", "\"x, \"\"y\"\"\",z\n", {"x, \"y\"|z", "<null>"}},
        {"a quoted field over two lines", "\"first\nsecond\",c\n", {"first\nsecond|c", "<null>"}},
        {"an empty line inside a quoted field", "\"first\n\nthird\"\n", {"first\n\nthird", "<null>"}},
        {"open at the end of the input", "a,\"open\n", {"<null>"}},
        {"an opening quote last ends the record", "a,\"\nb\n", {"a", "b", "<null>"}},
        {"a quote inside an unquoted field", "ab\"cd\",e\n", {"cd|e", "<null>"}},
        {"a closing quote before another character", "\"ab\"c,d\n", {"ab|ab\"c|d", "<null>"}},
        {"escaped line breaks", "one\\ntwo,x\n", {"one\ntwo|x", "<null>"}},
        {"two records", "h1,h2\nv1,v2\n", {"h1|h2", "v1|v2", "<null>"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AllRecords(ReaderOver(c.text)), c.expected);
    }
    TextByteReader* exhausted = ReaderOver("a,b\n");
    ASSERT_NE(exhausted->ReadCSV(), nullptr);
    EXPECT_EQ(exhausted->ReadCSV(), nullptr);
    // The list is static and outlives this reader, so fields left in it would be there for the
    // next one.
    EXPECT_EQ(TextByteReader::scratch->count, 0) << "the shared list is left empty";
}

TEST_F(TextByteReaderTest, OpenReadsAWholeFileAndRaisesTheFileErrorForOneItCannotOpen)
{
    kestrum::test::TemporaryFolder folder;
    const std::string path = folder.Path() + "/texts.txt";
    // The stream is a temporary and closes at the end of this statement, so the bytes are in the
    // file before Open reads it. Binary mode keeps the CR LF as written on every platform.
    std::ofstream(path, std::ios::binary) << "title = Hello\r\n// note\nend=Bye";
    TextByteReader::Dictionary* texts = TextByteReader::Open(corvane::String::New(path.c_str()))->ReadDictionary();
    // Two entries: the comment line is skipped, and the last line counts although no line break
    // follows it.
    ASSERT_EQ(texts->get_Count(), 2);
    EXPECT_EQ(Utf8(texts->get_Item(corvane::String::New("title"))), "Hello");
    EXPECT_EQ(Utf8(texts->get_Item(corvane::String::New("end"))), "Bye");

    // Only creates the file. An empty one is no error, just a reader with nothing to read.
    std::ofstream(folder.Path() + "/empty.txt");
    EXPECT_FALSE(TextByteReader::Open(corvane::String::New((folder.Path() + "/empty.txt").c_str()))->get_CanRead());

    std::string raised;
    try
    {
        TextByteReader::Open(corvane::String::New((folder.Path() + "/missing.txt").c_str()));
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // Keeps the class name for the check after the block. If nothing is thrown, the name stays
        // empty and that check fails.
        raised = thrown.GetException()->GetClass().GetName();
    }
    EXPECT_EQ(raised, "FileNotFoundException");
}
}
