// Opening an outline font carried by a dynamic font and rasterising one glyph from it. Input: the
// rendering mode, the style bits, the pixel size and the character, then the font file's bytes.

#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/TextRendering/DynamicFont.h"
#include "Runtime/TextRendering/Font.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Support/FontTestSupport.h"

#include <cstdlib>

using kestrum::fuzz::Bytes;
using kestrum::fuzz::InputBuilder;
using kestrum::fuzz::InputReader;
using TextRenderingPrivate::Font;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kestrum::test::EnsureFontsStarted();
    InputReader input(data, size);
    const uint8_t mode = input.Take<uint8_t>();
    const uint8_t style = input.Take<uint8_t>();
    const uint8_t pixelSize = input.Take<uint8_t>();
    const uint16_t character = input.Take<uint16_t>();
    const Bytes file = input.TakeRest();

    Font* font = kestrum::test::NewFont();
    font->m_ConvertCase = FontLayout::kDynamicConvertCase;
    font->m_FontRenderingMode = mode % 5;
    font->m_FontSize = pixelSize % 64;
    font->m_FontData.assign(reinterpret_cast<const char*>(file.data()),
                            reinterpret_cast<const char*>(file.data()) + file.size());
    TextRenderingPrivate::LoadFontFaces(*font);
    TextRenderingPrivate::RasterizedGlyph glyph;
    if (TextRenderingPrivate::RasterizeGlyph(*font, character, 0, style & 3, 1.0f, glyph) &&
        glyph.coverage.size() != size_t(glyph.width) * size_t(glyph.rows))
        abort();
    DeleteObjectImmediately(font);
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    const std::vector<char> dejaVu = kestrum::test::ReadDejaVuSans();
    const Bytes whole(dejaVu.begin(), dejaVu.end());
    const struct
    {
        const char* name;
        uint8_t mode;
        uint8_t style;
        uint16_t character;
        Bytes file;
    } cases[] = {
        // One whole font: every mutation of it costs a full parse, so the others are small.
        {"one-bit-bold-italic-g", 2, 3, 'g', whole},
        {"truncated", 3, 1, 'W', Bytes(whole.begin(), whole.begin() + 4096)},
        {"collection-header", 0, 0, 'A', Bytes{'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 20, 0, 0, 0, 20}},
    };
    for (const auto& c : cases)
    {
        InputBuilder builder;
        builder.Put(c.mode).Put(c.style).Put(uint8_t(16)).Put(c.character).PutBytes(c.file);
        seeds.Add(c.name, builder.Get());
    }
}
