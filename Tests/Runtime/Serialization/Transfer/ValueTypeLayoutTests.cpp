// Serialized layouts of the small value types, strings and arrays under every transfer kind,
// checked against byte images and type trees written out by hand.

#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Serialization/Transfer/BitField.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"
#include "Runtime/Serialization/TypeTrees/BasicTypeConversions.h"
#include "Tests/Support/RecordingAllocator.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Stands in as the target class of a reference. Its string becomes part of the type name in the
// tree, "PPtr<Flare>"; no object of it is made.
struct FlareClass
{
    static const char* GetClassStringStatic() { return "Flare"; }
};

// Holds one field of each layout under test. The vector components run from 1 to 9 across v2, v3
// and v4, so a component that is missing or out of order changes the byte image.
struct ValueRecord
{
    ColorRGBAf color{0.25f, 0.5f, 0.75f, 1.0f};
    ColorRGBA32 color32{1, 2, 3, 4};
    Vector2f v2{1.0f, 2.0f};
    Vector3f v3{3.0f, 4.0f, 5.0f};
    Vector4f v4{6.0f, 7.0f, 8.0f, 9.0f};
    Quaternionf rotation{0.0f, 0.0f, 0.5f, 0.75f};
    Matrix4x4f matrix;
    AABB box{Vector3f(1.0f, 2.0f, 3.0f), Vector3f(0.5f, 0.25f, 0.125f)};
    BitField mask;
    PPtr<FlareClass> flare{-12};
    CoreString text{"Hello"};
    std::vector<uint8_t> bytes{1, 2, 3, 4, 5, 6};
    std::vector<float> floats{1.5f, 2.5f, 3.5f};

    ValueRecord()
    {
        // Each element holds its own index in memory, so the streamed values show the order in
        // which the matrix is walked.
        for (int i = 0; i < 16; ++i)
            matrix.m_Data[i] = static_cast<float>(i);
        // Sets the highest bit and two low ones, so a read that lost the top bit or treated the
        // word as a smaller type would show.
        mask.m_Bits = 0x80000021u;
    }

    static const char* GetTypeString() { return "ValueRecord"; }

    // ExpectedImage and the list of tree nodes follow this order, and the swapped test relies on
    // m_Color32 lying at offset 16. Adding or moving a field means changing all three.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(color, "m_Color");
        transfer.Transfer(color32, "m_Color32");
        transfer.Transfer(v2, "m_V2");
        transfer.Transfer(v3, "m_V3");
        transfer.Transfer(v4, "m_V4");
        transfer.Transfer(rotation, "m_Rotation");
        transfer.Transfer(matrix, "m_Matrix");
        transfer.Transfer(box, "m_Box");
        transfer.Transfer(mask, "m_Mask");
        transfer.Transfer(flare, "m_Flare");
        transfer.Transfer(text, "m_Text");
        transfer.Transfer(bytes, "m_Bytes");
        transfer.Transfer(floats, "m_Floats");
    }

    // Matrix and box are compared as raw bytes, so 0 and -0 would count as different there, unlike
    // in the vector components compared with ==.
    bool operator==(const ValueRecord& o) const
    {
        return color == o.color && color32 == o.color32 && v2.x == o.v2.x && v2.y == o.v2.y && v3.x == o.v3.x &&
               v3.y == o.v3.y && v3.z == o.v3.z && v4.x == o.v4.x && v4.w == o.v4.w && rotation.z == o.rotation.z &&
               rotation.w == o.rotation.w && memcmp(&matrix, &o.matrix, sizeof(matrix)) == 0 &&
               memcmp(&box, &o.box, sizeof(box)) == 0 && mask.m_Bits == o.mask.m_Bits && flare == o.flare &&
               text == o.text && bytes == o.bytes && floats == o.floats;
    }
};

