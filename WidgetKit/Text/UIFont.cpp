/*
 * Serves a font's material, texture, glyph rectangle, size and symbols, where a font may redirect
 * to another one. Accessors such as get_material go through ChainEnd and work on the font at the
 * end of the redirects, which also holds the lazily found sprite and shader answers. Changes that
 * affect drawing end in NotifyChanged, which drops cached sprites, lays out related labels again
 * and marks symbols for a new validation. SymbolAt is the lookup that matches symbols against a
 * text.
 */
#include "WidgetKit/Text/UIFont.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "ScriptAPI/Text/Font.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/WidgetKitAssembly.h"

#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "WidgetKit/Kernel/KitAtlas.h"

using KestrumEngine::Rect;

// Follows redirect to the last live font. A font without a live redirect is its own end, so the
// result is never null and callers use it untested.
UIFont* UIFont::ChainEnd()
{
    // Loops of three or more fonts are not broken when they are made; cut them here, once logged.
    UIFont* end = this;
    for (int32_t hops = 0; KitAlive(end->redirect); ++hops)
    {
        // Stops after kLongestChain redirects on the font reached by then, so a loop still yields
        // a font. The flag below is shared by all fonts, which limits the message to one per run.
        if (hops == kLongestChain)
        {
            static bool reported = false;
            if (!reported)
            {
                reported = true;
                KestrumEngine::Debug::LogError(
                    corvane::String::New("Font redirect chain is too long or loops; its last font is used"));
            }
            break;
        }
        end = end->redirect;
    }
    return end;
}

// Gives 1 without glyph data, so that a division by the size is defined in that case.
int32_t UIFont::get_textureWidth()
{
    KitBitmapFont* data = get_glyphData();
    return data != nullptr ? data->texWidth : 1;
}

int32_t UIFont::get_textureHeight()
{
    KitBitmapFont* data = get_glyphData();
    return data != nullptr ? data->texHeight : 1;
}

// Stores the value without notifying: labels already laid out are not redone by this call.
void UIFont::set_textureWidth(int32_t value)
{
    if (KitBitmapFont* data = get_glyphData())
        data->texWidth = value;
}

void UIFont::set_textureHeight(int32_t value)
{
    if (KitBitmapFont* data = get_glyphData())
        data->texHeight = value;
}

bool UIFont::get_hasSymbols()
{
    SymbolList* symbols = get_symbols();
    return symbols != nullptr && symbols->get_Count() > 0;
}

void UIFont::set_glyphAtlas(KitAtlas* value)
{
    UIFont* end = ChainEnd();
    if (value == end->glyphAtlas)
        return;
    // The answer belonged to the former atlas or material and has to be worked out again.
    end->pmaCache = -1;
    end->glyphAtlas = value;
    if (KitAlive(value))
    {
        end->fontMaterial = value->get_atlasMaterial();
        // Must be cleared before the next call, because OwnGlyphSprite returns a cached sprite at
        // once and would keep the old atlas's one. With a null atlas this block is skipped and the
        // font keeps its material.
        end->spriteCache = nullptr;
        // A found glyph sprite sets the glyph rectangle.
        end->OwnGlyphSprite();
    }
    end->NotifyChanged();
}

// The atlas's material comes first, then the font's own, then the source font's; null when there
// is none of them.
KestrumEngine::Material* UIFont::get_material()
{
    UIFont* end = ChainEnd();
    if (KitAlive(end->glyphAtlas))
        return end->glyphAtlas->get_atlasMaterial();
    if (KitAlive(end->fontMaterial))
    {
        if (KitAlive(end->sourceFont))
        {
            KestrumEngine::Material* dynamicMaterial = end->sourceFont->get_material();
            // The own material is drawn with the source font's current texture, so the texture is
            // copied over at each request in case the source font has changed it.
            if (KitAlive(dynamicMaterial) && dynamicMaterial != end->fontMaterial)
                end->fontMaterial->set_baseTexture(dynamicMaterial->get_baseTexture());
        }
        return end->fontMaterial;
    }
    return KitAlive(end->sourceFont) ? end->sourceFont->get_material() : nullptr;
}

