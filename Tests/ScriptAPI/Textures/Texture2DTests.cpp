#include "Platform/Corvane/String.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Support/EngineScriptApiTestSupport.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;
using KestrumEngine::Color;

namespace
{
using ScriptTexture = KestrumEngine::Texture2D;
using ColorArray = corvane::Array<Color>;

::Texture2D& EngineTexture(ScriptTexture* twin)
{
    // Reaches the engine object behind a script twin, to check state directly on the engine side.
    // The result is dereferenced, so the twin must have a native texture.
    return *static_cast<::Texture2D*>(twin->GetNativePointer());
}

// Pixels that survive 8-bit storage exactly.
ColorArray* DistinctPixels(int count)
{
    // Each channel is a whole number of 255ths. The alpha starts at 200 and leaves the 8-bit range
    // after i = 55, so count must not exceed 56. For i = 31 the bytes are 31, 224, 217 and 231.
    ColorArray* pixels = ColorArray::New(count);
    for (int i = 0; i < count; ++i)
        (*pixels)[i] = Color(i / 255.0f, (255 - i) / 255.0f, (i * 7 % 256) / 255.0f, (200 + i) / 255.0f);
    return pixels;
}

std::vector<Color> Pixels(ColorArray* array)
{
    // Copies the array into a vector, so that a later change to the script array cannot affect the
    // comparison.
    return std::vector<Color>(array->begin(), array->end());
}

// Compares the channels exactly, without a tolerance; this works because the pixels are whole
// 255ths on both sides. A different length counts as unequal and keeps the loop inside both
// vectors.
bool SamePixels(const std::vector<Color>& a, const std::vector<Color>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b || a[i].a != b[i].a)
            return false;
    return true;
}

using Texture2DTest = EngineScriptApiTest;

TEST_F(Texture2DTest, PixelsSetAppliedEncodedAndLoadedIntoANewTextureComeBackEqual)
{
    ScriptTexture* source = DestroyAfterTest(ScriptTexture::New(8, 4, 4, false));
    // 32 is 8 * 4, the full image.
    ColorArray* written = DistinctPixels(32);
    source->SetPixels(written);
    source->Apply();
    // Apply() keeps the CPU copy: the pixels can still be read.
    EXPECT_TRUE(EngineTexture(source).IsReadable());
    EXPECT_TRUE(SamePixels(Pixels(source->GetPixels()), Pixels(written)));

    corvane::Array<uint8_t>* png = source->EncodeToPNG();
    // The array is used right after this, so a failed encoding has to end the test.
    ASSERT_NE(png, nullptr);
    // Starts at 2 by 2 on purpose: loading must replace the size with the 8 by 4 of the image.
    ScriptTexture* loaded = DestroyAfterTest(ScriptTexture::New(2, 2, 4, false));
    ASSERT_TRUE(loaded->LoadImage(png));
    EXPECT_EQ(loaded->get_width(), 8);
    EXPECT_EQ(loaded->get_height(), 4);
    EXPECT_TRUE(SamePixels(Pixels(loaded->GetPixels()), Pixels(written)));
}

TEST_F(Texture2DTest, TheSizeOnlyConstructorMakesAMipChainInTheDefaultFormat)
{
    ScriptTexture* plain = DestroyAfterTest(ScriptTexture::New(8, 4));
    ScriptTexture* single = DestroyAfterTest(ScriptTexture::New(8, 4, 4, false));
    EXPECT_EQ(EngineTexture(plain).GetTextureFormat(), 5);
    EXPECT_TRUE(EngineTexture(plain).HasMipMap());
    // The levels are 8x4, 4x2, 2x1 and 1x1, so the chain goes on until both sides are 1.
    EXPECT_EQ(EngineTexture(plain).GetMipMapCount(), 4);
    EXPECT_EQ(EngineTexture(single).GetTextureFormat(), 4);
    EXPECT_EQ(EngineTexture(single).GetMipMapCount(), 1);
    // Powers of two make these quotients exact in float, so plain equality is enough.
    EXPECT_EQ(plain->get_texelSize().x, 1.0f / 8);
    EXPECT_EQ(plain->get_texelSize().y, 1.0f / 4);
}

