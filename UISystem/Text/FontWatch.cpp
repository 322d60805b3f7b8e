/*
 * Keeps a map from font to the texts drawn with it and passes the engine's texture-rebuilt event
 * on to them. The map drives the subscription: the first font entered adds the handler, the last
 * one removed takes it off.
 */
#include "UISystem/Text/FontWatch.h"

#include "ScriptAPI/Text/Font.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/Text/Text.h"
#include "UISystem/UISystemAssembly.h"

using KestrumEngine::Font;
using ui_graphics::Exists;

FontWatch::FontMap* FontWatch::Tracked()
{
    if (s_Tracked == nullptr)
        s_Tracked = FontMap::New();
    return s_Tracked;
}

System::MulticastDelegate* FontWatch::RebuildHandler()
{
    // Delegates over the same static method are equal, so a new one removes the one added.
    return System::MulticastDelegate::New(corvane::ClassOf<KestrumEngine::FontTextureRebuiltHandler>(), nullptr,
                                          *corvane::ClassOf<FontWatch>().FindMethod("RebuildForFont", 1));
}

FontWatch::TextList* FontWatch::TextsOf(Font* font)
{
    TextList* texts = nullptr;
    return Tracked()->TryGetValue(font, &texts) ? texts : nullptr;
}

void FontWatch::TrackText(Text* text)
{
    Font* font = corvane::Required(text).get_font();
    if (!Exists(font))
        return;
    // Looked up by the text's font at this moment, so the same font must still be set when
    // UntrackText is called.
    TextList* texts = TextsOf(font);
    if (texts == nullptr)
    {
        // Tested before the font is added, so one handler serves all fonts.
        if (Tracked()->get_Count() == 0)
            Font::add_textureRebuilt(RebuildHandler());
        texts = TextList::New();
        Tracked()->Add(font, texts);
    }
    if (!texts->Contains(text))
        texts->Add(text);
}

void FontWatch::UntrackText(Text* text)
{
    Font* font = corvane::Required(text).get_font();
    TextList* texts = Exists(font) ? TextsOf(font) : nullptr;
    if (texts == nullptr)
        return;
    texts->Remove(text);
    if (texts->get_Count() > 0)
        return;
    // Empty lists are not kept; otherwise the map's count would never fall to zero and the handler
    // would stay subscribed.
    Tracked()->Remove(font);
    if (Tracked()->get_Count() == 0)
        Font::remove_textureRebuilt(RebuildHandler());
}

void FontWatch::RebuildForFont(Font* font)
{
    // Compares the pointer instead of asking Exists; null is kept away from the dictionary, which
    // does not take a null key.
    TextList* texts = font != nullptr ? TextsOf(font) : nullptr;
    if (texts == nullptr)
        return;
    // A text may untrack itself while told (a destroyed one does): walk a copy.
    TextList* told = TextList::New();
    for (int32_t i = 0; i < texts->get_Count(); ++i)
        told->Add(texts->get_Item(i));
    for (int32_t i = 0; i < told->get_Count(); ++i)
        told->get_Item(i)->OnFontTextureRebuilt();
}

CORVANE_DEFINE_CLASS(FontWatch, UISystemAssembly, "KestrumEngine.UI", "FontWatch",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(s_Tracked, corvane::kFieldPrivate), CORVANE_METHOD(TrackText),
                     CORVANE_METHOD(UntrackText), CORVANE_METHOD(RebuildForFont))