// Works on the chain's end. While an atlas is set there, get_material goes on returning the
// atlas's material, whatever is stored here.
void UIFont::set_material(KestrumEngine::Material* value)
{
    UIFont* end = ChainEnd();
    if (value == end->fontMaterial)
        return;
    end->pmaCache = -1;
    end->fontMaterial = value;
    end->NotifyChanged();
}

// False as soon as the material, its shader or the shader's name is missing.
bool UIFont::ShaderNameHas(const char* fragment)
{
    KestrumEngine::Material* material = get_material();
    KestrumEngine::Shader* shader = KitAlive(material) ? material->get_shader() : nullptr;
    corvane::String* name = KitAlive(shader) ? shader->get_name() : nullptr;
    return name != nullptr && name->Contains(corvane::String::New(fragment));
}

bool UIFont::get_premultipliedAlphaShader()
{
    UIFont* end = ChainEnd();
    if (KitAlive(end->glyphAtlas))
        return end->glyphAtlas->get_usesPremultipliedAlpha();
    // -1 means not worked out yet, 0 no and 1 yes. The shader name is read once, until
    // set_material, set_glyphAtlas or set_redirect puts the field back to -1.
    if (end->pmaCache == -1)
        end->pmaCache = end->ShaderNameHas(kPremultipliedFragment) ? 1 : 0;
    return end->pmaCache == 1;
}

bool UIFont::get_packedShader()
{
    UIFont* end = ChainEnd();
    // A font on an atlas answers false without looking at the shader.
    if (KitAlive(end->glyphAtlas))
        return false;
    if (end->packedCache == -1)
        end->packedCache = end->ShaderNameHas(kPackedFragment) ? 1 : 0;
    return end->packedCache == 1;
}

KestrumEngine::Texture2D* UIFont::get_texture()
{
    KestrumEngine::Material* material = get_material();
    // The cast gives null for a base texture that is not a Texture2D.
    return KitAlive(material) ? dynamic_cast<KestrumEngine::Texture2D*>(material->get_baseTexture()) : nullptr;
}

KestrumEngine::Texture* UIFont::get_dynamicTexture()
{
    KestrumEngine::Font* font = get_sourceFont();
    KestrumEngine::Material* material = KitAlive(font) ? font->get_material() : nullptr;
    return KitAlive(material) ? material->get_baseTexture() : nullptr;
}

Rect UIFont::get_uvArea()
{
    UIFont* end = ChainEnd();
    // The sprite is asked for before uvArea is read, because finding it is what computes the
    // rectangle. Without atlas or sprite the whole texture is used.
    if (KitAlive(end->glyphAtlas) && end->OwnGlyphSprite() != nullptr)
        return end->uvArea;
    return Rect(0.0f, 0.0f, 1.0f, 1.0f);
}

void UIFont::set_uvArea(Rect value)
{
    UIFont* end = ChainEnd();
    // A found sprite determines the rectangle, so a value set by hand is ignored then.
    if (end->OwnGlyphSprite() != nullptr)
        return;
    if (value == end->uvArea)
        return;
    end->uvArea = value;
    end->NotifyChanged();
}

corvane::String* UIFont::get_glyphSpriteName()
{
    KitBitmapFont* data = get_glyphData();
    return data != nullptr ? data->spriteName : nullptr;
}

void UIFont::set_glyphSpriteName(corvane::String* value)
{
    KitBitmapFont* data = get_glyphData();
    if (data == nullptr || corvane::String::op_Equality(value, data->spriteName))
        return;
    data->spriteName = value;
    // Clears the sprite cached under the old name; without that the next lookup would still return
    // it.
    ChainEnd()->NotifyChanged();
}

bool UIFont::get_isValid()
{
    UIFont* end = ChainEnd();
    return KitAlive(end->sourceFont) || (end->glyphData != nullptr && end->glyphData->get_isValid());
}

