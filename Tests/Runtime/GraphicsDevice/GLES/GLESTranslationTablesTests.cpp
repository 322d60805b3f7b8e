/*
 * Checks the tables that turn engine values into GL constants and format rows: one test compares a
 * text dump of them for four contexts with a checked-in copy, the others look up single values at
 * the edges. The capability records are filled in by hand, so no driver is started. Some
 * translated values belong to the process and not to a table object, and the first Build after
 * ForgetProcessWideTranslationValues settles them for later tables. Dump therefore forgets them
 * before it builds, and each test forgets them when it ends.
 */
#include "Runtime/GraphicsDevice/GLES/GLESTranslationTables.h"

#include "Runtime/GraphicsDevice/GLES/GLHeaders.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Tests/Runtime/GraphicsDevice/GLES/GLTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace kestrum::test;

namespace
{
// The preprocessor pastes the golden file in as the initializer, so it has to consist of C++
// string literals; adjacent ones join into one text.
const char kGolden[] =
#include "Tests/Runtime/GraphicsDevice/GLES/TranslationTables.golden.inc"
    ;

std::string Hex(uint32_t value)
{
    char text[16];
    snprintf(text, sizeof(text), "%X", value);
    return text;
}

// Every table as text: the fixed ones, then the per-layer ones built for the capabilities.
std::string Dump(const GraphicsCapabilities& caps, uint32_t level)
{
    // Build keeps process-wide values that are already set. Without this call the ES 3.0 dump
    // would repeat the half-float type and framebuffer targets of the ES 2.0 dump made before it.
    ForgetProcessWideTranslationValues();
    GLESTranslationTables tables;
    tables.Build(caps, level);
    std::ostringstream out;
    // Writes one line per table: its name, then lookup(0) to lookup(count - 1) in hex. Where the
    // count is a literal, a new table entry shows up only once that number grows too.
    auto list = [&out](const char* name, int count, auto lookup) {
        out << name << ":";
        for (int i = 0; i < count; ++i)
            out << " " << Hex(lookup(i));
        out << "\n";
    };
    using namespace GLESConstantTables;
    list("compare", 9, [](int i) { return CompareFunction(i); });
    list("stencil", 8, [](int i) { return StencilOperation(i); });
    list("blend factor", 11, [](int i) { return BlendFactor(i); });
    list("blend operation", 36, [](int i) { return BlendOperation(i); });
    list("stage", 6, [](int i) { return ShaderStage(i); });
    list("topology", 6, [](int i) { return Topology(i); });
    list("draw buffer", 11, [](int i) { return DrawBuffer(i); });
    list("min filter", 3, [](int i) { return MinificationFilter(i, false); });
    list("min filter mips", 3, [](int i) { return MinificationFilter(i, true); });
    list("mag filter", 3, [](int i) { return MagnificationFilter(i); });
    list("wrap", 2, [](int i) { return WrapMode(i); });
    list("blit", 4, [](int i) { return BlitMask(i); });
    list("capability", 27, [](int i) { return Capability(i); });
    list("barrier", 13, [](int i) { return MemoryBarrierBit(i); });
    list("attribute kind", 3, [](int i) { return AttributeKindBits(i); });
    list("attribute size", 5, [](int i) { return AttributeSizeBits(i); });
    list("attribute format", 5, [](int i) { return AttributeFormatBits(i); });
    list("srgb row", kGLFormatRowCount, [](int i) { return uint32_t(SRGBFormatRow(i)); });
    // Nine swizzles of four components are flattened into one line: i = 30 reads component 2 of
    // swizzle 7.
    list("swizzle", 9 * 4, [](int i) { return Swizzle(i / 4)[i % 4]; });
    list("framebuffer", 2, [&](int i) { return tables.GetFramebufferTarget(i); });
    list("texture target", 3, [&](int i) { return tables.GetTextureTarget(i + 2); });
    list("texture format row", kGLTextureFormatCount,
         [&](int i) { return uint32_t(tables.GetTextureFormatRow(i, false)); });
    // This lookup answers -1 for a format without a row; the cast makes that FFFFFFFF in the dump.
    list("render texture row", kGLRenderTextureFormatCount,
         [&](int i) { return uint32_t(tables.GetRenderTextureFormatRow(i, false)); });
    list("depth row", 3, [&](int i) { return uint32_t(tables.GetDepthFormatRow(i)); });
    list("vertex type", 5, [&](int i) { return tables.GetVertexComponentType(i); });
    list("buffer target", 14, [&](int i) { return tables.GetBufferTarget(i); });
    list("label type", 11, [&](int i) { return tables.GetObjectLabelType(i); });
    for (int row = 0; row < kGLFormatRowCount; ++row)
    {
        const GLFormatRow& format = tables.GetFormatRow(row);
        out << "row " << row << ": " << Hex(format.internalFormat) << " " << Hex(format.externalFormat) << " "
            << Hex(format.type) << " " << format.flags << " " << format.swizzle << " " << format.size << "\n";
    }
    return out.str();
}

// Fields not set here keep their defaults. The other three records start from this one, directly
// or through ES3, so a field added here reaches all four dumps.
GraphicsCapabilities BareES2()
{
    GraphicsCapabilities caps;
    caps.hasStencil = true;
    return caps;
}

GraphicsCapabilities RichES2()
{
    GraphicsCapabilities caps = BareES2();
    caps.has3DTextures = true;
    caps.gles.hasTextureStorage = true;
    caps.gles.hasSRGB = true;
    caps.gles.textureSwizzleMode = 1;
    caps.gles.hasSRGBPVRTC = true;
    caps.gles.hasDepthNonlinear = true;
    caps.gles.workaroundVivante = true;
    return caps;
}

GraphicsCapabilities ES3()
{
    GraphicsCapabilities caps = BareES2();
    caps.has3DTextures = true;
    caps.gles.hasTextureStorage = true;
    caps.gles.hasSRGB = true;
    caps.gles.textureSwizzleMode = 2;
    caps.gles.hasPackedDepthStencil = true;
    caps.gles.hasSeparateReadDrawFramebuffers = true;
    return caps;
}

// Takes back two values after copying ES3: the swizzle mode goes from 2 to 1 and packed
// depth-stencil is switched off. The assignments have to follow the copy.
GraphicsCapabilities Desktop()
{
    GraphicsCapabilities caps = ES3();
    caps.gles.hasKhrDebug = true;
    caps.gles.hasSRGBCompressedDXT = true;
    caps.gles.textureSwizzleMode = 1;
    caps.gles.hasPackedDepthStencil = false;
    caps.gles.hasDepth24 = true;
    return caps;
}

TEST(GLESTranslationTablesTest, EveryTableMatchesTheCheckedInDumpForFourContexts)
{
    std::string actual;
    actual += "== ES 2.0, bare\n" + Dump(BareES2(), kGfxLevelES2);
    actual += "== ES 2.0, storage, sRGB, BGRA\n" + Dump(RichES2(), kGfxLevelES2);
    actual += "== ES 3.0\n" + Dump(ES3(), kGfxLevelES3);
    actual += "== desktop 4.5\n" + Dump(Desktop(), kGfxLevelCore45);
    ForgetProcessWideTranslationValues();
    if (actual != kGolden)
    {
        // Goes to the working directory, where it can be diffed against the golden text. It is raw
        // text, so it has to be turned into string literals before it can replace the golden file.
        std::ofstream("TranslationTables.actual.txt") << actual;
        ADD_FAILURE() << "the tables differ from the checked-in dump; TranslationTables.actual.txt holds them";
    }
}

TEST(GLESTranslationTablesTest, RowsAndLookupsOfTheEdgeCases)
{
    GraphicsCapabilities caps = BareES2();
    caps.gles.hasSRGB = true;
    ForgetProcessWideTranslationValues();
    GLESTranslationTables tables;
    tables.Build(caps, kGfxLevelES2);
    struct Row
    {
        int row;
        GLFormatRow expected;
    };
    // At this level an sRGB texture names GL_SRGB_ALPHA_EXT as its external format too, and alpha
    // is a format of its own. ETC1 data is compressed and has no external format or type, hence
    // the two zeros in row 49.
    const Row rows[] = {
        {3, {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 0, 4, 4}},
        {4, {GL_SRGB_ALPHA_EXT, GL_SRGB_ALPHA_EXT, GL_UNSIGNED_BYTE, 0, 4, 4}},
        {13, {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 0, 7, 1}},
        {49, {GL_ETC1_RGB8_OES, 0, 0, 3, 3, 16}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.row);
        const GLFormatRow& format = tables.GetFormatRow(row.row);
        EXPECT_EQ(format.internalFormat, row.expected.internalFormat);
        EXPECT_EQ(format.externalFormat, row.expected.externalFormat);
        EXPECT_EQ(format.type, row.expected.type);
        EXPECT_EQ(format.flags, row.expected.flags);
        EXPECT_EQ(format.swizzle, row.expected.swizzle);
        EXPECT_EQ(format.size, row.expected.size);
    }
    // Asked for sRGB, format 4 leads to row 4, the sRGB neighbour of row 3. Format 7 ends at row
    // 15 either way.
    EXPECT_EQ(tables.GetTextureFormatRow(4, true), 4);
    EXPECT_EQ(tables.GetTextureFormatRow(7, false), 15);
    EXPECT_EQ(tables.GetTextureFormatRow(7, true), 15);
    EXPECT_EQ(tables.GetRenderTextureFormatRow(21, false), -1);
    EXPECT_EQ(tables.GetVertexComponentType(1), uint32_t(GL_HALF_FLOAT_OES));
    EXPECT_EQ(tables.GetFramebufferTarget(0), uint32_t(GL_FRAMEBUFFER));
    EXPECT_EQ(tables.GetTextureTarget(3), kGLNoValue) << "no volume textures on this context";

    // The swizzled alpha format.
    caps.gles.textureSwizzleMode = 2;
    // Building the same object again replaces its rows. Row 13 turns from GL_ALPHA into a
    // one-channel red texture, so sampling has to move red into alpha: a stored 0.5 is read as (0,
    // 0, 0, 0.5).
    tables.Build(caps, kGfxLevelES2);
    EXPECT_EQ(tables.GetFormatRow(13).internalFormat, uint32_t(GL_R8));
    EXPECT_EQ(tables.GetFormatRow(13).externalFormat, uint32_t(GL_RED));
    const uint32_t* swizzle = GLESConstantTables::Swizzle(int(tables.GetFormatRow(13).swizzle));
    EXPECT_EQ(std::vector<uint32_t>(swizzle, swizzle + 4), (std::vector<uint32_t>{GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}));

    // A second table of another level keeps the first one's half-float type and framebuffer targets.
    GLESTranslationTables second;
    // Nothing is forgotten between the two builds, and the next two expectations rest on that.
    // GL_HALF_FLOAT_OES and the core GL_HALF_FLOAT are different numbers, so the first check can
    // tell them apart.
    second.Build(ES3(), kGfxLevelES3);
    EXPECT_EQ(second.GetVertexComponentType(1), uint32_t(GL_HALF_FLOAT_OES));
    EXPECT_EQ(second.GetFramebufferTarget(1), uint32_t(GL_FRAMEBUFFER));
    EXPECT_EQ(second.GetFormatRow(49).internalFormat, uint32_t(GL_COMPRESSED_RGB8_ETC2)) << "the rows are its own";
    ForgetProcessWideTranslationValues();
}

TEST(GLESTranslationTablesTest, ValuesFromOutsideTheTablesGiveNoGLForm)
{
    GLESTranslationTables tables;
    tables.Build(ES3(), kGfxLevelES3);
    struct Case
    {
        const char* name;
        uint32_t value;
        uint32_t expected;
    };
    // Compare functions run from 0 to 8, so 9 and -1 lie just outside; blend operations 5 and 20
    // are gaps before the values that go on at 21. Filter 2 has no form without mips, where GL
    // knows only nearest and linear. The answer for "none" differs by lookup: kGLNoValue for
    // constants, row 0 for texture and depth formats, -1 for render textures.
    const Case cases[] = {
        {"compare 8", GLESConstantTables::CompareFunction(8), GL_ALWAYS},
        {"compare 9", GLESConstantTables::CompareFunction(9), kGLNoValue},
        {"compare -1", GLESConstantTables::CompareFunction(-1), kGLNoValue},
        {"blend operation 5", GLESConstantTables::BlendOperation(5), kGLNoValue},
        {"blend operation 20", GLESConstantTables::BlendOperation(20), kGLNoValue},
        {"blend operation 21", GLESConstantTables::BlendOperation(21), GL_MULTIPLY_KHR},
        {"topology 2", GLESConstantTables::Topology(2), kGLNoValue},
        {"min filter 2 without mips", GLESConstantTables::MinificationFilter(2, false), kGLNoValue},
        {"capability 27", GLESConstantTables::Capability(27), kGLNoValue},
        {"texture format 62", uint32_t(tables.GetTextureFormatRow(62, false)), 0},
        {"texture format -3", uint32_t(tables.GetTextureFormatRow(-3, true)), 0},
        {"render texture format 22", uint32_t(tables.GetRenderTextureFormatRow(22, false)), uint32_t(-1)},
        {"depth format 3", uint32_t(tables.GetDepthFormatRow(3)), 0},
        {"format row 73", tables.GetFormatRow(73).internalFormat, 0},
        {"texture target of dimension 5", tables.GetTextureTarget(5), kGLNoValue},
        {"buffer target 14", tables.GetBufferTarget(14), kGLNoValue},
        {"stage of the fragment shader", GetShaderStageFromGLType(GL_FRAGMENT_SHADER), 4},
        {"stage of an unrelated enum", GetShaderStageFromGLType(GL_TEXTURE_2D), kGLNoValue},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.name;
    EXPECT_STREQ(GetShaderStageName(4), "fragment evaluation shader");
    EXPECT_STREQ(GetShaderStageName(6), "");
    EXPECT_EQ(GLESConstantTables::Swizzle(9), nullptr);
    // The way back from a GL internal format to its row: GL_RGBA8 leads to row 3, the same row the
    // edge case test reads it from.
    EXPECT_EQ(GetFormatRowFromGLInternalFormat(GL_RGBA8), 3);
    EXPECT_EQ(GetFormatRowFromGLInternalFormat(GL_DEPTH24_STENCIL8), 30);
    EXPECT_EQ(GetFormatRowFromGLInternalFormat(GL_COMPRESSED_SRGB8_ALPHA8_ASTC_12x12_KHR), 72);
    ForgetProcessWideTranslationValues();
}
}
