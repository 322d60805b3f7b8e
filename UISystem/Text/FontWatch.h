#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

namespace KestrumEngine
{
class Font;
}
class Text;

// Which UI texts draw with which font, so that when the engine rebuilds a dynamic font's glyph
// texture (new characters came in), every text of that font lays itself out again. It listens to
// the engine's texture-rebuilt event only while it tracks a text.
class FontWatch : public corvane::Object
{
    CORVANE_CLASS(FontWatch, corvane::Object)
    using TextList = System::Collections::Generic::List<Text*>;
    using FontMap = System::Collections::Generic::Dictionary<KestrumEngine::Font*, TextList*>;

    // Under the text's current font, once; nothing for a text without a live font.
    static void TrackText(Text* text);
    // From under the text's current font: untrack a text before its font changes.
    static void UntrackText(Text* text);
    // The handler of the texture-rebuilt event: each text of the font, in the order tracked.
    static void RebuildForFont(KestrumEngine::Font* font);

    static inline FontMap* s_Tracked = nullptr;

private:
    static FontMap* Tracked();
    // The texts tracked under the font; null when none is.
    static TextList* TextsOf(KestrumEngine::Font* font);
    static System::MulticastDelegate* RebuildHandler();
};
