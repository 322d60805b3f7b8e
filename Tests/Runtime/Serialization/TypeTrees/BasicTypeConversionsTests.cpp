/*
 * Checks the converting reader's table of basic type conversions by storing one value under one
 * type name and reading it back into a field of another type. Most cases go through Convert, which
 * writes the bytes, builds a tree describing the stored type and hands both to ReadConverting. The
 * table is static state shared by the whole process, so the fixture empties and refills it before
 * each test and empties it afterwards. Expected values cover sign extension, truncation, rounding
 * and byte order, and what happens when no conversion exists.
 */
#include "Runtime/Serialization/TypeTrees/BasicTypeConversions.h"

#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

using namespace kestrum::test;

namespace
{
class BasicTypeConversionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registering a pair again keeps the earlier function, so entries left from elsewhere
        // would survive the registration below and could change the count.
        TypeTreeConvertingReader::ClearConverters();
        RegisterBasicTypeConversions();
    }
    void TearDown() override { TypeTreeConvertingReader::ClearConverters(); }
};

// Stores a value of type Stored (its bytes given as Bits, so that any byte can be stored under
// any type name) and reads it into a field of type Expected whose bytes start as 0xAB. A boolean
// result comes back as its byte.
template<class Stored, class Expected, class Bits = Stored>
std::conditional_t<std::is_same_v<Expected, bool>, uint8_t, Expected> Convert(std::type_identity_t<Bits> bits,
                                                                              uint32_t options = kNoTransferOptions)
{
    // Bits sits in a non-deduced parameter, so it falls back to Stored unless given. Were it
    // deduced, the int literal in Convert<int16_t, int8_t>(-2) would write four bytes under a
    // two-byte type.
    Holder<Bits> image{bits};
    const Bytes bytes = WriteStreamed(image);
    // Supplies only the type description; the data comes from image, so Stored and Bits must have
    // the same size.
    Holder<Stored> layout;
    memset(&layout.value, 0, sizeof(layout.value));
    const TypeTree stored = BuildTypeTree(layout, "Holder");
    Holder<Expected> read;
    // The pattern makes an untouched or partly written field show up: an int32_t never written
    // would come back as 0xABABABAB.
    memset(&read.value, 0xAB, sizeof(read.value));
    ReadConverting(read, stored, bytes, "Holder", options);
    // Copying out the raw byte shows exactly what was stored, where loading a bool holding 0xAB
    // would be undefined.
    std::conditional_t<std::is_same_v<Expected, bool>, uint8_t, Expected> result;
    memcpy(&result, &read.value, sizeof(result));
    return result;
}

TEST_F(BasicTypeConversionsTest, SeventyFiveConversionsAreRegistered)
{
    EXPECT_EQ(TypeTreeConvertingReader::GetConverterCount(), 75u);
    EXPECT_NE(TypeTreeConvertingReader::FindConverter("float", "double"), nullptr);
    EXPECT_NE(TypeTreeConvertingReader::FindConverter("double", "float"), nullptr);
    EXPECT_NE(TypeTreeConvertingReader::FindConverter("int", "float"), nullptr);
    EXPECT_NE(TypeTreeConvertingReader::FindConverter("bool", "bool"), nullptr);
    EXPECT_NE(TypeTreeConvertingReader::FindConverter("UInt8", "SInt64"), nullptr);
    // Pairs are directional and matched by name: "int" to "float" exists, "float" to "int" does
    // not.
    const char* const missing[][2] = {
        {"SInt64", "int"}, {"SInt64", "UInt64"}, {"float", "int"},  {"double", "int"},
        {"int", "double"}, {"UInt64", "float"},  {"int", "SInt32"}, {"string", "int"},
    };
    for (const auto& pair : missing)
        EXPECT_EQ(TypeTreeConvertingReader::FindConverter(pair[0], pair[1]), nullptr) << pair[0] << " -> " << pair[1];

    // A second registration keeps the first function.
    ConversionFunction* first = TypeTreeConvertingReader::FindConverter("int", "float");
    // Had null replaced the entry, the next lookup would differ from first, which was found
    // non-null above.
    TypeTreeConvertingReader::RegisterConverter("int", "float", nullptr);
    EXPECT_EQ(TypeTreeConvertingReader::FindConverter("int", "float"), first);
    EXPECT_EQ(TypeTreeConvertingReader::GetConverterCount(), 75u);
}

