/*
 * Checks helpers for paths, strings, numbers, version texts, hex and file times, largely through
 * tables of input and expected output. The loops use EXPECT checks, so one failing row does not
 * hide the rows after it. Row text or a function name is added to many of the failure messages to
 * show which row broke. The expected values fix the edge cases callers may lean on, such as empty
 * text, doubled separators, cut-off input and numbers out of range.
 */
#include "Runtime/CoreServices/Utilities/FileTimeStamp.h"
#include "Runtime/CoreServices/Utilities/NumberConversion.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/CoreServices/Utilities/StringUtility.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
struct TextCase
{
    const char* function;
    // A callable without parameters lets functions of different signatures share one table. Each
    // lambda turns its result into a std::string, whether it began as a pointer, a TempString or
    // an edited buffer.
    std::function<std::string()> run;
    const char* expected;
};

TEST(PathAndStringUtilityTest, TextFunctions)
{
    // Joining leaves one slash at the seam whichever side brings it, and an empty side adds none:
    // "a/" with "/b" and "a" with "b" both give "a/b". A dot counts as an extension only after the
    // last slash, so "dir.x/file" has none. GetParentFolder ignores trailing slashes, so "a/b/c/"
    // gives "a/b", and it keeps the root for "/abc". StripLeadingSlash removes a lone leading
    // slash but leaves "/" and "//x" as they are.
    const TextCase cases[] = {
        {"AppendPathName", [] { return AppendPathName("a/", "/b"); }, "a/b"},
        {"AppendPathName", [] { return AppendPathName("a", "b"); }, "a/b"},
        {"AppendPathName", [] { return AppendPathName("a/", "b"); }, "a/b"},
        {"AppendPathName", [] { return AppendPathName("a", "/b"); }, "a/b"},
        {"AppendPathName", [] { return AppendPathName("", "b"); }, "b"},
        {"AppendPathName", [] { return AppendPathName("a", ""); }, "a"},
        {"AppendPathName", [] { return AppendPathName("/", "/"); }, "/"},
        {"AppendPathNameExtension", [] { return AppendPathNameExtension("file", "txt"); }, "file.txt"},
        {"AppendPathNameExtension", [] { return AppendPathNameExtension("file", ""); }, "file"},
        {"DeletePathNameExtension", [] { return DeletePathNameExtension("dir.x/file"); }, "dir.x/file"},
        {"DeletePathNameExtension", [] { return DeletePathNameExtension("a.b.c"); }, "a.b"},
        {"DeletePathNameExtension", [] { return DeletePathNameExtension("noext"); }, "noext"},
        {"DeletePathNameExtension", [] { return DeletePathNameExtension("d/f.png"); }, "d/f"},
        {"GetPathExtension", [] { return GetPathExtension("a.tar.gz"); }, "gz"},
        {"GetPathExtension", [] { return GetPathExtension("dir.x/file"); }, ""},
        {"GetPathExtension", [] { return GetPathExtension("file."); }, ""},
        {"GetLastPathNameComponent", [] { return GetLastPathNameComponent("a/b/c.txt"); }, "c.txt"},
        {"GetLastPathNameComponent", [] { return GetLastPathNameComponent("c.txt"); }, "c.txt"},
        {"GetLastPathNameComponent", [] { return GetLastPathNameComponent("a/b/"); }, ""},
        {"GetParentFolder", [] { return GetParentFolder("a/b/c/"); }, "a/b"},
        {"GetParentFolder", [] { return GetParentFolder("/abc"); }, "/"},
        {"GetParentFolder", [] { return GetParentFolder("a//b"); }, "a"},
        {"GetParentFolder", [] { return GetParentFolder("abc"); }, ""},
        {"GetParentFolder", [] { return GetParentFolder("///"); }, ""},
        {"GetParentFolder", [] { return GetParentFolder("//x"); }, "/"},
        {"GetParentFolder", [] { return GetParentFolder(""); }, ""},
        {"StripFirstPathComponent", [] { return StripFirstPathComponent("a/b/c"); }, "b/c"},
        {"StripFirstPathComponent", [] { return StripFirstPathComponent("abc"); }, ""},
        {"StripLeadingSlash", [] { return StripLeadingSlash("/"); }, "/"},
        {"StripLeadingSlash", [] { return StripLeadingSlash("//x"); }, "//x"},
        {"StripLeadingSlash", [] { return StripLeadingSlash("/x/y"); }, "x/y"},
        {"StripLeadingSlash", [] { return StripLeadingSlash("x/y"); }, "x/y"},
        {"SkipPathPrefix",
         [] { return std::string(SkipPathPrefix("data//file", "data", 4, PrefixPosition::kAtStartOnly)); }, "file"},
        {"SkipPathPrefix",
         [] { return std::string(SkipPathPrefix("x/data/file", "data", 4, PrefixPosition::kAtStartOnly)); },
         "x/data/file"},
        {"SkipPathPrefix",
         [] { return std::string(SkipPathPrefix("x/data/file", "data", 4, PrefixPosition::kAnywhere)); }, "file"},
        {"SkipPathPrefix", [] { return std::string(SkipPathPrefix("/x/file", "data", 4, PrefixPosition::kAnywhere)); },
         "x/file"},
        {"ConvertBackslashes",
         [] {
             // Covers both overloads, which edit in place. Each backslash becomes one slash, so a
             // doubled one stays doubled and the length is unchanged. raw is an array because a
             // string literal must not be written to.
             std::string text = "a\\b\\\\c";
             ConvertBackslashes(text);
             char raw[] = "x\\y";
             ConvertBackslashes(raw);
             return text + "|" + raw;
         },
         "a/b//c|x/y"},
        {"TrimCharacters", [] { return TrimCharacters("  \tab c\t ", " \t"); }, "ab c"},
        {"TrimCharacters", [] { return TrimCharacters("xxxx", "x"); }, ""},
        {"TrimCharacters", [] { return TrimCharacters(" a ", ""); }, " a "},
        {"JoinWithSeparator",
         [] { return std::string(JoinWithSeparator(TempString("a"), ", ", TempString("b")).c_str()); }, "a, b"},
        {"JoinWithSeparator",
         [] { return std::string(JoinWithSeparator(TempString(""), ", ", TempString("b")).c_str()); }, "b"},
        {"JoinWithSeparator",
         [] { return std::string(JoinWithSeparator(TempString("a"), ", ", TempString("")).c_str()); }, "a"},
        {"ConcatStrings", [] { return ConcatStrings("ab", "cd") + ConcatStrings(std::string("e"), "f"); }, "abcdef"},
        {"IntToString", [] { return IntToString(-2147483647 - 1); }, "-2147483648"},
        {"UnsignedToString", [] { return UnsignedToString(4294967295u); }, "4294967295"},
        {"Int64ToString", [] { return Int64ToString(-9000000000LL); }, "-9000000000"},
        {"UInt64ToString", [] { return UInt64ToString(18446744073709551615ULL); }, "18446744073709551615"},
        {"DoubleToString", [] { return DoubleToString(0.5); }, "0.500000"},
        {"BytesToHexString",
         [] {
             // Two lowercase digits for each byte, high half first, with leading zeros kept: 0x0a
             // becomes "0a".
             const uint8_t bytes[] = {0x00, 0x0a, 0xf1, 0xff};
             return BytesToHexString(bytes, 4);
         },
         "000af1ff"},
    };
    for (const TextCase& test : cases)
        EXPECT_EQ(test.run(), test.expected) << test.function << " gave an unexpected result";
}

