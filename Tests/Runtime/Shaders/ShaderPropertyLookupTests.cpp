/*
 * Tests where the value of a shader property comes from: the device's built-in parameters, the
 * material sheet, the global sheet or a default. A lookup returns the value, or a pointer to it,
 * and reports its source as a kind and a position packed into one number. Textures add a step,
 * since a candidate must also fit the requested dimension and a property can name a built-in as
 * its fallback. The fixture supplies a recording device and two empty sheets, and the tests fill
 * these with distinct values so that a result shows which place it came from.
 */
#include "Runtime/Shaders/ShaderPropertyLookup.h"

#include "Runtime/GraphicsDevice/DefaultTextures.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Shaders/ShaderTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
// Turns a text into the index form that the sheets and lookups work with. A default-constructed
// name, used in some cases below, is the empty name.
FastPropertyName Name(const char* text)
{
    FastPropertyName name;
    name.Init(text);
    return name;
}

// For a built-in the position is its index in the parameter table; for a sheet it is the byte
// offset of the value.
constexpr PropertySource Source(PropertySourceKind kind, uint32_t position)
{
    return MakePropertySource(kind, position);
}

class ShaderPropertyLookupTest : public ShaderRegistriesTest
{
protected:
    void SetUp() override
    {
        ShaderRegistriesTest::SetUp();
        SetGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        // The default textures are global and would otherwise carry over into later tests, some of
        // which expect a dimension without a default.
        for (int dimension = 0; dimension < kTexDimCount; ++dimension)
            SetDefaultTextureID(dimension, TextureID());
    }

    RecordingGfxDevice m_Device;
    ShaderPropertySheet m_MaterialSheet{MemoryLabel::Material};
    ShaderPropertySheet m_GlobalSheet{MemoryLabel::Material};
    ShaderPropertySheet* m_Material = &m_MaterialSheet;
    ShaderPropertySheet* m_Global = &m_GlobalSheet;
};

TEST_F(ShaderPropertyLookupTest, FloatsComeFromTheBuiltinBlockThenTheMaterialThenTheGlobalSheet)
{
    m_Device.GetBuiltinParamValues().SetVectorParam(70, Vector4f(12.5f, 1.0f, 2.0f, 3.0f));
    m_Device.GetBuiltinParamValues().SetVectorParam(6, Vector4f(6.5f, 0.0f, 0.0f, 0.0f));
    // _Both is in the two sheets with different values, so the result 1 shows that the material is
    // asked before the global sheet.
    m_Material->SetFloat(Name("_Both"), 1.0f);
    m_Material->SetFloat(Name("_MaterialOnly"), 3.0f);
    m_Global->SetFloat(Name("_Both"), 2.0f);
    m_Global->SetFloat(Name("_GlobalOnly"), 4.0f);

    struct Case
    {
        FastPropertyName name;
        float value;
        PropertySource source;
    };
    // Sheet positions are byte offsets: _Both is a four-byte float at 0, so the second float of
    // either sheet is at 4. _Time is a vector, and reading it as a float gives its first
    // component, 12.5. The empty name reports a different source from a name that no place holds.
    const Case cases[] = {
        {Name("_Time"), 12.5f, Source(kPropertySourceBuiltin, 70)},
        // A built-in of another kind reads the vector at its position.
        {Name("_World2Shadow1"), 6.5f, Source(kPropertySourceBuiltin, 6)},
        {Name("_Both"), 1.0f, Source(kPropertySourceMaterialSheet, 0)},
        {Name("_MaterialOnly"), 3.0f, Source(kPropertySourceMaterialSheet, 4)},
        {Name("_GlobalOnly"), 4.0f, Source(kPropertySourceGlobalSheet, 4)},
        {Name("_Neither"), 0.0f, 0x4FFFFFFFFull},
        {FastPropertyName(), 0.0f, 0x3FFFFFFFFull},
        // Beyond the vector table: no value of its own, the default.
        {FastPropertyName(int32_t(0x40000000 | 500)), 0.0f, 0x4FFFFFFFFull},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name.index);
        PropertySource source = kPropertySourceNotFound;
        EXPECT_EQ(ShaderPropertyLookup::FindFloat(m_Material, m_Global, c.name, &source), c.value);
        EXPECT_EQ(source, c.source);
    }
}