TEST_F(BasicTypeConversionsTest, IntegerWideningNarrowingAndBooleans)
{
    EXPECT_EQ((Convert<int32_t, uint64_t>(-1)), UINT64_MAX) << "signed values are sign-extended";
    EXPECT_EQ((Convert<uint32_t, int64_t>(0xFFFFFFFFu)), 4294967295ll) << "unsigned values are zero-extended";
    // 4294967297 is 2^32 + 1, so its low 32 bits are 1.
    EXPECT_EQ((Convert<uint64_t, int32_t>(4294967297ull)), 1) << "narrowing keeps the low bits";
    EXPECT_EQ((Convert<uint64_t, bool>(4294967297ull)), 1);
    EXPECT_EQ((Convert<uint64_t, bool>(0)), 0);
    EXPECT_EQ((Convert<int16_t, int8_t>(-2)), -2);
    // -2 is 0xFFFE in 16 bits; the low byte 0xFE reads as 254.
    EXPECT_EQ((Convert<int16_t, uint8_t>(-2)), 254);
    EXPECT_EQ((Convert<int8_t, int32_t>(-128)), -128);
    EXPECT_EQ((Convert<uint8_t, int16_t>(200)), 200);
    EXPECT_EQ((Convert<uint16_t, int16_t>(0xFFFF)), -1) << "equal widths keep the bits";
    EXPECT_EQ((Convert<uint8_t, bool>(2)), 1);
}

TEST_F(BasicTypeConversionsTest, StoredBooleanByteIsKept)
{
    EXPECT_EQ((Convert<bool, int32_t, uint8_t>(2)), 2) << "a stored bool widens like a byte";
    EXPECT_EQ((Convert<bool, uint64_t, uint8_t>(1)), 1u);
    EXPECT_EQ((Convert<bool, bool, uint8_t>(2)), 1) << "read as a bool, any byte but 0 is true";
    EXPECT_EQ((Convert<bool, int8_t, uint8_t>(0)), 0);
}

TEST_F(BasicTypeConversionsTest, FloatingPointConversions)
{
    EXPECT_EQ((Convert<float, double>(0.1f)), static_cast<double>(0.1f));
    EXPECT_EQ((Convert<double, float>(0.1)), 0.1f) << "rounded to the nearest float";
    // 2^24 + 1 needs 25 significant bits and a float has 24; the tie rounds to the even neighbour
    // 16777216.
    EXPECT_EQ((Convert<int32_t, float>(16777217)), 16777216.0f);
    EXPECT_EQ((Convert<int32_t, float>(-3)), -3.0f);
}

TEST_F(BasicTypeConversionsTest, StoredValuesAreReversedFirstInTheOtherByteOrder)
{
    // Bytes 01 02 in a big-endian file are 258.
    EXPECT_EQ((Convert<uint16_t, int32_t>(static_cast<uint16_t>(0x0201), kSwapByteOrder)), 258);
    // Reversal gives 0xFFFFFFFE, which is -2 in 32 bits, and only then is it widened; extending
    // first would spread the wrong sign byte.
    EXPECT_EQ((Convert<int32_t, int64_t>(static_cast<int32_t>(0xFEFFFFFF), kSwapByteOrder)), -2);
    EXPECT_EQ((Convert<int32_t, float>(0x01000000, kSwapByteOrder)), 1.0f);
}

TEST_F(BasicTypeConversionsTest, UnconvertibleTypesKeepTheValue)
{
    Holder<int64_t> image{42};
    const Bytes bytes = WriteStreamed(image);
    const TypeTree stored = BuildTypeTree(image, "Holder");
    Holder<int32_t> read{-7};
    // The field name matches but no 64-bit to "int" conversion is registered, so -7 stays rather
    // than a truncated 42.
    ReadConverting(read, stored, bytes, "Holder");
    EXPECT_EQ(read.value, -7);

    // "int" to "float" was registered until here, so the unchanged -1.0f below comes from the
    // emptied table.
    TypeTreeConvertingReader::ClearConverters();
    EXPECT_EQ(TypeTreeConvertingReader::GetConverterCount(), 0u);
    Holder<int32_t> number{5};
    const Bytes numberBytes = WriteStreamed(number);
    const TypeTree numberTree = BuildTypeTree(number, "Holder");
    Holder<float> readFloat{-1.0f};
    ReadConverting(readFloat, numberTree, numberBytes, "Holder");
    EXPECT_EQ(readFloat.value, -1.0f) << "without registered conversions nothing converts";
}
}
