/*
 * Answers glyph queries for a font: a character code, size and style become a lookup key, and the
 * record found gives rectangles, advance or presence. Queries read copies held in m_Lookup, not
 * the stored list m_CharacterRects, so a change to the list shows only after RefreshLookupState or
 * AddGlyphRecord. AwakeFromLoad joins the parts after a load: it scales grid metrics, rebuilds the
 * lookup and, for a dynamic font, reopens the faces and resets the texture.
 */
#include "Runtime/TextRendering/Font.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/TextRendering/DynamicFont.h"
#include "Runtime/TextRendering/FontFaceTable.h"
#include "Runtime/TextRendering/FontTextureAccess.h"

#include <algorithm>

namespace TextRenderingPrivate
{
namespace
{
// Awake mode bit: the load completes a whole scene or file, and the users refresh afterwards.
constexpr int32_t kAwakeDidLoadThreaded = 1;
constexpr uint32_t kFirstPrintableCharacter = 32;

int32_t CurrentFrame()
{
    const TimeManager* time = GetTimeManagerIfAny();
    return time != nullptr ? time->GetFrameCount() : 0;
}
}

Font::Font(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    m_CharacterSpacing = 1;
    m_CharacterPadding = 0;
    m_FontSize = 0;
    m_Ascent = 0.0f;
    m_DefaultStyle = 0;
    m_FontRenderingMode = 0;
    m_PixelScale = 0.1f;
}

Font::~Font()
{
    // This runs before members and bases are destroyed, so faces opened from memory are closed
    // while the font data they read still exists.
    if (m_Faces != nullptr)
        KS_DELETE(m_Faces, MemoryLabel::Font);
}

int32_t Font::GetDynamicClassID() const
{
    return kClassID;
}

void Font::Reset()
{
    Super::Reset();
    ++m_GlyphGeneration;
    m_Tracking = 1.0f;
    m_LineSpacing = 0.1f;
    m_AsciiStartOffset = 0;
    m_ConvertCase = 0;
}

template<class TransferFunction>
void Font::Transfer(TransferFunction& transfer)
{
    NamedObject::template Transfer<TransferFunction>(transfer);
    FontLayout::Transfer(transfer);
}

FontFaceTable& Font::GetFaces()
{
    if (m_Faces == nullptr)
        m_Faces = KS_NEW(FontFaceTable, MemoryLabel::Font)();
    return *m_Faces;
}

int32_t Font::GetCharacterIndex(uint32_t character) const
{
    // Modes 1 and 2 keep just the low byte and read it as signed, so 0xE9 becomes -23 before the
    // offset is taken off; other modes use the whole code. With mode 1 and offset 32, 'a' (97)
    // becomes 65 and then index 33.
    if (m_ConvertCase != 1 && m_ConvertCase != 2)
        return static_cast<int32_t>(character) - m_AsciiStartOffset;
    int32_t code = static_cast<int8_t>(character & 0xFF);
    if (m_ConvertCase == 2 && code >= 'A' && code <= 'Z')
        code += 'a' - 'A';
    else if (m_ConvertCase == 1 && code >= 'a' && code <= 'z')
        code -= 'a' - 'A';
    return code - m_AsciiStartOffset;
}

void Font::ApplySizeAndStyleOverrides(int32_t& size, int32_t& style) const
{
    // Records at the font's own size are keyed with size 0, so this comparison comes before the
    // cap. In a dynamic font of size 20, a request for 20 becomes 0 and one for 600 becomes 500.
    if (size == m_FontSize)
        size = 0;
    size = std::min(size, kMaxFontSize);
    if (!IsDynamic() && (size != 0 || style != 0))
    {
        ErrorString("Font size and style overrides are only supported for dynamic fonts.", GetInstanceID());
        size = 0;
        style = 0;
    }
}

// The pointer leads into the lookup's own storage and goes stale once a record is filed or the
// lookup is cleared. For indices 0 to 255 at size 0 and plain style it is never null: a glyph that
// was not filed yields a newly constructed record.
CharacterInfo* Font::FindRecord(uint32_t character, int32_t size, int32_t style)
{
    ApplySizeAndStyleOverrides(size, style);
    return m_Lookup.Find(GetCharacterIndex(character), size, style);
}

void Font::GetCharacterRenderInfo(uint32_t character, int32_t size, int32_t style, Rectf& uv, Rectf& vert,
                                  bool& flipped)
{
    const CharacterInfo* glyph = FindRecord(character, size, style);
    uv = glyph != nullptr ? glyph->uv : Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    vert = glyph != nullptr ? glyph->vert : Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    flipped = glyph != nullptr && glyph->flipped;
}

bool Font::IsCharacterInTexture(uint32_t character, int32_t size, int32_t style)
{
    ApplySizeAndStyleOverrides(size, style);
    CharacterInfo* glyph = m_Lookup.FindPresent(GetCharacterIndex(character), size, style);
    if (glyph == nullptr)
        return false;
    // The stamp lands on the lookup's copy, not on the record in m_CharacterRects, so
    // RefreshLookupState drops it.
    glyph->lastUsedFrame = CurrentFrame();
    return true;
}

bool Font::HasCharacter(uint32_t character)
{
    if (IsDynamic())
        return character >= kFirstPrintableCharacter;
    // Size 0 and plain style pass the override check of a static font without logging an error.
    return IsCharacterInTexture(character, 0, 0);
}

float Font::GetCharacterAdvance(uint32_t character, int32_t size, int32_t style)
{
    const CharacterInfo* glyph = FindRecord(character, size, style);
    return glyph != nullptr ? glyph->advance * m_Tracking : 0.0f;
}

// Leaves kerning untouched when the pair is missing, so the caller must check the result or set a
// value first.
bool Font::GetKerning(uint16_t left, uint16_t right, float& kerning) const
{
    const auto found = m_KerningValues.find(CharacterPair(left, right));
    if (found == m_KerningValues.end())
        return false;
    kerning = found->second;
    return true;
}

Object* Font::GetTexture() const
{
    return m_Texture.Deref();
}

Object* Font::GetDefaultMaterial() const
{
    return m_DefaultMaterial.Deref();
}

void Font::RefreshLookupState()
{
    ++m_GlyphGeneration;
    m_Lookup.Clear();
    for (size_t i = 0; i < m_CharacterRects.size(); ++i)
    {
        CharacterInfo& glyph = m_CharacterRects[i];
        // The position is written to the stored record too, so it keeps that index at later
        // rebuilds.
        if (glyph.index == CharacterInfo::kUnsetIndex)
            glyph.index = static_cast<uint32_t>(i);
        m_Lookup.File(glyph);
    }
}

// The record must already carry its index: File uses it as it is, and unset ones are filled in by
// RefreshLookupState.
void Font::AddGlyphRecord(const CharacterInfo& glyph)
{
    m_CharacterRects.push_back(glyph);
    m_Lookup.File(glyph);
}

void Font::ConvertGridPixelScale()
{
    // A negative scale marks records still measured in cells. The result is positive, so a second
    // call changes nothing.
    if (!(m_PixelScale < 0.0f))
        return;
    Object* texture = GetTexture();
    IFontTextureAccess* access = GetFontTextureAccess();
    const int32_t width = texture != nullptr && access != nullptr ? access->GetDataWidth(*texture) : 0;
    // With a scale of -16 and a texture 256 wide, s becomes 0.0625: quads are 16 by -16, and an
    // advance of 1 becomes 16. Without a usable width s is 1, and a cell counts as one pixel.
    m_PixelScale = width > 0 ? -m_PixelScale / static_cast<float>(width) : 1.0f;
    const float s = m_PixelScale;
    for (CharacterInfo& glyph : m_CharacterRects)
    {
        glyph.vert = Rectf(0.0f, 0.0f, 1.0f / s, -1.0f / s);
        glyph.advance /= s;
    }
    m_LineSpacing /= s;
}

void Font::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    // The conversion must come before the rebuild, because the lookup takes copies of the records.
    ConvertGridPixelScale();
    RefreshLookupState();
    if (IsDynamic())
    {
        if (m_FontNames.empty())
        {
            ErrorString("Font does not contain font names!", GetInstanceID());
            m_FontNames.push_back(CoreString("Arial"));
        }
        // Faces opened before a new load may read font data that the load has replaced.
        if (m_Faces != nullptr)
        {
            KS_DELETE(m_Faces, MemoryLabel::Font);
            m_Faces = nullptr;
        }
        // The embedded data is opened only into an empty table, which is why the old one had to go
        // first.
        LoadFontFaces(*this);
        ResetCachedTexture(*this);
        if (mode == 0 || (mode & kAwakeDidLoadThreaded) != 0)
            SendTextureRebuiltNotification(*this);
    }
    if ((mode & kAwakeDidLoadThreaded) == 0)
        RefreshFontUsers();
}

IMPLEMENT_OBJECT_TRANSFER(Font)
}
