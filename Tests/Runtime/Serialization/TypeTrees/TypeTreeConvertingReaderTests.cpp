/*
 * Checks that data stored with one layout can be read into another by means of the type tree that
 * describes the stored bytes. An old value is written, its tree is built, and the reader then
 * looks up each field the current type asks for by name. The tests cover fields that were renamed,
 * dropped, retyped, reordered or given a new version, as well as reversed byte order and
 * references. A field that can't be read keeps its value, so starting values that differ from the
 * stored ones show whether a read took place.
 */
#include "Runtime/Serialization/TypeTrees/TypeTreeConvertingReader.h"

#include "Runtime/CoreServices/Math/AnimationCurve.h"
#include "Runtime/Serialization/Transfer/MathSerializeTraits.h"
#include "Runtime/Serialization/TypeTrees/BasicTypeConversions.h"
#include "Runtime/Serialization/TypeTrees/FieldRenameRegistry.h"
#include "Runtime/TextRendering/CharacterInfo.h"
#include "Tests/Runtime/Serialization/TransferTestTypes.h"
#include "Tests/Support/FakePersistentManager.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Conversions between basic types live in a table shared by all readers. It is filled before each
// test and cleared afterwards, so that no test depends on what an earlier one registered.
class ConvertingReaderTest : public ::testing::Test
{
protected:
    void SetUp() override { RegisterBasicTypeConversions(); }
    void TearDown() override { TypeTreeConvertingReader::ClearConverters(); }

    // Writes the old value and reads it into the new one by the old value's tree.
    template<class Old, class New>
    uint64_t Convert(Old& old, New& current, const char* typeName, uint32_t options = kNoTransferOptions,
                     TypeTreeConvertingReader* reader = nullptr)
    {
        // The options reach only the read, not the write. A test that needs them in the stored
        // bytes too must write m_Bytes itself. Bytes and tree stay in members so that a test can
        // inspect them or read them again after the call.
        m_Bytes = WriteStreamed(old);
        m_Stored = BuildTypeTree(old, typeName);
        return ReadConverting(current, m_Stored, m_Bytes, typeName, options, MemoryLabel::BaseObject, reader);
    }

    Bytes m_Bytes;
    TypeTree m_Stored;
};

// A camera layout from before the projection flag was renamed.
struct OldCamera
{
    float near = 0.5f;
    uint8_t orthographic = 1;
    static const char* GetTypeString() { return "Camera"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(near, "near clip plane");
        transfer.Transfer(orthographic, "is ortho graphic");
        transfer.Align();
    }
};

struct NewCamera
{
    float near = 0.0f;
    uint8_t orthographic = 0;
    float far = 1000.0f;
    static const char* GetTypeString() { return "Camera"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(near, "near clip plane");
        transfer.Transfer(orthographic, "orthographic");
        transfer.Align();
        transfer.Transfer(far, "far clip plane");
    }
};

// The stored name is found through the rename registered for Camera, and far has no stored node,
// so it keeps 1000. The returned position is 4 + 1 = 5 although the stored object is padded to 8
// bytes: Align doesn't carry the reader over the padding at the end.
TEST_F(ConvertingReaderTest, RenamedFieldIsReadAndAbsentFieldKeepsItsValue)
{
    OldCamera old;
    NewCamera current;
    // The stream stops behind the last field read; the object's end is the caller's check.
    EXPECT_EQ(Convert(old, current, "Camera"), 5u);
    EXPECT_EQ(current.near, 0.5f);
    EXPECT_EQ(current.orthographic, 1);
    EXPECT_EQ(current.far, 1000.0f);
}

// The name passed to the read decides which renames apply, not the Camera that GetTypeString
// returns. near is still read because its stored name matches without a rename.
TEST_F(ConvertingReaderTest, RenameIsLookedUpUnderTheExpectedClass)
{
    OldCamera old;
    NewCamera current;
    // The same data stored as another class: no rename applies.
    Convert(old, current, "Light");
    EXPECT_EQ(current.near, 0.5f);
    EXPECT_EQ(current.orthographic, 0);
}

struct Numbers
{
    int32_t count = 7;
    float scale = 2.5f;
    int64_t huge = -5;
    static const char* GetTypeString() { return "Numbers"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(count, "count");
        transfer.Transfer(scale, "scale");
        transfer.Transfer(huge, "huge");
    }
};

