/*
 * Checks how saved material values, kept in separate maps for textures, floats and colours, are
 * streamed and merged with the property sheets that shaders use. Values flow from a shader's
 * defaults into the saved maps without replacing entries, and from the saved maps into a sheet
 * only where that sheet already has the property. Streams are written in name order and read back
 * as a full replacement. The byte helpers build a stream by hand for input that the writer would
 * not produce.
 */
#include "Runtime/Rendering/KestrumPropertySheet.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Shaders/ShaderTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace kestrum::test;

namespace
{
FastPropertyName Name(const char* text)
{
    return FastPropertyName::Named(text);
}

// Grows the buffer first and copies the bytes in, which avoids a store through a misaligned
// pointer.
void AppendWord(Bytes& bytes, uint32_t word)
{
    const size_t at = bytes.size();
    bytes.resize(at + 4);
    std::memcpy(bytes.data() + at, &word, 4);
}

// Writes the length, the characters without a terminator, then zeros up to a multiple of four.
// "_Twice" takes 4 + 6 bytes and two of padding. The rounding uses the whole buffer's size, so the
// name has to start on a four-byte boundary.
void AppendName(Bytes& bytes, const char* name)
{
    const size_t length = std::strlen(name);
    AppendWord(bytes, static_cast<uint32_t>(length));
    bytes.insert(bytes.end(), name, name + length);
    bytes.resize((bytes.size() + 3) & ~size_t(3), 0);
}

void AppendFloat(Bytes& bytes, float value)
{
    uint32_t word;
    std::memcpy(&word, &value, 4);
    AppendWord(bytes, word);
}

class KestrumPropertySheetTest : public ShaderRegistriesTest
{
};

TEST_F(KestrumPropertySheetTest, SavedMapsAreWrittenByNameTextWhateverTheRegistrationOrder)
{
    KestrumPropertySheet saved;
    // Names are registered in an order that differs from the alphabetical one, and each value is
    // the character after the underscore, so _Mid holds 'M'.
    for (const char* name : {"_Zeta", "_Alpha", "_Mid"})
        saved.m_Floats[Name(name)] = static_cast<float>(name[1]);
    saved.m_Colors[Name("_Tint")] = ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f);
    KestrumTexEnv texEnv;
    texEnv.m_Scale = Vector2f(2.0f, 3.0f);
    texEnv.m_Offset = Vector2f(0.5f, 0.25f);
    saved.m_TexEnvs[Name("_MainTex")] = texEnv;

    const Bytes bytes = WriteStreamed(saved);
    const std::string text(bytes.begin(), bytes.end());
    const size_t alpha = text.find("_Alpha");
    const size_t mid = text.find("_Mid");
    const size_t zeta = text.find("_Zeta");
    // Checking the last position is enough: the comparisons below put the others before it, which
    // a failed search, npos, could not satisfy.
    ASSERT_NE(zeta, std::string::npos);
    EXPECT_LT(alpha, mid);
    EXPECT_LT(mid, zeta);
    EXPECT_LT(text.find("_MainTex"), alpha);
    EXPECT_GT(text.find("_Tint"), zeta);

    KestrumPropertySheet read;
    // Reading must replace the map's contents, so this entry has to disappear.
    read.m_Floats[Name("_Stale")] = 1.0f;
    ReadStreamed<StreamedReader>(read, bytes);
    // The size and count are checked before the lookups below, because operator[] inserts a name
    // that is absent.
    EXPECT_EQ(read.m_Floats.size(), 3u);
    EXPECT_EQ(read.m_Floats.count(Name("_Stale")), 0u);
    EXPECT_EQ(read.m_Floats[Name("_Mid")], 'M');
    EXPECT_EQ(read.m_Colors[Name("_Tint")].b, 0.3f);
    EXPECT_EQ(read.m_TexEnvs[Name("_MainTex")].m_Scale.y, 3.0f);
    EXPECT_EQ(read.m_TexEnvs[Name("_MainTex")].m_Offset.x, 0.5f);
}

TEST_F(KestrumPropertySheetTest, ARepeatedNameKeepsItsFirstValue)
{
    // The stream is a texture count of 0, a float count of 2 with two 16-byte entries, and a
    // colour count of 0: 44 bytes in all.
    Bytes bytes;
    AppendWord(bytes, 0);
    AppendWord(bytes, 2);
    AppendName(bytes, "_Twice");
    AppendFloat(bytes, 1.5f);
    AppendName(bytes, "_Twice");
    AppendFloat(bytes, 2.5f);
    AppendWord(bytes, 0);

    KestrumPropertySheet read;
    ReadStreamed<StreamedReader>(read, bytes);
    ASSERT_EQ(read.m_Floats.size(), 1u);
    EXPECT_EQ(read.m_Floats[Name("_Twice")], 1.5f);
}