TEST(PathAndStringUtilityTest, Comparisons)
{
    EXPECT_TRUE(StartsWith("abc", ""));
    EXPECT_TRUE(StartsWith("abc", "ab"));
    EXPECT_FALSE(StartsWith("ab", "abc"));
    EXPECT_TRUE(StringEndsWith("file.png", 8, ".png", 4));
    EXPECT_FALSE(StringEndsWith("file.png", 8, ".PNG", 4));
    // The suffix is longer than the text. Lengths have to be compared first, since stepping back 4
    // from the end of 2 characters would read before the start.
    EXPECT_FALSE(StringEndsWith("ng", 2, ".png", 4));
    EXPECT_TRUE(StringEndsWithCaseInsensitive("file.png", 8, ".PNG", 4));
    EXPECT_FALSE(StringEndsWithCaseInsensitive("ng", 2, ".PNG", 4));
    EXPECT_EQ(CompareStrings("abc", "abc"), 0);
    // A text that is a prefix of the other sorts first.
    EXPECT_LT(CompareStrings("ab", "abc"), 0);
    // Bytes compare unsigned: 0xC3 sorts after 'z'.
    EXPECT_EQ(CompareStrings("\xC3", "z"), 0xC3 - 'z');
    EXPECT_EQ(StrICmp("HeLLo", "hello"), 0);
    // Shows that letters fold to lower case: '[' is 91 and 'a' is 97, giving -6. Folded to upper
    // case, 'A' is 65 and the sign would turn round.
    EXPECT_EQ(StrICmp("[", "a"), '[' - 'a');
    EXPECT_GT(StrICmp("b", "A"), 0);
    // Only ASCII letters fold.
    EXPECT_NE(StrICmp("\xC3\x84", "\xC3\xA4"), 0);
}

