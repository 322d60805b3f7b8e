/*
 * Checks how a ShaderPropertySheet stores textures and the vectors that go with them. Assigning a
 * texture, a binding source or a bare id fills a slot record in the sheet, and that record holds
 * the offsets of its scale/offset, texel size and HDR decode vectors. The tests therefore find the
 * slot by name first, then read the vectors by name or through the slot's offsets. Textures come
 * from the fixture, which keeps and deletes them, while sheets are locals of each test. The
 * expected HDR values depend on the project colour space as well as on the texture.
 */
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Rendering/Textures/Texture.h"
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Shaders/ShaderTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace kestrum::test;

namespace
{
// A texture whose device size, data size, ids and encoding differ, so each mode shows.
class SheetTestTexture : public Texture
{
public:
    SheetTestTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
    {
        // Matches the 8 x 4 device size and not the 6 x 3 data size, so a sheet that computed
        // texel size from the data size would store 1/6 and 1/3 and be caught.
        SetTexelSize(1.0f / 8.0f, 1.0f / 4.0f);
    }
    int32_t GetDimension() const override { return dimension; }
    int32_t GetDataWidth() const override { return 6; }
    int32_t GetDataHeight() const override { return 3; }
    int32_t GetGLWidth() const override { return 8; }
    int32_t GetGLHeight() const override { return 4; }
    // Offset by 1000 from the base id, so a slot's id tells which of the two the sheet asked for.
    TextureID GetTextureID() const override { return TextureID{GetBaseTextureID().value + 1000}; }
    void UnloadFromDevice(bool) override {}
    void UploadToDevice() override {}
    bool CopyToImage(ImageReference&, int32_t, bool, int32_t) const override { return false; }
    // Writes the base class fields directly; together with the project colour space they decide
    // the HDR decode vector.
    void SetEncoding(int32_t usageMode, int32_t colorSpace)
    {
        m_LightmapFormat = usageMode;
        m_ColorSpace = colorSpace;
    }

