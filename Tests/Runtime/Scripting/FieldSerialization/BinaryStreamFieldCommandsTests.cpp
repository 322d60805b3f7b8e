/*
 * Checks the byte layout that the binary stream field commands write and what their readers make
 * of it. Most tests fill a script object, write it through a ScriptFieldPass, compare or alter the
 * bytes, then read them into a second object. Where the command list itself is under test, ListRun
 * runs a hand-made one instead. The commands have to be registered before a pass runs, which the
 * fixture does in SetUp. Besides round trips, the tests feed in streams of the other byte order
 * and damaged ones.
 */
#include "FieldSerializationTest.h"
#include "FieldSerializationTestClasses.h"
#include "Runtime/CoreServices/Math/AnimationCurve.h"
#include "Runtime/CoreServices/Math/RectOffset.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleFieldCommands.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/FieldSerialization/BinaryStreamFieldCommands.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandRunner.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandSet.h"
#include "Tests/Support/ScriptFieldPass.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
using FieldFixture::StreamFields;
using kestrum::test::Bytes;

// The kind picks the commands, so it has to match the transfer the pass is run with: a writer kind
// for WriteStreamed, a reader kind for ReadStreamed.
template<uint16_t kKind>
using ScriptFieldsOf = kestrum::test::ScriptFieldPass<kKind>;

// Runs a hand-made list on one instance.
struct ListRun
{
    // Made for one transfer kind, so writing and reading each need a list of their own, even for
    // the same fields.
    ScriptFieldCommandList list;
    ScriptingObjectPtr instance;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Transfer is a template so that one struct serves both writer and reader; each run covers
        // the single instance held above.
        RunScriptFieldCommands(list, &transfer, {1, instance, ScriptingObjectGetClass(instance)});
    }
};

class BinaryStreamFieldCommandsTest : public FieldSerializationTest
{
protected:
    void SetUp() override
    {
        FieldSerializationTest::SetUp();
        // Comes after the base fixture's SetUp and before the test body, which builds passes and
        // looks up command sets by kind.
        RegisterBinaryStreamFieldCommands();
    }
    static StreamFields* NewFields()
    {
        // No constructor is invoked here. The tests count on fields they do not set being zero or
        // null, and the expected bytes show them as zeros and empty counts.
        return static_cast<StreamFields*>(ScriptingObjectNew(&StreamFields::CorvaneStaticClass()));
    }
};