TEST_F(KestrumPropertySheetTest, ShaderDefaultsAreAddedWithoutOverwritingOrSavingDerivedVectors)
{
    ShaderPropertySheet defaults(MemoryLabel::Shader);
    defaults.SetFloat(Name("_Gloss"), 0.5f);
    defaults.SetFloat(Name("_Cutoff"), 0.25f);
    defaults.SetVector(Name("_Color"), Vector4f(1.0f, 0.5f, 0.25f, 1.0f), ShaderPropertySheet::kColorFlag);
    defaults.SetTextureWithScaleAndOffset(Name("_MainTex"), nullptr, Vector2f(2.0f, 2.0f), Vector2f(0.5f, 0.0f));

    KestrumPropertySheet saved;
    saved.m_Floats[Name("_Gloss")] = 0.9f;
    EXPECT_TRUE(saved.AddNewShaderProperties(defaults));
    EXPECT_EQ(saved.m_Floats[Name("_Gloss")], 0.9f);
    EXPECT_EQ(saved.m_Floats[Name("_Cutoff")], 0.25f);
    // The texture's scale and offset reach the shader sheet along with it, but must not turn up as
    // a second saved colour.
    ASSERT_EQ(saved.m_Colors.size(), 1u);
    EXPECT_EQ(saved.m_Colors[Name("_Color")].g, 0.5f);
    ASSERT_EQ(saved.m_TexEnvs.size(), 1u);
    const KestrumTexEnv& texEnv = saved.m_TexEnvs[Name("_MainTex")];
    EXPECT_EQ(texEnv.m_Texture.GetInstanceID(), 0);
    EXPECT_EQ(texEnv.m_Scale.x, 2.0f);
    EXPECT_EQ(texEnv.m_Offset.x, 0.5f);
    // The result tells whether anything was added; a second pass over the same defaults finds
    // nothing new.
    EXPECT_FALSE(saved.AddNewShaderProperties(defaults));
}

TEST_F(KestrumPropertySheetTest, OnlyValuesTheSheetHoldsAreAssignedAndTheRestAreKept)
{
    KestrumPropertySheet saved;
    saved.m_Floats[Name("_Gloss")] = 0.9f;
    saved.m_Floats[Name("_OnlyInOtherShader")] = 4.0f;
    saved.m_Colors[Name("_Color")] = ColorRGBAf(0.0f, 1.0f, 0.0f, 0.5f);
    KestrumTexEnv texEnv;
    texEnv.m_Scale = Vector2f(3.0f, 3.0f);
    saved.m_TexEnvs[Name("_MainTex")] = texEnv;

    ShaderPropertySheet sheet(MemoryLabel::Material);
    sheet.SetFloat(Name("_Gloss"), 0.5f);
    sheet.SetVector(Name("_Color"), Vector4f(1.0f, 1.0f, 1.0f, 1.0f), 0);
    sheet.SetTexture(Name("_MainTex"), nullptr);
    saved.AssignDefinedPropertiesTo(sheet);

    // The sheet holds one float, so the start of the float kind is the index of _Gloss.
    EXPECT_EQ(sheet.GetFloatAt(sheet.GetKindBound(ShaderPropertySheet::kFloatKind)), 0.9f);
    // A saved value must not create a property in a sheet that lacks it; it stays in the saved
    // maps for the later sheet below.
    EXPECT_EQ(sheet.FindFloatOffset(Name("_OnlyInOtherShader")), -1);
    EXPECT_EQ(sheet.GetVectorAt(sheet.GetKindBound(ShaderPropertySheet::kVectorKind)).x, 0.0f);
    const TexturePropertySlot slot = sheet.GetTextureSlotAtOffset(sheet.FindTextureOffset(Name("_MainTex")));
    // The saved scale reaches the sheet through the vector that the texture slot points to, not
    // through the slot itself.
    EXPECT_EQ(sheet.GetScaleAndOffset(slot.scaleOffsetOffset).x, 3.0f);
    // A later shader that declares the property gets the saved value back.
    ShaderPropertySheet other(MemoryLabel::Material);
    other.SetFloat(Name("_OnlyInOtherShader"), 1.0f);
    saved.AssignDefinedPropertiesTo(other);
    EXPECT_EQ(other.GetFloatAt(0), 4.0f);
}

TEST_F(KestrumPropertySheetTest, AddMissingFromKeepsExistingEntries)
{
    KestrumPropertySheet mine;
    mine.m_Floats[Name("_A")] = 1.0f;
    KestrumPropertySheet other;
    other.m_Floats[Name("_A")] = 2.0f;
    other.m_Floats[Name("_B")] = 3.0f;
    other.m_Colors[Name("_C")] = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    mine.AddMissingFrom(other);
    EXPECT_EQ(mine.m_Floats[Name("_A")], 1.0f);
    EXPECT_EQ(mine.m_Floats[Name("_B")], 3.0f);
    EXPECT_EQ(mine.m_Colors.size(), 1u);
}
}
