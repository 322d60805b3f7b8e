/*
 * Ties a character sequence to an atlas sprite and keeps the sprite's metrics for drawing.
 * Validate fills them in and m_Valid holds the result until MarkAsChanged, so a new spriteName or
 * sequence takes effect after that call.
 */
#include "WidgetKit/Text/KitSymbol.h"

#include "ScriptAPI/Textures/Texture.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/WidgetKitAssembly.h"

KitSymbol* KitSymbol::New(corvane::String* sequence)
{
    auto* symbol = static_cast<KitSymbol*>(corvane::NewObject(CorvaneStaticClass()));
    symbol->sequence = sequence;
    return symbol;
}

int32_t KitSymbol::get_length()
{
    // Zero means not counted yet; a null or empty sequence gives 0 each time.
    if (m_Length == 0 && sequence != nullptr)
        m_Length = sequence->GetLength();
    return m_Length;
}

void KitSymbol::MarkAsChanged()
{
    m_Valid = false;
    m_Length = 0;
}

bool KitSymbol::Validate(KitAtlas* atlas)
{
    // Comes before the cached answer, so without a live atlas even a valid symbol gives false.
    if (!KitAlive(atlas))
        return false;
    // Once valid, the atlas is not asked again until the symbol is marked changed; a failed
    // validation is retried at the next call.
    if (m_Valid)
        return sprite != nullptr;
    if (corvane::String::IsNullOrEmpty(spriteName))
        return false;
    sprite = atlas->GetSprite(spriteName);
    if (sprite == nullptr)
        return false;
    KestrumEngine::Texture* texture = atlas->get_Texture();
    if (!KitAlive(texture))
    {
        // Undoes the assignment above, so that no sprite is left standing beside metrics that were
        // not taken from it.
        sprite = nullptr;
        return false;
    }
    const KestrumEngine::Rect pixels(static_cast<float>(sprite->x), static_cast<float>(sprite->y),
                                     static_cast<float>(sprite->width), static_cast<float>(sprite->height));
    uvRect = KitMath::PixelRectToUv(pixels, texture->get_width(), texture->get_height());
    offsetX = sprite->trimLeft;
    offsetY = sprite->trimTop;
    width = sprite->width;
    height = sprite->height;
    // The pen moves by the untrimmed width: a left trim of 2, a width of 20 and a right trim of 3
    // advance it by 25.
    advance = sprite->trimLeft + sprite->width + sprite->trimRight;
    // Set last, once every metric is in place; the earlier exits leave it false, which is what
    // makes the next call try again.
    m_Valid = true;
    return true;
}

CORVANE_DEFINE_CLASS(KitSymbol, WidgetKitAssembly, "", "KitSymbol", corvane::kClassPublic,
                     CORVANE_FIELD(sequence, corvane::kFieldPublic), CORVANE_FIELD(spriteName, corvane::kFieldPublic),
                     CORVANE_FIELD(sprite, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(offsetX, corvane::kFieldPublic), CORVANE_FIELD(offsetY, corvane::kFieldPublic),
                     CORVANE_FIELD(width, corvane::kFieldPublic), CORVANE_FIELD(height, corvane::kFieldPublic),
                     CORVANE_FIELD(advance, corvane::kFieldPublic), CORVANE_FIELD(uvRect, corvane::kFieldPublic))