// Every field form in its place: 1-byte values aligned, a long straight after an aligned byte,
// strings aligned, byte and char arrays aligned once, string elements each aligned.
TEST_F(BinaryStreamFieldCommandsTest, FieldsAreWrittenInTheStreamLayoutAndReadBack)
{
    StreamFields* fields = NewFields();
    const uint8_t two = 2;
    // Copied as a raw byte, because assigning 2 to a bool would store 1. The stream has to carry
    // the byte unchanged.
    memcpy(&fields->flag, &two, 1);
    fields->small = 7;
    fields->whole = 0x01020304;
    fields->small2 = 9;
    fields->wide = 0x1122334455667788;
    fields->text = corvane::String::New("abc");
    fields->bytes = corvane::Array<uint8_t>::New(5);
    for (int i = 0; i < 5; ++i)
        (*fields->bytes)[i] = static_cast<uint8_t>(i + 1);
    fields->letters = corvane::Array<char16_t>::New(3);
    for (int i = 0; i < 3; ++i)
        (*fields->letters)[i] = static_cast<char16_t>(u'a' + i);
    fields->texts = corvane::Array<corvane::String*>::New(2);
    (*fields->texts)[0] = corvane::String::New("a");
    (*fields->texts)[1] = corvane::String::New("bc");
    fields->last = -1;

    ScriptFieldsOf<kTransferStreamedWriter> writing{fields};
    const Bytes bytes = kestrum::test::WriteStreamed(writing);
    // Numbers are stored low byte first. A count gives elements, not bytes: letters stores 3, then
    // 6 bytes of characters and 2 of padding, while bytes stores 5, then 5 bytes and 3 of padding.
    const Bytes expected = {
        0x02, 0,    0,    0,                                                                      // flag holding 2
        0x07, 0,    0,    0,                                                                      // small
        0x04, 0x03, 0x02, 0x01,                                                                   // whole
        0x09, 0,    0,    0,                                                                      // small2
        0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11,                                           // wide
        3,    0,    0,    0,    'a',  'b',  'c',  0,                                              // text
        0,    0,    0,    0,                                                                      // missing: ""
        5,    0,    0,    0,    1,    2,    3,    4,    5,   0, 0, 0,                             // bytes
        3,    0,    0,    0,    'a',  0,    'b',  0,    'c', 0, 0, 0,                             // letters
        2,    0,    0,    0,    1,    0,    0,    0,    'a', 0, 0, 0, 2, 0, 0, 0, 'b', 'c', 0, 0, // texts
        0,    0,    0,    0,    // numbers: null as empty
        0xFF, 0xFF, 0xFF, 0xFF, // last
    };
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(fields->missing, nullptr) << "writing leaves null fields alone";

    StreamFields* read = NewFields();
    ScriptFieldsOf<kTransferStreamedReader> reading{read};
    // ReadStreamed returns how much was consumed. Equality with the whole size shows that the
    // reader steps over the same padding as the writer puts in.
    EXPECT_EQ(kestrum::test::ReadStreamed<StreamedReader>(reading, bytes), bytes.size());
    uint8_t flagByte = 0;
    // Copied out as a byte too, since evaluating a bool that holds 2 is undefined.
    memcpy(&flagByte, &read->flag, 1);
    EXPECT_EQ(flagByte, 2);
    EXPECT_EQ(read->small, 7);
    EXPECT_EQ(read->whole, 0x01020304);
    EXPECT_EQ(read->wide, 0x1122334455667788);
    EXPECT_EQ(read->text->ToUtf8(), "abc");
    ASSERT_NE(read->missing, nullptr) << "a string is never left null";
    EXPECT_EQ(read->missing->GetLength(), 0);
    ASSERT_NE(read->bytes, nullptr);
    EXPECT_EQ((*read->bytes)[4], 5);
    EXPECT_EQ((*read->letters)[2], u'c');
    EXPECT_EQ((*read->texts)[1]->ToUtf8(), "bc");
    ASSERT_NE(read->numbers, nullptr) << "a null array reads back as an empty one";
    EXPECT_EQ(read->numbers->GetLength(), 0u);
    EXPECT_EQ(read->last, -1);
}

// String fields read one after another, longer and shorter than the one before, each whole and
// nothing of another.
TEST_F(BinaryStreamFieldCommandsTest, EachStringFieldReadsItsOwnTextWhateverCameBefore)
{
    // 102,400 characters, so that a buffer shared between fields has to grow for this text and
    // must not leak any of it into the short one beside it.
    const std::string longText(100 * 1024, 'k');
    // text comes before missing in the stream, so each row is a sequence: long then short, empty
    // then long, and the very long text in either place.
    const struct
    {
        std::string text;
        std::string missing;
    } cases[] = {
        {"abcdef", "xy"},
        {"", "a longer text"},
        {longText, "q"},
        {"z", longText + "!"},
    };
    for (const auto& test : cases)
    {
        // Only the first 16 characters go into the trace, which keeps the very long text out of a
        // failure message.
        SCOPED_TRACE(test.missing.substr(0, 16));
        StreamFields* fields = NewFields();
        fields->text = corvane::String::New(test.text.c_str());
        fields->missing = corvane::String::New(test.missing.c_str());
        ScriptFieldsOf<kTransferStreamedWriter> writing{fields};
        const Bytes bytes = kestrum::test::WriteStreamed(writing);
        StreamFields* read = NewFields();
        ScriptFieldsOf<kTransferStreamedReader> reading{read};
        // A string that took too much or too little would also shift everything after it, so the
        // consumed size is checked along with the texts.
        EXPECT_EQ(kestrum::test::ReadStreamed<StreamedReader>(reading, bytes), bytes.size());
        ASSERT_NE(read->text, nullptr);
        ASSERT_NE(read->missing, nullptr);
        EXPECT_EQ(read->text->ToUtf8(), test.text);
        EXPECT_EQ(read->missing->ToUtf8(), test.missing);
    }
}