int32_t UIFont::get_defaultSize()
{
    UIFont* end = ChainEnd();
    // The source font's size wins over the glyph data's charSize, and also serves a font that has
    // neither.
    if (KitAlive(end->sourceFont) || end->glyphData == nullptr)
        return end->sourceFontSize;
    return end->glyphData->charSize;
}

// Points this font at another one, or at none for null or for itself. The order matters: a direct
// loop is broken first, the old target is told, and the link is changed last.
void UIFont::set_redirect(UIFont* value)
{
    if (value == this)
        value = nullptr;
    if (value == redirect)
        return;
    // If B already redirects to A, setting A to B first clears B's redirect, so the two never
    // point at each other.
    if (KitAlive(value) && value->redirect == this)
        value->set_redirect(nullptr);
    // Done while the link still stands, so labels that use this font still count as related to the
    // old target and are laid out again.
    if (KitAlive(redirect))
        redirect->NotifyChanged();
    redirect = value;
    if (KitAlive(value))
    {
        // The end of the chain supplies these from now on. They are not kept aside, so removing
        // the redirect later does not bring them back.
        pmaCache = -1;
        fontMaterial = nullptr;
        glyphData = nullptr;
        sourceFont = nullptr;
    }
    NotifyChanged();
}

void UIFont::set_sourceFont(KestrumEngine::Font* value)
{
    UIFont* end = ChainEnd();
    if (value == end->sourceFont)
        return;
    // The material that went with the former source font is dropped with it; set_material notifies
    // by itself if there was one.
    if (KitAlive(end->sourceFont))
        end->set_material(nullptr);
    end->sourceFont = value;
    end->NotifyChanged();
}

void UIFont::set_sourceFontStyle(int32_t value)
{
    UIFont* end = ChainEnd();
    if (value == end->sourceFontStyle)
        return;
    end->sourceFontStyle = value;
    end->NotifyChanged();
}

KitSpriteData* UIFont::get_glyphSprite()
{
    return ChainEnd()->OwnGlyphSprite();
}

// Returns the cached sprite or looks for it in this font's own atlas. Callers go to the chain's
// end first, as RefreshUvArea reads the sprite and the atlas from there.
KitSpriteData* UIFont::OwnGlyphSprite()
{
    if (spriteCache != nullptr || !KitAlive(glyphAtlas))
        return spriteCache;
    corvane::String* name = glyphData != nullptr ? glyphData->spriteName : nullptr;
    if (corvane::String::IsNullOrEmpty(name))
        return nullptr;
    spriteCache = glyphAtlas->FindSprite(name);
    // The font object's own name is the second choice when the stored name is not in the atlas.
    if (spriteCache == nullptr)
        spriteCache = glyphAtlas->FindSprite(get_name());
    // The cache is already filled here, which RefreshUvArea relies on. When neither name is found,
    // the stored one is cleared, so later calls stop at the empty-name test instead of searching
    // again.
    if (spriteCache != nullptr)
        RefreshUvArea();
    else if (glyphData != nullptr)
        glyphData->spriteName = nullptr;
    MarkSymbolsChanged();
    return spriteCache;
}

// Computes the texture rectangle from the sprite as it was before trimming, since glyph cells are
// measured in that full area. Nothing changes without a live atlas texture or a cached sprite.
void UIFont::RefreshUvArea()
{
    UIFont* end = ChainEnd();
    KestrumEngine::Texture* texture = KitAlive(end->glyphAtlas) ? end->glyphAtlas->get_atlasTexture() : nullptr;
    KitSpriteData* sprite = end->spriteCache;
    if (!KitAlive(texture) || sprite == nullptr)
        return;
    // A sprite at x 100 of width 50 with trims of 4 on the left and 6 on the right grows to x 96
    // and width 60.
    const Rect grown(static_cast<float>(sprite->x - sprite->trimLeft), static_cast<float>(sprite->y - sprite->trimTop),
                     static_cast<float>(sprite->width + sprite->trimLeft + sprite->trimRight),
                     static_cast<float>(sprite->height + sprite->trimTop + sprite->trimBottom));
    end->uvArea = KitMath::PixelRectToUv(grown, texture->get_width(), texture->get_height());
    // Trimmed borders are not in the atlas, so glyph cells that reach into them have to be cut
    // back.
    if (sprite->get_hasTrim())
        end->TrimGlyphs();
}

