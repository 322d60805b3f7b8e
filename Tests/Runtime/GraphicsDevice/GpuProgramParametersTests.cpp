/*
 * Checks how a shader program's declared parameters become a stream of 32-bit words, and what is
 * recorded along the way. A test declares parameters, fills property sheets or supplies its own
 * GpuPropertySource, then compares the words that WriteValues or WriteHeldValues produced. Other
 * tests look at the parameter lists themselves: per-draw matrices, buffer bindings, and the
 * sorting and lookup keys made by MakeReady. The fixture's device is the current one, and its
 * renderer and built-in values affect the results.
 */
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"

#include "Runtime/GraphicsDevice/DefaultTextures.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Shaders/ShaderPropertyLookup.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Shaders/ShaderTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
FastPropertyName Name(const char* text)
{
    return FastPropertyName::Named(text);
}

// Gives the float's bit pattern, so that floats and integers can be compared exactly in one list
// of words.
uint32_t Bits(float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// The word that closes a run of value entries, and also the last word of the stream.
constexpr uint32_t kEnd = 0xFFFFFFFFu;

std::vector<uint32_t> Words(const dynamic_array<uint8_t>& stream)
{
    std::vector<uint32_t> words(stream.size() / 4);
    memcpy(words.data(), stream.data(), words.size() * 4);
    return words;
}

// Lets a test choose the renderer, on which the layout of the buffer list depends.
class RendererDevice : public RecordingGfxDevice
{
public:
    void UseRenderer(int32_t renderer) { SetRenderer(renderer); }
};

class GpuProgramParametersTest : public ShaderRegistriesTest
{
protected:
    void SetUp() override
    {
        ShaderRegistriesTest::SetUp();
        // The parameters take no device argument, so the renderer and the built-in values a test
        // sets on m_Device reach them only while it is current.
        SetGfxDevice(&m_Device);
    }
    void TearDown() override { SetGfxDevice(nullptr); }

    // Writes the stream with m_Material and m_Global as the two sheets and returns its words. The
    // base offset of 100 is added to the offsets reported in sources, not to the stream, so a
    // report of 124 means byte 24.
    std::vector<uint32_t> Stream(GpuProgramParameters& parameters, GpuProgramValueSources* sources = nullptr,
                                 bool* fallback = nullptr)
    {
        dynamic_array<uint8_t> stream(MemoryLabel::TempAlloc);
        parameters.WriteValues(SheetPropertySource(&m_Material, &m_Global), stream, sources, 100, fallback);
        return Words(stream);
    }

    RendererDevice m_Device;
    ShaderPropertySheet m_Material{MemoryLabel::Material};
    ShaderPropertySheet m_Global{MemoryLabel::Material};
};
}

