/*
 * Fills the glyph textures of dynamic fonts on demand. A request looks up each character in the
 * font's records; a missing one is rasterised, placed by the packer, written to the texture and
 * recorded with its texture rectangle. When the packer has no room, the texture is emptied,
 * enlarged if needed, and the request starts over together with the glyphs used this frame. That
 * makes earlier texture rectangles stale, so the registered refresh functions then run to have
 * text built again. Records, packer and texture describe one layout and must be reset together.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryAllocation.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/TextRendering/DynamicFont.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FontFaceSearchState.h"
#include "Runtime/TextRendering/FontTextureAccess.h"
#include "Runtime/TextRendering/FreeTypeLibrary.h"
#include "Runtime/TextRendering/TextRenderingScriptingClasses.h"

#include <algorithm>
#include <cstring>

namespace TextRenderingPrivate
{
namespace
{
constexpr int32_t kLargestGlyphTexture = 4096;
constexpr size_t kMaxStackClearBytes = 2000;
constexpr uint32_t kFirstPrintableCharacter = 32;
// A failed request holding more than this share of the font's records grows the texture.
constexpr float kGrowthShare = 0.8f;
constexpr size_t kMaxRefreshFunctions = 16;

// Renderer kinds that lose texture contents with their context: the texture is made anew.
bool RendererRecreatesTextures(int32_t renderer)
{
    return renderer == 8 || renderer == 11 || renderer == 16 || renderer == 17;
}

int32_t CurrentFrame()
{
    const TimeManager* time = GetTimeManagerIfAny();
    return time != nullptr ? time->GetFrameCount() : 0;
}

// The largest glyph texture side: the device's limit, at most 4096 (4096 while no device says).
int32_t MaxGlyphTextureSize()
{
    const int32_t device = GetGraphicsCaps().maxTextureSize;
    return device > 0 ? std::min(kLargestGlyphTexture, device) : kLargestGlyphTexture;
}

FontUserRefreshFunction s_RefreshFunctions[kMaxRefreshFunctions];
size_t s_RefreshFunctionCount = 0;
int32_t s_RebuildDepth = 0;

// Turns a bitmap whose rows are fewer than its columns a quarter turn, so packed rectangles are
// taller than wide: source (row y, column x) goes to row W - 1 - x, column H - 1 - y.
void TurnGlyph(RasterizedGlyph& glyph)
{
    // With 3 columns and 2 rows, source (0, 0) goes to row 2, column 1, which is byte 2 * 2 + 1 =
    // 5, and the last source byte goes to byte 0. The quad in vert is not turned; the record's
    // flipped flag tells of the turn.
    const int32_t width = glyph.width;
    const int32_t rows = glyph.rows;
    decltype(glyph.coverage) turned(glyph.coverage.size());
    for (int32_t y = 0; y < rows; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
            turned[static_cast<size_t>(width - 1 - x) * rows + (rows - 1 - y)] = glyph.coverage[size_t(y) * width + x];
    }
    glyph.coverage.swap(turned);
    glyph.width = rows;
    glyph.rows = width;
}

Object* GlyphTexture(Font& font, IFontTextureAccess*& access)
{
    // Set even when the result is null, so callers test the returned texture; a non-null texture
    // implies a non-null access.
    access = GetFontTextureAccess();
    Object* texture = font.GetTexture();
    return access != nullptr && texture != nullptr && access->IsTexture2D(*texture) ? texture : nullptr;
}

// Size and style of a request entry: the font's own size as 0, capped.
int32_t RequestSize(const Font& font, int32_t size)
{
    // For a font of size 16, requests for 16 and for 0 both give 0 and so share one record, while
    // 24 stays 24. Lookups and records must both go through this mapping, or a stored glyph would
    // not be found again.
    return std::min(size == font.m_FontSize ? 0 : size, Font::kMaxFontSize);
}

// The size may be the caller's or one taken from a record; RequestSize brings both to the same
// form when the entry is handled.
struct RequestEntry
{
    uint32_t character;
    int32_t size;
    int32_t style;
};

// Whether the character needs no glyph or has one at the request size; a present glyph is stamped
// as used this frame.
bool HasGlyphForRequest(Font& font, uint32_t character, int32_t requestSize, int32_t style)
{
    // Control characters such as tab and newline count as present without a lookup, so they never
    // take up texture space.
    return character < kFirstPrintableCharacter || font.IsCharacterInTexture(character, requestSize, style);
}
}

bool AddCharacterToTexture(Font& font, uint32_t character, int32_t size, int32_t style, float scale)
{
    RasterizedGlyph glyph;
    // The result is not needed: a failure shows as empty coverage, and the glyph then goes on with
    // a 0 x 0 bitmap. Its record still gets added, so later requests find the character instead of
    // rasterising it again.
    RasterizeGlyph(font, character, size, style, scale, glyph);
    if (glyph.coverage.empty())
        glyph.width = glyph.rows = 0;
    CharacterInfo record;
    if (glyph.rows < glyph.width)
    {
        TurnGlyph(glyph);
        record.flipped = true;
    }
    const int32_t padding = font.m_CharacterPadding;
    Rectf vert = glyph.vert;
    // The quad's y is its top edge and its height is negative. With padding 1, a top of 10 and a
    // height of -8 become 11 and -10, so the span 10 to 2 grows to 11 to 1.
    vert.x -= padding;
    vert.y += padding;
    vert.width += 2 * padding;
    vert.height -= 2 * padding;

    GlyphPacker& packer = font.GetPacker();
    int32_t x = 0;
    int32_t y = 0;
    // The cell holds the bitmap, padding on both sides and the spacing once. Returning here leaves
    // no record behind, so the caller can empty the texture and try this character again.
    if (!packer.Place(glyph.width + font.m_CharacterSpacing + 2 * padding,
                      glyph.rows + font.m_CharacterSpacing + 2 * padding, x, y))
        return false;

    IFontTextureAccess* access = nullptr;
    if (Object* texture = GlyphTexture(font, access); texture != nullptr && !glyph.coverage.empty())
        access->WriteAlpha8(*texture, x + padding, y + padding, glyph.width, glyph.rows, glyph.coverage.data());

    const float textureWidth = static_cast<float>(packer.GetTextureWidth());
    const float textureHeight = static_cast<float>(packer.GetTextureHeight());
    const int32_t paddedWidth = glyph.width + 2 * padding;
    const int32_t paddedRows = glyph.rows + 2 * padding;
    record.index = static_cast<uint32_t>(font.GetCharacterIndex(character));
    // The rectangle starts at the far row and has a negative height. A 10 x 14 bitmap at cell (0,
    // 0) with padding 1 in a 256 x 256 texture gives 0, 16/256, 12/256, -16/256. These are
    // fractions of the current texture size, so a change of size makes every older record wrong.
    record.uv = Rectf(x / textureWidth, (y + paddedRows) / textureHeight, paddedWidth / textureWidth,
                      -paddedRows / textureHeight);
    record.vert = vert;
    record.advance = static_cast<float>(glyph.advance);
    record.size = RequestSize(font, size);
    record.style = style;
    record.lastUsedFrame = CurrentFrame();
    font.AddGlyphRecord(record);
    return true;
}

void GrowTexture(Font& font, int32_t largestSize)
{
    font.GetPacker().Grow(largestSize);
}

bool ResetCachedTexture(Font& font)
{
    if (!font.IsDynamic())
        return true;
    // Records go first, so even when a later step fails none is left pointing at texels that are
    // no longer valid.
    font.m_CharacterRects.clear();
    font.RefreshLookupState();

    GlyphPacker& packer = font.GetPacker();
    const int32_t maxSize = MaxGlyphTextureSize();
    if (packer.GetTextureWidth() > uint32_t(maxSize) || packer.GetTextureHeight() > uint32_t(maxSize))
    {
        ErrorStringF(font.GetInstanceID(),
                     "Failed to update dynamic font (%s) texture; all the needed characters do not fit onto a single "
                     "texture (max size %i). Try using less text or a smaller font size.",
                     font.GetName(), maxSize);
        // Brings the packer back to the limit, so that a later reset passes the size check instead
        // of failing on the same oversized request.
        packer.SetTextureSize(uint32_t(maxSize), uint32_t(maxSize));
        return false;
    }

    IFontTextureAccess* access = nullptr;
    Object* texture = GlyphTexture(font, access);
    if (texture == nullptr)
        return false;
    access->PrepareForGlyphWrites(*texture);
    const int32_t width = static_cast<int32_t>(packer.GetTextureWidth());
    const int32_t height = static_cast<int32_t>(packer.GetTextureHeight());
    const GfxDevice* device = GetGfxDevice();
    const bool recreate = device != nullptr && RendererRecreatesTextures(device->GetRenderer());
    // Existing storage is reused when its size fits and it is uploaded, except on renderers that
    // lose texture contents.
    if (access->GetDataWidth(*texture) != width || access->GetDataHeight(*texture) != height ||
        !access->IsUploaded(*texture) || recreate)
    {
        if (!access->InitializeAlpha8(*texture, width, height))
            return false;
    }

    const size_t bytes = size_t(width) * size_t(height);
    // Up to 1984 bytes are cleared from the stack: 32 x 32 needs 1024 and fits, 64 x 64 needs 4096
    // and takes a temporary allocation.
    if (bytes + 15 < kMaxStackClearBytes)
    {
        uint8_t zeros[kMaxStackClearBytes] = {};
        access->WriteAlpha8(*texture, 0, 0, width, height, zeros);
    }
    else
    {
        uint8_t* zeros =
            static_cast<uint8_t*>(AllocateWithLabel(bytes, 16, MemoryLabel::TempAlloc, 0, __FILE__, __LINE__));
        memset(zeros, 0, bytes);
        access->WriteAlpha8(*texture, 0, 0, width, height, zeros);
        FreeWithLabel(zeros, MemoryLabel::TempAlloc);
    }
    access->ApplyIfNeeded(*texture);
    // Comes last, so packing starts over only once the texture is blank.
    packer.Restart(font.m_FontSize);
    return true;
}

bool RequestCharacters(Font& font, const uint16_t* characters, int32_t count, int32_t size, int32_t style, float scale)
{
    if (!font.IsDynamic())
        return true;
    IFontTextureAccess* access = nullptr;
    if (GlyphTexture(font, access) == nullptr && !ResetCachedTexture(font))
        return false;

    // Taken once, so the whole request compares against the same frame. Without a time manager it
    // is 0, and glyphs recorded under 0 all count as in use.
    const int32_t frame = CurrentFrame();
    std::vector<RequestEntry, stl_allocator<RequestEntry, MemoryLabel::TempAlloc>> entries;
    for (int32_t i = 0; i < count; ++i)
        entries.push_back(RequestEntry{characters[i], size, style});
    int32_t largest = 0;
    bool changed = false;
    bool rebuilt = false;
    bool withUsedGlyphs = false;
    for (size_t e = 0; e < entries.size(); ++e)
    {
        const RequestEntry& entry = entries[e];
        const int32_t entrySize = RequestSize(font, entry.size);
        largest = std::max(largest, entrySize);
        if (HasGlyphForRequest(font, entry.character, entrySize, entry.style))
            continue;
        if (AddCharacterToTexture(font, entry.character, entrySize, entry.style, scale))
        {
            changed = true;
            continue;
        }
        // The texture is full: rebuild it from this request and the glyphs in use this frame.
        if (withUsedGlyphs)
        {
            // The used glyphs are already in the list, so starting over at the same size would
            // fail again; only a larger texture can help.
            GrowTexture(font, largest);
        }
        else
        {
            // Has to run before the reset, which clears these records. A glyph both requested and
            // in use is listed twice, but the second entry finds the record made for the first.
            // Adding the start offset turns a record's index back into a character.
            font.ForEachPresentGlyph([&](const CharacterInfo& used) {
                if (used.lastUsedFrame == frame)
                    entries.push_back(
                        RequestEntry{used.index + uint32_t(font.m_AsciiStartOffset), used.size, used.style});
            });
            withUsedGlyphs = true;
            // With 100 records, 85 entries exceed 80 and the texture grows; 60 entries do not, and
            // dropping the unused glyphs is tried first at the same size.
            if (float(entries.size()) > kGrowthShare * float(font.GetGlyphRecordCount()))
                GrowTexture(font, largest);
        }
        // The size limit checked in the reset is what ends the retries of a request too large for
        // any texture.
        if (!ResetCachedTexture(font))
            return false;
        rebuilt = true;
        // The loop's increment wraps this to 0, so every entry is handled again on the emptied
        // texture.
        e = size_t(-1);
    }

    Object* texture = GlyphTexture(font, access);
    // Uploads the new texels before any refresh function can build text from them.
    if (changed && texture != nullptr)
        access->ApplyIfNeeded(*texture);
    if (rebuilt)
    {
        // A refresh function may request characters and cause another rebuild. That inner one sees
        // depth 2 and stays silent; the outer one sees 1 and notifies once. The depth is back at 0
        // before the script call, so a rebuild started from there sends its own notification.
        ++s_RebuildDepth;
        RefreshFontUsers();
        if (s_RebuildDepth-- == 1)
            SendTextureRebuiltNotification(font);
    }
    return true;
}

bool MarkCharactersUsed(Font& font, const uint16_t* characters, int32_t count, int32_t size, int32_t style)
{
    if (!font.IsDynamic())
        return true;
    IFontTextureAccess* access = nullptr;
    if (GlyphTexture(font, access) == nullptr)
        return false;
    const int32_t requestSize = RequestSize(font, size);
    for (int32_t i = 0; i < count; ++i)
    {
        // Stops at the first missing glyph; those before it keep this frame's stamp, so the
        // request that follows still treats them as in use.
        if (!HasGlyphForRequest(font, characters[i], requestSize, style))
            return false;
    }
    return true;
}

void AddFontUserRefreshFunction(FontUserRefreshFunction function)
{
    // Checked before the write, as the table has room for 16. Duplicates are accepted: a function
    // added twice runs twice and needs two removals.
    KS_ERROR_RETURN_IF(s_RefreshFunctionCount == kMaxRefreshFunctions, , "Too many font user refresh functions");
    s_RefreshFunctions[s_RefreshFunctionCount++] = function;
}

void RemoveFontUserRefreshFunction(FontUserRefreshFunction function)
{
    for (size_t i = 0; i < s_RefreshFunctionCount; ++i)
    {
        if (s_RefreshFunctions[i] != function)
            continue;
        // Closes the gap and keeps the calling order: removing B from A, B, C leaves A, C.
        std::copy(s_RefreshFunctions + i + 1, s_RefreshFunctions + s_RefreshFunctionCount, s_RefreshFunctions + i);
        --s_RefreshFunctionCount;
        return;
    }
}

void RefreshFontUsers()
{
    // The count is read on each pass, so a function added by a running one is called in the same
    // round.
    for (size_t i = 0; i < s_RefreshFunctionCount; ++i)
        s_RefreshFunctions[i]();
}

void SendTextureRebuiltNotification(Font& font)
{
    if (font.GetCachedScriptingObject() == nullptr)
        return;
    const TextRenderingScriptingClasses* classes = GetTextRenderingScriptingClasses();
    if (classes != nullptr && !classes->font_InvokeTextureRebuilt_Internal.IsNull())
        InvokeWithEngineObjectArgument(classes->font_InvokeTextureRebuilt_Internal, &font);
}

void RebuildAllDynamicFonts()
{
    dynamic_array<Object*> fonts(MemoryLabel::TempAlloc);
    FindObjectsOfClass(Font::kClassID, fonts, FoundObjectOrder::kUnsorted);
    // Fonts that are not dynamic return at once, and a failed reset does not keep the remaining
    // fonts from theirs.
    for (Object* font : fonts)
        ResetCachedTexture(*static_cast<Font*>(font));
    // Waits until all fonts are emptied, so that rebuilt text does not take rectangles from a
    // texture about to be cleared.
    RefreshFontUsers();
}

void InitializeDynamicFonts()
{
    InitializeFreeType();
    CreateFontFaceSearchState();
}

void CleanupDynamicFonts()
{
    // Reverses the start order, so the search state is dropped while FreeType is still running.
    DestroyFontFaceSearchState();
    CleanupFreeType();
}
}
