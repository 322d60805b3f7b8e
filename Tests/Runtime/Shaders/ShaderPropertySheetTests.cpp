/*
 * Tests the container that stores a shader's properties by name: names, offsets and flags in
 * parallel arrays, with the values packed into one byte buffer. Setting a property overwrites it
 * in place or appends it, and colours are converted on the way in and out while the project
 * renders in linear space. On top of this the tests check the hash, the comparison of two sheets
 * and the flattened form, a single block that another sheet can attach to without copying. The
 * active colour space is shared state that a test may switch between a write and a read.
 */
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include "Runtime/CoreServices/Hashing/MurmurHash.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Tests/Runtime/Shaders/ShaderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace kestrum::test;

namespace
{
class ShaderPropertySheetTest : public ShaderColorSpaceTest
{
protected:
    void SetUp() override
    {
        ShaderColorSpaceTest::SetUp();
        m_Color.Init("_Color");
        m_Offset.Init("_Offset");
    }

    FastPropertyName m_Color;
    FastPropertyName m_Offset;
};

TEST_F(ShaderPropertySheetTest, VectorsAreFoundOrAppendedAndKeepTheirOffsets)
{
    ShaderPropertySheet sheet(MemoryLabel::Shader);
    // Reserving makes room but adds no property: the count after the two sets below is 2, not 4.
    sheet.Reserve(4);
    sheet.SetVector(m_Color, Vector4f(1, 2, 3, 4), 0);
    sheet.SetVector(m_Offset, Vector4f(5, 6, 7, 8), 0);
    EXPECT_EQ(sheet.GetPropertyCount(), 2);
    EXPECT_EQ(sheet.FindVectorOffset(m_Color), 0);
    // The offset is in bytes: the first vector takes 4 * 4 = 16. A name that the sheet lacks gives
    // -1.
    EXPECT_EQ(sheet.FindVectorOffset(m_Offset), 16);
    EXPECT_EQ(sheet.FindVectorOffset(FastPropertyName(12345)), -1);

    // Setting an existing name writes over its value. The offset must not move, or positions that
    // others looked up earlier would point at the wrong data.
    sheet.SetVector(m_Color, Vector4f(9, 9, 9, 9), 0);
    EXPECT_EQ(sheet.GetPropertyCount(), 2);
    EXPECT_EQ(sheet.FindVectorOffset(m_Color), 0);
    EXPECT_EQ(sheet.GetNameAt(0), m_Color);
    const Vector4f value = sheet.GetVectorAt(0);
    EXPECT_TRUE(value.x == 9 && value.w == 9);
}

TEST_F(ShaderPropertySheetTest, ColoursAreStoredLinearWhileTheProjectRendersLinear)
{
    // Must come before the set, because the conversion depends on the colour space that is active
    // at the time of the write.
    RenderLinear();
    ShaderPropertySheet sheet(MemoryLabel::Shader);
    // The components cover the ranges of the conversion: 0.5 goes through the sRGB curve, 1 stays
    // exactly 1, and 2 lies above the curve and uses a plain power of 2.2. The fourth is alpha.
    sheet.SetVector(m_Color, Vector4f(0.5f, 1.0f, 2.0f, 0.5f), ShaderPropertySheet::kColorFlag);
    const Vector4f read = sheet.GetVectorAt(0);
    EXPECT_NEAR(read.x, 0.5f, 1e-5f) << "read back in gamma space";
    EXPECT_EQ(read.y, 1.0f);
    EXPECT_NEAR(read.z, 2.0f, 1e-5f);
    EXPECT_EQ(read.w, 0.5f);

    // The stored value, seen with the conversion off.
    m_Settings->m_ActiveColorSpace = 0;
    const Vector4f stored = sheet.GetVectorAt(0);
    EXPECT_NEAR(stored.x, std::pow((0.5f + 0.055f) / 1.055f, 2.4f), 1e-6f);
    EXPECT_EQ(stored.y, 1.0f);
    EXPECT_NEAR(stored.z, std::pow(2.0f, 2.2f), 1e-5f);
    EXPECT_EQ(stored.w, 0.5f) << "alpha is never converted";

    // A flag given once stays: a later plain set still converts.
    RenderLinear();
    sheet.SetVector(m_Offset, Vector4f(0.5f, 0, 0, 0), 0);
    sheet.SetVector(m_Offset, Vector4f(0.5f, 0, 0, 0), ShaderPropertySheet::kColorFlag);
    // Passes no flag, yet the property still counts as a colour: flags are added to, not replaced.
    // The stored value must therefore equal the converted 0.5 from above.
    sheet.SetVector(m_Offset, Vector4f(0.5f, 0, 0, 0), 0);
    EXPECT_EQ(sheet.GetFlagsAt(1), ShaderPropertySheet::kColorFlag);
    m_Settings->m_ActiveColorSpace = 0;
    EXPECT_NEAR(sheet.GetVectorAt(1).x, stored.x, 1e-6f);

    // In gamma space nothing is converted.
    sheet.SetVector(m_Color, Vector4f(0.5f, 0.5f, 0.5f, 0.5f), ShaderPropertySheet::kColorFlag);
    EXPECT_EQ(sheet.GetVectorAt(0).x, 0.5f);
}
}