// The byte image the layouts describe, built field by field.
class Image
{
public:
    // Numbers are appended in the byte order of the machine running the test and without padding.
    // Each call returns the image, so a layout can be written as one chain.
    Image& F(float value) { return Raw(&value, 4); }
    Image& U32(uint32_t value) { return Raw(&value, 4); }
    Image& I32(int32_t value) { return Raw(&value, 4); }
    Image& I64(int64_t value) { return Raw(&value, 8); }
    Image& B(std::initializer_list<uint8_t> values)
    {
        bytes.insert(bytes.end(), values);
        return *this;
    }
    // Pads to a multiple of 4 counted from the start of the image, not from the start of the
    // field, and adds nothing when the end is already aligned.
    Image& Pad()
    {
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        return *this;
    }
    // Copies the bytes at once, so the callers above may pass the address of their own parameter.
    Image& Raw(const void* data, size_t size)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
        return *this;
    }
    Bytes bytes;
};

Bytes ExpectedImage()
{
    Image image;
    image.F(0.25f).F(0.5f).F(0.75f).F(1.0f);
    image.B({1, 2, 3, 4});
    image.F(1).F(2).F(3).F(4).F(5).F(6).F(7).F(8).F(9);
    image.F(0).F(0).F(0.5f).F(0.75f);
    // Elements are streamed row by row while memory holds them column by column: the first row is
    // 0, 4, 8, 12, so the node e01 is m_Data[4].
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            image.F(static_cast<float>(column * 4 + row));
    image.F(1).F(2).F(3).F(0.5f).F(0.25f).F(0.125f);
    image.U32(0x80000021u);
    // Without reference options the instance ID fills the 4 file bytes and the 8 path bytes are 0.
    image.I32(-12).I64(0);
    // The count is 5, the unpadded length; the 3 padding bytes are not counted. The 6 bytes on the
    // next line get 2 in the same way, and the floats need none.
    image.I32(5).B({'H', 'e', 'l', 'l', 'o'}).Pad();
    image.I32(6).B({1, 2, 3, 4, 5, 6}).Pad();
    image.I32(3).F(1.5f).F(2.5f).F(3.5f);
    return image.bytes;
}

TEST(ValueTypeLayoutTest, StreamsMatchTheLayoutsAndReadBack)
{
    ValueRecord written;
    const Bytes bytes = WriteStreamed(written);
    EXPECT_EQ(bytes, ExpectedImage());

    ValueRecord read;
    // These fields are changed first, since a new ValueRecord already equals the written one.
    read.color = ColorRGBAf(0, 0, 0, 0);
    read.text = "";
    read.bytes.clear();
    read.flare = PPtr<FlareClass>();
    // Starts as true, so a false result has to come from the read.
    bool outOfBounds = true;
    EXPECT_EQ(ReadStreamed<StreamedReader>(read, bytes, kNoTransferOptions, MemoryLabel::BaseObject, kTestBlockSize,
                                           &outOfBounds),
              bytes.size());
    EXPECT_FALSE(outOfBounds);
    EXPECT_TRUE(read == written);
}

TEST(ValueTypeLayoutTest, StringsAndByteArraysArePaddedWiderArraysAreNot)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        size_t size;
    };
    Holder<CoreString> s;
    s.value = "abcde";
    Holder<std::vector<uint8_t>> b;
    b.value.assign(6, 7);
    Holder<std::vector<float>> f;
    f.value.assign(3, 1.0f);
    // The string takes 4 + 5 + 3 bytes, the byte array 4 + 6 + 2 and the float array 4 + 12, each
    // beginning with its count.
    const Case cases[] = {
        {"5-byte string", WriteStreamed(s), 12}, {"6 UInt8", WriteStreamed(b), 12}, {"3 floats", WriteStreamed(f), 16}};
    for (const Case& c : cases)
        EXPECT_EQ(c.bytes.size(), c.size) << c.what;
}