void UIFont::TrimGlyphs()
{
    UIFont* end = ChainEnd();
    KestrumEngine::Texture* texture = KitAlive(end->glyphAtlas) ? end->glyphAtlas->get_atlasTexture() : nullptr;
    KitSpriteData* sprite = end->spriteCache;
    if (!KitAlive(texture) || sprite == nullptr || end->glyphData == nullptr)
        return;
    // The full area back in pixels; its corner is the origin of the glyph cells.
    const Rect r = KitMath::UvRectToPixels(end->uvArea, texture->get_width(), texture->get_height(), true);
    const float xMin = static_cast<float>(sprite->x);
    const float yMin = static_cast<float>(sprite->y);
    const float xMax = static_cast<float>(sprite->x + sprite->width);
    const float yMax = static_cast<float>(sprite->y + sprite->height);
    // Gives the kept part relative to the full area. With the full area starting at x 96 and the
    // sprite covering 100 to 150, cells are cut to 4..54.
    end->glyphData->Trim(KitMath::RoundHalfEven(xMin - r.get_xMin()), KitMath::RoundHalfEven(yMin - r.get_yMin()),
                         KitMath::RoundHalfEven(xMax - r.get_xMin()), KitMath::RoundHalfEven(yMax - r.get_yMin()));
}

// True when a change in one font can show in labels of the other: the same font, one redirecting
// to the other, or two dynamic fonts whose first font names match.
bool UIFont::AreRelated(UIFont* a, UIFont* b)
{
    if (!KitAlive(a) || !KitAlive(b))
        return false;
    if (a->get_isDynamic() && b->get_isDynamic())
    {
        corvane::Array<corvane::String*>* namesA = a->get_sourceFont()->get_fontNames();
        corvane::Array<corvane::String*>* namesB = b->get_sourceFont()->get_fontNames();
        if (namesA != nullptr && namesB != nullptr && namesA->GetLength() > 0 && namesB->GetLength() > 0 &&
            corvane::String::op_Equality((*namesA)[0], (*namesB)[0]))
            return true;
    }
    return a == b || a->LeadsTo(b) || b->LeadsTo(a);
}

// True for the font itself as well, since the first comparison is made before any redirect is
// followed. The hop limit ends the walk in a looping chain.
bool UIFont::LeadsTo(UIFont* font)
{
    UIFont* at = this;
    for (int32_t hops = 0; hops <= kLongestChain && KitAlive(at) && KitAlive(font); ++hops)
    {
        if (at == font)
            return true;
        at = at->redirect;
    }
    return false;
}

// Works on this font's own list, not on the chain's end; NotifyChanged calls it for each font of
// the chain.
void UIFont::MarkSymbolsChanged()
{
    SymbolList* symbols = symbolList;
    for (int32_t i = 0; symbols != nullptr && i < symbols->get_Count(); ++i)
        if (KitSymbol* symbol = symbols->get_Item(i))
            symbol->MarkAsChanged();
}

void UIFont::RelayoutLabels()
{
    // Setting the font again detaches each label from its panel and lays it out anew.
    UILabel::LabelList* labels = UILabel::get_enabledLabels();
    for (int32_t i = 0; i < labels->count; ++i)
    {
        UILabel* label = labels->GetAt(i);
        // Disabled labels and labels of unrelated fonts are left as they are.
        if (!KitAlive(label) || !label->get_isActiveAndEnabled() || !AreRelated(label->bitmapFont, this))
            continue;
        // Kept aside because the next call takes the font away from the label.
        UIFont* font = label->bitmapFont;
        label->set_bitmapFont(nullptr);
        label->set_bitmapFont(font);
    }
}

