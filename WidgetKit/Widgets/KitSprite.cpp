/*
 * Draws a named atlas sprite: it resolves the name to a frame record, derives size limits and the
 * drawn rectangle from that record, and turns its pixel rectangles into UVs for the base class to
 * fill. GetSpriteData is the centre of it, and the borders, minimum sizes, snapping and filling
 * all go through it. It shares spriteCache and spriteChosen with the setters: clearing
 * spriteChosen makes the next call drop the cached record and search the atlas by name again.
 * Material, texture, shader and pixel scale come from the atlas, with null or 1 when there is
 * none.
 */
#include "WidgetKit/Widgets/KitSprite.h"

#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Textures/Texture.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::Mathf;
using KestrumEngine::Rect;
using KestrumEngine::Vector2;
using KestrumEngine::Vector4;

void KitSprite::set_sourceAtlas(KitAtlas* value)
{
    if (value == sourceAtlas)
        return;
    // Detaching comes before the atlas changes, so get_material still answers with the old atlas's
    // material meanwhile.
    DetachFromPanel();
    sourceAtlas = value;
    spriteCache = nullptr;
    spriteChosen = false;
    // A sprite without a name takes that of the new atlas's first record; an existing name is kept
    // and looked up in the new atlas.
    if (KitAlive(value) && corvane::String::IsNullOrEmpty(shownSpriteName))
    {
        KitAtlas::RecordList* records = value->get_spriteRecords();
        if (records->get_Count() > 0 && records->get_Item(0) != nullptr)
            shownSpriteName = records->get_Item(0)->name;
    }
    // The setter returns early on an equal name, so the field is emptied first to make it treat
    // the same name as a change.
    corvane::String* name = shownSpriteName;
    shownSpriteName = nullptr;
    set_shownSpriteName(name);
    // The setter does nothing when the name is still empty, so the atlas change is flagged here as
    // well.
    FlagChanged(false);
}

void KitSprite::set_shownSpriteName(corvane::String* value)
{
    if (corvane::String::IsNullOrEmpty(value))
    {
        // Null and empty both count as no name, so clearing twice flags no change.
        if (corvane::String::IsNullOrEmpty(shownSpriteName))
            return;
        shownSpriteName = corvane::String::Empty();
        spriteCache = nullptr;
        spriteChosen = false;
        FlagChanged(false);
        return;
    }
    if (corvane::String::op_Equality(value, shownSpriteName))
        return;
    shownSpriteName = value;
    spriteCache = nullptr;
    spriteChosen = false;
    FlagChanged(false);
}

KitSpriteData* KitSprite::GetSpriteData()
{
    if (!spriteChosen)
        spriteCache = nullptr;
    if (spriteCache != nullptr)
        return spriteCache;
    if (!KitAlive(sourceAtlas))
        return spriteCache;
    if (!corvane::String::IsNullOrEmpty(shownSpriteName))
    {
        KitSpriteData* found = sourceAtlas->FindSprite(shownSpriteName);
        // A name the atlas lacks gives null and does not fall back to the first sprite. The name
        // stays, so a later call searches again.
        if (found == nullptr)
            return nullptr;
        spriteCache = found;
        spriteChosen = true;
    }
    // Reached without a record only when the name is empty: the first record is used and its name
    // stored, so later searches go by that name. An atlas with no records gives null.
    if (spriteCache == nullptr)
    {
        KitAtlas::RecordList* records = sourceAtlas->get_spriteRecords();
        if (records->get_Count() > 0)
        {
            KitSpriteData* first = records->get_Item(0);
            if (first == nullptr || corvane::String::IsNullOrEmpty(first->name))
            {
                KestrumEngine::Debug::LogError(
                    corvane::String::Concat(sourceAtlas->get_name(), corvane::String::New(kEmptyFirstSprite)));
                return nullptr;
            }
            spriteCache = first;
            spriteChosen = true;
            shownSpriteName = first->name;
        }
    }
    return spriteCache;
}