TEST_F(ShaderPropertyLookupTest, VectorsMatricesAndBuffersFallBackToTheirDefaults)
{
    m_Device.GetBuiltinParamValues().SetVectorParam(39, Vector4f(640.0f, 480.0f, 1.0f, 1.0f));
    Matrix4x4f projection;
    projection.SetIdentity();
    // Changes one element of the identity, so the matrix found cannot be mistaken for the default.
    projection.Get(0, 0) = 3.0f;
    m_Device.GetBuiltinParamValues().SetMatrixParam(1, projection);
    m_Global->SetVector(Name("_Tint"), Vector4f(0.5f, 0.25f, 0.0f, 1.0f), 0);
    Matrix4x4f custom;
    custom.SetIdentity();
    custom.Get(1, 3) = 7.0f;
    m_Material->SetMatrix(Name("_Custom"), custom);
    // The material has the property but with handle 0. The search must go on to the global sheet
    // and find 9 there.
    m_Material->SetBuffer(Name("_Empty"), 0);
    m_Global->SetBuffer(Name("_Empty"), 9);
    m_Global->SetBuffer(Name("_Unset"), 0);

    PropertySource source = kPropertySourceNotFound;
    EXPECT_EQ(ShaderPropertyLookup::FindVector(m_Material, m_Global, Name("_ScreenParams"), &source)->x, 640.0f);
    EXPECT_EQ(source, Source(kPropertySourceBuiltin, 39));
    EXPECT_EQ(ShaderPropertyLookup::FindVector(m_Material, m_Global, Name("_Tint"), &source)->y, 0.25f);
    EXPECT_EQ(source, Source(kPropertySourceGlobalSheet, 0));
    // A miss still returns a usable pointer, here to a zero vector, so the caller reads the value
    // without a null check and learns of the miss from the source.
    const Vector4f* missing = ShaderPropertyLookup::FindVector(m_Material, m_Global, Name("_Missing"), &source);
    EXPECT_EQ(missing->x, 0.0f);
    EXPECT_EQ(missing->w, 0.0f);
    EXPECT_EQ(source, kPropertySourceNotFound);
    // A matrix index asked for as a vector is not in the vector table.
    ShaderPropertyLookup::FindVector(m_Material, m_Global, Name("_Projector"), &source);
    EXPECT_EQ(source, kPropertySourceNotFound);

    EXPECT_EQ(
        ShaderPropertyLookup::FindMatrix(m_Material, m_Global, Name("glstate_matrix_projection"), &source)->Get(0, 0),
        3.0f);
    EXPECT_EQ(source, Source(kPropertySourceBuiltin, 1));
    EXPECT_EQ(ShaderPropertyLookup::FindMatrix(m_Material, m_Global, Name("_Custom"), &source)->Get(1, 3), 7.0f);
    EXPECT_EQ(source, Source(kPropertySourceMaterialSheet, 0));
    // The default for a matrix is the identity and not zeros: an element on the diagonal reads 1
    // and one beside it 0.
    const Matrix4x4f* identity =
        ShaderPropertyLookup::FindMatrix(m_Material, m_Global, FastPropertyName(int32_t(0x80000000u | 17)), &source);
    EXPECT_EQ(identity->Get(2, 2), 1.0f);
    EXPECT_EQ(identity->Get(0, 1), 0.0f);
    EXPECT_EQ(source, kPropertySourceNotFound) << "one past the matrix table";

    EXPECT_EQ(*ShaderPropertyLookup::FindBuffer(m_Material, m_Global, Name("_Empty"), &source), 9)
        << "a zero handle does not count";
    EXPECT_EQ(source, Source(kPropertySourceGlobalSheet, 16)) << "after the global sheet's one vector";
    // Neither sheet has a usable handle: the material lacks the name and the global sheet stores
    // 0. The default is again a pointer to a zero handle.
    EXPECT_EQ(*ShaderPropertyLookup::FindBuffer(m_Material, m_Global, Name("_Unset"), &source), 0);
    EXPECT_EQ(source, kPropertySourceNotFound);
    ShaderPropertyLookup::FindBuffer(m_Material, m_Global, FastPropertyName(), &source);
    EXPECT_EQ(source, 0x3FFFFFFFFull);
}