// Every field now has another type: count became a float, scale an int, huge an int.
struct RetypedNumbers
{
    float count = -1.0f;
    int32_t scale = -1;
    int32_t huge = -1;
    static const char* GetTypeString() { return "Numbers"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(count, "count");
        transfer.Transfer(scale, "scale");
        transfer.Transfer(huge, "huge");
    }
};

// A type mismatch without a conversion isn't an error: the field is left alone and the read goes
// on. The starting value -1 differs from the stored 7, 2.5 and -5, so it can't be mistaken for a
// converted value.
TEST_F(ConvertingReaderTest, BasicTypesConvertWhereAConversionExists)
{
    Numbers old;
    RetypedNumbers current;
    Convert(old, current, "Numbers");
    EXPECT_EQ(current.count, 7.0f) << "int reads as float";
    EXPECT_EQ(current.scale, -1) << "float has no conversion to int";
    EXPECT_EQ(current.huge, -1) << "a stored SInt64 has no conversions";
}

struct ReversedNumbers
{
    int32_t count = 0;
    float scale = 0.0f;
    int64_t huge = 0;
    static const char* GetTypeString() { return "Numbers"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(huge, "huge");
        transfer.Transfer(scale, "scale");
        transfer.Transfer(count, "count");
    }
};

// The stored order is count at 0, scale at 4 and huge at 8. The first request goes straight to
// position 8, so the reader must be able to turn back for the other two.
TEST_F(ConvertingReaderTest, FieldsAskedForInReverseOrderAreAllFound)
{
    Numbers old;
    ReversedNumbers current;
    Convert(old, current, "Numbers");
    EXPECT_EQ(current.count, 7);
    EXPECT_EQ(current.scale, 2.5f);
    EXPECT_EQ(current.huge, -5);
}

// Skips needed to read a stored array of n string-holding entries in order.
uint64_t SkipsToReadEntries(size_t count)
{
    Holder<std::vector<NamedEntry>> stored;
    for (size_t i = 0; i < count; ++i)
    {
        NamedEntry entry;
        // Names of growing length keep an element's position from being computed as index times
        // size. One letter takes 4 + 1 + 3 padding + 4 = 12 bytes, five letters take 4 + 5 + 3 + 4
        // = 16, so the reader has to walk over the elements.
        entry.name = std::string(i + 1, 'n').c_str();
        entry.value = static_cast<int32_t>(i * 10);
        stored.value.push_back(entry);
    }
    const Bytes bytes = WriteStreamed(stored);
    const TypeTree tree = BuildTypeTree(stored, "Holder");
    Holder<std::vector<NamedEntry>> read;
    // The reader is created here and passed in, because its skip count is needed after the read.
    TypeTreeConvertingReader reader;
    ReadConverting(read, tree, bytes, "Holder", kNoTransferOptions, MemoryLabel::BaseObject, &reader);
    EXPECT_EQ(read.value.size(), count);
    for (size_t i = 0; i < read.value.size(); ++i)
    {
        EXPECT_EQ(read.value[i].name.size(), i + 1);
        EXPECT_EQ(read.value[i].value, static_cast<int32_t>(i * 10));
    }
    return reader.GetSkippedNodeCount();
}

// Taking differences removes the cost that doesn't depend on the number of elements. If the reader
// started again from the first element for each one, the later elements would cost more, and going
// from four to eight would take more than four times the step from two to three.
TEST_F(ConvertingReaderTest, VariableElementsReadInOrderAreEachSkippedOnce)
{
    const uint64_t two = SkipsToReadEntries(2);
    const uint64_t three = SkipsToReadEntries(3);
    const uint64_t four = SkipsToReadEntries(4);
    const uint64_t eight = SkipsToReadEntries(8);
    const uint64_t perElement = three - two;
    EXPECT_EQ(four - three, perElement);
    EXPECT_EQ(eight - four, 4 * perElement) << "reading in order costs the same for every element";
}

struct Values
{
    std::vector<float> values{0.0f, 0.0f};
    static const char* GetTypeString() { return "Values"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(values, "m_Curve");
    }
};