TEST(ValueTypeLayoutTest, TypeTreesCarryNamesWidthsFlagsAndVersions)
{
    ValueRecord record;
    const TypeTree tree = BuildTypeTree(record, "ValueRecord");
    // Each line gives depth, name, type, size, index, flags, version and the array mark. Indices
    // number the nodes depth first, and size -1 marks content of variable length together with its
    // parents. 0x4000 is set on the Array nodes of m_Text and m_Bytes, whose data is padded, and
    // 0x8000 on the nodes above them; m_Floats has neither. Both colours are called ColorRGBA and
    // differ in version and children.
    const std::vector<std::string> expected = {
        "0 Base ValueRecord size=-1 index=0 flags=0x8000 version=1 array=0",
        "1 m_Color ColorRGBA size=16 index=1 flags=0x200000 version=1 array=0",
        "2 r float size=4 index=2 flags=0x200001 version=1 array=0",
        "2 g float size=4 index=3 flags=0x200001 version=1 array=0",
        "2 b float size=4 index=4 flags=0x200001 version=1 array=0",
        "2 a float size=4 index=5 flags=0x200001 version=1 array=0",
        "1 m_Color32 ColorRGBA size=4 index=6 flags=0x0 version=2 array=0",
        "2 rgba unsigned int size=4 index=7 flags=0x1 version=1 array=0",
        "1 m_V2 Vector2f size=8 index=8 flags=0x200000 version=1 array=0",
        "2 x float size=4 index=9 flags=0x200000 version=1 array=0",
        "2 y float size=4 index=10 flags=0x200000 version=1 array=0",
        "1 m_V3 Vector3f size=12 index=11 flags=0x200000 version=1 array=0",
        "2 x float size=4 index=12 flags=0x200000 version=1 array=0",
        "2 y float size=4 index=13 flags=0x200000 version=1 array=0",
        "2 z float size=4 index=14 flags=0x200000 version=1 array=0",
        "1 m_V4 Vector4f size=16 index=15 flags=0x200000 version=1 array=0",
        "2 x float size=4 index=16 flags=0x200000 version=1 array=0",
        "2 y float size=4 index=17 flags=0x200000 version=1 array=0",
        "2 z float size=4 index=18 flags=0x200000 version=1 array=0",
        "2 w float size=4 index=19 flags=0x200000 version=1 array=0",
        "1 m_Rotation Quaternionf size=16 index=20 flags=0x200000 version=1 array=0",
        "2 x float size=4 index=21 flags=0x200000 version=1 array=0",
        "2 y float size=4 index=22 flags=0x200000 version=1 array=0",
        "2 z float size=4 index=23 flags=0x200000 version=1 array=0",
        "2 w float size=4 index=24 flags=0x200000 version=1 array=0",
        "1 m_Matrix Matrix4x4f size=64 index=25 flags=0x0 version=1 array=0",
        "2 e00 float size=4 index=26 flags=0x0 version=1 array=0",
        "2 e01 float size=4 index=27 flags=0x0 version=1 array=0",
        "2 e02 float size=4 index=28 flags=0x0 version=1 array=0",
        "2 e03 float size=4 index=29 flags=0x0 version=1 array=0",
        "2 e10 float size=4 index=30 flags=0x0 version=1 array=0",
        "2 e11 float size=4 index=31 flags=0x0 version=1 array=0",
        "2 e12 float size=4 index=32 flags=0x0 version=1 array=0",
        "2 e13 float size=4 index=33 flags=0x0 version=1 array=0",
        "2 e20 float size=4 index=34 flags=0x0 version=1 array=0",
        "2 e21 float size=4 index=35 flags=0x0 version=1 array=0",
        "2 e22 float size=4 index=36 flags=0x0 version=1 array=0",
        "2 e23 float size=4 index=37 flags=0x0 version=1 array=0",
        "2 e30 float size=4 index=38 flags=0x0 version=1 array=0",
        "2 e31 float size=4 index=39 flags=0x0 version=1 array=0",
        "2 e32 float size=4 index=40 flags=0x0 version=1 array=0",
        "2 e33 float size=4 index=41 flags=0x0 version=1 array=0",
        "1 m_Box AABB size=24 index=42 flags=0x0 version=1 array=0",
        "2 m_Center Vector3f size=12 index=43 flags=0x200000 version=1 array=0",
        "3 x float size=4 index=44 flags=0x200000 version=1 array=0",
        "3 y float size=4 index=45 flags=0x200000 version=1 array=0",
        "3 z float size=4 index=46 flags=0x200000 version=1 array=0",
        "2 m_Extent Vector3f size=12 index=47 flags=0x200000 version=1 array=0",
        "3 x float size=4 index=48 flags=0x200000 version=1 array=0",
        "3 y float size=4 index=49 flags=0x200000 version=1 array=0",
        "3 z float size=4 index=50 flags=0x200000 version=1 array=0",
        "1 m_Mask BitField size=4 index=51 flags=0x0 version=2 array=0",
        "2 m_Bits unsigned int size=4 index=52 flags=0x400001 version=1 array=0",
        "1 m_Flare PPtr<Flare> size=12 index=53 flags=0x0 version=1 array=0",
        "2 m_FileID int size=4 index=54 flags=0x1 version=1 array=0",
        "2 m_PathID SInt64 size=8 index=55 flags=0x1 version=1 array=0",
        "1 m_Text string size=-1 index=56 flags=0x8000 version=1 array=0",
        "2 Array Array size=-1 index=57 flags=0x4001 version=1 array=1",
        "3 size int size=4 index=58 flags=0x1 version=1 array=0",
        "3 data char size=1 index=59 flags=0x1 version=1 array=0",
        "1 m_Bytes vector size=-1 index=60 flags=0x8000 version=1 array=0",
        "2 Array Array size=-1 index=61 flags=0x4000 version=1 array=1",
        "3 size int size=4 index=62 flags=0x0 version=1 array=0",
        "3 data UInt8 size=1 index=63 flags=0x0 version=1 array=0",
        "1 m_Floats vector size=-1 index=64 flags=0x0 version=1 array=0",
        "2 Array Array size=-1 index=65 flags=0x0 version=1 array=1",
        "3 size int size=4 index=66 flags=0x0 version=1 array=0",
        "3 data float size=4 index=67 flags=0x0 version=1 array=0",
    };
    EXPECT_EQ(DescribeTree(tree), expected);
}