TEST_F(Texture2DTest, TheEnginesFailuresAndTheNullReceiverPassThroughUnchanged)
{
    EXPECT_EQ(RaisedExceptionText([] { ScriptTexture::New(-1, 4); }),
              "KestrumException: Failed to create texture because of invalid parameters.");

    ScriptTexture* sealed = DestroyAfterTest(ScriptTexture::New(4, 4, 4, false));
    // The error text quotes the texture's name, so it needs a known one.
    EngineTexture(sealed).SetName("sealed");
    // The second argument gives up the CPU copy. From here on, reading, writing and encoding must
    // raise the same error.
    sealed->Apply(false, true);
    const std::string notReadable = "KestrumException: Texture 'sealed' is not readable, the texture memory can not be "
                                    "accessed from scripts. You can make the texture readable in the Texture Import "
                                    "Settings.";
    EXPECT_EQ(RaisedExceptionText([&] { sealed->GetPixels(); }), notReadable);
    EXPECT_EQ(RaisedExceptionText([&] { sealed->SetPixel(0, 0, Color(1, 1, 1, 1)); }), notReadable);
    EXPECT_EQ(RaisedExceptionText([&] { sealed->EncodeToPNG(); }), notReadable);

    // The engine checks the array against the whole block before writing anything.
    ScriptTexture* open = DestroyAfterTest(ScriptTexture::New(8, 4, 4, false));
    // Taken before the bad call, so the test need not assume what a new texture contains.
    ColorArray* before = open->GetPixels();
    // One short of the 32 pixels needed, the closest length that must be refused.
    EXPECT_EQ(RaisedExceptionText([&] { open->SetPixels(DistinctPixels(31)); }),
              "ArgumentException: Array size must be at least width*height");
    EXPECT_TRUE(SamePixels(Pixels(open->GetPixels()), Pixels(before)));

    // Allocated directly instead of through New, so no engine texture is ever created behind it.
    // The property getters must raise the exception rather than read through a null pointer.
    auto* orphan = static_cast<ScriptTexture*>(corvane::NewObject(corvane::ClassOf<ScriptTexture>()));
    EXPECT_EQ(RaisedExceptionText([&] { orphan->get_width(); }), "NullReferenceException: ");
    EXPECT_EQ(RaisedExceptionText([&] { orphan->get_texelSize(); }), "NullReferenceException: ");
}

// The wrappers over stand-in natives: what each one hands the engine.
class Texture2DArgumentsTest : public ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        m_Fakes.Add<int32_t(KestrumEngine::Texture*)>("KestrumEngine.Texture::Internal_GetWidth",
                                                      [](KestrumEngine::Texture*) { return 8; });
        m_Fakes.Add<int32_t(KestrumEngine::Texture*)>("KestrumEngine.Texture::Internal_GetHeight",
                                                      [](KestrumEngine::Texture*) { return 4; });
    }

    // The arguments of one pixel call, without the colours.
    struct Block
    {
        int32_t x, y, width, height, mip;
        // Lets whole vectors of blocks be compared in one expectation.
        bool operator==(const Block&) const = default;
    };
    // A twin without an engine texture, for the stand-ins; kept on the test's stack, where the
    // collector sees it.
    static ScriptTexture* NewTwin()
    {
        return static_cast<ScriptTexture*>(corvane::NewObject(corvane::ClassOf<ScriptTexture>()));
    }

    std::vector<Block> m_Blocks;
    FakeNatives m_Fakes;
};

TEST_F(Texture2DArgumentsTest, WholeImageCallsAskForTheMipLevelsBlock)
{
    ScriptTexture* twin = NewTwin();
    m_Fakes.Add<ColorArray*(ScriptTexture*, int32_t, int32_t, int32_t, int32_t, int32_t)>(
        "KestrumEngine.Texture2D::GetPixels",
        [this](ScriptTexture*, int32_t x, int32_t y, int32_t w, int32_t h, int32_t mip) {
            m_Blocks.push_back({x, y, w, h, mip});
            // The wrapper's return value is not looked at here, so null will do.
            return nullptr;
        });
    m_Fakes.Add<void(ScriptTexture*, int32_t, int32_t, int32_t, int32_t, ColorArray*, int32_t)>(
        "KestrumEngine.Texture2D::SetPixels",
        [this](ScriptTexture*, int32_t x, int32_t y, int32_t w, int32_t h, ColorArray*, int32_t mip) {
            m_Blocks.push_back({x, y, w, h, mip});
        });
    // Each side is shifted right by the mip level and kept at 1 or more: level 2 gives 2x1, and
    // level 3 gives 8 >> 3 = 1 and 4 >> 3 = 0, raised to 1. The shift count wraps at 32, so level
    // 32 yields the full 8x4 and level 33 the 4x2 of level 1. A plain C++ shift by 32 or more is
    // undefined, so the wrapper has to keep this wrap itself. The level is handed on unwrapped.
    const Block expected[] = {{0, 0, 8, 4, 0}, {0, 0, 4, 2, 1},  {0, 0, 2, 1, 2}, {0, 0, 1, 1, 3},
                              {0, 0, 1, 1, 9}, {0, 0, 8, 4, 32}, {0, 0, 4, 2, 33}};
    for (const Block& block : expected)
    {
        SCOPED_TRACE(block.mip);
        m_Blocks.clear();
        twin->GetPixels(block.mip);
        twin->SetPixels(ColorArray::New(0), block.mip);
        // The first block comes from GetPixels and the second from SetPixels; both must agree.
        EXPECT_EQ(m_Blocks, std::vector<Block>({block, block}));
    }
    // Without a level both calls must behave like level 0.
    m_Blocks.clear();
    twin->GetPixels();
    twin->SetPixels(ColorArray::New(0));
    EXPECT_EQ(m_Blocks, std::vector<Block>({expected[0], expected[0]}));
}