// Without a size node there is no count in the stream, so the vector's own two elements set it.
// Two of the three stored floats are read and 3.5 is left over.
TEST_F(ConvertingReaderTest, MissingSizeKeepsTheCountPassedIn)
{
    // A stored array without its "size" node: "data" floats follow directly.
    const TypeTreeNode nodes[] = {
        {1, 0, 0, kCommonStringFlag + kCommonBase, 0, -1, 0, 0},
        {1, 1, 0, kCommonStringFlag + kCommonVector, kCommonStringFlag + 308 /* m_Curve */, -1, 1, 0},
        {1, 2, 1, kCommonStringFlag + kCommonArray, kCommonStringFlag + kCommonArray, -1, 2, 0},
        {1, 3, 0, kCommonStringFlag + kCommonFloat, kCommonStringFlag + kCommonData, 4, 3, 0},
    };
    TypeTree stored;
    stored.Assign(nodes, 4, "", 0);
    const float floats[] = {1.5f, 2.5f, 3.5f};
    const Bytes bytes(reinterpret_cast<const uint8_t*>(floats), reinterpret_cast<const uint8_t*>(floats) + 12);

    Values read;
    ReadConverting(read, stored, bytes, "Values");
    EXPECT_EQ(read.values, (std::vector<float>{1.5f, 2.5f}));
}

// A glyph stored with "width" instead of "advance", at the given version.
template<int kVersion>
struct OldGlyph
{
    uint32_t index = 65;
    Rectf uv = Rectf(0, 0, 0.5f, 0.5f);
    Rectf vert = Rectf(0, 0, 11.0f, 14.0f);
    // Differs from the 11 in vert.width, so the value that ends up in advance shows which of the
    // two it was taken from.
    float width = 3.0f;
    bool flipped = false;

    static const char* GetTypeString() { return "CharacterInfo"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(kVersion);
        transfer.Transfer(index, "index");
        transfer.Transfer(uv, "uv");
        transfer.Transfer(vert, "vert");
        transfer.Transfer(width, "width");
        transfer.Transfer(flipped, "flipped");
        transfer.Align();
    }
};

// Version 1 glyphs get their advance from vert.width, which gives 11 and 7, and their stored width
// of 3 is passed over. From version 2 glyphs the same field is read through the rename from width,
// which gives 3.
TEST_F(ConvertingReaderTest, OldGlyphsTakeTheirAdvanceFromTheVertexWidth)
{
    Holder<std::vector<OldGlyph<1>>> old;
    old.value.resize(3);
    old.value[1].vert.width = 7.0f;
    old.value[2].index = 67;
    Holder<std::vector<CharacterInfo>> read;
    Convert(old, read, "Holder");
    ASSERT_EQ(read.value.size(), 3u);
    EXPECT_EQ(read.value[0].advance, 11.0f);
    EXPECT_EQ(read.value[1].advance, 7.0f);
    EXPECT_EQ(read.value[2].index, 67u);
    EXPECT_EQ(read.value[2].uv.width, 0.5f);

    // At version 2 the old name is still accepted for the advance.
    Holder<std::vector<OldGlyph<2>>> renamed;
    renamed.value.resize(2);
    Convert(renamed, read, "Holder");
    ASSERT_EQ(read.value.size(), 2u);
    EXPECT_EQ(read.value[0].advance, 3.0f);
}

// With equal layouts nothing is left over, so the end position equals the stored size: a count of
// 4 bytes, two keyframes of 16 and three ints of 4 make 48.
TEST_F(ConvertingReaderTest, SameLayoutReadsEverythingAndEndsAtTheObjectsEnd)
{
    Holder<AnimationCurve> curve;
    curve.value.m_Curve.push_back(Keyframe(0.0f, 1.0f));
    curve.value.m_Curve.push_back(Keyframe(1.0f, 3.0f));
    curve.value.m_PostInfinity = 1;
    Holder<AnimationCurve> read;
    // A finite time stands for a used cache, so that the reset after the read can be seen.
    read.value.m_Cache.time = 0.0f;
    const uint64_t end = Convert(curve, read, "Holder");
    EXPECT_EQ(end, m_Bytes.size());
    ASSERT_EQ(read.value.m_Curve.size(), 2u);
    EXPECT_EQ(read.value.m_Curve[1].value, 3.0f);
    EXPECT_EQ(read.value.m_PostInfinity, 1);
    EXPECT_TRUE(std::isinf(read.value.m_Cache.time)) << "caches reset after the read";

    Holder<std::vector<Rectf>> rects;
    rects.value = {Rectf(1, 2, 3, 4), Rectf(5, 6, 7, 8)};
    Holder<std::vector<Rectf>> readRects;
    Convert(rects, readRects, "Holder");
    EXPECT_EQ(readRects.value, rects.value);
}