void KitSprite::AssignFrame(KitSpriteFrame* frame)
{
    FlagChanged(false);
    spriteChosen = true;
    if (frame != nullptr)
    {
        spriteCache = frame;
        shownSpriteName = frame->name;
        return;
    }
    // The name is read from the cached record before the cache is dropped. With no cached record
    // the name becomes empty.
    shownSpriteName = spriteCache != nullptr ? spriteCache->name : corvane::String::Empty();
    spriteCache = nullptr;
}

void KitSprite::set_fillCenter(bool value)
{
    if (value == get_fillCenter())
        return;
    // Any non-zero centerType already reads as filled, so setting true leaves such a value alone
    // and only 0 becomes 1.
    centerType = value ? 1 : 0;
    NoteChange(false);
}

KestrumEngine::Material* KitSprite::get_material()
{
    return KitAlive(sourceAtlas) ? sourceAtlas->get_atlasMaterial() : nullptr;
}

KestrumEngine::Texture* KitSprite::get_mainTexture()
{
    return KitAlive(sourceAtlas) ? sourceAtlas->get_atlasTexture() : nullptr;
}

KestrumEngine::Shader* KitSprite::get_shader()
{
    KestrumEngine::Material* material = get_material();
    return KitAlive(material) ? material->get_shader() : nullptr;
}

bool KitSprite::get_usesPremultipliedAlpha()
{
    return KitAlive(sourceAtlas) && sourceAtlas->get_usesPremultipliedAlpha();
}

float KitSprite::get_pixelScale()
{
    return KitAlive(sourceAtlas) ? sourceAtlas->get_pixelScale() : 1.0f;
}

Vector4 KitSprite::get_borderInsets()
{
    KitSpriteData* sprite = GetSpriteData();
    if (sprite == nullptr)
        return Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    return Vector4(static_cast<float>(sprite->edgeLeft), static_cast<float>(sprite->edgeBottom),
                   static_cast<float>(sprite->edgeRight), static_cast<float>(sprite->edgeTop));
}

namespace
{
bool KitSpriteUsesBorders(KitSpriteDrawMode mode)
{
    return mode == KitSpriteDrawMode::NineSlice || mode == KitSpriteDrawMode::PerRegion;
}

// Sizes are whole pixels rounded up to an even number, so a centred sprite stays on the grid.
int32_t KitSpriteEvenUp(int32_t pixels)
{
    // 13 becomes 14, and 14 stays 14.
    return pixels + (pixels & 1);
}
}

// Both minimum getters pass their base class minimum in as the floor. With edges of 10 and 11, a
// pixel scale of 1 and no trim, the sum 21 is rounded up to 22, which wins over any smaller basic
// value.
int32_t KitSprite::BorderedMinimum(int32_t basic, bool vertical)
{
    if (!KitSpriteUsesBorders(get_drawMode()))
        return basic;
    const Vector4 border = get_borderInsets() * get_pixelScale();
    int32_t minimum = Mathf::RoundToInt(vertical ? border.y + border.w : border.x + border.z);
    if (KitSpriteFrame* frame = GetSpriteData(); frame != nullptr)
        minimum += vertical ? frame->trimTop + frame->trimBottom : frame->trimLeft + frame->trimRight;
    return Mathf::Max(basic, KitSpriteEvenUp(minimum));
}

int32_t KitSprite::get_minimumWidth()
{
    return BorderedMinimum(KitBasicSprite::get_minimumWidth(), false);
}

int32_t KitSprite::get_minimumHeight()
{
    return BorderedMinimum(KitBasicSprite::get_minimumHeight(), true);
}