TEST_F(GpuProgramParametersTest, FixtureProgramsWriteTheirStreamsByteForByte)
{
    m_Material.SetFloat(Name("_Alpha"), 0.5f);
    m_Global.SetVector(Name("_Color"), Vector4f(1.0f, 2.0f, 3.0f, 4.0f), 0);
    m_Material.SetVector(Name("_Lights"), Vector4f(5.0f, 6.0f, 7.0f, 8.0f), 0);
    m_Global.SetVector(Name("_Tint"), Vector4f(0.0f, 0.25f, 0.0f, 1.0f), 0);
    m_Material.SetTextureEntry(Name("_MainTex"), TexturePropertySlot{42, kTexDim2D, kTexDim2D, -1, -1, -1, -1});
    m_Material.SetBuffer(Name("_Data"), 77);
    struct Case
    {
        const char* name;
        std::function<void(GpuProgramParameters&)> build;
        std::vector<uint32_t> words;
    };
    // A stream holds the main values and kEnd, then the values of a constant buffer and kEnd if
    // there is one, then the texture count, the textures, the buffers and a last kEnd. Each value
    // entry starts with its place in the sorted list, not its location: the scalar at location 3
    // is written as 0, then padded to four floats. The three-element array gets four vectors of
    // room, 16 words, and only the first is filled.
    const Case cases[] = {
        {"no parameters", [](GpuProgramParameters&) {}, {kEnd, 0, kEnd}},
        {"a scalar",
         [](GpuProgramParameters& p) { p.AddVectorParam(3, 0, 1, "_Alpha", -1, nullptr); },
         {0, Bits(0.5f), 0, 0, 0, kEnd, 0, kEnd}},
        {"a global vector and a per-draw matrix",
         [](GpuProgramParameters& p) {
             // Adds no words to the expected stream, because this matrix goes into the per-draw
             // table instead of the value list.
             p.AddMatrixParam(7, 0, "glstate_matrix_mvp", 4, 4, -1, nullptr);
             p.AddVectorParam(1, 0, 4, "_Color", -1, nullptr);
         },
         {0, Bits(1.0f), Bits(2.0f), Bits(3.0f), Bits(4.0f), kEnd, 0, kEnd}},
        {"a vector array takes 64 bytes",
         [](GpuProgramParameters& p) { p.AddVectorParam(2, 0, 4, "_Lights", -1, nullptr, 3); },
         {0, Bits(5.0f), Bits(6.0f), Bits(7.0f), Bits(8.0f), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kEnd, 0, kEnd}},
        {"a constant buffer, a texture and a buffer",
         [](GpuProgramParameters& p) {
             // No main value is declared, so the stream opens with kEnd; the buffer's vector
             // follows under place 0. The texture is written as its two numbers and its id (5, 3,
             // 42), the buffer as 0 and 77.
             const int32_t buffer = p.AddConstantBuffer("Globals", 16, 0);
             p.AddVectorParam(0, 0, 4, "_Tint", buffer, nullptr);
             p.AddTextureParam(5, 3, "_MainTex", kTexDim2D, nullptr);
             p.AddBufferParam(0, "_Data", nullptr, 1, 2);
         },
         {kEnd, 0, 0, Bits(0.25f), 0, Bits(1.0f), kEnd, 1, 5, 3, 42, 0, 77, kEnd}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GpuProgramParameters parameters;
        c.build(parameters);
        EXPECT_EQ(Stream(parameters), c.words);
    }
}

// A source that is no property sheet: the writer reads every value, texture and buffer through the
// interface and reports where the source says each came from.
class TableSource final : public GpuPropertySource
{
public:
    // Claims position 8 of the global sheet, so the value must be reported with source index 8.
    float FindFloat(FastPropertyName name, PropertySource* source) const override
    {
        *source = MakePropertySource(kPropertySourceGlobalSheet, 8);
        return name == Name("_Alpha") ? 0.75f : 0.0f;
    }
    // Claims the material as the source, which must leave no report even though the caller asked
    // for reports.
    const Vector4f* FindVector(FastPropertyName, PropertySource* source) const override
    {
        *source = MakePropertySource(kPropertySourceMaterialSheet, 0);
        return &m_Vector;
    }
    const Matrix4x4f* FindMatrix(FastPropertyName, PropertySource* source) const override
    {
        *source = kPropertySourceNotFound;
        return &m_Matrix;
    }
    // Claims built-in position 3, which is reported as a name id made of kBuiltinTexEnvBits and 3.
    const BuiltinTexEnvValue* FindTexture(FastPropertyName, int32_t, PropertySource* source) const override
    {
        *source = MakePropertySource(kPropertySourceBuiltin, 3);
        return &m_Texture;
    }
    const int32_t* FindBuffer(FastPropertyName, PropertySource* source) const override
    {
        *source = MakePropertySource(kPropertySourceMaterialSheet, 4);
        return &m_Buffer;
    }
    // Holds just the vector _Color; null for everything else makes WriteHeldValues leave it out.
    const uint8_t* FindHeld(Kind kind, FastPropertyName name) const override
    {
        return kind == kVectorKind && name == Name("_Color") ? reinterpret_cast<const uint8_t*>(&m_Vector) : nullptr;
    }

private:
    Vector4f m_Vector{1.0f, 2.0f, 3.0f, 4.0f};
    Matrix4x4f m_Matrix{};
    BuiltinTexEnvValue m_Texture{9, kTexDim2D, kTexDim2D, -1};
    int32_t m_Buffer = 6;
};

TEST_F(GpuProgramParametersTest, StreamsAreWrittenFromAnyPropertySource)
{
    GpuProgramParameters parameters;
    parameters.AddVectorParam(0, 0, 1, "_Alpha", -1, nullptr);
    parameters.AddVectorParam(1, 0, 4, "_Color", -1, nullptr);
    parameters.AddTextureParam(2, 5, "_MainTex", kTexDim2D, nullptr);
    parameters.AddBufferParam(0, "_Data", nullptr, 0, 0);
    const TableSource source;
    GpuProgramValueSources sources;
    dynamic_array<uint8_t> stream(MemoryLabel::TempAlloc);
    bool fallback = false;
    parameters.WriteValues(source, stream, &sources, 0, &fallback);
    EXPECT_EQ(Words(stream), std::vector<uint32_t>({0, Bits(0.75f), 0, 0, 0, 1, Bits(1.0f), Bits(2.0f), Bits(3.0f),
                                                    Bits(4.0f), kEnd, 1, 2, 5, 9, 0, 6, kEnd}));
    EXPECT_FALSE(fallback);
    ASSERT_EQ(sources.scalars.size(), 1u);
    EXPECT_EQ(sources.scalars[0].sourceIndex, 8) << "the global position the source reported";
    EXPECT_TRUE(sources.vectors.empty()) << "a value from the material is not reported";
    ASSERT_EQ(sources.textures.size(), 1u);
    EXPECT_EQ(sources.textures[0].nameId, int32_t(FastPropertyName::kBuiltinTexEnvBits | 3u));
    EXPECT_TRUE(sources.buffers.empty());

    dynamic_array<uint8_t> held(MemoryLabel::TempAlloc);
    // The vector keeps place 1 although the scalar before it is skipped, so the places in a held
    // stream may have gaps and cannot be counted from the entries written.
    parameters.WriteHeldValues(source, held);
    EXPECT_EQ(Words(held), std::vector<uint32_t>({1, Bits(1.0f), Bits(2.0f), Bits(3.0f), Bits(4.0f), kEnd, 0, kEnd}))
        << "only the vector the source holds; no texture it holds";
}

// Matrices with per-draw names bypass the value lists, both the main one and that of their
// constant buffer, and land in a table with a fixed place for each: glstate_matrix_mvp at 0,
// _World2Object at 3.
TEST_F(GpuProgramParametersTest, PerDrawMatricesFillTheirTableOnly)
{
    GpuProgramParameters parameters;
    const int32_t buffer = parameters.AddConstantBuffer("PerDraw", 128, 1);
    parameters.AddMatrixParam(12, 0, "glstate_matrix_mvp", 4, 4, -1, nullptr);
    parameters.AddMatrixParam(64, 0, "_World2Object", 4, 3, buffer, nullptr);
    EXPECT_TRUE(parameters.GetValueParams().empty());
    EXPECT_TRUE(parameters.GetConstantBuffer(0).values.empty());
    const GpuProgramParameters::PerDrawMatrix& mvp = parameters.GetPerDrawMatrix(0);
    EXPECT_EQ(mvp.location, 12);
    EXPECT_EQ(mvp.rows, 4);
    EXPECT_EQ(mvp.constantBufferKey, 0);
    const GpuProgramParameters::PerDrawMatrix& worldToObject = parameters.GetPerDrawMatrix(3);
    EXPECT_EQ(worldToObject.columns, 3);
    // The key packs the buffer's name index into the low bits and its size above bit 16: 128 << 16
    // is 8388608. A matrix outside a constant buffer has key 0, as above.
    EXPECT_EQ(worldToObject.constantBufferKey, Name("PerDraw").index | (128 << 16));
    EXPECT_EQ(parameters.GetPerDrawMatrix(1).location, 0) << "undeclared matrices stay zero";
}

TEST_F(GpuProgramParametersTest, BufferParametersAreIndexedByBindingOnOpenGLES)
{
    for (int32_t renderer : {kGfxRendererOpenGLES3x, kGfxRendererMetal})
    {
        SCOPED_TRACE(renderer);
        m_Device.UseRenderer(renderer);
        GpuProgramParameters parameters;
        parameters.AddBufferParam(3, "_Counts", nullptr, 4, 8);
        const dynamic_array<GpuProgramParameters::BufferParameter>& buffers = parameters.GetBufferParams();
        if (renderer == kGfxRendererMetal)
        {
            ASSERT_EQ(buffers.size(), 1u);
            EXPECT_EQ(buffers[0].index, 3);
            continue;
        }
        // On OpenGL ES the binding is the place in the list, so declaring binding 3 alone gives
        // four entries, the first three filled with -1 as placeholders. Metal appends a single
        // entry that carries the index 3.
        ASSERT_EQ(buffers.size(), 4u);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(buffers[i].nameId, -1);
            EXPECT_EQ(buffers[i].index, -1);
            EXPECT_EQ(buffers[i].valueA, -1);
        }
        EXPECT_EQ(buffers[3].valueB, 8);
    }
}

