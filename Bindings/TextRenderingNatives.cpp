/*
 * Connects script code's fonts, screen texts and text meshes to their engine objects. Whole texts
 * cross through two helpers, NewString towards scripts and ToUtf8 towards the engine, while the
 * character functions of the font take UTF-16 units as they come. Font_GetCharacterInfo answers
 * only for characters already in the font's texture, so script code calls
 * Font_RequestCharactersInTexture before it, with the same size and style.
 */
#include "Bindings/NativeFamilies.h"
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/TextRendering/DynamicFont.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/GUIText.h"
#include "Runtime/TextRendering/TextMesh.h"

#include <cstddef>

// The natives of the script API's Font, GUIText and TextMesh.
namespace
{
using TextRenderingPrivate::Font;
using TextRenderingPrivate::GUIText;
using TextRenderingPrivate::TextMesh;

// The script API's CharacterInfo as script code lays it out.
struct ScriptCharacterInfo
{
    int32_t index;
    Rectf uv;
    Rectf vert;
    float width;
    int32_t size;
    int32_t style;
    bool flipped;
};
// The index takes 4 bytes and each rectangle 16, so width lies at 4 + 16 + 16 = 36; size and style
// follow at 40 and 44, and flipped at 48. The build stops if a change to Rectf or to the field
// order moves them.
static_assert(offsetof(ScriptCharacterInfo, width) == 36 && offsetof(ScriptCharacterInfo, flipped) == 48);

ScriptingStringPtr NewString(const CoreString& text)
{
    // The length is passed along, so the end of the text does not depend on finding a zero
    // character.
    return ScriptingStringNewLength(text.c_str(), text.size());
}

CoreString ToUtf8(ScriptingStringPtr text)
{
    // Kept in a local so that the address and the size below come from the same converted string.
    const std::string utf8 = ScriptingStringToStdString(text);
    return CoreString(utf8.data(), utf8.size());
}

ScriptingObjectPtr Font_get_material(ScriptingObjectPtr self)
{
    return GetScriptingWrapper(RequireNativeObject<Font>(self)->GetDefaultMaterial());
}

// The character is one 16-bit unit, so a character above U+FFFF, which takes two units, cannot be
// asked for in one call.
bool Font_HasCharacter(ScriptingObjectPtr self, uint16_t character)
{
    return RequireNativeObject<Font>(self)->HasCharacter(character);
}

ScriptingArrayPtr Font_get_fontNames(ScriptingObjectPtr self)
{
    const Font::FontNames& names = RequireNativeObject<Font>(self)->m_FontNames;
    ScriptingArrayPtr result =
        ScriptingArrayNew(&corvane::ClassOf<corvane::String>(), static_cast<int64_t>(names.size()));
    // The array was made as long as the list, so each index is in range, and a font without names
    // gives an empty array and not null.
    for (size_t i = 0; i < names.size(); ++i)
        ScriptingArraySetReference(result, i, NewString(names[i]));
    return result;
}

void Font_RequestCharactersInTexture(ScriptingObjectPtr self, ScriptingStringPtr characters, int32_t size,
                                     int32_t style)
{
    // The font is fetched before the text is tested, so the demand for a valid font holds even
    // when there is nothing to request.
    Font* font = RequireNativeObject<Font>(self);
    if (characters == nullptr)
        return;
    TextRenderingPrivate::RequestCharacters(*font, reinterpret_cast<const uint16_t*>(characters->GetChars()),
                                            characters->GetLength(), size, style, 1.0f);
}

bool Font_GetCharacterInfo(ScriptingObjectPtr self, uint16_t character, ScriptCharacterInfo* info, int32_t size,
                           int32_t style)
{
    Font* font = RequireNativeObject<Font>(self);
    // On false the structure is left untouched, so script code must look at the result before it
    // reads the fields.
    if (!font->IsCharacterInTexture(character, size, style))
        return false;
    info->index = character;
    // The two rectangles and the flag are written straight into the script's structure; the lines
    // around this call set the remaining fields, so the structure is complete when true is
    // returned.
    font->GetCharacterRenderInfo(character, size, style, info->uv, info->vert, info->flipped);
    info->width = font->GetCharacterAdvance(character, size, style);
    // Size and style repeat the arguments and are not read back from the font: a call with size 0
    // reports size 0.
    info->size = size;
    info->style = style;
    return true;
}

bool Font_get_dynamic(ScriptingObjectPtr self)
{
    return RequireNativeObject<Font>(self)->IsDynamic();
}

int32_t Font_get_fontSize(ScriptingObjectPtr self)
{
    return RequireNativeObject<Font>(self)->m_FontSize;
}

ScriptingStringPtr GUIText_get_text(ScriptingObjectPtr self)
{
    return NewString(RequireNativeObject<GUIText>(self)->GetText());
}

// Stored only: the screen text asks for its mesh when it is next drawn.
void GUIText_set_text(ScriptingObjectPtr self, ScriptingStringPtr text)
{
    RequireNativeObject<GUIText>(self)->SetText(ToUtf8(text));
}

void GUIText_set_alignment(ScriptingObjectPtr self, int32_t alignment)
{
    // The setter takes 16 bits; values from -32768 to 32767 come through the narrowing unchanged.
    RequireNativeObject<GUIText>(self)->SetAlignment(static_cast<int16_t>(alignment));
}

void GUIText_set_anchor(ScriptingObjectPtr self, int32_t anchor)
{
    RequireNativeObject<GUIText>(self)->SetAnchor(static_cast<int16_t>(anchor));
}

void TextMesh_set_text(ScriptingObjectPtr self, ScriptingStringPtr text)
{
    RequireNativeObject<TextMesh>(self)->SetText(ToUtf8(text));
}

// The first argument gives both the script class and the function's prefix: Font with get_dynamic
// makes KestrumEngine.Font::get_dynamic and Font_get_dynamic. It is spelled klass because class is
// a C++ keyword.
#define KS_TEXT_NATIVE(klass, name)                                                                                    \
    {                                                                                                                  \
        "KestrumEngine." #klass "::" #name, reinterpret_cast<const void*>(&klass##_##name)                             \
    }
const InternalCallEntry kTextRenderingNatives[] = {
    KS_TEXT_NATIVE(Font, get_material),     KS_TEXT_NATIVE(Font, HasCharacter),
    KS_TEXT_NATIVE(Font, get_fontNames),    KS_TEXT_NATIVE(Font, RequestCharactersInTexture),
    KS_TEXT_NATIVE(Font, GetCharacterInfo), KS_TEXT_NATIVE(Font, get_dynamic),
    KS_TEXT_NATIVE(Font, get_fontSize),     KS_TEXT_NATIVE(GUIText, get_text),
    KS_TEXT_NATIVE(GUIText, set_text),      KS_TEXT_NATIVE(GUIText, set_alignment),
    KS_TEXT_NATIVE(GUIText, set_anchor),    KS_TEXT_NATIVE(TextMesh, set_text),
};
#undef KS_TEXT_NATIVE
}

InternalCallFamily GetTextRenderingNatives()
{
    return MakeInternalCallFamily(kTextRenderingNatives);
}