TEST_F(BinaryStreamFieldCommandsTest, TheSwappedReaderReversesEveryWideValue)
{
    // Fields left unset still take up room: an empty string or array is a four-byte zero count.
    // The offsets below depend on exactly which fields are filled here.
    StreamFields* fields = NewFields();
    fields->whole = 0x01020304;
    fields->wide = 0x1122334455667788;
    fields->texts = corvane::Array<corvane::String*>::New(1);
    (*fields->texts)[0] = corvane::String::New("xy");
    fields->numbers = corvane::Array<int32_t>::New(2);
    (*fields->numbers)[0] = 0x0A0B0C0D;
    fields->last = 0x7F;
    ScriptFieldsOf<kTransferStreamedWriter> writing{fields};
    Bytes bytes = kestrum::test::WriteStreamed(writing);

    // The same data as a machine of the other byte order writes it.
    auto reverse = [&](size_t at, size_t width) { std::reverse(bytes.begin() + at, bytes.begin() + at + width); };
    // whole lies at 8 and wide at 16. The one-byte values at 0, 4 and 12 have no byte order and
    // stay as they are.
    reverse(8, 4);
    reverse(16, 8);
    // These are the counts of text, missing, bytes, letters and texts at 24 to 40, the length of
    // the one string at 44, the count of numbers at 52, its elements at 56 and 60, and last at 64.
    // Offset 48 is left out because it holds the characters "xy" and their padding, which both
    // byte orders store alike.
    for (size_t at : {24u, 28u, 32u, 36u, 40u, 44u, 52u, 56u, 60u, 64u})
        reverse(at, 4);
    StreamFields* read = NewFields();
    ScriptFieldsOf<kTransferSwappedStreamedReader> reading{read};
    EXPECT_EQ(kestrum::test::ReadStreamed<SwappedStreamedReader>(reading, bytes), bytes.size());
    EXPECT_EQ(read->whole, 0x01020304);
    EXPECT_EQ(read->wide, 0x1122334455667788);
    EXPECT_EQ((*read->texts)[0]->ToUtf8(), "xy");
    // Asserted before indexing, as a count read in the wrong order would make the element access
    // below meaningless.
    ASSERT_EQ(read->numbers->GetLength(), 2u);
    EXPECT_EQ((*read->numbers)[0], 0x0A0B0C0D);
    EXPECT_EQ(read->last, 0x7F);
}

// A damaged count is refused before anything is sized: the array reads as empty and the stream is
// marked corrupted.
TEST_F(BinaryStreamFieldCommandsTest, AHostileCountReadsAsEmptyWithoutAHugeAllocation)
{
    StreamFields* fields = NewFields();
    fields->last = 5;
    ScriptFieldsOf<kTransferStreamedWriter> writing{fields};
    Bytes bytes = kestrum::test::WriteStreamed(writing);
    // numbers' count sits before the last field.
    const size_t countAt = bytes.size() - 8;
    // With no string or array filled, the stream is 52 bytes: last sits at 48 and the count of
    // numbers at 44. Four 0xFF bytes turn that count into 0xFFFFFFFF, which is -1 as a signed
    // number.
    for (size_t i = 0; i < 4; ++i)
        bytes[countAt + i] = 0xFF;
    StreamFields* read = NewFields();
    read->last = 3;
    ScriptFieldsOf<kTransferStreamedReader> reading{read};
    bool outOfBounds = false;
    // The consumed size is not compared here; the damage shows in the flag, which starts false so
    // that only this read can set it.
    kestrum::test::ReadStreamed<StreamedReader>(reading, bytes, kNoTransferOptions, MemoryLabel::BaseObject,
                                                kestrum::test::kTestBlockSize, &outOfBounds);
    ASSERT_NE(read->numbers, nullptr);
    EXPECT_EQ(read->numbers->GetLength(), 0u);
    EXPECT_TRUE(outOfBounds);
}