TEST_F(GpuProgramParametersTest, ABindingBeyondAnyDeviceRangeIsRefusedWithoutSizingTheList)
{
    m_Device.UseRenderer(kGfxRendererOpenGLES3x);
    GpuProgramParameters parameters;
    LogEntryRecorder log;
    // As the list grows to binding + 1 entries, this binding would ask for 2^31 of them. It must
    // be turned down before any resize, with one log entry and an empty list.
    parameters.AddBufferParam(0x7FFFFFFF, "_Huge", nullptr, 0, 0);
    EXPECT_EQ(parameters.GetBufferParams().size(), 0u);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_NE(log.Entries()[0].message.find("'_Huge' has binding 2147483647"), std::string::npos);
    parameters.AddBufferParam(0xFFFF, "_Last", nullptr, 0, 0);
    EXPECT_EQ(parameters.GetBufferParams().size(), 0x10000u) << "the highest binding is still taken";
}

TEST_F(GpuProgramParametersTest, MakeReadySortsByNameAndKeysEveryValue)
{
    // Sorting goes by name index, so _First is named before _Second to get the lower one. The
    // parameters are added the other way round below, which shows that MakeReady really sorts.
    const FastPropertyName first = Name("_First");
    const FastPropertyName second = Name("_Second");
    GpuProgramParameters parameters;
    dynamic_array<int32_t> used(MemoryLabel::TempAlloc);
    parameters.AddVectorParam(1, 0, 4, "_Second", -1, &used);
    parameters.AddVectorParam(2, 0, 4, "_First", -1, &used);
    parameters.AddVectorParam(3, 0, 4, "_First", -1, &used);
    parameters.AddVectorParam(4, 0, 4, "kestrum_LightColor0", -1, &used);
    const int32_t buffer = parameters.AddConstantBuffer("CB", 16, 0);
    parameters.AddVectorParam(0, 0, 4, "_Second", buffer, &used);
    EXPECT_EQ(parameters.GetState(), GpuProgramParameters::kChanged);
    // Sorts the main list to _First, _First, _Second, kestrum_LightColor0, fills the list of used
    // names and builds the keys.
    parameters.MakeReady();
    EXPECT_EQ(parameters.GetState(), GpuProgramParameters::kReady);
    EXPECT_EQ(parameters.GetValueParams()[0].nameId, first.index);
    EXPECT_EQ(parameters.GetValueParams()[2].nameId, second.index);
    EXPECT_EQ(std::vector<int32_t>(used.begin(), used.end()), std::vector<int32_t>({first.index, second.index}))
        << "ordinary names once each, built-ins left out";
    // Each key holds the name index in its low 32 bits, the constant buffer's number in the next
    // 16 (0xFFFF for the main list) and the place in the list from bit 48 up. The place therefore
    // decides the order first. Both _First entries keep a key, as places 0 and 1 differ; four main
    // values and one buffer value make five.
    const dynamic_array<uint64_t>& keys = parameters.GetLookupKeys();
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(keys[0] >> 32, 0u) << "positions rank first: the constant buffer's only value";
    EXPECT_EQ(keys[1], static_cast<uint32_t>(first.index) | (uint64_t(0xFFFF) << 32));
    const uint64_t bufferKey = static_cast<uint32_t>(second.index) | (uint64_t(0) << 32) | (uint64_t(0) << 48);
    EXPECT_NE(std::find(keys.begin(), keys.end(), bufferKey), keys.end()) << "the constant buffer's value";
    // _Second is third in the sorted main list, hence place 2.
    const uint64_t mainKey = static_cast<uint32_t>(second.index) | (uint64_t(0xFFFF) << 32) | (uint64_t(2) << 48);
    EXPECT_NE(std::find(keys.begin(), keys.end(), mainKey), keys.end());
}

