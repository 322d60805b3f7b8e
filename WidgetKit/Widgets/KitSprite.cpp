#include "WidgetKit/Widgets/KitSprite.h"

#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Textures/Texture.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/KitAtlas.h"

using KestrumEngine::Rect;
using KestrumEngine::Vector4;

void KitSprite::set_sourceAtlas(KitAtlas* value)
{
    if (value == sourceAtlas)
        return;
    DetachFromPanel();
    sourceAtlas = value;
    spriteCache = nullptr;
    spriteChosen = false;
    if (KitAlive(value) && corvane::String::IsNullOrEmpty(shownSpriteName))
    {
        KitAtlas::RecordList* records = value->get_spriteRecords();
        if (records->get_Count() > 0 && records->get_Item(0) != nullptr)
            shownSpriteName = records->get_Item(0)->name;
    }
    corvane::String* name = shownSpriteName;
    shownSpriteName = nullptr;
    set_shownSpriteName(name);
    FlagChanged(false);
}

void KitSprite::set_shownSpriteName(corvane::String* value)
{
    if (corvane::String::IsNullOrEmpty(value))
    {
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
        if (found == nullptr)
            return nullptr;
        spriteCache = found;
        spriteChosen = true;
    }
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
    const Rect inner(outer.x + static_cast<float>(sprite->edgeLeft), outer.y + static_cast<float>(sprite->edgeTop),
                     outer.width - static_cast<float>(sprite->edgeLeft + sprite->edgeRight),
                     outer.height - static_cast<float>(sprite->edgeTop + sprite->edgeBottom));
    FillFromUVRects(positions, uvs, colours, KitMath::PixelRectToUv(outer, w, h), KitMath::PixelRectToUv(inner, w, h));
}

CORVANE_DEFINE_CLASS(KitSprite, WidgetKitAssembly, "", "KitSprite", corvane::kClassPublic,
                     CORVANE_FIELD(sourceAtlas, corvane::kFieldPublic),
                     CORVANE_FIELD(shownSpriteName, corvane::kFieldPublic),
                     CORVANE_FIELD(spriteCache, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(spriteChosen, corvane::kFieldPrivate | corvane::kFieldNotSerialized))