TEST(ValueTypeLayoutTest, TheOtherByteOrderReadsTheSameValuesAndKeepsColourBytes)
{
    ValueRecord written;
    const TypeTree tree = BuildTypeTree(written, "ValueRecord");
    Bytes swapped = WriteStreamed(written);
    // Swaps in place from the root node at offset 0. To the tree the colour word is an ordinary
    // unsigned int, so its four bytes are turned around too.
    StreamByteSwapper(swapped).Swap(TypeTreeIterator(&tree, 0), 0);
    ASSERT_NE(swapped, WriteStreamed(written));
    // The colour word's bytes are the colour's bytes in memory, r, g, b, a on either machine: the
    // other machine's image holds them in that order too.
    ASSERT_EQ(Bytes(swapped.begin() + 16, swapped.begin() + 20), (Bytes{4, 3, 2, 1}));
    // m_Color fills the first 16 bytes, so the colour word is at 16 to 19.
    std::reverse(swapped.begin() + 16, swapped.begin() + 20);

    ValueRecord viaSwapped;
    viaSwapped.text = "";
    ReadStreamed<SwappedStreamedReader>(viaSwapped, swapped);
    EXPECT_TRUE(viaSwapped == written);

    ValueRecord viaConverting;
    viaConverting.text = "";
    // A starting value that is not in the stream shows that the converting reader really stores
    // the colour, not merely keeps a matching default.
    viaConverting.color32 = ColorRGBA32(9, 9, 9, 9);
    // The converting reader serves both byte orders, so the option has to say that these bytes are
    // swapped. Its result is the number of bytes consumed.
    EXPECT_EQ(ReadConverting(viaConverting, tree, swapped, "ValueRecord", kSwapByteOrder), swapped.size());
    EXPECT_TRUE(viaConverting == written);
    EXPECT_EQ(viaConverting.color32, ColorRGBA32(1, 2, 3, 4));

    ValueRecord sameOrder;
    sameOrder.text = "";
    // Swapping changes no lengths, so the size of the swapped bytes is also right for the bytes in
    // the usual order.
    EXPECT_EQ(ReadConverting(sameOrder, tree, WriteStreamed(written), "ValueRecord"), swapped.size());
    EXPECT_TRUE(sameOrder == written);
}

// A record stored by an older layout: "Vector3f" without "y", a colour without "rgba" and a
// bit field at version 1.
struct OldVector
{
    // These values differ from the 1 and 3 that NewRecord starts with, so it is visible that x and
    // z come from the stored data.
    float x = 10.0f;
    float z = 30.0f;
    static const char* GetTypeString() { return "Vector3f"; }
    template<class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(z, "z");
    }
};

// Has the type name of a real colour but no child called "rgba". The reader therefore finds the
// colour and then nothing to fill it with.
struct OldColour
{
    uint32_t other = 0x11223344;
    static const char* GetTypeString() { return "ColorRGBA"; }
    template<class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(other, "other");
    }
};