TEST_F(GpuProgramParametersTest, ValuesNotFromTheMaterialAreReportedWithTheirStreamOffsets)
{
    m_Material.SetFloat(Name("_Own"), 1.0f);
    m_Global.SetFloat(Name("_Shared"), 2.0f);
    // Position 70 is where _Time is looked up, and texture position 0 is where "white" is; both
    // come back in the reports below.
    m_Device.GetBuiltinParamValues().SetVectorParam(70, Vector4f(9.0f, 0.0f, 0.0f, 0.0f));
    m_Device.GetBuiltinParamValues().SetTexEnvParam(0, BuiltinTexEnvValue{55, kTexDim2D, kTexDimAny, -1});
    GpuProgramParameters parameters;
    parameters.AddVectorParam(0, 0, 1, "_Own", -1, nullptr);
    parameters.AddVectorParam(1, 0, 1, "_Shared", -1, nullptr);
    parameters.AddVectorParam(2, 0, 4, "_Time", -1, nullptr);
    parameters.AddVectorParam(3, 0, 4, "_Missing", -1, nullptr);
    parameters.AddTextureParam(0, 0, "_Nowhere", kTexDim2D, nullptr);
    parameters.AddTextureParam(1, 0, "white", kTexDim2D, nullptr);
    GpuProgramValueSources sources;
    bool fallback = false;
    const std::vector<uint32_t> words = Stream(parameters, &sources, &fallback);
    ASSERT_EQ(sources.scalars.size(), 1u) << "the material's value has no record";
    EXPECT_EQ(sources.scalars[0].nameId, Name("_Shared").index);
    // An entry takes 20 bytes, 4 for its place and 16 for its value. _Own fills bytes 0 to 19, the
    // place of _Shared fills 20 to 23, and its value starts at 24, which is word 6.
    EXPECT_EQ(sources.scalars[0].streamOffset, 100u + 24u) << "after the first entry, past the position";
    // A vector found nowhere still gets a record, with source -1. A texture found nowhere gets
    // none and only raises the fallback flag, so the single texture record belongs to "white", the
    // second texture parameter.
    ASSERT_EQ(sources.vectors.size(), 2u) << "sorted by name: the ordinary name before the built-in";
    EXPECT_EQ(sources.vectors[0].sourceIndex, -1) << "found nowhere";
    EXPECT_EQ(sources.vectors[1].sourceIndex, 70) << "the built-in's position";
    EXPECT_TRUE(fallback) << "a texture found nowhere";
    ASSERT_EQ(sources.textures.size(), 1u);
    EXPECT_EQ(static_cast<uint32_t>(sources.textures[0].nameId), FastPropertyName::kBuiltinTexEnvBits | 0u);
    EXPECT_EQ(sources.textures[0].textureIndex, 1);
    ASSERT_GT(words.size(), 6u);
    EXPECT_EQ(words[6], Bits(2.0f)) << "the reported offset holds the global value";
}