// The result holds left, bottom, right and top relative to the pivot. A width of 100 with a pivot
// fraction of 0.5 starts out as -50 to 50, before trim and drawFraction narrow it.
Vector4 KitSprite::DrawRect()
{
    const Vector2 offset = PivotFraction();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    float x0 = -offset.x * w;
    float y0 = -offset.y * h;
    float x1 = w - offset.x * w;
    float y1 = h - offset.y * h;
    const KitSpriteDrawMode mode = get_drawMode();
    KitSpriteFrame* frame = GetSpriteData();
    if (frame != nullptr && mode != KitSpriteDrawMode::Repeat)
    {
        int32_t left = frame->trimLeft;
        int32_t right = frame->trimRight;
        int32_t top = frame->trimTop;
        int32_t bottom = frame->trimBottom;
        // The size before trimming is the packed size plus the trim on both sides.
        const int32_t frameWidth = left + right + frame->width;
        const int32_t frameHeight = top + bottom + frame->height;
        float sx = 1.0f;
        float sy = 1.0f;
        // Only these two modes stretch the trim along with the sprite; the others take it off at
        // scale 1. The size test also keeps the divisions below from dividing by zero.
        if (frameWidth > 0 && frameHeight > 0 &&
            (mode == KitSpriteDrawMode::Whole || mode == KitSpriteDrawMode::Progress))
        {
            // An odd frame drawn at an even size gives up its last texel column and top row.
            top += frameHeight & 1;
            right += frameWidth & 1;
            // A 24 pixel frame with 4 trimmed on each side counts as 32; drawn 64 wide, the scale
            // is 2 and each side moves in by 8, giving -24 to 24 around a centred pivot.
            sx = w / static_cast<float>(frameWidth);
            sy = h / static_cast<float>(frameHeight);
        }
        const bool flipX = MirroredX();
        const bool flipY = MirroredY();
        // Mirroring swaps the sides the trim lies on, so a flipped sprite takes its right trim off
        // the left.
        x0 += sx * static_cast<float>(flipX ? right : left);
        x1 -= sx * static_cast<float>(flipX ? left : right);
        y0 += sy * static_cast<float>(flipY ? top : bottom);
        y1 -= sy * static_cast<float>(flipY ? bottom : top);
    }
    const Vector4 border =
        KitAlive(sourceAtlas) ? get_borderInsets() * get_pixelScale() : Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    const float bw = border.x + border.z;
    const float bh = border.y + border.w;
    // The border widths are held back from each range, so the two edges cannot meet inside the
    // borders. From 0 to 100 with borders totalling 20, fractions of 0.5 and 0.5 give 40 and 60,
    // still 20 apart.
    return {Mathf::Lerp(x0, x1 - bw, drawFraction.x), Mathf::Lerp(y0, y1 - bh, drawFraction.y),
            Mathf::Lerp(x0 + bw, x1, drawFraction.z), Mathf::Lerp(y0 + bh, y1, drawFraction.w)};
}

void KitSprite::SnapToPixels()
{
    // Without a sprite even the base class snapping is skipped.
    if (GetSpriteData() == nullptr)
        return;
    KitWidget::SnapToPixels();
    const KitSpriteDrawMode mode = get_drawMode();
    if (mode == KitSpriteDrawMode::Repeat)
        return;
    KitSpriteFrame* frame = GetSpriteData();
    if (frame == nullptr || !KitAlive(get_mainTexture()))
        return;
    // A sliced sprite with insets is meant to stretch, so it keeps the size it has.
    if (mode != KitSpriteDrawMode::Whole && mode != KitSpriteDrawMode::Progress && frame->HasInsets())
        return;
    const float scale = get_pixelScale();
    // At scale 1, a width of 30 with trims of 2 and 1 gives 33, which is set as 34.
    const int32_t w = Mathf::RoundToInt(scale * static_cast<float>(frame->width + frame->trimLeft + frame->trimRight));
    const int32_t h = Mathf::RoundToInt(scale * static_cast<float>(frame->height + frame->trimTop + frame->trimBottom));
    set_width(KitSpriteEvenUp(w));
    set_height(KitSpriteEvenUp(h));
}

