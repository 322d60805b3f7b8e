#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/Object.h"
#include "ScriptAPI/Text/CharacterInfo.h"

#include <cstdint>

namespace KestrumEngine
{
class Font;
class Material;

// A font's own callback for the rebuild of its texture.
class FontTextureRebuildCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(FontTextureRebuildCallback, System::MulticastDelegate)
};

// A handler of the class-wide texture-rebuilt event; it receives the font.
class FontTextureRebuiltHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(FontTextureRebuiltHandler, System::MulticastDelegate)
};

// The twin of a font. A dynamic font renders glyphs into its texture on request; when that texture
// is rebuilt, every glyph placed before is gone, and text that uses the font must be laid out again.
class Font : public Object
{
    CORVANE_CLASS(Font, Object)
    FontTextureRebuildCallback* m_FontTextureRebuildCallback = nullptr;

    static void add_textureRebuilt(System::MulticastDelegate* handler);
    static void remove_textureRebuilt(System::MulticastDelegate* handler);
    // Called by the engine by name after a dynamic font's texture was rebuilt: the class-wide
    // handlers, then the font's own callback.
    static void InvokeTextureRebuilt_Internal(Font* font);

    Material* get_material();
    bool HasCharacter(char16_t character);
    corvane::Array<corvane::String*>* get_fontNames();
    // Makes sure the glyphs of the text are in a dynamic font's texture.
    void RequestCharactersInTexture(corvane::String* characters, int32_t size, int32_t style);
    // False when the glyph is not in the texture at that size and style.
    bool GetCharacterInfo(char16_t character, CharacterInfo& info, int32_t size, int32_t style);
    bool get_dynamic();
    int32_t get_fontSize();

    static FontTextureRebuiltHandler* s_TextureRebuilt;
};
}