// The stored bytes are reversed in place by their tree and then read with the swap option.
// 0x01020304 has four different bytes and would come out as 0x04030201 if it weren't turned back.
// The characters of a string are single bytes and keep their order, but its length has to be
// reversed.
TEST_F(ConvertingReaderTest, OtherByteOrderIsReversedOnRead)
{
    Holder<std::vector<NamedEntry>> stored;
    stored.value.resize(2);
    stored.value[0].name = "first";
    stored.value[0].value = 0x01020304;
    stored.value[1].name = "second";
    stored.value[1].value = -2;
    Bytes bytes = WriteStreamed(stored);
    const TypeTree tree = BuildTypeTree(stored, "Holder");
    StreamByteSwapper(bytes).Swap(TypeTreeIterator(&tree, 0), 0);

    Holder<std::vector<NamedEntry>> read;
    ReadConverting(read, tree, bytes, "Holder", kSwapByteOrder);
    ASSERT_EQ(read.value.size(), 2u);
    EXPECT_STREQ(read.value[1].name.c_str(), "second");
    EXPECT_EQ(read.value[0].value, 0x01020304);
    EXPECT_EQ(read.value[1].value, -2);

    Holder<std::vector<float>> floats;
    floats.value = {1.0f, -2.0f, 0.5f};
    Bytes floatBytes = WriteStreamed(floats);
    const TypeTree floatTree = BuildTypeTree(floats, "Holder");
    StreamByteSwapper(floatBytes).Swap(TypeTreeIterator(&floatTree, 0), 0);
    Holder<std::vector<float>> readFloats;
    ReadConverting(readFloats, floatTree, floatBytes, "Holder", kSwapByteOrder);
    EXPECT_EQ(readFloats.value, floats.value);
}

struct AlignedThenNumber
{
    ByteThenAlign aligned;
    int32_t number = 1234;
    static const char* GetTypeString() { return "AlignedThenNumber"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(aligned, "aligned");
        transfer.Transfer(number, "number");
    }
};

// The byte is followed by three bytes of padding, so number is stored at position 4. Skipping
// aligned by its byte size of 1 would read number from position 1. A node with alignment inside it
// therefore has to be walked even though its size isn't -1.
TEST_F(ConvertingReaderTest, AStructWithAlignmentIsNeverSkippedByItsByteSize)
{
    AlignedThenNumber old;
    NumberOnly read;
    Convert(old, read, "AlignedThenNumber");
    EXPECT_EQ(m_Stored.GetNode(1).byteSize, 1) << "the byte size counts only the byte";
    EXPECT_EQ(read.number, 1234);
}

// Only the root's name is changed, from Base to Root. The mismatch is logged once and doesn't stop
// the read. The capture must exist before the read to catch the message.
TEST_F(ConvertingReaderTest, RootNameMismatchIsReportedAndReadingGoesOn)
{
    Numbers old;
    const Bytes bytes = WriteStreamed(old);
    TypeTree stored = BuildTypeTree(old, "Numbers");
    stored.SetName(0, "Root");
    ConsoleCapture console;
    ReversedNumbers read;
    ReadConverting(read, stored, bytes, "Numbers");
    EXPECT_EQ(console.Count("name != m_OldBaseType.Name ()"), 1);
    EXPECT_EQ(read.count, 7);
}

struct Versioned
{
    int32_t value = 0;
    int32_t version = 3;
    bool sawCurrent = false;
    bool sawTwo = false;
    bool sawAtMostTwo = false;
    bool readLast = false;
    static const char* GetTypeString() { return "Versioned"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(value, "value");
        // The queries below belong to the converting reader. Since this is a template, the branch
        // is dropped for the writer and the tree builder, which run the same method.
        if constexpr (TransferFunction::kIsConvertingReader)
        {
            sawCurrent = transfer.IsStoredVersionCurrent();
            sawTwo = transfer.IsStoredVersion(2);
            sawAtMostTwo = transfer.IsStoredVersionAtMost(2);
            transfer.Transfer(version, "absent");
            readLast = transfer.DidReadLastField();
        }
    }
};