// Uses the same type and field names as NewRecord, because the converting reader pairs stored
// fields with requested ones by name.
struct OldRecord
{
    OldVector position;
    OldColour colour;
    BitField mask;
    static const char* GetTypeString() { return "Record"; }
    template<class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(position, "m_Position");
        transfer.Transfer(colour, "m_Colour");
        transfer.Transfer(mask, "m_Mask");
    }
};

// The starting values matter: whatever the stored record lacks must still be here after the read,
// so y stays 2 and the colour stays (5, 6, 7, 8).
struct NewRecord
{
    Vector3f position{1.0f, 2.0f, 3.0f};
    ColorRGBA32 colour{5, 6, 7, 8};
    BitField mask;
    static const char* GetTypeString() { return "Record"; }
    template<class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(position, "m_Position");
        transfer.Transfer(colour, "m_Colour");
        transfer.Transfer(mask, "m_Mask");
    }
};

TEST(ValueTypeLayoutTest, ConvertingReadsKeepAbsentFieldsAndUpgradeBitFields)
{
    struct Case
    {
        uint16_t storedMaskVersion;
        uint32_t storedBits;
        uint32_t readBits;
        bool swapped;
    };
    // At version 1 the bits 33 (0x21) are read with the upper 16 bits set as well, while 1 stays
    // 1. At version 2 the same 33 is taken as it is. The last row repeats the first from swapped
    // bytes, so the upgrade has to work on the value after its byte order is put right.
    const Case cases[] = {
        {1, 33, 0xFFFF0021u, false},
        {1, 1, 1, false},
        {2, 33, 33, false},
        {1, 33, 0xFFFF0021u, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "version " << c.storedMaskVersion << " bits " << c.storedBits
                                        << (c.swapped ? " swapped" : ""));
        OldRecord old;
        old.mask.m_Bits = c.storedBits;
        TypeTree tree = BuildTypeTree(old, "Record");
        // BuildTypeTree records the current version of BitField. Changing the node afterwards
        // makes the same bytes look as if an older layout had written them; the version is not in
        // the stream itself.
        for (size_t i = 0; i < tree.GetNodeCount(); ++i)
        {
            if (strcmp(TypeTreeIterator(&tree, i).Type(), "BitField") == 0)
                tree.GetNode(i).version = c.storedMaskVersion;
        }
        Bytes bytes = WriteStreamed(old);
        if (c.swapped)
            StreamByteSwapper(bytes).Swap(TypeTreeIterator(&tree, 0), 0);

        NewRecord record;
        ReadConverting(record, tree, bytes, "Record", c.swapped ? kSwapByteOrder : kNoTransferOptions);
        // The stored position has only x and z, so z must be found by its name: taken by position,
        // 30 would end up in y.
        EXPECT_EQ(record.position.x, 10.0f);
        EXPECT_EQ(record.position.y, 2.0f) << "absent: kept";
        EXPECT_EQ(record.position.z, 30.0f);
        EXPECT_EQ(record.colour, ColorRGBA32(5, 6, 7, 8)) << "absent: kept, not swapped";
        EXPECT_EQ(record.mask.m_Bits, c.readBits);
    }
}

// A colour word stored as another basic type is converted and, from the other byte order,
// swapped back like a stored one; one of a type without a conversion leaves the colour alone.
template<class Word>
struct WordColour
{
    // The word type is a parameter so that the same layout can be stored as a type that converts
    // to the colour word, or as one that does not.
    Word rgba;
    static const char* GetTypeString() { return "ColorRGBA"; }
    template<class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(rgba, "rgba");
    }
};