// The engine's wrapped types: a null field is written as a new default curve that stays in the
// field; a null offset element is written as zeros and stays null; reading creates the wrappers.
TEST_F(BinaryStreamFieldCommandsTest, WrappedTypesAreWrittenInTheirOwnLayout)
{
    using FieldFixture::WrappedHolder;
    ScriptingClassPtr holderClass = &WrappedHolder::CorvaneStaticClass();
    // Builds the same two commands for either direction; only the command set picked by kind
    // differs. The order of the Append calls is the order in the stream, so writer and reader
    // agree that the curve comes before the offsets.
    auto makeList = [&](uint16_t kind) {
        ScriptFieldCommandList list;
        const ScriptFieldCommandSet& commands = *GetScriptFieldCommandSet(TransferKindNumber(kind));
        ScriptFieldCommand curve = {};
        DescribeScriptField(curve.description, ScriptingClassGetFieldFromName(holderClass, "curve"));
        // Names the wrapper class that the command has to create when the field is null, as it is
        // for the writer here and for the reader later.
        curve.description.elementClass = &FieldFixture::CurveBox::CorvaneStaticClass();
        curve.command = commands.field[kValueCommandAnimationCurve];
        list.Append(curve);
        ScriptFieldCommand offsets = {};
        DescribeScriptField(offsets.description, ScriptingClassGetFieldFromName(holderClass, "offsets"));
        offsets.description.elementClass = &FieldFixture::OffsetBox::CorvaneStaticClass();
        // An array needs two commands: this one handles the array as a whole, and elementCommand
        // handles each element.
        offsets.command = commands.array;
        offsets.elementCommand = commands.arrayElements[kValueCommandRectOffset];
        list.Append(offsets);
        return list;
    };
    auto* holder = static_cast<WrappedHolder*>(ScriptingObjectNew(holderClass));
    // Only element 1 is filled below. Element 0 stays null to show that it is written as zeros.
    holder->offsets = corvane::Array<FieldFixture::OffsetBox*>::New(2);
    auto* offset =
        static_cast<FieldFixture::OffsetBox*>(ScriptingObjectNew(&FieldFixture::OffsetBox::CorvaneStaticClass()));
    // The constructor has to run before the next line, which writes a RectOffset through m_Ptr.
    ScriptingObjectInvokeDefaultConstructor(offset);
    *static_cast<RectOffset*>(offset->m_Ptr) = {1, 2, 3, 4};
    (*holder->offsets)[1] = offset;
    ListRun writing{makeList(kTransferStreamedWriter), holder};
    const Bytes bytes = kestrum::test::WriteStreamed(writing);
    ASSERT_NE(holder->curve, nullptr) << "the writer fills the null field";
    EXPECT_EQ((*holder->offsets)[0], nullptr);
    // The expected bytes take their values from a fresh curve, so they follow the class's defaults
    // instead of repeating them.
    const AnimationCurve defaults;
    const int32_t pre = defaults.GetPreInfinityInternal();
    // 52 bytes in all: 16 for the curve (a zero word, two infinity words that both equal pre, the
    // rotation order), the element count 2, 16 zeros for the null element, then 1, 2, 3 and 4 as
    // ints. Each cast fills one byte of a four-byte word, so the comparison holds for default
    // values from 0 to 255.
    const Bytes expected = {0,
                            0,
                            0,
                            0,
                            static_cast<uint8_t>(pre),
                            0,
                            0,
                            0,
                            static_cast<uint8_t>(pre),
                            0,
                            0,
                            0,
                            static_cast<uint8_t>(defaults.GetRotationOrder()),
                            0,
                            0,
                            0,
                            2,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            1,
                            0,
                            0,
                            0,
                            2,
                            0,
                            0,
                            0,
                            3,
                            0,
                            0,
                            0,
                            4,
                            0,
                            0,
                            0};
    EXPECT_EQ(bytes, expected);

    auto* read = static_cast<WrappedHolder*>(ScriptingObjectNew(holderClass));
    ListRun reading{makeList(kTransferStreamedReader), read};
    EXPECT_EQ(kestrum::test::ReadStreamed<StreamedReader>(reading, bytes), bytes.size());
    ASSERT_NE(read->curve, nullptr);
    ASSERT_NE(read->offsets, nullptr);
    ASSERT_NE((*read->offsets)[1], nullptr);
    // bottom was set from the last of the four numbers, so a 4 here shows that all four were read
    // in order.
    EXPECT_EQ(static_cast<RectOffset*>((*read->offsets)[1]->m_Ptr)->bottom, 4);
    // Kept as the last step, because the checks above still read through the m_Ptr of a box.
    FieldFixture::ClearNativeBoxes();
}
}