TEST(PathAndStringUtilityTest, Splitting)
{
    const struct
    {
        const char* text;
        // The largest number of pieces; the last one takes the rest unsplit. "a,,b,c" with 2 gives
        // "a" and "b,c", because empty pieces are skipped and not counted. Zero or less means no
        // limit, and 1 returns the text whole, outer commas included.
        int maximum;
        std::vector<std::string> expected;
    } rows[] = {
        {"a,,b,c", 2, {"a", "b,c"}},
        {"a,,b,c", 0, {"a", "b", "c"}},
        {"a,,b,c", -1, {"a", "b", "c"}},
        {",a,,b,c,", 1, {",a,,b,c,"}},
        {"", 1, {}},
        {",,,", 0, {}},
        {"a,b,c,d", 3, {"a", "b", "c,d"}},
        {"a,b,", 2, {"a", "b,"}},
        {"abc", 2, {"abc"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.text) + " / " + std::to_string(row.maximum));
        // The seed entry shows that SplitString appends to the vector and does not clear it.
        std::vector<std::string> pieces{"kept"};
        SplitString(row.text, ',', pieces, row.maximum);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), row.expected.begin(), row.expected.end());
        EXPECT_EQ(pieces, expected);
    }
    EXPECT_EQ(SplitNonEmpty("/a//b/", 6, '/'), (std::vector<std::string>{"a", "b"}));
    // The length bounds the text, so only the "a" of "a/b" is seen.
    EXPECT_EQ(SplitNonEmpty("a/b", 1, '/'), (std::vector<std::string>{"a"}));
}

TEST(PathAndStringUtilityTest, Numbers)
{
    const struct
    {
        const char* text;
        float value;
        // Characters used by the number. Exponents are not read: "-1.5e3" stops at the e, giving
        // -1.5 after 4 characters. A bare trailing dot is consumed ("3." uses 2), and text without
        // a number gives 0 and uses none.
        int consumed;
    } floats[] = {
        {"-1.5e3", -1.5f, 4}, {"+2", 2.0f, 2},  {"3.", 3.0f, 2},
        {".25x", 0.25f, 3},   {"abc", 0.0f, 0}, {"12.125", 12.125f, 6},
    };
    for (const auto& row : floats)
    {
        SCOPED_TRACE(row.text);
        // Starts at -1 so that the 0 expected for "abc" must have been written by the parser.
        int consumed = -1;
        EXPECT_FLOAT_EQ(ParseSimpleFloat(row.text, &consumed), row.value);
        EXPECT_EQ(consumed, row.consumed);
    }
    EXPECT_FLOAT_EQ(ParseSimpleFloat("7.5", nullptr), 7.5f);

    EXPECT_EQ(StringToInt("  -42abc"), -42);
    EXPECT_EQ(StringToInt("+7"), 7);
    EXPECT_EQ(StringToInt("x"), 0);
    // 2^32 needs more than 32 bits, so the result has to be 64-bit. Beyond that range the value
    // stops at INT64_MAX and does not wrap.
    EXPECT_EQ(StringToInt("4294967296"), 4294967296LL);
    EXPECT_EQ(StringToInt("99999999999999999999999"), INT64_MAX);
}