TEST(ValueTypeLayoutTest, ColourWordsOfOtherTypesAreConvertedOrLeftAlone)
{
    // An int is not the type the colour asks for, so the value has to pass through a registered
    // conversion.
    RegisterBasicTypeConversions();
    for (bool swap : {false, true})
    {
        SCOPED_TRACE(swap);
        Holder<WordColour<int32_t>> intField;
        // In little-endian memory this word is the bytes 1, 2, 3, 4, which read as r, g, b, a.
        intField.value.rgba = 0x04030201;
        const TypeTree intTree = BuildTypeTree(intField, "Holder");
        Bytes intBytes = WriteStreamed(intField);
        // The holder contains nothing but this 4-byte word, so reversing the whole buffer is the
        // same as swapping the field.
        if (swap)
            std::reverse(intBytes.begin(), intBytes.end());
        Holder<ColorRGBA32> target;
        target.value = ColorRGBA32(9, 9, 9, 9);
        const uint32_t options = swap ? kSwapByteOrder : kNoTransferOptions;
        ReadConverting(target, intTree, intBytes, "Holder", options);
        // With swapping, the file holds 4, 3, 2, 1. The reader swaps the int to 0x04030201 for the
        // conversion and then swaps the result back, so the colour gets the bytes as they lie in
        // the file.
        EXPECT_EQ(target.value, swap ? ColorRGBA32(4, 3, 2, 1) : ColorRGBA32(1, 2, 3, 4)) << "the file's byte order";

        Holder<WordColour<float>> floatField;
        floatField.value.rgba = 1.0f;
        // Set again because the int case above has just overwritten the target.
        target.value = ColorRGBA32(5, 6, 7, 8);
        // The float bytes are not reversed for the swapped pass; their value never reaches the
        // colour, so their order makes no difference.
        ReadConverting(target, BuildTypeTree(floatField, "Holder"), WriteStreamed(floatField), "Holder", options);
        EXPECT_EQ(target.value, ColorRGBA32(5, 6, 7, 8));
    }
}

// Only the converting reader knows stored versions; the streamed readers take the bits as they are.
TEST(ValueTypeLayoutTest, StreamedBitFieldsAreNotConverted)
{
    Holder<BitField> holder;
    // 33 is a value that a version 1 field would have had changed to 0xFFFF0021 by the converting
    // reader, so an unchanged 33 shows that no upgrade ran.
    holder.value.m_Bits = 33;
    const Bytes bytes = WriteStreamed(holder);
    // Cleared because the same holder is used for reading.
    holder.value.m_Bits = 0;
    ReadStreamed<StreamedReader>(holder, bytes);
    EXPECT_EQ(holder.value.m_Bits, 33u);
}

TEST(ValueTypeLayoutTest, PPtrsWithoutResolutionStoreTheInstanceID)
{
    Holder<PPtr<FlareClass>> holder;
    holder.value = PPtr<FlareClass>(-12);
    const Bytes bytes = WriteStreamed(holder);
    EXPECT_EQ(bytes, Image().I32(-12).I64(0).bytes);
    // Another ID first, so that -12 can only come from the bytes.
    holder.value = PPtr<FlareClass>(7);
    ReadStreamed<StreamedReader>(holder, bytes);
    EXPECT_EQ(holder.value.GetInstanceID(), -12);
}

TEST(ValueTypeLayoutTest, FloatColoursConvertToBytes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        ColorRGBAf in;
        ColorRGBA32 out;
    };
    // Channels are limited to 0 to 1 and rounded to the nearest byte: 0.5 gives 127.5 and so 128,
    // 0.25 gives 63.75 and so 64. NaN becomes 0, as do negative values. In the last row 0.4 rounds
    // down to 0, 0.6 up to 1 and 254.4 down to 254, which a plain cast or rounding up would get
    // wrong.
    const Case cases[] = {
        {{-0.5f, 0.5f, 1.0f, 2.0f}, {0, 128, 255, 255}},
        {{0.0f, 0.5f, 1.0f, 1.0001f}, {0, 128, 255, 255}},
        {{nan, 0.25f, 0.999f, -0.0f}, {0, 64, 255, 0}},
        {{1.0f / 255.0f, 0.4f / 255.0f, 0.6f / 255.0f, 254.4f / 255.0f}, {1, 0, 1, 254}},
    };
    for (const Case& c : cases)
    {
        const ColorRGBA32 out = ColorRGBAfToColorRGBA32(c.in);
        // The channels are cast to int because a byte would be printed as a character.
        EXPECT_EQ(out, c.out) << int(out.r) << " " << int(out.g) << " " << int(out.b) << " " << int(out.a);
    }
}