TEST_F(ShaderPropertyLookupTest, TexturesMatchTheirDimensionThenTheDefaultNameThenTheEngineDefault)
{
    // Different IDs for the two defaults show which dimension's fallback was used; no default is
    // set for 3D.
    SetDefaultTextureID(kTexDim2D, TextureID{100});
    SetDefaultTextureID(kTexDimCube, TextureID{101});
    // The built-in "white" holds a 2D texture; "blackCube" holds none.
    m_Device.GetBuiltinParamValues().SetTexEnvParam(0, BuiltinTexEnvValue{55, kTexDim2D, kTexDimAny, -1});

    // A declaration gives the dimension of the property and the name of the built-in to use when
    // its own texture is missing or does not fit.
    const ShaderPropertySheet::TextureDeclaration cube{kTexDimCube, "white"};
    m_Material->AddTextureProperty(Name("_Cube"), &cube);
    m_Material->SetTextureIDAndDimension(Name("_Cube"), 77, kTexDimCube);
    // _MainTex is declared without being given a texture, so a lookup has to go on to its default
    // name.
    const ShaderPropertySheet::TextureDeclaration empty{kTexDim2D, "white"};
    m_Material->AddTextureProperty(Name("_MainTex"), &empty);
    const ShaderPropertySheet::TextureDeclaration emptyCube{kTexDimCube, "blackCube"};
    m_Global->AddTextureProperty(Name("_Env"), &emptyCube);

    struct Case
    {
        const char* name;
        int32_t dimension;
        uint32_t texture;
        PropertySource source;
    };
    // The slot follows its three derived vectors in the value buffer.
    const int cubeOffset = m_Material->FindTextureOffset(Name("_Cube"));
    // Three vectors of 16 bytes come before the slot, 3 * 16 = 48. The offset is asserted because
    // the expected sources below are built from it.
    ASSERT_EQ(cubeOffset, 48);
    // The order is the property's own texture, its default name, then the engine's default for the
    // requested dimension. For _MainTex as 3D the slot is empty, "white" is 2D and no 3D default
    // is set, so the result is 0. kTexDimAny accepts whatever dimension the texture has.
    const Case cases[] = {
        {"_Cube", kTexDimCube, 77, Source(kPropertySourceMaterialSheet, static_cast<uint32_t>(cubeOffset))},
        {"_Cube", kTexDimAny, 77, Source(kPropertySourceMaterialSheet, static_cast<uint32_t>(cubeOffset))},
        // A 2D request: the cube does not fit, its default name "white" does.
        {"_Cube", kTexDim2D, 55, Source(kPropertySourceBuiltin, 0)},
        {"_MainTex", kTexDim2D, 55, Source(kPropertySourceBuiltin, 0)},
        {"_MainTex", kTexDim3D, 0, kPropertySourceNotFound},
        // "blackCube" holds nothing: the engine's default cube.
        {"_Env", kTexDimCube, 101, kPropertySourceNotFound},
        {"white", kTexDimAny, 55, Source(kPropertySourceBuiltin, 0)},
        {"white", kTexDimCube, 101, kPropertySourceNotFound},
        {"_Nothing", kTexDim2D, 100, kPropertySourceNotFound},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.name << " dimension " << c.dimension);
        PropertySource source = 0;
        const BuiltinTexEnvValue* record =
            ShaderPropertyLookup::FindTexture(m_Material, m_Global, Name(c.name), c.dimension, &source);
        // A record comes back even when nothing was found, so its ID can be read without a null
        // check.
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->textureID, c.texture);
        EXPECT_EQ(source, c.source);
    }
    PropertySource source = 0;
    const BuiltinTexEnvValue* outside =
        ShaderPropertyLookup::FindTexture(m_Material, m_Global, FastPropertyName(), 9, &source);
    EXPECT_EQ(outside->textureID, 0u) << "an unknown dimension has no default texture";
}

TEST_F(ShaderPropertyLookupTest, TexturePropertiesStartEmptyAndBindTheDefaultOfTheirDimension)
{
    SetDefaultTextureID(kTexDim2D, TextureID{100});
    BuiltinTexEnvValue record;
    // The name of the default is stored as the index of a built-in, not as text. The declared
    // dimension is filled in, while the actual one stays 0 until a texture is set.
    InitTexturePropertyValue(record, kTexDim2D, "bump");
    EXPECT_EQ(record.textureID, 0u);
    EXPECT_EQ(record.dimension, 0u);
    EXPECT_EQ(record.declaredDimension, uint32_t(kTexDim2D));
    EXPECT_EQ(record.defaultTextureName, int32_t(0xC0000000u | 7));

    // Set by hand because the binding picks the default by the actual dimension, which
    // initialising left at 0.
    record.dimension = kTexDim2D;
    GfxTextureBinding binding = MakeTextureBinding(record, 3, 11);
    EXPECT_EQ(binding.bindingIndex, 3);
    EXPECT_EQ(binding.samplerData, 11);
    EXPECT_EQ(binding.texture.value, 100u);
    // An ID other than 0 is bound as it is, and the default 100 no longer matters.
    record.textureID = 42;
    EXPECT_EQ(MakeTextureBinding(record, 0, 0).texture.value, 42u);
}

TEST_F(ShaderPropertyLookupTest, BuiltinsWithoutADeviceTakeTheDefault)
{
    // With no device there is no built-in block to read, and both sheets are null as well. The
    // lookups must get past all three and answer with the default.
    SetGfxDevice(nullptr);
    PropertySource source = 0;
    EXPECT_EQ(ShaderPropertyLookup::FindFloat(nullptr, nullptr, Name("_Time"), &source), 0.0f);
    EXPECT_EQ(source, kPropertySourceNotFound);
    EXPECT_EQ(ShaderPropertyLookup::FindVector(nullptr, nullptr, Name("_Time"), &source)->x, 0.0f);
    EXPECT_EQ(source, kPropertySourceNotFound);
}
}