TEST(PathAndStringUtilityTest, VersionNumbers)
{
    const struct
    {
        const char* text;
        // Hex digits that read as decimal: two for the major number, one each for the second and
        // third, one for the release letter, three for the last number. "4.2.1b3" gives 04, 2, 1,
        // 6, 003. The letters map to D 2, a 4, b 6, f and R 8, p A. A missing letter counts as 8
        // and an unknown one as 0, and "p12345" keeps only 123.
        uint32_t packed;
    } rows[] = {
        {"4.2.1b3", 0x04216003u},
        {"4.2.1f12", 0x04218012u},
        {"4", 0x04008000u},
        {"12.0.0p100", 0x1200A100u},
        {"", 0u},
        {"2.6.1f3", 0x02618003u},
        {"5.0.0a1", 0x05004001u},
        {"5.0.0D1", 0x05002001u},
        {"5.0.0R", 0x05008000u},
        {"5.0.0x9", 0x05000009u},
        {"5.3", 0x05308000u},
        {"5.3.4p12345", 0x0534A123u},
        // Two-digit majors, 19 and 90 included: version 19 packs above version 2.
        {"19.1", 0x19108000u},
        {"19.4.2f1", 0x19428001u},
        {"90.1.1f1", 0x90118001u},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ParseVersionNumber(row.text), row.packed) << row.text;
    EXPECT_GT(ParseVersionNumber("19.1.0f1"), ParseVersionNumber("2.6.1f3"));
    // With equal numbers the letter's digit decides before the last number does: b (6) sorts below
    // f (8), and f below p (A), so b3 is older than f1.
    EXPECT_LT(ParseVersionNumber("4.2.1b3"), ParseVersionNumber("4.2.1f1"));
    EXPECT_LT(ParseVersionNumber("4.2.1f1"), ParseVersionNumber("4.2.1p1"));
}

TEST(PathAndStringUtilityTest, Hexadecimal)
{
    // The count is in bytes, not characters: 2 bytes use all four digits, in either case.
    uint8_t bytes[3] = {};
    HexToBytes("0A0a", 2, bytes);
    EXPECT_EQ(bytes[0], 10);
    EXPECT_EQ(bytes[1], 10);
    // The unchecked form does not reject other characters.
    HexToBytes("zz", 1, bytes);
    // Each character is turned into a number by arithmetic alone. 'z' is 122, so 122 - 87 = 35;
    // (35 << 4) + 35 = 595, and its low byte is 83.
    EXPECT_EQ(bytes[0], static_cast<uint8_t>(((('z' - 87) << 4) + ('z' - 87)) & 0xFF));

    const struct
    {
        const char* text;
        // The text must hold exactly two digits for each byte. For 3 bytes, 4, 5 or 7 digits are
        // refused, as are a space or a 'g' among six characters. Zero bytes with an empty text are
        // accepted.
        size_t byteCount;
        bool accepted;
    } checked[] = {
        {"00ffA1", 3, true},  {"00ffA", 3, false}, {"00ffA1b", 3, false}, {"0g0000", 3, false},
        {"00 f00", 3, false}, {"", 0, true},       {"00ff", 3, false},
    };
    for (const auto& row : checked)
    {
        SCOPED_TRACE(row.text);
        // 0x55 differs from every byte the accepted row writes, so a byte left alone can be told
        // from a written one.
        uint8_t out[3] = {0x55, 0x55, 0x55};
        EXPECT_EQ(HexToBytesChecked(row.text, row.byteCount, out), row.accepted);
        // The accepted row with zero bytes writes nothing, so there are no bytes to compare.
        if (row.accepted && row.byteCount == 3)
        {
            EXPECT_EQ(out[0], 0x00);
            EXPECT_EQ(out[1], 0xff);
            EXPECT_EQ(out[2], 0xa1);
        }
        if (!row.accepted)
        {
            EXPECT_EQ(out[0], 0x55) << "a rejected text leaves the output alone";
        }
    }
}

TEST(PathAndStringUtilityTest, FileTimeStamp)
{
    FileTimeStamp stamp;
    // The seconds are split at bit 32: the low half 0x56789ABC goes to lowSeconds and the 16 bits
    // above it, 0x1234, to highSeconds.
    stamp.FromSeconds(0x0000123456789ABCull);
    EXPECT_EQ(stamp.highSeconds, 0x1234);
    EXPECT_EQ(stamp.reserved, 0);
    EXPECT_EQ(stamp.lowSeconds, 0x56789ABCu);
    stamp.Clear();
    // The OR is zero only if all three fields are zero.
    EXPECT_EQ(stamp.highSeconds | stamp.reserved | stamp.lowSeconds, 0u);
}
}