TEST_F(ShaderPropertySheetTest, FloatAndVectorLookupsSearchOnlyTheirOwnKind)
{
    ShaderPropertySheet sheet(MemoryLabel::Shader);
    // A vector only: the float lookup must not find it.
    sheet.SetVector(m_Color, Vector4f(1, 2, 3, 4), 0);
    EXPECT_EQ(sheet.FindFloatOffset(m_Color), -1);

    // The same name in both kinds: each lookup gives its own kind's offset.
    sheet.SetFloat(m_Color, 7.5f);
    sheet.SetFloat(m_Offset, 0.25f);
    const int floatOffset = sheet.FindFloatOffset(m_Color);
    const int vectorOffset = sheet.FindVectorOffset(m_Color);
    ASSERT_GE(floatOffset, 0);
    ASSERT_GE(vectorOffset, 0);
    EXPECT_NE(floatOffset, vectorOffset);
    EXPECT_EQ(sheet.FindVectorOffset(m_Offset), -1);
    EXPECT_EQ(sheet.GetPropertyCount(), 3);

    // Properties are grouped by kind with floats ahead of vectors. The vector was set first but is
    // now at index 2, behind the two floats, so an index can change when a property of another
    // kind is added, while its offset does not.
    EXPECT_EQ(sheet.GetVectorAt(sheet.GetPropertyCount() - 1), Vector4f(1, 2, 3, 4));
}

TEST_F(ShaderPropertySheetTest, FloatColoursConvertBothWaysAndOneStaysOne)
{
    RenderLinear();
    ShaderPropertySheet sheet(MemoryLabel::Shader);
    // Creates the property without the colour flag, so the next call has to add the flag to an
    // existing float and convert the new value.
    sheet.SetFloat(m_Color, 1.0f, 0);
    sheet.SetFloat(m_Color, 2.0f, ShaderPropertySheet::kColorFlag);
    sheet.SetFloat(m_Offset, 1.0f, ShaderPropertySheet::kColorFlag);
    float stored;
    // Copies the raw bytes because GetFloatAt would convert the value back and hide what is
    // stored. The lookup by name gives the byte offset that GetValueData needs.
    memcpy(&stored, sheet.GetValueData(sheet.FindFloatOffset(m_Color)), sizeof(stored));
    EXPECT_NEAR(stored, std::pow(2.0f, 2.2f), 1e-5f);
    EXPECT_NEAR(sheet.GetFloatAt(0), 2.0f, 1e-5f);
    EXPECT_EQ(sheet.GetFloatAt(1), 1.0f);

    // A later plain set still converts; a component set converts x-z but never w.
    sheet.SetFloat(m_Color, 0.5f, 0);
    memcpy(&stored, sheet.GetValueData(sheet.FindFloatOffset(m_Color)), sizeof(stored));
    EXPECT_NEAR(stored, std::pow((0.5f + 0.055f) / 1.055f, 2.4f), 1e-6f);
    FastPropertyName tint;
    tint.Init("_Tint");
    // The property does not exist yet, so it starts from the given vector and component 3 is then
    // replaced by 0.25. That component is alpha and is stored unconverted.
    sheet.SetVectorComponent(tint, 3, Vector4f(0.5f, 0.5f, 0.5f, 0.5f), ShaderPropertySheet::kColorFlag, 0.25f);
    // The property exists now, so the zero vector passed here is not used: y must still read 0.5.
    // The flag from the first call stays in force, so 0.04 is converted when stored and reads back
    // as 0.04.
    sheet.SetVectorComponent(tint, 0, Vector4f(), 0, 0.04f);
    // The bound of the vector kind is used as the index of the first vector, which here is 2,
    // after the two floats.
    const Vector4f read = sheet.GetVectorAt(sheet.GetKindBound(ShaderPropertySheet::kVectorKind));
    EXPECT_NEAR(read.x, 0.04f, 1e-6f);
    EXPECT_NEAR(read.y, 0.5f, 1e-5f);
    EXPECT_EQ(read.w, 0.25f);
}