// The stored node has version 2 and the reading side sets 3, so the stored version isn't current.
// The field named absent has no stored node, so the last lookup counts as not read and leaves
// version at 3.
TEST_F(ConvertingReaderTest, StoredVersionQueries)
{
    Holder<Versioned> old;
    old.value.version = 2;
    old.value.value = 5;
    Holder<Versioned> read;
    Convert(old, read, "Holder");
    EXPECT_EQ(read.value.value, 5);
    EXPECT_FALSE(read.value.sawCurrent);
    EXPECT_TRUE(read.value.sawTwo);
    EXPECT_TRUE(read.value.sawAtMostTwo);
    EXPECT_FALSE(read.value.readLast);
}

struct ScriptStored
{
    int32_t a = 1;
    int32_t b = 2;
    static const char* GetTypeString() { return "Script"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(a, "oldA");
        transfer.Transfer(b, "oldB");
    }
};

struct ScriptCurrent
{
    int32_t a = 0;
    int32_t b = 0;
    static const char* GetTypeString() { return "Script"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(a, "newA");
        if constexpr (TransferFunction::kIsConvertingReader)
            transfer.SetExpectedType("MyScript");
        // Later lookups use the renames of MyScript. Without this call newB would be looked up
        // under Script, where only the rename for newA is registered, and b would stay 0.
        transfer.Transfer(b, "newB");
    }
};

// The rows give the class, the old name and the new name. The reader is handed only the address of
// the extra registry, which is declared first and so outlives it.
TEST_F(ConvertingReaderTest, ExtraRenamesAndExpectedTypeChangeTheLookup)
{
    ScriptStored old;
    ScriptCurrent read;
    FieldRenameRegistry extra;
    extra.Add("Script", "oldA", "newA");
    extra.Add("MyScript", "oldB", "newB");
    TypeTreeConvertingReader reader;
    reader.SetExtraRenameRegistry(&extra);
    Convert(old, read, "Script", kNoTransferOptions, &reader);
    EXPECT_EQ(read.a, 1);
    EXPECT_EQ(read.b, 2);
}

// Without the option the instance ID itself is stored in the file ID, with 0 as path ID, and it is
// read back unchanged. The tree from the first Convert serves all three reads, because the option
// changes the stored values but not the layout.
TEST_F(ConvertingReaderTest, ReferencesWithAndWithoutFileAndPathIDs)
{
    BehaviourLayout old;
    old.m_GameObject.SetInstanceID(-30);
    old.m_Enabled = 1;
    BehaviourLayout read;
    read.m_Enabled = 0;
    Convert(old, read, "Behaviour");
    EXPECT_EQ(read.m_GameObject.GetInstanceID(), -30);
    EXPECT_EQ(read.m_Enabled, 1);

    // With file and path IDs the stored pair goes through the persistent manager.
    FakePersistentManager manager;
    manager.AddStoredObject(970, 18, 2, 5);
    old.m_GameObject.SetInstanceID(970);
    m_Bytes = WriteStreamed(old, kReferencesAsFileAndPathID);
    // Cleared first, so that 970 can only come from the read.
    read.m_GameObject.SetInstanceID(0);
    ReadConverting(read, m_Stored, m_Bytes, "Behaviour", kReferencesAsFileAndPathID);
    EXPECT_EQ(read.m_GameObject.GetInstanceID(), 970);

    // The pair (-30, 0) has path ID 0: the null reference.
    old.m_GameObject.SetInstanceID(-30);
    m_Bytes = WriteStreamed(old);
    // The bytes were written without the option but are read with it. The target still holds 970
    // from the read before, so the 0 shows that a null reference is written to the field and not
    // skipped.
    ReadConverting(read, m_Stored, m_Bytes, "Behaviour", kReferencesAsFileAndPathID);
    EXPECT_EQ(read.m_GameObject.GetInstanceID(), 0);
}

// Six isn't a multiple of four, so after comes out right only if the reader finds its place again
// behind the block.
TEST_F(ConvertingReaderTest, TypelessDataCountThenBytes)
{
    TypelessBlock old;
    old.bytes = {9, 8, 7, 6, 5, 4};
    old.after = -9;
    TypelessBlock read;
    Convert(old, read, "TypelessBlock");
    EXPECT_EQ(read.bytes, old.bytes);
    EXPECT_EQ(read.after, -9);
}