namespace
{
// Copies the bytes out, so the offset need not be aligned for Value. There is no range check: at
// plus the size of Value must lie within the bytes, which the caller ensures by asserting the
// stream's size first.
template<class Value>
Value ValueAt(const Bytes& bytes, size_t at)
{
    Value value{};
    memcpy(&value, bytes.data() + at, sizeof(Value));
    return value;
}

// A style goes as its name (aligned twice), eight states of background and colour, four offsets,
// the font, three ints, two switch bytes (aligned), two ints, the content offset, two floats and
// two switch bytes (aligned). Reading fills a new style, turns any non-zero switch byte into true
// and tells the style it was loaded.
TEST_F(BinaryStreamFieldCommandsTest, AGUIStyleGoesInItsLayoutAndIsToldWhenRead)
{
    using FieldFixture::StyleBox;
    using FieldFixture::StyleHolder;
    // Has to be in place before styles are made and stays until the test ends, after the last use
    // of either holder.
    FieldFixture::StyleModuleScope styleModule;
    RegisterGUIStyleFieldCommands();
    auto* holder = static_cast<StyleHolder*>(ScriptingObjectNew(&StyleHolder::CorvaneStaticClass()));
    holder->size = 9;
    holder->style = static_cast<StyleBox*>(ScriptingObjectNew(&StyleBox::CorvaneStaticClass()));
    // As with the offsets, the constructor comes first because the next line follows m_Ptr.
    ScriptingObjectInvokeDefaultConstructor(holder->style);
    GUIStyle& style = *static_cast<GUIStyle*>(holder->style->m_Ptr);
    style.m_Name = "ab";
    style.m_Normal.m_Background = 77;
    style.m_OnFocused.m_TextColor.a = 0.5f;
    style.m_Border.left = 3;
    style.m_Font = 55;
    style.m_FontSize = 12;
    style.m_WordWrap = true;
    style.m_RichText = false;
    style.m_ContentOffset.x = 1.5f;
    style.m_StretchHeight = true;

    ScriptFieldsOf<kTransferStreamedWriter> writing{holder};
    Bytes bytes = kestrum::test::WriteStreamed(writing);
    // The sum is 4 for size, 8 for the name, 8 * 28 for the states, 4 * 16 for the offsets, 12 for
    // the font, 12 for three ints, 4 for switches, 8 for two ints, 8 for the content offset, 8 for
    // two floats and 4 for switches: 356. Asserted, since the checks below index by fixed offsets.
    ASSERT_EQ(bytes.size(), 356u);
    EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 12), (Bytes{2, 0, 0, 0, 'a', 'b', 0, 0}));
    // A reference takes 12 bytes, so the background 77 at 12 is followed by zero words at 16 and
    // 20, and the font 55 at 300 by one at 304. The states end at 12 + 224 = 236, where the
    // border's left value begins; the font size follows the font at 312.
    const struct
    {
        size_t at;
        int32_t value;
    } ints[] = {{0, 9}, {12, 77}, {16, 0}, {20, 0}, {236, 3}, {300, 55}, {304, 0}, {312, 12}};
    for (const auto& expected : ints)
    {
        SCOPED_TRACE(expected.at);
        EXPECT_EQ(ValueAt<int32_t>(bytes, expected.at), expected.value);
    }
    // Skips seven whole states, then the last one's 12-byte background and the three floats before
    // alpha: 12 + 196 + 12 + 12 = 232.
    EXPECT_EQ(ValueAt<float>(bytes, 12 + 7 * 28 + 12 + 12), 0.5f) << "the last state's text colour alpha";
    // Word wrap is 1 and rich text 0, followed by two bytes of padding.
    EXPECT_EQ(Bytes(bytes.begin() + 324, bytes.begin() + 328), (Bytes{1, 0, 0, 0}));
    EXPECT_EQ(ValueAt<float>(bytes, 336), 1.5f);
    // The first 1 is the stretch width, which this test leaves at its default; the second is the
    // stretch height set above.
    EXPECT_EQ(Bytes(bytes.begin() + 352, bytes.end()), (Bytes{1, 1, 0, 0}));

    // Byte 325 is the rich text switch, written as 0. With 2 in its place, the reader has to turn
    // it into a proper true.
    bytes[325] = 2;
    auto* read = static_cast<StyleHolder*>(ScriptingObjectNew(&StyleHolder::CorvaneStaticClass()));
    ScriptFieldsOf<kTransferStreamedReader> reading{read};
    EXPECT_EQ(kestrum::test::ReadStreamed<StreamedReader>(reading, bytes), bytes.size());
    ASSERT_NE(read->style, nullptr);
    const GUIStyle& loaded = *static_cast<GUIStyle*>(read->style->m_Ptr);
    EXPECT_EQ(loaded.m_Name, "ab");
    EXPECT_EQ(loaded.m_Normal.m_Background, 77);
    EXPECT_EQ(loaded.m_OnFocused.m_TextColor.a, 0.5f);
    EXPECT_EQ(loaded.m_Border.left, 3);
    EXPECT_EQ(loaded.m_Font, 55);
    EXPECT_TRUE(loaded.m_WordWrap);
    EXPECT_TRUE(loaded.m_RichText) << "a stored 2 reads as true";
    EXPECT_EQ(loaded.m_ContentOffset.x, 1.5f);
    EXPECT_TRUE(loaded.m_StretchWidth);
    EXPECT_TRUE(loaded.m_StretchHeight);
    // The box counts its load notifications; one read must give exactly one.
    EXPECT_EQ(read->style->calls, 1);
}
}