TEST_F(ShaderPropertySheetTest, HashFollowsContentAndOrder)
{
    FastPropertyName world;
    world.Init("_World");
    Matrix4x4f identity;
    identity.SetIdentity();
    // Makes the same four properties in both cases; only the order of the two vectors differs, and
    // with it their offsets. _Color is used as a vector and as a float.
    auto build = [&](ShaderPropertySheet& sheet, bool colorFirst) {
        if (colorFirst)
            sheet.SetVector(m_Color, Vector4f(1, 2, 3, 4), 0);
        sheet.SetVector(m_Offset, Vector4f(5, 6, 7, 8), 0);
        if (!colorFirst)
            sheet.SetVector(m_Color, Vector4f(1, 2, 3, 4), 0);
        sheet.SetMatrix(world, identity);
        sheet.SetFloat(m_Color, 3.0f);
    };
    ShaderPropertySheet first(MemoryLabel::Shader), second(MemoryLabel::Shader), reordered(MemoryLabel::Shader);
    ShaderPropertySheet* a = &first;
    ShaderPropertySheet* b = &second;
    ShaderPropertySheet* c = &reordered;
    build(first, true);
    build(second, true);
    build(reordered, false);
    EXPECT_NE(a->ComputeHash(), 0u);
    EXPECT_EQ(a->ComputeHash(), b->ComputeHash());
    // Equal content is not enough for an equal hash: the swapped vectors change the arrays that
    // are hashed.
    EXPECT_NE(a->ComputeHash(), c->ComputeHash());
    // Overwrites a value in place, so names, offsets and flags stay equal and the hash can differ
    // through the value bytes alone.
    b->SetFloat(m_Color, 3.5f);
    EXPECT_NE(a->ComputeHash(), b->ComputeHash());
    // The two vectors take 2 * 16 = 32 bytes, and the matrix follows them.
    EXPECT_EQ(a->FindMatrixOffset(world), 32) << "values are appended in the order of the calls";

    // Chained over names, offsets, flags and values from the fixed seed.
    const int count = a->GetPropertyCount();
    std::vector<int32_t> names, offsets;
    std::vector<uint8_t> flags;
    for (int i = 0; i < count; ++i)
    {
        names.push_back(a->GetNameAt(i).index);
        offsets.push_back(a->GetOffsetAt(i));
        flags.push_back(a->GetFlagsAt(i));
    }
    // The result of one step is the seed of the next, so the order of the four arrays is part of
    // the hash. Names and offsets are hashed as four-byte integers, hence the factor 4, and flags
    // as single bytes.
    uint32_t expected = ComputeMurmurHash2A(names.data(), names.size() * 4, 0x9747b28c);
    expected = ComputeMurmurHash2A(offsets.data(), offsets.size() * 4, expected);
    expected = ComputeMurmurHash2A(flags.data(), flags.size(), expected);
    expected = ComputeMurmurHash2A(a->GetValueData(0), a->GetValueSize(), expected);
    // Compares with the hash stored by the earlier ComputeHash call, which still holds because
    // this sheet has not been written since.
    EXPECT_EQ(a->GetHash(), expected);

    a->Clear(true);
    // An empty sheet has hash 0, both as the stored value after clearing and when computed anew.
    EXPECT_EQ(a->GetHash(), 0u);
    EXPECT_EQ(a->ComputeHash(), 0u);
    EXPECT_EQ(a->GetPropertyCount(), 0);
}