// Reaches the fonts this one redirects to. Fonts that redirect to this one are not walked, but
// their labels are found through AreRelated.
void UIFont::NotifyChanged()
{
    // The redirect targets first, from the end of the chain back to this font.
    UIFont* chain[kLongestChain + 1];
    int32_t length = 0;
    // Collects at most kLongestChain + 1 fonts, exactly what the array holds, so a loop cannot run
    // past its end.
    for (UIFont* at = this; KitAlive(at) && length <= kLongestChain; at = at->redirect)
        chain[length++] = at;
    while (length > 0)
    {
        // For A redirecting to B and B to C, the order is C, B, A.
        UIFont* font = chain[--length];
        // Cleared before the labels are laid out, so that the layout looks the sprite up again and
        // does not use the old one.
        font->spriteCache = nullptr;
        font->RelayoutLabels();
        font->MarkSymbolsChanged();
    }
}

// Returns the first symbol of the sequence. One created here has no sprite name yet and fails
// validation until it gets one, as PutSymbol does.
KitSymbol* UIFont::FindSymbol(corvane::String* sequence, bool create)
{
    SymbolList* symbols = get_symbols();
    for (int32_t i = 0; i < symbols->get_Count(); ++i)
    {
        KitSymbol* symbol = symbols->get_Item(i);
        if (symbol != nullptr && corvane::String::op_Equality(symbol->sequence, sequence))
            return symbol;
    }
    if (!create)
        return nullptr;
    KitSymbol* made = KitSymbol::New(sequence);
    symbols->Add(made);
    return made;
}

// Returns the first symbol in list order that matches at the offset and has a sprite, not the
// longest: with :- listed before :-) the text :-) gives :-. The offset must be 0 or more.
KitSymbol* UIFont::SymbolAt(corvane::String* text, int32_t offset, int32_t textLength)
{
    UIFont* end = ChainEnd();
    SymbolList* symbols = end->symbolList;
    if (text == nullptr || symbols == nullptr || symbols->get_Count() == 0)
        return nullptr;
    // The text's own length bounds every comparison, whatever length the caller passes.
    const int32_t limit = textLength < text->GetLength() ? textLength : text->GetLength();
    for (int32_t i = 0; i < symbols->get_Count(); ++i)
    {
        KitSymbol* symbol = symbols->get_Item(i);
        if (symbol == nullptr)
            continue;
        const int32_t length = symbol->get_length();
        // An empty sequence would match anywhere. One longer than the rest of the text cannot
        // match: with a limit of 10 and an offset of 8, three characters are too many.
        if (length == 0 || length > limit - offset)
            continue;
        bool matches = true;
        for (int32_t c = 0; matches && c < length; ++c)
            matches = symbol->sequence->GetChars()[c] == text->GetChars()[offset + c];
        // Validated last, so the atlas is asked only about a symbol whose text matches. If it has
        // no sprite, the search goes on with the next symbol.
        if (matches && symbol->Validate(end->glyphAtlas))
            return symbol;
    }
    return nullptr;
}

// Adds the symbol or replaces its sprite name; the notification marks it changed, without which a
// valid symbol would keep its former sprite.
void UIFont::PutSymbol(corvane::String* sequence, corvane::String* spriteName)
{
    FindSymbol(sequence, true)->spriteName = spriteName;
    NotifyChanged();
}

void UIFont::DropSymbol(corvane::String* sequence)
{
    if (KitSymbol* symbol = FindSymbol(sequence, false))
        get_symbols()->Remove(symbol);
    NotifyChanged();
}

void UIFont::RekeySymbol(corvane::String* oldSequence, corvane::String* newSequence)
{
    if (KitSymbol* symbol = FindSymbol(oldSequence, false))
    {
        symbol->sequence = newSequence;
        // Also resets the cached length, which SymbolAt would otherwise go on comparing with.
        symbol->MarkAsChanged();
    }
    NotifyChanged();
}