// The row count is a lower bound, so adding renames doesn't break the test. Find returns null for
// a field without renames and otherwise a set, since a field can have several old names.
TEST_F(ConvertingReaderTest, RenameRegistryHoldsTheEngineRows)
{
    const FieldRenameRegistry& registry = GetFieldRenameRegistry();
    EXPECT_GE(registry.GetEntryCount(), 27u);
    const FieldRenameRegistry::OldNameSet* camera = registry.Find("Camera", "orthographic");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->count("is ortho graphic"), 1u);
    const FieldRenameRegistry::OldNameSet* meshes = registry.Find("SkinnedMeshRenderer", "m_Mesh");
    ASSERT_NE(meshes, nullptr);
    EXPECT_EQ(meshes->count("m_LodMesh"), 1u);
    ASSERT_NE(registry.Find("CharacterInfo", "advance"), nullptr);
    ASSERT_NE(registry.Find("StateConstant", "m_PathID"), nullptr);
    EXPECT_EQ(registry.Find("Camera", "m_Depth"), nullptr);
}
}

namespace
{
// The stored positions are fixed at 0, aligned at 4, list at 8 after three bytes of padding, and
// other at 16 behind the list's count and its single element.
struct LookupLayout
{
    int32_t fixed = 1;
    uint8_t aligned = 2;
    std::vector<int32_t> list{3};
    float other = 4.0f;
    static const char* GetTypeString() { return "LookupLayout"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(fixed, "fixed");
        transfer.Transfer(aligned, "aligned");
        transfer.Align();
        transfer.Transfer(list, "list");
        transfer.Transfer(other, "other");
    }
};

// Each lookup result is checked on its own, without a Transfer method around it. The single byte
// counts as variable because alignment follows it. Another type is refused for list unless any
// type is accepted, and a converter is handed out for float to double but not for float to int.
TEST_F(ConvertingReaderTest, LookupResults)
{
    LookupLayout layout;
    const Bytes bytes = WriteStreamed(layout);
    const TypeTree stored = BuildTypeTree(layout, "LookupLayout");
    VectorCacheReader source(bytes, kTestBlockSize);
    TypeTreeConvertingReader reader;
    reader.Begin(stored, 0, bytes.size(), kNoTransferOptions, MemoryLabel::BaseObject).Init(&source, 0, bytes.size());
    EXPECT_EQ(reader.BeginTransfer("Base", "LookupLayout", nullptr, true), TypeTreeConvertingReader::kFoundVariable);

    struct Row
    {
        const char* name;
        const char* type;
        bool acceptAny;
        TypeTreeConvertingReader::LookupResult expected;
        bool converter;
        int64_t position;
    };
    const Row rows[] = {
        {"fixed", "int", false, TypeTreeConvertingReader::kFoundFixedSize, false, 0},
        {"aligned", "UInt8", false, TypeTreeConvertingReader::kFoundVariable, false, 4},
        {"list", "vector", false, TypeTreeConvertingReader::kFoundVariable, false, 8},
        {"list", "map", false, TypeTreeConvertingReader::kFoundOtherType, false, 8},
        {"list", "map", true, TypeTreeConvertingReader::kFoundVariable, false, 8},
        {"other", "double", false, TypeTreeConvertingReader::kFoundOtherType, true, 16},
        {"other", "int", false, TypeTreeConvertingReader::kFoundOtherType, false, 16},
        {"missing", "int", false, TypeTreeConvertingReader::kNotFound, false, -1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.name) + " as " + row.type);
        ConversionFunction* converter = nullptr;
        const TypeTreeConvertingReader::LookupResult result =
            reader.BeginTransfer(row.name, row.type, &converter, row.acceptAny);
        EXPECT_EQ(result, row.expected);
        EXPECT_EQ(converter != nullptr, row.converter);
        // A field found with another type is opened too and must be closed. After kNotFound
        // nothing was opened, so an EndTransfer would close the root instead and the remaining
        // rows would fail.
        if (result != TypeTreeConvertingReader::kNotFound)
        {
            EXPECT_EQ(reader.GetCurrentPosition(), row.position);
            EXPECT_EQ(reader.GetFieldDepth(), 2u);
            reader.EndTransfer();
        }
        EXPECT_EQ(reader.GetFieldDepth(), 1u);
    }
    reader.EndTransfer();
    EXPECT_EQ(reader.GetFieldDepth(), 0u);
}
}