TEST_F(Texture2DArgumentsTest, ShortFormsPassTheirFixedValuesAndRecordsGoByAddress)
{
    ScriptTexture* twin = NewTwin();
    std::vector<std::string> calls;
    m_Fakes.Add<void(ScriptTexture*, bool, bool)>(
        "KestrumEngine.Texture2D::Apply", [&](ScriptTexture*, bool mipmaps, bool seal) {
            calls.push_back("Apply " + std::to_string(mipmaps) + std::to_string(seal));
        });
    m_Fakes.Add<bool(ScriptTexture*, corvane::Array<uint8_t>*, bool)>(
        "KestrumEngine.Texture2D::LoadImage", [&](ScriptTexture*, corvane::Array<uint8_t>*, bool seal) {
            calls.push_back("LoadImage " + std::to_string(seal));
            return true;
        });
    m_Fakes.Add<void(ScriptTexture*, KestrumEngine::Rect*, int32_t, int32_t, bool)>(
        "KestrumEngine.Texture2D::INTERNAL_CALL_ReadPixels",
        [&](ScriptTexture*, KestrumEngine::Rect* source, int32_t x, int32_t y, bool mipmaps) {
            // Reading the width through the pointer shows that the rectangle arrives by address
            // with its fields in place: Rect(1, 2, 3, 4) has width 3.
            calls.push_back("ReadPixels " + std::to_string(source->width) + " " + std::to_string(x) + " " +
                            std::to_string(y) + " " + std::to_string(mipmaps));
        });
    m_Fakes.Add<void(ScriptTexture*, int32_t, int32_t, Color*)>(
        "KestrumEngine.Texture2D::INTERNAL_CALL_SetPixel", [&](ScriptTexture*, int32_t x, int32_t y, Color* color) {
            calls.push_back("SetPixel " + std::to_string(x) + std::to_string(y) + " " + std::to_string(color->g));
        });
    m_Fakes.Add<void(ScriptTexture*, float, float, Color*)>(
        "KestrumEngine.Texture2D::INTERNAL_CALL_GetPixelBilinear", [&](ScriptTexture*, float, float, Color* out) {
            // The wrapper's local starts zero-filled.
            calls.push_back("GetPixelBilinear " + std::to_string(out->r + out->g + out->b + out->a));
            *out = Color(0.25f, 0.5f, 0.75f, 1.0f);
        });
    m_Fakes.Add<bool(ScriptTexture*, int32_t, int32_t)>("KestrumEngine.Texture2D::Internal_ResizeWH",
                                                        [&](ScriptTexture*, int32_t w, int32_t h) {
                                                            calls.push_back("Resize " + std::to_string(w * h));
                                                            // False is the less likely default, so seeing it
                                                            // returned shows the wrapper relays the engine's
                                                            // answer.
                                                            return false;
                                                        });

    twin->Apply();
    twin->LoadImage(corvane::Array<uint8_t>::New(0));
    twin->ReadPixels(KestrumEngine::Rect(1, 2, 3, 4), 5, 6);
    twin->SetPixel(1, 2, Color(0, 0.5f, 0, 1));
    const Color sampled = twin->GetPixelBilinear(0.5f, 0.5f);
    EXPECT_FALSE(twin->Resize(3, 5));
    EXPECT_EQ(sampled.b, 0.75f);
    // Booleans print as 1 or 0. "Apply 10" therefore means mipmaps updated and the texture left
    // readable, and the final 1 of ReadPixels means mipmaps are recalculated by default. "SetPixel
    // 12" is x = 1 and y = 2, and "Resize 15" is 3 * 5.
    EXPECT_EQ(calls, std::vector<std::string>({"Apply 10", "LoadImage 0", "ReadPixels 3.000000 5 6 1",
                                               "SetPixel 12 0.500000", "GetPixelBilinear 0.000000", "Resize 15"}));
}
}