TEST_F(GpuProgramParametersTest, SheetStreamsCarryOnlyWhatTheSheetHolds)
{
    ShaderPropertySheet sheet(MemoryLabel::Material);
    sheet.SetVector(Name("_Color"), Vector4f(1.0f, 0.0f, 0.0f, 1.0f), 0);
    sheet.SetTextureEntry(Name("_MainTex"), TexturePropertySlot{9, kTexDim2D, kTexDim2D, -1, -1, -1, -1});
    // The slot's dimensions do not match the cube parameter declared below, so this texture must
    // be left out; _Empty is left out because its texture id is 0.
    sheet.SetTextureEntry(Name("_Cube"), TexturePropertySlot{10, kTexDim2D, kTexDimCube, -1, -1, -1, -1});
    sheet.SetTextureEntry(Name("_Empty"), TexturePropertySlot{0, kTexDim2D, kTexDim2D, -1, -1, -1, -1});
    sheet.SetBuffer(Name("_Data"), 5);
    GpuProgramParameters parameters;
    parameters.AddVectorParam(0, 0, 4, "_Other", -1, nullptr);
    parameters.AddVectorParam(1, 0, 4, "_Color", -1, nullptr);
    parameters.AddTextureParam(0, 1, "_MainTex", kTexDim2D, nullptr);
    parameters.AddTextureParam(1, 2, "_Cube", kTexDimCube, nullptr);
    parameters.AddTextureParam(2, 3, "_Empty", kTexDim2D, nullptr);
    parameters.AddBufferParam(0, "_Data", nullptr, 0, 0);
    dynamic_array<uint8_t> stream(MemoryLabel::TempAlloc);
    parameters.WriteHeldValues(sheet, stream);
    // _Color comes as place 0, followed by kEnd, the count 1 and _MainTex as 0, 1, 9. The count
    // covers the textures written, not the three declared, and _Data is missing although the sheet
    // holds it.
    EXPECT_EQ(Words(stream), std::vector<uint32_t>({0, Bits(1.0f), 0, 0, Bits(1.0f), kEnd, 1, 0, 1, 9, kEnd}))
        << "the vector (named first, so sorted first), one texture of the right dimension, no buffers";

    m_Device.ClearCalls();
    // Skips the value entry (1 + 4 words) and its kEnd, since ApplyTextureBindings expects to
    // start at the texture count.
    const uint8_t* afterValues = stream.data() + 6 * 4;
    const uint8_t* end = GpuProgramParameters::ApplyTextureBindings(afterValues, m_Device, kShaderStageFragment);
    // It reads the count and three words for the one texture, 6 + 4 = 10, and returns the place
    // where the buffer section starts; the closing kEnd is left for the next reader.
    EXPECT_EQ(end, stream.data() + 10 * 4);
}