TEST(ValueTypeLayoutTest, ReadArraysEndWithTheirCountAsCapacity)
{
    Holder<std::vector<Vector3f>> source;
    source.value = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
    const Bytes bytes = WriteStreamed(source);
    // The count and four vectors of three floats, 52 bytes; the vectors are packed without gaps.
    EXPECT_EQ(bytes.size(), 4u + 4 * 12);

    // Pass 0 uses the streamed reader and pass 1 the converting one; both must leave the same size
    // and capacity.
    for (int kind = 0; kind < 2; ++kind)
    {
        Holder<std::vector<Vector3f>> target;
        std::vector<Vector3f>& read = target.value;
        // More room than the four stored elements need, so the capacity check below fails if the
        // old buffer is simply reused.
        read.reserve(10);
        if (kind == 0)
            ReadStreamed<StreamedReader>(target, bytes);
        else
            ReadConverting(target, BuildTypeTree(source, "Holder"), bytes, "Holder");
        EXPECT_EQ(read.size(), 4u);
        EXPECT_EQ(read.capacity(), 4u);
        EXPECT_EQ(read[3].z, 12.0f);
    }
}

// An array header whose count cannot be right (0x7FFFFFFF elements, or a negative count, with 8
// bytes behind it) is refused before anything is sized by it: no large block is asked for, the
// stream is marked corrupted and the array is left empty.
TEST(ValueTypeLayoutTest, HostileArrayCountsAllocateNothing)
{
    struct Case
    {
        const char* reader;
        int32_t count;
    };
    // Each reader gets the largest positive count and a negative one. At 12 bytes an element,
    // 0x7FFFFFFF elements would need about 25 GB, and a negative count turned into an unsigned
    // size would be larger still.
    const Case cases[] = {{"streamed", 0x7FFFFFFF}, {"streamed", -1},           {"swapped", 0x7FFFFFFF},
                          {"swapped", -2},          {"converting", 0x7FFFFFFF}, {"converting", -1}};
    Holder<dynamic_array<Vector3f>> layout;
    layout.value.push_back(Vector3f(1, 2, 3));
    const TypeTree tree = BuildTypeTree(layout, "Holder");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.reader << " " << c.count);
        // Declared before the field, so it is destroyed after it and any buffer the field holds
        // can still be given back.
        RecordingAllocator allocator;
        ConsoleCapture console;
        const bool swapped = strcmp(c.reader, "swapped") == 0;
        // Only 8 bytes follow the count, less than a single 12-byte element, so no count above 0
        // could be satisfied.
        Bytes bytes = Image().I32(c.count).F(1.0f).F(2.0f).bytes;
        // Only the count is put in the other byte order. The floats behind it may stay as they
        // are, since a refused array never reads them.
        if (swapped)
            std::reverse(bytes.begin(), bytes.begin() + 4);

        Holder<dynamic_array<Vector3f>> field;
        const dynamic_array<Vector3f>& points = field.value;
        // Starts as false, the opposite of what is expected, so the reader has to report the
        // corruption.
        bool outOfBounds = false;
        if (strcmp(c.reader, "converting") == 0)
        {
            // The converting helper is given a reader owned by the test, because the out-of-bounds
            // state is asked from that reader after the call and not returned through a parameter.
            TypeTreeConvertingReader reader;
            ReadConverting(field, tree, bytes, "Holder", kNoTransferOptions, allocator.Label(), &reader);
            outOfBounds = reader.GetCachedReader().IsOutOfBounds();
        }
        else if (swapped)
        {
            ReadStreamed<SwappedStreamedReader>(field, bytes, kNoTransferOptions, allocator.Label(), kTestBlockSize,
                                                &outOfBounds);
        }
        else
        {
            ReadStreamed<StreamedReader>(field, bytes, kNoTransferOptions, allocator.Label(), kTestBlockSize,
                                         &outOfBounds);
        }
        EXPECT_TRUE(outOfBounds);
        EXPECT_TRUE(points.empty());
        // Leaves room for small allocations; a request sized by the stored count would be far
        // above this limit.
        EXPECT_LE(allocator.LargestRequest(), 64u);
        // The message must appear exactly once for each read, so it is neither missing nor
        // repeated.
        EXPECT_EQ(console.Count("is corrupted! Remove it and launch kestrum again!"), 1);
    }
}
}