bool UIFont::UsesSpriteName(corvane::String* name)
{
    // Rules out an empty name first, as it could equal the unset name of a symbol or of the glyph
    // sprite.
    if (corvane::String::IsNullOrEmpty(name))
        return false;
    if (corvane::String::op_Equality(name, get_glyphSpriteName()))
        return true;
    SymbolList* symbols = get_symbols();
    for (int32_t i = 0; i < symbols->get_Count(); ++i)
    {
        KitSymbol* symbol = symbols->get_Item(i);
        if (symbol != nullptr && corvane::String::op_Equality(name, symbol->spriteName))
            return true;
    }
    return false;
}

namespace ui_font_obsolete
{
// These texts are attached below to get_premultipliedAlpha, get_size and set_size, naming the
// member to use in their place.
constexpr const char* kPremultipliedObsolete = "Use UIFont.premultipliedAlphaShader instead";
constexpr const char* kSizeObsolete = "Use UIFont.defaultSize instead";
}

using corvane::Attribute;

// The sprite and shader caches are marked as not serialized: they are derived from the stored
// fields and found again on demand.
CORVANE_DEFINE_CLASS(
    UIFont, WidgetKitAssembly, "", "UIFont", corvane::kClassPublic, CORVANE_FIELD(fontMaterial, corvane::kFieldPublic),
    CORVANE_FIELD(uvArea, corvane::kFieldPublic), CORVANE_FIELD(glyphData, corvane::kFieldPublic),
    CORVANE_FIELD(glyphAtlas, corvane::kFieldPublic), CORVANE_FIELD(redirect, corvane::kFieldPublic),
    CORVANE_FIELD(symbolList, corvane::kFieldPublic), CORVANE_FIELD(sourceFont, corvane::kFieldPublic),
    CORVANE_FIELD(sourceFontSize, corvane::kFieldPublic), CORVANE_FIELD(sourceFontStyle, corvane::kFieldPublic),
    CORVANE_FIELD(spriteCache, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(pmaCache, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(packedCache, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_METHOD(get_premultipliedAlpha)
        .With(Attribute<System::ObsoleteAttribute>(ui_font_obsolete::kPremultipliedObsolete)),
    CORVANE_METHOD(get_size).With(Attribute<System::ObsoleteAttribute>(ui_font_obsolete::kSizeObsolete)),
    CORVANE_METHOD(set_size).With(Attribute<System::ObsoleteAttribute>(ui_font_obsolete::kSizeObsolete)),
    CORVANE_METHOD(get_textureWidth), CORVANE_METHOD(set_textureWidth), CORVANE_METHOD(get_textureHeight),
    CORVANE_METHOD(set_textureHeight), CORVANE_METHOD(get_dynamicTexture),
    corvane::ClassAttributes(Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/UI/Zindle Font")),
    CORVANE_METHOD(AreRelated), CORVANE_METHOD(DropSymbol), CORVANE_METHOD(FindSymbol), CORVANE_METHOD(LeadsTo),
    CORVANE_METHOD(NotifyChanged), CORVANE_METHOD(PutSymbol), CORVANE_METHOD(RefreshUvArea),
    CORVANE_METHOD(RekeySymbol), CORVANE_METHOD(SymbolAt), CORVANE_METHOD(TrimGlyphs), CORVANE_METHOD(UsesSpriteName),
    CORVANE_METHOD(get_defaultSize), CORVANE_METHOD(get_glyphSpriteName), CORVANE_METHOD(get_material),
    CORVANE_METHOD(get_packedShader), CORVANE_METHOD(get_premultipliedAlphaShader), CORVANE_METHOD(get_texture),
    CORVANE_METHOD(set_defaultSize), CORVANE_METHOD(set_glyphSpriteName), CORVANE_METHOD(set_material))