    int32_t dimension = 2;
};

// Owns the textures made through MakeTexture; a test must not delete them itself, or TearDown
// would delete them twice.
class ShaderPropertySheetTextureTest : public ShaderColorSpaceTest
{
protected:
    void SetUp() override
    {
        ShaderColorSpaceTest::SetUp();
        TextureIDObjectMap::Initialize();
    }
    // Runs after the test body's local sheets are gone, and deletes the textures before the base
    // fixture is torn down.
    void TearDown() override
    {
        for (SheetTestTexture* texture : m_Textures)
            DeleteObjectImmediately(texture);
        ShaderColorSpaceTest::TearDown();
    }
    // The returned reference stays valid when more textures are made, because the vector holds
    // pointers and not the objects.
    SheetTestTexture& MakeTexture(int32_t dimension)
    {
        SheetTestTexture* texture =
            KS_NEW(SheetTestTexture, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(texture);
        texture->dimension = dimension;
        m_Textures.push_back(texture);
        return *texture;
    }
    static FastPropertyName Name(const char* text)
    {
        FastPropertyName name;
        name.Init(text);
        return name;
    }
    // Looks the vector up by its full name, suffix included, so it also proves that the derived
    // property is registered under that name.
    static Vector4f VectorOf(const ShaderPropertySheet& sheet, const char* name)
    {
        const int offset = sheet.FindVectorOffset(Name(name));
        EXPECT_GE(offset, 0) << name;
        return sheet.GetScaleAndOffset(offset);
    }

    std::vector<SheetTestTexture*> m_Textures;
};

TEST_F(ShaderPropertySheetTextureTest, ANewSlotComesWithItsThreeDerivedVectors)
{
    ShaderPropertySheet sheet(MemoryLabel::Shader);
    sheet.SetFloat(Name("_Cutoff"), 0.5f);
    sheet.SetTexture(Name("_MainTex"), nullptr);

    // One float, three derived vectors and the texture itself make five.
    ASSERT_EQ(sheet.GetPropertyCount(), 5);
    EXPECT_EQ(VectorOf(sheet, "_MainTex_ST"), Vector4f(1, 1, 0, 0));
    EXPECT_EQ(VectorOf(sheet, "_MainTex_TexelSize"), Vector4f(1, 1, 1, 1));
    EXPECT_EQ(VectorOf(sheet, "_MainTex_HDR"), Vector4f(1.0f, 0.01f, 0, 0));
    // Property indices are grouped by kind, so the vectors fill the half-open range from this
    // bound to the next one. No vector was set by hand here, which is why each one must carry
    // exactly the derived flag.
    for (int i = sheet.GetKindBound(ShaderPropertySheet::kVectorKind);
         i < sheet.GetKindBound(ShaderPropertySheet::kVectorKind + 1); ++i)
        EXPECT_EQ(sheet.GetFlagsAt(i), ShaderPropertySheet::kDerivedFlag);

    const TexturePropertySlot slot = sheet.GetTextureSlotAtOffset(sheet.FindTextureOffset(Name("_MainTex")));
    EXPECT_EQ(slot.textureID, 0);
    EXPECT_EQ(slot.dimension, 0);
    // With no declaration the slot gets 5 as its declared dimension and -1 as its default name;
    // ADimensionMismatchIsLoggedAndTheTextureKept shows that such a slot takes a cubemap without a
    // message.
    EXPECT_EQ(slot.declaredDimension, 5);
    EXPECT_EQ(slot.defaultTextureName, -1);
    EXPECT_EQ(slot.scaleOffsetOffset, sheet.FindVectorOffset(Name("_MainTex_ST")));
    EXPECT_EQ(slot.hdrDecodeOffset, sheet.FindVectorOffset(Name("_MainTex_HDR")));

    // A float added later goes before the vectors and the texture; no offset moves.
    const int textureOffset = sheet.FindTextureOffset(Name("_MainTex"));
    sheet.SetFloat(Name("_Glossiness"), 0.25f);
    EXPECT_EQ(sheet.GetNameAt(1), Name("_Glossiness"));
    EXPECT_EQ(sheet.FindTextureOffset(Name("_MainTex")), textureOffset);
    // Index order and data order differ: the name moves in at index 1, but the value is appended
    // to the data. One float (4 bytes), three vectors (48) and the texture slot (seven 4-byte
    // fields, 28) put it at offset 80.
    EXPECT_EQ(sheet.FindFloatOffset(Name("_Glossiness")), static_cast<int>(4 + 3 * 16 + 28));
}

TEST_F(ShaderPropertySheetTextureTest, TexturesFillTheSlotByMode)
{
    struct Case
    {
        bool linear;
        int32_t usageMode;
        int32_t colorSpace;
        Vector4f hdr;
    };
    // In a linear project a texture of colour space 1 gets its multiplier raised to the power 2.2:
    // usage 1 goes from 2 to 2^2.2 = 4.594794, and usage 2 from 5 to 5^2.2 = 34.493244 with
    // exponent 2.2. The row with colour space 0 keeps its 2, and so does usage 4, which is marked
    // by -1 in the third component instead.
    const Case cases[] = {
        {false, 0, 0, Vector4f(1.0f, 0.01f, 0, 0)},     {false, 1, 1, Vector4f(2.0f, 0.01f, 0, 0)},
        {true, 1, 1, Vector4f(4.594794f, 0.01f, 0, 0)}, {true, 7, 0, Vector4f(2.0f, 0.01f, 0, 0)},
        {true, 2, 1, Vector4f(34.493244f, 2.2f, 0, 0)}, {false, 5, 1, Vector4f(5.0f, 1.0f, 0, 0)},
        {true, 4, 1, Vector4f(2.0f, 0.01f, -1, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "usage " << c.usageMode << " linear " << c.linear);
        // The colour space setting outlives an iteration, so the gamma rows have to set it back;
        // otherwise the row after a linear one would be decoded as linear.
        if (c.linear)
            RenderLinear();
        else
            m_Settings->m_ActiveColorSpace = 0;
        SheetTestTexture& texture = MakeTexture(2);
        texture.SetEncoding(c.usageMode, c.colorSpace);

        ShaderPropertySheet sheet(MemoryLabel::Shader);
        sheet.SetTextureWithScaleAndOffset(Name("_MainTex"), &texture, Vector2f(2, 3), Vector2f(0.5f, 0));
        TexturePropertySlot slot = sheet.GetTextureSlotAtOffset(sheet.FindTextureOffset(Name("_MainTex")));
        EXPECT_EQ(slot.textureID, static_cast<int32_t>(texture.GetBaseTextureID().value));
        EXPECT_EQ(slot.dimension, 2);
        EXPECT_EQ(VectorOf(sheet, "_MainTex_TexelSize"), Vector4f(0.125f, 0.25f, 8, 4));
        EXPECT_EQ(VectorOf(sheet, "_MainTex_ST"), Vector4f(2, 3, 0.5f, 0));
        EXPECT_EQ(VectorOf(sheet, "_MainTex_HDR"), c.hdr);

        // Data mode switches the id and the width and height, but the reciprocal part stays at 1/8
        // and 1/4 because it is the texture's own texel size.
        sheet.SetDataTextureWithScaleAndOffset(Name("_MainTex"), &texture, Vector2f(1, 1), Vector2f(0, 0));
        slot = sheet.GetTextureSlotAtOffset(sheet.FindTextureOffset(Name("_MainTex")));
        EXPECT_EQ(slot.textureID, static_cast<int32_t>(texture.GetTextureID().value));
        EXPECT_EQ(VectorOf(sheet, "_MainTex_TexelSize"), Vector4f(0.125f, 0.25f, 6, 3));

        // Null must also reset the derived vectors; otherwise a shader would go on reading the
        // size and decode values of the texture that was removed.
        sheet.SetTexture(Name("_MainTex"), nullptr);
        slot = sheet.GetTextureSlotAtOffset(sheet.FindTextureOffset(Name("_MainTex")));
        EXPECT_EQ(slot.textureID, 0);
        EXPECT_EQ(slot.dimension, 0);
        EXPECT_EQ(VectorOf(sheet, "_MainTex_TexelSize"), Vector4f(1, 1, 1, 1));
        EXPECT_EQ(VectorOf(sheet, "_MainTex_HDR"), Vector4f(1.0f, 0.01f, 0, 0));
        // Three vectors and one texture: the later assignments reuse the existing entries and add
        // none.
        EXPECT_EQ(sheet.GetPropertyCount(), 4);
    }
}

// A binding source that is no texture object: the sheet stores the record it hands over.
class RecordSource final : public TextureBindingSource
{
public:
    // The two records differ in id, size, texel size and colour space (1 against 0). The texel
    // sizes are deliberately not reciprocals, 0.25 for a width of 10, so a value computed by the
    // sheet instead of copied would show.
    TextureBindingRecord GetBindingRecord(bool dataSize) const override
    {
        return dataSize ? TextureBindingRecord{TextureID{31}, 4, 5, 7, 0.5f, 0.125f, 0, 2}
                        : TextureBindingRecord{TextureID{30}, 4, 10, 14, 0.25f, 0.0625f, 1, 2};
    }
};

TEST_F(ShaderPropertySheetTextureTest, TheSheetStoresTheRecordOfAnyBindingSource)
{
    RenderLinear();
    const RecordSource source;
    ShaderPropertySheet sheet(MemoryLabel::Shader);
    sheet.SetTexture(Name("_Cube"), &source);
    TexturePropertySlot slot = sheet.GetTextureSlotAtOffset(sheet.FindTextureOffset(Name("_Cube")));
    EXPECT_EQ(slot.textureID, 30);
    EXPECT_EQ(slot.dimension, 4);
    EXPECT_EQ(VectorOf(sheet, "_Cube_TexelSize"), Vector4f(0.25f, 0.0625f, 10, 14));
    EXPECT_EQ(VectorOf(sheet, "_Cube_HDR"), Vector4f(34.493244f, 2.2f, 0, 0))
        << "a texture of colour space 1 in a linear project";

    // The same source is asked again in data mode, so the id, the size and the decode vector must
    // all be replaced in the existing slot.
    sheet.SetDataTextureWithScaleAndOffset(Name("_Cube"), &source, Vector2f(1, 1), Vector2f(0, 0));
    slot = sheet.GetTextureSlotAtOffset(sheet.FindTextureOffset(Name("_Cube")));
    EXPECT_EQ(slot.textureID, 31);
    EXPECT_EQ(VectorOf(sheet, "_Cube_TexelSize"), Vector4f(0.5f, 0.125f, 5, 7));
    EXPECT_EQ(VectorOf(sheet, "_Cube_HDR"), Vector4f(5.0f, 1.0f, 0, 0)) << "colour space 0 is decoded as it is";
}

TEST_F(ShaderPropertySheetTextureTest, ADimensionMismatchIsLoggedAndTheTextureKept)
{
    ShaderPropertySheet sheet(MemoryLabel::Shader);
    // Declares the slot as dimension 2, which makes the cubemap of dimension 4 assigned below a
    // mismatch.
    const ShaderPropertySheet::TextureDeclaration declared2D{2, "white"};
    sheet.AddTextureProperty(Name("_MainTex"), &declared2D);
    SheetTestTexture& cube = MakeTexture(4);

    ConsoleCapture console;
    sheet.SetTexture(Name("_MainTex"), &cube);
    // The mismatch is reported but does not block the assignment: the slot takes the cube's id and
    // its actual dimension 4.
    EXPECT_EQ(console.Count("Error assigning cubemap texture to 2D texture property '_MainTex': Dimensions must match"),
              1);
    const TexturePropertySlot slot = sheet.GetTextureSlotAtOffset(sheet.FindTextureOffset(Name("_MainTex")));
    EXPECT_EQ(slot.dimension, 4);
    EXPECT_EQ(slot.textureID, static_cast<int32_t>(cube.GetBaseTextureID().value));
    // The declared default name survives an assignment, so it is still there once the slot is
    // cleared.
    EXPECT_EQ(slot.defaultTextureName, Name("white").index);

    // Clearing the slot and "any" slots never complain.
    sheet.SetTexture(Name("_MainTex"), nullptr);
    sheet.SetTexture(Name("_Other"), &cube);
    // Counts the common end of the message, so a complaint about either property would raise the
    // number above the one already logged.
    EXPECT_EQ(console.Count("Dimensions must match"), 1);
}

TEST_F(ShaderPropertySheetTextureTest, ScaleAndOffsetSnapAsPairs)
{
    struct Case
    {
        Vector2f scale;
        Vector2f offset;
        Vector4f stored;
    };
    // A pair snaps to 1 (scale) or 0 (offset) when both of its components are close enough.
    // 1.0000005 beside 1 becomes 1, but beside 1.1 it is kept as given; likewise 5e-7 beside -5e-7
    // becomes 0, but beside 0.5 it stays.
    const Case cases[] = {
        {Vector2f(1.0000005f, 1), Vector2f(0, 0), Vector4f(1, 1, 0, 0)},
        {Vector2f(1.0000005f, 1.1f), Vector2f(0, 0), Vector4f(1.0000005f, 1.1f, 0, 0)},
        {Vector2f(2, 2), Vector2f(5e-7f, -5e-7f), Vector4f(2, 2, 0, 0)},
        {Vector2f(2, 2), Vector2f(5e-7f, 0.5f), Vector4f(2, 2, 5e-7f, 0.5f)},
    };
    for (const Case& c : cases)
    {
        ShaderPropertySheet sheet(MemoryLabel::Shader);
        sheet.SetTextureScaleAndOffset(Name("_MainTex"), c.scale, c.offset);
        EXPECT_EQ(VectorOf(sheet, "_MainTex_ST"), c.stored);
    }

    ShaderPropertySheet sheet(MemoryLabel::Shader);
    // Components are numbered scale x, scale y, offset x, offset y, so 3 is the y offset. The
    // first call creates the slot with (1, 1, 0, 0) and changes one number; the second snaps
    // 1.0000001 to 1 because the untouched y scale is 1 too.
    sheet.SetTextureScaleOrOffsetComponent(Name("_MainTex"), 3, 0.75f);
    sheet.SetTextureScaleOrOffsetComponent(Name("_MainTex"), 0, 1.0000001f);
    EXPECT_EQ(VectorOf(sheet, "_MainTex_ST"), Vector4f(1, 1, 0, 0.75f));
}

TEST_F(ShaderPropertySheetTextureTest, SlotsMadeByIdGetDerivedVectorsOnFirstTextureAssignment)
{
    ShaderPropertySheet sheet(MemoryLabel::Shader);
    // Setting an id and a dimension makes a bare slot: one property, with -1 in place of the
    // vector offsets.
    sheet.SetTextureIDAndDimension(Name("_CameraDepth"), 12, 2);
    TexturePropertySlot slot = sheet.GetTextureSlotAtOffset(sheet.FindTextureOffset(Name("_CameraDepth")));
    EXPECT_EQ(sheet.GetPropertyCount(), 1);
    EXPECT_EQ(slot.textureID, 12);
    EXPECT_EQ(slot.scaleOffsetOffset, -1);
    EXPECT_EQ(slot.texelSizeOffset, -1);

    sheet.SetTextureByID(Name("_CameraDepth"), 13, 640, 480, 1.0f / 640, 1.0f / 480);
    // The slot is a copy, so it has to be fetched again to see the new id and the offsets of the
    // three vectors just created.
    slot = sheet.GetTextureSlotAtOffset(sheet.FindTextureOffset(Name("_CameraDepth")));
    EXPECT_EQ(sheet.GetPropertyCount(), 4);
    EXPECT_EQ(slot.textureID, 13);
    EXPECT_EQ(slot.dimension, 2);
    EXPECT_EQ(sheet.GetScaleAndOffset(slot.texelSizeOffset), Vector4f(1.0f / 640, 1.0f / 480, 640, 480));
    EXPECT_EQ(sheet.GetScaleAndOffset(slot.scaleOffsetOffset), Vector4f(1, 1, 0, 0));

    // Id 0 clears the slot as null does: the sizes passed along are ignored and the texel size
    // becomes all ones.
    sheet.SetTextureByID(Name("_CameraDepth"), 0, 640, 480, 1, 1);
    slot = sheet.GetTextureSlotAtOffset(sheet.FindTextureOffset(Name("_CameraDepth")));
    EXPECT_EQ(slot.dimension, 0);
    EXPECT_EQ(sheet.GetScaleAndOffset(slot.texelSizeOffset), Vector4f(1, 1, 1, 1));

    // A saved entry restores all seven fields.
    TexturePropertySlot saved = slot;
    saved.textureID = 99;
    // The saved offsets stay valid because the entry goes back into the sheet it was copied from,
    // whose vectors have not moved.
    sheet.SetTextureEntry(Name("_CameraDepth"), saved);
    EXPECT_EQ(sheet.GetOrCreateTextureEntry(Name("_CameraDepth")).textureID, 99);
    EXPECT_EQ(sheet.GetPropertyCount(), 4);
}
}
