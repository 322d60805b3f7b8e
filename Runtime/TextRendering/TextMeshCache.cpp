/*
 * Keeps generated text meshes so that equal requests share one layout. GetGenerator normalizes the
 * request, searches the list and, on a miss, runs a TextMeshGenerator, copies its output into a
 * hidden mesh and stores the entry. A hit renews the entry's frame stamp, and
 * ExpireUnusedGenerators destroys entries whose stamp is too old, so a returned reference holds
 * only until expiry or a flush. The remaining functions map between an entry's cursors and points
 * in a rectangle, or measure raw text.
 */
#include "Runtime/TextRendering/TextMeshCache.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/TextRendering/BuiltinFont.h"
#include "Runtime/TextRendering/DynamicFont.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace TextRenderingPrivate
{
namespace
{
// Hidden, not saved and not editable: a mesh the cache owns alone.
constexpr int32_t kTextMeshHideFlags = 61;
// Equals 16383 whole quads of four vertices, so the highest vertex index is 65531 and fits 16-bit
// indices.
constexpr int32_t kMaxMeshVertices = 65532;
// Awake mode of an object made by code rather than loaded.
constexpr int32_t kAwakeFromCode = 4;
constexpr uint32_t kTextChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);

dynamic_array<TextMeshCacheEntry*>& Entries()
{
    // The list holds pointers, so references handed out by GetGenerator survive its growth.
    static dynamic_array<TextMeshCacheEntry*> s_Entries(MemoryLabel::Font);
    return s_Entries;
}

int32_t CurrentMeshFrame()
{
    const TimeManager* time = GetTimeManagerIfAny();
    // Without a time manager the frame reads 0. Entries stamped and checked in that state have age
    // 0 and do not expire.
    return time != nullptr ? time->GetFrameCount() : 0;
}

// Expects size, style and alignment as GetGenerator has normalized them, because entries store
// those values. Floats are compared exactly, and an empty text skips memcmp so its pointer is
// never read.
bool Matches(const TextMeshCacheEntry& entry, const uint16_t* text, int32_t length, int32_t font, int32_t anchor,
             int32_t alignment, bool richText, bool pixelCorrect, ColorRGBA32 color, int32_t size, float wrapWidth,
             float tabSize, float lineSpacing, float pixelUnit, int32_t style)
{
    return entry.font == font && (anchor == kAnyAnchor || entry.anchor == anchor) && entry.alignment == alignment &&
           entry.wrapWidth == wrapWidth && entry.tabSize == tabSize && entry.lineSpacing == lineSpacing &&
           entry.text.size() == size_t(length) &&
           (length == 0 || memcmp(entry.text.data(), text, size_t(length) * sizeof(uint16_t)) == 0) &&
           entry.size == size && entry.pixelUnit == pixelUnit && entry.style == style && entry.richText == richText &&
           entry.pixelCorrect == pixelCorrect && entry.color.r == color.r && entry.color.g == color.g &&
           entry.color.b == color.b && entry.color.a == color.a;
}

Mesh& PrepareMesh(TextMeshCacheEntry& entry)
{
    if (entry.mesh == nullptr)
    {
        entry.mesh = static_cast<Mesh*>(
            ClassRegistry::Produce(Mesh::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        entry.mesh->Reset();
        entry.mesh->AwakeFromLoad(kAwakeFromCode);
        entry.mesh->SetHideFlags(kTextMeshHideFlags);
        entry.mesh->SetMeshFlag(Mesh::kDynamicGeometry, true);
    }
    else
    {
        entry.mesh->Clear(true);
    }
    return *entry.mesh;
}

void FillMesh(TextMeshCacheEntry& entry, const TextMeshGenerator& generator, const dynamic_array<UIVertex>& vertices)
{
    Mesh& mesh = PrepareMesh(entry);
    const uint32_t vertexCount = uint32_t(std::min(generator.GetVertexCount(), kMaxMeshVertices));
    // The vertices are sized before the channel iterators are taken, since those point into the
    // resized storage.
    mesh.ResizeVertices(vertexCount, kTextChannels, kTextChannels, kDefaultVertexChannelFormats, kVertexStreamsDefault);
    VertexData& data = mesh.GetSharedMeshData().m_VertexData;
    StrideIterator<Vector3f> position = GetChannelBegin<Vector3f>(data, kShaderChannelVertex, kChannelFormatFloat, 3);
    StrideIterator<ColorRGBA32> color = GetChannelBegin<ColorRGBA32>(data, kShaderChannelColor, kChannelFormatColor, 4);
    StrideIterator<Vector2f> uv = GetChannelBegin<Vector2f>(data, kShaderChannelTexCoord0, kChannelFormatFloat, 2);
    for (uint32_t i = 0; i < vertexCount; ++i, ++position, ++color, ++uv)
    {
        *position = vertices[i].position;
        *color = vertices[i].color;
        *uv = vertices[i].uv0;
    }
    mesh.SetSubMeshCount(uint32_t(generator.GetMaterialCount()));
    for (int32_t m = 0; m < generator.GetMaterialCount(); ++m)
    {
        const dynamic_array<uint16_t>& indices = generator.GetIndices(m);
        // A material without quads keeps its empty submesh, so submesh numbers still equal
        // material indices.
        if (!indices.empty())
            mesh.SetIndices(indices.data(), uint32_t(indices.size()), uint32_t(m), kPrimitiveTriangles, true, false);
    }
    const Rectf& r = entry.rect;
    // Takes centre and half extents from the text block: x = -5, width 10 and height 4 give centre
    // (0, 2) and extents (5, 2).
    mesh.SetLocalAABB(AABB(Vector3f(r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f),
                           Vector3f(r.width * 0.5f, r.height * 0.5f, 0.0f)));
}

void Generate(TextMeshCacheEntry& entry, Font& font)
{
    // The layout stops after the longest text it takes, so a longer text needs no more room.
    const int32_t laidOut = std::min<int32_t>(int32_t(entry.text.size()), TextMeshGenerator::kMaxCharacters + 1);
    dynamic_array<UIVertex> vertices(MemoryLabel::TempAlloc);
    // Four vertices for each character plus four for the end of the text. Three characters give
    // 16, from which the generator's Setup gets back (16 - 4) / 4 = 3.
    vertices.resize_uninitialized(size_t(laidOut) * 4 + 4);
    // The generator writes only positions for spaces, tabs and tags, so their colours and
    // coordinates must already hold defaults.
    std::fill(vertices.begin(), vertices.end(), MakeDefaultUIVertex());

    TextLayoutSettings settings;
    settings.text = entry.text.data();
    settings.length = int32_t(entry.text.size());
    settings.font = &font;
    settings.color = entry.color;
    settings.size = entry.size;
    // The height is unlimited, so no line is dropped; a wrap width of 0 turns wrapping off.
    settings.extents = Vector2f(entry.wrapWidth, FLT_MAX);
    settings.richText = entry.richText;
    settings.style = entry.style;
    settings.lineSpacing = entry.lineSpacing;
    settings.pixelUnit = entry.pixelUnit;
    settings.alignment = entry.alignment;
    settings.tabSize = FontSizeFromStored(entry.tabSize);
    settings.pixelCorrect = entry.pixelCorrect;
    TextMeshGenerator generator(settings, vertices);
    generator.ReserveIndices(size_t(laidOut) * 6);
    generator.Setup();
    generator.Generate();
    entry.rect = generator.GetTextRect();
    FillMesh(entry, generator, vertices);
    entry.cursorPositions.assign(generator.GetCursorPositions(),
                                 generator.GetCursorPositions() + generator.GetCursorCount());
}

void DestroyEntry(TextMeshCacheEntry* entry)
{
    DestroyObjectHighLevel(entry->mesh);
    KS_DELETE(entry, MemoryLabel::Font);
}

float LineHeight(const TextMeshCacheEntry& entry)
{
    const Font* font = PPtr<Font>(entry.font).Deref();
    if (font == nullptr)
        return 0.0f;
    float height = font->m_LineSpacing;
    if (entry.size != 0 && font->m_FontSize != 0)
        height = float(std::min(entry.size, Font::kMaxFontSize)) * font->m_LineSpacing / float(font->m_FontSize);
    return entry.pixelCorrect ? std::floor(height + 0.5f) : height;
}
}

TextMeshCacheEntry& GetGenerator(const uint16_t* text, int32_t length, Font* font, int32_t anchor, int32_t alignment,
                                 bool richText, bool pixelCorrect, ColorRGBA32 color, int32_t size, float wrapWidth,
                                 float tabSize, float lineSpacing, float pixelUnit, int32_t style)
{
    if (font == nullptr)
        font = GetBuiltinFont();
    // Alignment 3 follows the anchor's column: anchor 5 gives 5 % 3 = 2, right. This comes before
    // the search so that both spellings find the same entry.
    if (alignment == 3 && anchor >= 0 && anchor <= 8)
        alignment = anchor % 3;
    const int32_t requestedSize = size;
    const int32_t requestedStyle = style;
    const bool dynamic = font != nullptr && font->IsDynamic();
    // A font that is not dynamic ignores size and style, so both become 0 and requests differing
    // only there share an entry.
    size = dynamic ? std::min(size, Font::kMaxFontSize) : 0;
    style = dynamic ? style : 0;
    const int32_t fontID = font != nullptr ? font->GetInstanceID() : 0;

    for (TextMeshCacheEntry* entry : Entries())
    {
        if (Matches(*entry, text, length, fontID, anchor, alignment, richText, pixelCorrect, color, size, wrapWidth,
                    tabSize, lineSpacing, pixelUnit, style))
        {
            entry->lastUsedFrame = CurrentMeshFrame();
            return *entry;
        }
    }

    if (font != nullptr && !dynamic && (requestedSize != 0 || requestedStyle != 0))
        WarningString("Font size and style overrides are only supported for dynamic fonts.");
    TextMeshCacheEntry* entry = KS_NEW(TextMeshCacheEntry, MemoryLabel::Font)();
    entry->font = fontID;
    // The wildcard serves lookups only; a stored entry needs a real anchor for GetTextOffset.
    entry->anchor = anchor == kAnyAnchor ? 0 : anchor;
    entry->pixelCorrect = pixelCorrect;
    entry->wrapWidth = wrapWidth;
    entry->alignment = alignment;
    entry->lineSpacing = lineSpacing;
    entry->tabSize = tabSize;
    entry->richText = richText;
    entry->size = size;
    entry->pixelUnit = pixelUnit;
    entry->style = style;
    entry->color = color;
    entry->text.assign(text, text + length);
    // Without any font there is nothing to lay out: the entry stays empty.
    if (font != nullptr)
        Generate(*entry, *font);
    entry->lastUsedFrame = CurrentMeshFrame();
    // The entry joins the list once it is complete, so a search never meets a half-made one.
    Entries().push_back(entry);
    return *entry;
}

void ExpireUnusedGenerators()
{
    dynamic_array<TextMeshCacheEntry*>& entries = Entries();
    const int32_t frame = CurrentMeshFrame();
    // Walks backwards because erasing shifts the later entries down. An entry last used in frame
    // 100 is kept in frame 105 and destroyed in frame 106.
    for (size_t i = entries.size(); i-- > 0;)
    {
        if (frame - entries[i]->lastUsedFrame <= kUnusedFramesKept)
            continue;
        DestroyEntry(entries[i]);
        entries.erase(entries.begin() + i);
    }
}

void FlushGenerators()
{
    dynamic_array<TextMeshCacheEntry*>& entries = Entries();
    for (TextMeshCacheEntry* entry : entries)
        DestroyEntry(entry);
    entries.clear();
    // Its storage goes too: the module's cleanup flushes last, before the allocators go down.
    entries.shrink_to_fit();
}

size_t GetGeneratorCount()
{
    return Entries().size();
}

Vector2f GetTextOffset(const TextMeshCacheEntry& entry, const Rectf& rect)
{
    if (entry.anchor < 0 || entry.anchor > 8)
        return Vector2f(0.0f, 0.0f);
    const int32_t column = entry.anchor % 3;
    const int32_t row = entry.anchor / 3;
    const float textHeight = entry.rect.height;
    // The x picks the rectangle's left, centre or right without using the text's width, because
    // aligned lines already lie around their own x = 0. The y must subtract the height, as blocks
    // start at their top. Anchor 4 in a 100 by 50 rectangle at the origin with a text 20 high
    // gives (50, 15).
    float x = column == 0 ? rect.x : column == 1 ? rect.x + rect.width * 0.5f : rect.x + rect.width;
    float y = row == 0   ? rect.y
              : row == 1 ? rect.y + (rect.height - textHeight) * 0.5f
                         : rect.y + rect.height - textHeight;
    if (entry.pixelCorrect)
    {
        x = std::floor(x + 0.5f);
        y = std::floor(y + 0.5f);
    }
    return Vector2f(x, y);
}

Vector2f GetCursorPosition(const TextMeshCacheEntry& entry, const Rectf& rect, int32_t characterIndex)
{
    const Vector2f offset = GetTextOffset(entry, rect);
    if (entry.cursorPositions.empty())
        return offset;
    int32_t index = std::max(characterIndex, 0);
    index = std::min(index, int32_t(entry.text.size()));
    index = std::min(index, TextMeshGenerator::kMaxCharacters);
    // A text cut by a height limit has no cursors past the cut.
    index = std::min(index, int32_t(entry.cursorPositions.size()) - 1);
    const Vector2f cursor = entry.cursorPositions[size_t(index)];
    return Vector2f(cursor.x + offset.x, cursor.y + offset.y);
}

// Binary search over the cursors, which relies on their running line by line and left to right
// within a line. An entry without cursors skips the loop and gives 0.
int32_t GetCursorIndex(const TextMeshCacheEntry& entry, const Rectf& rect, Vector2f point)
{
    const Vector2f offset = GetTextOffset(entry, rect);
    point = Vector2f(point.x - offset.x, point.y - offset.y);
    const float lineHeight = LineHeight(entry);
    const dynamic_array<Vector2f>& cursors = entry.cursorPositions;
    const int32_t count = int32_t(cursors.size());
    int32_t low = 0;
    int32_t high = count - 1;
    while (low <= high)
    {
        const int32_t m = low + (high - low) / 2;
        const Vector2f c = cursors[size_t(m)];
        if (c.y <= point.y - lineHeight)
        {
            low = m + 1;
            continue;
        }
        if (point.y < c.y)
        {
            high = m - 1;
            continue;
        }
        const Vector2f next = cursors[size_t(std::min(m + 1, count - 1))];
        // A cursor owns the span between the midpoints to its neighbours: with neighbours at 4 and
        // 20, a cursor at 10 takes x from 7 to 15. A neighbour on another line is replaced by a
        // far-off x, so line ends reach well outwards.
        const float right = next.y == c.y ? (c.x + next.x) * 0.5f : (c.x + 10000.0f) * 0.5f;
        if (point.x > right)
        {
            low = m + 1;
            continue;
        }
        const Vector2f previous = cursors[size_t(std::max(m - 1, 0))];
        const float left = previous.y == c.y ? (c.x + previous.x) * 0.5f : (c.x - 10000.0f) * 0.5f;
        if (point.x >= left)
            return m;
        high = m - 1;
    }
    // When the bounds cross, high is the last cursor before the point. A point before the first
    // cursor leaves -1, which becomes 0.
    return std::max(high, 0);
}

// With advances of 10 each and a width of 25, the third character brings the sum to 30 and the
// result is 1, the last index that fits. If everything fits the result is length. A first
// character that is too wide gives -1, as does a character without an advance.
int32_t GetCharacterIndexAtWidth(Font& font, const uint16_t* text, int32_t length, int32_t size, int32_t style,
                                 float width)
{
    // The glyphs are made at the size and style measured: a size not drawn yet still has advances.
    RequestCharacters(font, text, length, size, style, 1.0f);
    float sum = 0.0f;
    for (int32_t i = 0; i < length; ++i)
    {
        const float advance = font.GetCharacterAdvance(text[i], size, style);
        if (advance == 0.0f)
            return -1;
        sum += advance;
        if (sum > width)
            return i - 1;
    }
    return length;
}
}