void KitSprite::OnSetup()
{
    // The old flag is converted once: raising it here keeps later set-ups from overwriting
    // centerType.
    if (!legacySolidCentre)
    {
        legacySolidCentre = true;
        centerType = 0;
    }
    KitBasicSprite::OnSetup();
}

void KitSprite::OnFrame()
{
    KitBasicSprite::OnFrame();
    // After a change the next fill looks the frame up again.
    if (isChanged || !spriteChosen)
    {
        // Marking the sprite chosen while the cache is empty makes GetSpriteData search by name,
        // and keeps this branch from running each frame for that reason alone.
        spriteChosen = true;
        spriteCache = nullptr;
        isChanged = true;
    }
}

void KitSprite::FillGeometry(Positions* positions, UVs* uvs, Colours* colours)
{
    KestrumEngine::Texture* texture = get_mainTexture();
    KitSpriteData* sprite = GetSpriteData();
    if (!KitAlive(texture) || sprite == nullptr)
        return;
    const int32_t w = texture->get_width();
    const int32_t h = texture->get_height();
    const Rect outer(static_cast<float>(sprite->x), static_cast<float>(sprite->y), static_cast<float>(sprite->width),
                     static_cast<float>(sprite->height));
    // The inner rectangle is the centre left inside the edges, with y measured from the top. An
    // outer rectangle at 10, 20 sized 40 by 40 with edges of 8 gives 18, 28 sized 24 by 24.
    const Rect inner(outer.x + static_cast<float>(sprite->edgeLeft), outer.y + static_cast<float>(sprite->edgeTop),
                     outer.width - static_cast<float>(sprite->edgeLeft + sprite->edgeRight),
                     outer.height - static_cast<float>(sprite->edgeTop + sprite->edgeBottom));
    // Taken before the fill, this count tells RunAfterFill where this sprite's own vertices begin
    // in the shared buffers.
    const int32_t first = positions->count;
    FillFromUVRects(positions, uvs, colours, KitMath::PixelRectToUv(outer, w, h), KitMath::PixelRectToUv(inner, w, h));
    RunAfterFill(first, positions, uvs, colours);
}

namespace kit_sprite_obsolete
{
constexpr const char* kCentreObsolete = "Use 'centerType' instead";
}

// The cached record and its flag are not serialized, so a loaded sprite finds its record again
// from the atlas and name.
CORVANE_DEFINE_CLASS(
    KitSprite, WidgetKitAssembly, "", "KitSprite", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/UI/Zindle Sprite")),
    CORVANE_FIELD(sourceAtlas, corvane::kFieldPublic), CORVANE_FIELD(shownSpriteName, corvane::kFieldPublic),
    CORVANE_FIELD(legacySolidCentre, corvane::kFieldPublic),
    CORVANE_FIELD(spriteCache, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(spriteChosen, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_METHOD(get_fillCenter)
        .With(corvane::Attribute<System::ObsoleteAttribute>(kit_sprite_obsolete::kCentreObsolete)),
    CORVANE_METHOD(set_fillCenter)
        .With(corvane::Attribute<System::ObsoleteAttribute>(kit_sprite_obsolete::kCentreObsolete)),
    CORVANE_METHOD(AssignFrame), CORVANE_METHOD(FillGeometry), CORVANE_METHOD(HasFrame), CORVANE_METHOD(ResolveFrame),
    CORVANE_METHOD(SnapToPixels), CORVANE_METHOD(get_borderInsets), CORVANE_METHOD(get_frameName),
    CORVANE_METHOD(get_mainTexture), CORVANE_METHOD(get_minimumHeight), CORVANE_METHOD(get_minimumWidth),
    CORVANE_METHOD(get_pixelScale), CORVANE_METHOD(get_sheet), CORVANE_METHOD(get_usesPremultipliedAlpha),
    CORVANE_METHOD(set_frameName), CORVANE_METHOD(set_sheet))