namespace
{
// The other byte order's reader keeps a 32-bit colour's bytes in their data order and reverses a
// mask as one word, single and in arrays.
TEST_F(BinaryStreamFieldCommandsTest, TheSwappedReaderKeepsColourBytesAndReversesMasks)
{
    using FieldFixture::SwapFields;
    // Both arrays have a count of 1 stored high byte first. The same four data bytes serve as
    // colour and as mask: the colour keeps r = 1 to a = 4, while the mask becomes 0x01020304,
    // where a reader of low byte first would get 0x04030201.
    const Bytes bytes = {
        1, 2, 3, 4,             // tint
        1, 2, 3, 4,             // mask
        0, 0, 0, 1, 1, 2, 3, 4, // tints: one element
        0, 0, 0, 1, 1, 2, 3, 4, // masks: one element
    };
    auto* read = static_cast<SwapFields*>(ScriptingObjectNew(&SwapFields::CorvaneStaticClass()));
    ScriptFieldsOf<kTransferSwappedStreamedReader> reading{read};
    EXPECT_EQ(kestrum::test::ReadStreamed<SwappedStreamedReader>(reading, bytes), bytes.size());
    EXPECT_EQ(read->tint.r, 1);
    EXPECT_EQ(read->tint.a, 4);
    EXPECT_EQ(read->mask.m_Mask, 0x01020304);
    ASSERT_NE(read->tints, nullptr);
    ASSERT_EQ(read->tints->GetLength(), 1u);
    EXPECT_EQ((*read->tints)[0].g, 2);
    EXPECT_EQ((*read->tints)[0].b, 3);
    ASSERT_EQ(read->masks->GetLength(), 1u);
    EXPECT_EQ((*read->masks)[0].m_Mask, 0x01020304);
}

// Damaged streams: a negative string length, data cut inside an array or a string. The damaged
// value reads as empty (a cut array is empty, not zeros of the stored count), every later field as
// 0, "" or empty, and the damage is reported once.
TEST_F(BinaryStreamFieldCommandsTest, DamagedStreamsReadAsEmptyValuesAndAreReportedOnce)
{
    // Fills text and bytes only, which puts the length of text at 24, its characters at 28,
    // missing at 32, the count of bytes at 36 and its data at 40. The other three arrays are empty
    // counts at 48 to 56, and last is at 60.
    StreamFields* fields = NewFields();
    fields->text = corvane::String::New("abc");
    fields->bytes = corvane::Array<uint8_t>::New(5);
    fields->last = 5;
    ScriptFieldsOf<kTransferStreamedWriter> writing{fields};
    const Bytes written = kestrum::test::WriteStreamed(writing);
    // The cut and patch offsets in the table hold only for this layout, so a change of size stops
    // the test here.
    ASSERT_EQ(written.size(), 64u);
    // Keeping 40 bytes ends the stream just after the count 5 of the byte array, with none of its
    // data. Keeping 30 leaves the string length 3 with only two characters. A patchAt of 0 means
    // that nothing is patched.
    const struct
    {
        const char* name;
        size_t keep;
        size_t patchAt;
        int32_t patch;
        const char* text;
    } cases[] = {
        {"negative string length", written.size(), 24, -5, ""},
        {"cut inside the byte array", 40, 0, 0, "abc"},
        {"cut inside the string", 30, 0, 0, ""},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        Bytes bytes(written.begin(), written.begin() + static_cast<ptrdiff_t>(test.keep));
        if (test.patchAt != 0)
            memcpy(bytes.data() + test.patchAt, &test.patch, sizeof(test.patch));
        // Cleared for each case, so that the count of 1 below covers this read alone.
        m_Console.Clear();
        StreamFields* read = NewFields();
        // Set to something other than 0, so that a 0 afterwards proves the reader wrote the field
        // instead of skipping it.
        read->last = 9;
        ScriptFieldsOf<kTransferStreamedReader> reading{read};
        bool outOfBounds = false;
        kestrum::test::ReadStreamed<StreamedReader>(reading, bytes, kNoTransferOptions, MemoryLabel::BaseObject,
                                                    kestrum::test::kTestBlockSize, &outOfBounds);
        EXPECT_TRUE(outOfBounds);
        EXPECT_EQ(m_Console.Count("is corrupted"), 1);
        ASSERT_NE(read->text, nullptr);
        // In the second case the string lies wholly before the cut, so "abc" has to survive;
        // damage affects only the value it hits and those after it.
        EXPECT_EQ(read->text->ToUtf8(), test.text);
        ASSERT_NE(read->missing, nullptr);
        ASSERT_NE(read->bytes, nullptr);
        EXPECT_EQ(read->bytes->GetLength(), 0u);
        ASSERT_NE(read->texts, nullptr);
        EXPECT_EQ(read->texts->GetLength(), 0u);
        EXPECT_EQ(read->last, 0);
    }
}
}