TEST_F(ShaderPropertySheetTest, SheetsAreTheSameWhenTheirValuesAre)
{
    const Vector4f colour(1, 2, 3, 4);
    ShaderPropertySheet reference(MemoryLabel::Shader);
    reference.SetVector(m_Color, colour, 0);
    reference.SetFloat(m_Offset, 0.5f);
    // The reference has its hash taken, so the cases cover a partner with a matching hash, with
    // none and with one that no longer fits its values.
    reference.ComputeHash();
    // The other sheet: the colour (with its flags), then the offset unless it comes first or not at
    // all; its hash taken or not; a later offset written after the hash leaves the hash stale.
    enum class Offset
    {
        kAfter,
        kFirst,
        kNone,
    };
    const struct
    {
        const char* name;
        Vector4f colour;
        uint8_t flags;
        Offset offset;
        bool hashed;
        // Written after the hash step. The value 0.5 repeats what is there and changes nothing,
        // while 0.25 changes the content behind the hash. It is ignored when the sheet has no
        // offset property.
        float laterOffset;
        bool same;
    } cases[] = {
        {"equal values", colour, 0, Offset::kAfter, true, 0.5f, true},
        {"equal values, no hash taken", colour, 0, Offset::kAfter, false, 0.5f, true},
        {"another value", Vector4f(1, 2, 3, 5), 0, Offset::kAfter, true, 0.5f, false},
        // The values decide, not a hash left stale by a later write.
        {"written after its hash", colour, 0, Offset::kAfter, true, 0.25f, false},
        {"a colour flag", colour, ShaderPropertySheet::kColorFlag, Offset::kAfter, true, 0.5f, false},
        // Only sheets laid out alike compare: the same values at other offsets do not.
        {"another layout", colour, 0, Offset::kFirst, true, 0.5f, false},
        {"one property fewer", colour, 0, Offset::kNone, true, 0.5f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ShaderPropertySheet other(MemoryLabel::Shader);
        // With the float first, the values lie at 0 and 4 and not at 16 and 0 as in the reference.
        // Names and values match, but the offsets do not.
        if (c.offset == Offset::kFirst)
            other.SetFloat(m_Offset, 0.5f);
        other.SetVector(m_Color, c.colour, c.flags);
        if (c.offset == Offset::kAfter)
            other.SetFloat(m_Offset, 0.5f);
        if (c.hashed)
            other.ComputeHash();
        if (c.offset != Offset::kNone)
            other.SetFloat(m_Offset, c.laterOffset);
        // Checked in both directions, since the answer must not depend on which sheet is passed
        // first.
        EXPECT_EQ(SameShaderProperties(&reference, &other), c.same);
        EXPECT_EQ(SameShaderProperties(&other, &reference), c.same);
    }
    // Two nulls count as the same and a sheet equals itself, but a null differs from a sheet on
    // either side.
    EXPECT_TRUE(SameShaderProperties(nullptr, nullptr));
    EXPECT_TRUE(SameShaderProperties(&reference, &reference));
    EXPECT_FALSE(SameShaderProperties(&reference, nullptr));
    EXPECT_FALSE(SameShaderProperties(nullptr, &reference));
}

TEST_F(ShaderPropertySheetTest, FlattenedBlocksAttachAsViewsAndBadBlocksAreRefused)
{
    ShaderPropertySheet empty(MemoryLabel::Shader);
    // The fixed parts alone: a header of 24 bytes and 4 more at the end, with no names, offsets,
    // flags or values between them.
    EXPECT_EQ(empty.GetFlattenedSize(), 28u);
    alignas(16) uint8_t emptyBlock[28];
    // Fills the block with a non-zero pattern, so a byte that Flatten leaves unwritten shows up as
    // 0xCD in the check below.
    memset(emptyBlock, 0xCD, sizeof(emptyBlock));
    empty.Flatten(emptyBlock);
    for (uint8_t byte : emptyBlock)
        EXPECT_EQ(byte, 0);

    ShaderPropertySheet sheet(MemoryLabel::Shader);
    sheet.SetFloat(m_Offset, 0.5f);
    sheet.SetVector(m_Color, Vector4f(1, 2, 3, 4), ShaderPropertySheet::kColorFlag);
    FastPropertyName texture;
    texture.Init("_MainTex");
    sheet.SetTextureIDAndDimension(texture, 7, 2);
    // Taken before flattening, because the block carries the stored hash and the view is expected
    // to report it without computing one.
    sheet.ComputeHash();
    const size_t size = sheet.GetFlattenedSize();
    // Header 24, three names and three offsets of 4 bytes each, three flags padded to 4, then a
    // float of 4, a vector of 16 and a texture of 28, and 4 at the end: 104 bytes in all.
    EXPECT_EQ(size, 24u + 8 * 3 + 4 + (4 + 16 + 28) + 4);
    // Words instead of bytes keep the block aligned for the integers and floats that the view
    // reads in place. The size is a multiple of 4, so the division loses nothing.
    std::vector<uint32_t> block(size / 4);
    sheet.Flatten(block.data());

    ShaderPropertySheet view(MemoryLabel::Shader);
    // The view refers to the block, so the block has to outlive it. An assertion is used because
    // the checks below read through the view.
    ASSERT_TRUE(view.AttachFlattened(block.data(), size));
    EXPECT_EQ(view.GetHash(), sheet.GetHash());
    // Computing the hash from the attached arrays must give the stored one, which shows that all
    // hashed parts were found at the right places.
    EXPECT_EQ(view.ComputeHash(), sheet.GetHash());
    EXPECT_EQ(view.FindTextureOffset(texture), sheet.FindTextureOffset(texture));
    EXPECT_EQ(view.GetVectorAt(1), Vector4f(1, 2, 3, 4));
    EXPECT_EQ(view.GetFlagsAt(1), ShaderPropertySheet::kColorFlag);

    // A copy of a view owns its arrays; clearing the view leaves the block alone.
    ShaderPropertySheet copy(view, MemoryLabel::Shader);
    // Clearing comes before the copy is read: had the copy shared the view's arrays, its float
    // could no longer be relied on.
    view.Clear(false);
    EXPECT_EQ(copy.GetFloatAt(0), 0.5f);
    EXPECT_EQ(reinterpret_cast<const int32_t*>(block.data())[5], 3) << "block untouched";

    // Blocks whose parts do not fit the given size are refused.
    auto corrupted = [&](size_t byteIndex, int32_t value) {
        std::vector<uint32_t> bad = block;
        memcpy(reinterpret_cast<uint8_t*>(bad.data()) + byteIndex, &value, sizeof(value));
        return bad;
    };
    // Byte positions within the block: the offsets follow the header and the three names, and the
    // values follow the offsets and the padded flags.
    const size_t offsetsStart = 24 + 4 * 3;
    const size_t valuesStart = 24 + 8 * 3 + 4;
    struct BadCase
    {
        const char* what;
        std::vector<uint32_t> data;
        size_t size;
    };
    // The property count is at byte 20 of the header. In the last case the texture starts at value
    // offset 20, after the float and the vector, and the number 16 bytes into it is the offset of
    // a derived vector: 40 + 16 = 56 runs past the 48 value bytes.
    const BadCase bad[] = {
        {"truncated", block, size - 8},
        {"shorter than the header", block, 20},
        {"count past the end", corrupted(20, 1000), size},
        {"negative count", corrupted(20, -1), size},
        {"bounds going down", corrupted(8, 0), size},
        {"value offset past the end", corrupted(offsetsStart + 4, 1000), size},
        {"negative value offset", corrupted(offsetsStart, -4), size},
        {"texture derived offset past the end", corrupted(valuesStart + 20 + 16, 40), size},
    };
    for (const BadCase& c : bad)
    {
        ShaderPropertySheet target(MemoryLabel::Shader);
        // The target holds a property beforehand, so the count of 0 below shows that a refused
        // block leaves the sheet empty and does not keep its earlier content.
        target.SetFloat(m_Offset, 1.0f);
        EXPECT_FALSE(target.AttachFlattened(c.data.data(), c.size)) << c.what;
        EXPECT_EQ(target.GetPropertyCount(), 0) << c.what;
    }
}
