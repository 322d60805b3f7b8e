/*
 * Lets script code create sprites, read their geometry and drive sprite renderers. A native first
 * turns the script wrapper into its engine object, then copies a structure out through the result
 * pointer, returns a number, or wraps an engine object for the way back. Rectangles, vectors and
 * colours travel by pointer in both directions. Sprite_Create is the one function that makes an
 * object, and its steps depend on their order.
 */
#include "Bindings/NativeFamilies.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Sprite.h"
#include "Runtime/Rendering/SpriteRenderer.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

// The natives of the script API's sprites, their data utility and sprite renderers.
namespace
{
// Awake mode of objects made from code.
constexpr int32_t kSpriteAwakeFromCode = 4;

// Returns a reference, so the getters below chain calls on it without a test; a wrapper with no
// sprite has to be stopped inside RequireNativeObject.
Sprite& SelfSprite(ScriptingObjectPtr self)
{
    return *RequireNativeObject<Sprite>(self);
}

SpriteRenderer& SelfSpriteRenderer(ScriptingObjectPtr self)
{
    return *RequireNativeObject<SpriteRenderer>(self);
}

// A sprite of the texture's rectangle; no sprite without a texture, and a rectangle reaching past
// the texture's data is refused.
ScriptingObjectPtr Sprite_Create(ScriptingObjectPtr textureWrapper, const Rectf* rect, const Vector2f* pivot,
                                 float pixelsPerUnit, uint32_t extrude, int32_t meshType, const Vector4f* border)
{
    auto* texture = static_cast<Texture2D*>(ScriptingObjectGetCachedPtr(textureWrapper));
    // The texture is tested here and not required, so a wrapper with no texture behind it ends in
    // a null sprite and not in an error.
    if (texture == nullptr)
        return ScriptingNullObject();
    const int32_t width = texture->GetDataWidth(), height = texture->GetDataHeight();
    // The comparison is strict, so a rectangle may end exactly on the edge. On a 256x128 texture,
    // x 200 with width 56 reaches 256 and passes, while width 57 reaches 257 and raises. Nothing
    // below handles a refused rectangle, so the raise must not return.
    if (rect->x + rect->width > float(width) || rect->y + rect->height > float(height))
        RaiseArgumentExceptionFormat("Could not create sprite (%f, %f, %f, %f) from a %dx%d texture.", double(rect->x),
                                     double(rect->y), double(rect->width), double(rect->height), width, height);
    // The cast holds because Sprite's own class ID is asked for; the two must change together.
    auto* sprite = static_cast<Sprite*>(
        ClassRegistry::Produce(Sprite::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    if (sprite == nullptr)
        return ScriptingNullObject();
    // Initialize comes before AwakeFromLoad, so that the sprite wakes with its texture and
    // rectangle set. The wrapper is made last, so script code receives the sprite only once it is
    // complete.
    sprite->Initialize(texture, *rect, *pivot, pixelsPerUnit, extrude, meshType, *border, false, nullptr);
    sprite->AwakeFromLoad(kSpriteAwakeFromCode);
    return GetScriptingWrapper(sprite);
}

void Sprite_GetRect(ScriptingObjectPtr self, Rectf* result)
{
    *result = SelfSprite(self).GetRect();
}

float Sprite_GetPixelsPerUnit(ScriptingObjectPtr self)
{
    // The script name says pixels per unit and the engine getter pixels to units; the value passes
    // through unchanged.
    return SelfSprite(self).GetPixelsToUnits();
}

ScriptingObjectPtr Sprite_GetTexture(ScriptingObjectPtr self)
{
    // The render data holds a reference that has to be resolved, so Deref runs on each call and no
    // texture pointer is kept here.
    return GetScriptingWrapper(SelfSprite(self).GetRenderData().texture.Deref());
}

// Tight-packed sprites have no meaningful packed rectangle.
const SpriteRenderData& RectanglePackedData(ScriptingObjectPtr self, const char* invalidMessage)
{
    const SpriteRenderData& data = SelfSprite(self).GetRenderData();
    // An unpacked sprite passes, and so does one packed as a rectangle; what remains raises with
    // the caller's message. The message goes through "%s", so a percent sign in it is not read as
    // a format.
    if (data.IsPacked() && !data.IsRectanglePacked())
        RaiseKestrumException("%s", invalidMessage);
    // This refers to the sprite's own data. Both callers copy the field they need at once, and a
    // new caller should not keep the reference beyond the sprite's life.
    return data;
}

void Sprite_GetTextureRect(ScriptingObjectPtr self, Rectf* result)
{
    *result = RectanglePackedData(self, "Sprite is not rectangle-packed. TextureRect is invalid.").textureRect;
}

void Sprite_GetTextureRectOffset(ScriptingObjectPtr self, Vector2f* result)
{
    *result =
        RectanglePackedData(self, "Sprite is not rectangle-packed. TextureRectOffset is invalid.").textureRectOffset;
}

void Sprite_GetBorder(ScriptingObjectPtr self, Vector4f* result)
{
    *result = SelfSprite(self).GetBorder();
}

void DataUtility_GetPadding(ScriptingObjectPtr sprite, Vector4f* result)
{
    *result = SelfSprite(sprite).GetPadding();
}

void DataUtility_GetOuterUV(ScriptingObjectPtr sprite, Vector4f* result)
{
    *result = SelfSprite(sprite).GetOuterUV();
}

void DataUtility_GetInnerUV(ScriptingObjectPtr sprite, Vector4f* result)
{
    *result = SelfSprite(sprite).GetInnerUV();
}

// Left plus right border, bottom plus top.
void DataUtility_GetMinSize(ScriptingObjectPtr sprite, Vector2f* result)
{
    // The components run left, bottom, right, top. A border of 4, 6, 8 and 10 gives 4 + 8 = 12
    // across and 6 + 10 = 16 up, and a sprite without borders gives 0 by 0.
    const Vector4f& border = SelfSprite(sprite).GetBorder();
    *result = Vector2f(border.x + border.z, border.y + border.w);
}

void SpriteRenderer_SetSprite(ScriptingObjectPtr self, ScriptingObjectPtr sprite)
{
    const auto* native = static_cast<Sprite*>(ScriptingObjectGetCachedPtr(sprite));
    // The renderer is given an instance ID and not a pointer, and the ID is 0 when there is no
    // native sprite. SpriteRenderer_GetSprite goes the other way, resolving what the renderer
    // holds into an object.
    SelfSpriteRenderer(self).SetSprite(native != nullptr ? native->GetInstanceID() : 0);
}

ScriptingObjectPtr SpriteRenderer_GetSprite(ScriptingObjectPtr self)
{
    return GetScriptingWrapper(SelfSpriteRenderer(self).GetSprite().Deref());
}

void SpriteRenderer_GetColor(ScriptingObjectPtr self, ColorRGBAf* result)
{
    *result = SelfSpriteRenderer(self).GetColor();
}

void SpriteRenderer_SetColor(ScriptingObjectPtr self, const ColorRGBAf* color)
{
    SelfSpriteRenderer(self).SetColor(*color);
}

#define KS_SPRITE_NATIVE(name, function)                                                                               \
    {                                                                                                                  \
        name, reinterpret_cast<const void*>(&function)                                                                 \
    }

// The DataUtility entries carry one more name part, because that class sits in the Sprites
// namespace below KestrumEngine.
const InternalCallEntry kSpriteNatives[] = {
    KS_SPRITE_NATIVE("KestrumEngine.Sprite::INTERNAL_CALL_Create", Sprite_Create),
    KS_SPRITE_NATIVE("KestrumEngine.Sprite::INTERNAL_get_rect", Sprite_GetRect),
    KS_SPRITE_NATIVE("KestrumEngine.Sprite::get_pixelsPerUnit", Sprite_GetPixelsPerUnit),
    KS_SPRITE_NATIVE("KestrumEngine.Sprite::get_texture", Sprite_GetTexture),
    KS_SPRITE_NATIVE("KestrumEngine.Sprite::INTERNAL_get_textureRect", Sprite_GetTextureRect),
    KS_SPRITE_NATIVE("KestrumEngine.Sprite::Internal_GetTextureRectOffset", Sprite_GetTextureRectOffset),
    KS_SPRITE_NATIVE("KestrumEngine.Sprite::INTERNAL_get_border", Sprite_GetBorder),
    KS_SPRITE_NATIVE("KestrumEngine.Sprites.DataUtility::INTERNAL_CALL_GetPadding", DataUtility_GetPadding),
    KS_SPRITE_NATIVE("KestrumEngine.Sprites.DataUtility::INTERNAL_CALL_GetOuterUV", DataUtility_GetOuterUV),
    KS_SPRITE_NATIVE("KestrumEngine.Sprites.DataUtility::INTERNAL_CALL_GetInnerUV", DataUtility_GetInnerUV),
    KS_SPRITE_NATIVE("KestrumEngine.Sprites.DataUtility::Internal_GetMinSize", DataUtility_GetMinSize),
    KS_SPRITE_NATIVE("KestrumEngine.SpriteRenderer::SetSprite_INTERNAL", SpriteRenderer_SetSprite),
    KS_SPRITE_NATIVE("KestrumEngine.SpriteRenderer::GetSprite_INTERNAL", SpriteRenderer_GetSprite),
    KS_SPRITE_NATIVE("KestrumEngine.SpriteRenderer::INTERNAL_get_color", SpriteRenderer_GetColor),
    KS_SPRITE_NATIVE("KestrumEngine.SpriteRenderer::INTERNAL_set_color", SpriteRenderer_SetColor),
};
}

InternalCallFamily GetSpriteNatives()
{
    return MakeInternalCallFamily(kSpriteNatives);
}
