/*
 * Makes the sprites, bitmap fonts and enabled labels tied to an atlas take it up again, by
 * clearing the reference and setting it back. The users are gathered once, then walked for each
 * atlas of the forwarding chain, the far end first and this atlas last.
 */
#include "ScriptAPI/Objects/Object.h"
#include "ScriptAPI/Resources/Resources.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/Text/UIFont.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Widgets/KitSprite.h"

void KitAtlas::RefreshUsers()
{
    // Forwarded atlases are refreshed from the end of the chain back, without recursion.
    KitAtlas* chain[kLongestChain + 1];
    int32_t length = 0;
    // The bound lets length reach kLongestChain + 1, the size of the array, and also ends the walk
    // if the forwarding links form a loop.
    for (KitAtlas* at = this; KitAlive(at) && length <= kLongestChain; at = at->forwardAtlas)
        chain[length++] = at;
    corvane::Array<KitSprite*>* sprites = KestrumEngine::Object::FindObjectsOfType<KitSprite>();
    // Fonts are assets: inactive ones are refreshed too.
    corvane::Array<UIFont*>* fonts = KestrumEngine::CastObjectArray<UIFont>(
        KestrumEngine::Resources::FindObjectsOfTypeAll(KestrumEngine::TypeOf<UIFont>()));
    UILabel::LabelList* labels = UILabel::get_enabledLabels();
    while (length > 0)
    {
        KitAtlas* atlas = chain[--length];
        for (int32_t i = 0; sprites != nullptr && i < static_cast<int32_t>(sprites->GetLength()); ++i)
        {
            KitSprite* sprite = (*sprites)[i];
            if (!KitAlive(sprite) || !AtlasesRelated(atlas, sprite->sourceAtlas))
                continue;
            KitAtlas* same = sprite->sourceAtlas;
            // Going through null makes the second call a real change of value, so a setter that
            // skips equal values still does its work.
            sprite->set_sourceAtlas(nullptr);
            sprite->set_sourceAtlas(same);
        }
        for (int32_t i = 0; fonts != nullptr && i < static_cast<int32_t>(fonts->GetLength()); ++i)
        {
            UIFont* font = (*fonts)[i];
            if (!KitAlive(font) || !AtlasesRelated(atlas, font->glyphAtlas))
                continue;
            KitAtlas* same = font->glyphAtlas;
            font->set_glyphAtlas(nullptr);
            font->set_glyphAtlas(same);
        }
        for (int32_t i = 0; i < labels->count; ++i)
        {
            UILabel* label = labels->GetAt(i);
            // The fonts were put back just above, so the atlas read through the label's font is
            // the restored one.
            if (!KitAlive(label) || !KitAlive(label->bitmapFont) ||
                !AtlasesRelated(atlas, label->bitmapFont->get_glyphAtlas()))
                continue;
            UIFont* same = label->bitmapFont;
            label->set_bitmapFont(nullptr);
            label->set_bitmapFont(same);
        }
    }
}
