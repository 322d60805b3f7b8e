/*
 * Turns the older sprite entries of an atlas into current pixel records. The public call first
 * follows the forwarding chain, so the atlas that is converted is the one at its end, not
 * necessarily the one called. The conversion fills the record list and then empties the legacy
 * list, so it takes effect at most once for the same entries.
 */
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Textures/Texture.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Kernel/KitAtlas.h"

using KestrumEngine::Rect;

bool KitAtlas::UpgradeLegacySprites()
{
    return ChainEnd()->UpgradeOwnLegacySprites();
}

bool KitAtlas::UpgradeOwnLegacySprites()
{
    // Existing records win: a single one stops the upgrade and leaves the legacy list as it is.
    if (spriteRecords->get_Count() != 0)
        return false;
    if (legacySprites == nullptr || legacySprites->get_Count() == 0 || !KitAlive(atlasMaterial))
        return false;
    KestrumEngine::Texture* texture = atlasMaterial->get_baseTexture();
    const bool hasTexture = KitAlive(texture);
    // The size matters only for UV units. With the 512 fallback, a UV width of 0.25 stands for 128
    // pixels.
    const int32_t width = hasTexture ? texture->get_width() : 512;
    const int32_t height = hasTexture ? texture->get_height() : 512;
    for (int32_t i = 0; i < legacySprites->get_Count(); ++i)
    {
        KitLegacySprite* legacy = legacySprites->get_Item(i);
        if (legacy == nullptr)
            continue;
        Rect outer = legacy->outer;
        Rect inner = legacy->inner;
        if (legacyUnits == static_cast<int32_t>(KitLegacyUnits::UVUnits))
        {
            outer = KitMath::UvRectToPixels(outer, width, height, true);
            inner = KitMath::UvRectToPixels(inner, width, height, true);
        }
        KitSpriteData* record = KitSpriteData::New();
        record->name = legacy->name;
        record->x = KitMath::RoundHalfEven(outer.get_xMin());
        record->y = KitMath::RoundHalfEven(outer.get_yMin());
        record->width = KitMath::RoundHalfEven(outer.get_width());
        record->height = KitMath::RoundHalfEven(outer.get_height());
        // Trims are fractions of the unrounded outer size: 0.25 of a 40 pixel width gives 10.
        record->trimLeft = KitMath::RoundHalfEven(legacy->trimLeft * outer.get_width());
        record->trimRight = KitMath::RoundHalfEven(legacy->trimRight * outer.get_width());
        record->trimBottom = KitMath::RoundHalfEven(legacy->trimBottom * outer.get_height());
        record->trimTop = KitMath::RoundHalfEven(legacy->trimTop * outer.get_height());
        // Edges are inward distances from the outer rectangle, with y growing downwards. An outer
        // y range of 10 to 50 and an inner one of 14 to 44 give a top edge of 4 and a bottom edge
        // of 6.
        record->edgeLeft = KitMath::RoundHalfEven(inner.get_xMin() - outer.get_xMin());
        record->edgeRight = KitMath::RoundHalfEven(outer.get_xMax() - inner.get_xMax());
        record->edgeBottom = KitMath::RoundHalfEven(outer.get_yMax() - inner.get_yMax());
        record->edgeTop = KitMath::RoundHalfEven(inner.get_yMin() - outer.get_yMin());
        spriteRecords->Add(record);
    }
    // Entries that were null are dropped here too, without a record.
    legacySprites->Clear();
    return true;
}
