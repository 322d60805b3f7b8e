/*
 * Passes font queries to the engine and carries the engine's texture-rebuilt notice back to
 * scripts. Handlers added through the static event share one chain for all fonts, while each font
 * may also have a callback of its own. Text code requests its glyphs first and then reads their
 * records; after a rebuild notice it has to do both again, since the old texture positions no
 * longer hold.
 */
#include "ScriptAPI/Text/Font.h"

#include "ScriptAPI/Bindings/HandlerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Rendering/Material.h"

namespace KestrumEngine
{
FontTextureRebuiltHandler* Font::s_TextureRebuilt = nullptr;

// The parameter has the general delegate type, but the handler must accept a font as its one
// argument, because that is what the chain is invoked with.
void Font::add_textureRebuilt(System::MulticastDelegate* handler)
{
    AddHandler(s_TextureRebuilt, handler);
}

void Font::remove_textureRebuilt(System::MulticastDelegate* handler)
{
    RemoveHandler(s_TextureRebuilt, handler);
}

void Font::InvokeTextureRebuilt_Internal(Font* font)
{
    // Read once into a local, so the null test and the call use the same chain. With no handlers
    // the font's own callback still runs.
    if (FontTextureRebuiltHandler* handlers = s_TextureRebuilt)
    {
        // The array holds the font pointer itself, not the address of a variable that holds it.
        void* arguments[] = {font};
        handlers->Invoke(arguments);
    }
    // Looked up after the handlers have run, so a callback that one of them sets or clears counts
    // for this same rebuild.
    if (font != nullptr && font->m_FontTextureRebuildCallback != nullptr)
        font->m_FontTextureRebuildCallback->Invoke(nullptr);
}

Material* Font::get_material()
{
    return KS_INTERNAL_CALL("KestrumEngine.Font::get_material()", Material * (Font*))(this);
}

bool Font::HasCharacter(char16_t character)
{
    return KS_INTERNAL_CALL("KestrumEngine.Font::HasCharacter(System.Char)", bool(Font*, char16_t))(this, character);
}

corvane::Array<corvane::String*>* Font::get_fontNames()
{
    return KS_INTERNAL_CALL("KestrumEngine.Font::get_fontNames()", corvane::Array<corvane::String*> * (Font*))(this);
}

// For a dynamic font, call this before GetCharacterInfo with the same size and style, or the glyph
// may be missing from the texture.
void Font::RequestCharactersInTexture(corvane::String* characters, int32_t size, int32_t style)
{
    KS_INTERNAL_CALL("KestrumEngine.Font::RequestCharactersInTexture(System.String,System.Int32,"
                     "KestrumEngine.FontStyle)",
                     void(Font*, corvane::String*, int32_t, int32_t))
    (this, characters, size, style);
}

// The engine fills the caller's record through the pointer; check the result before using what is
// in it.
bool Font::GetCharacterInfo(char16_t character, CharacterInfo& info, int32_t size, int32_t style)
{
    return KS_INTERNAL_CALL("KestrumEngine.Font::GetCharacterInfo(System.Char,KestrumEngine.CharacterInfo&,"
                            "System.Int32,KestrumEngine.FontStyle)",
                            bool(Font*, char16_t, CharacterInfo*, int32_t, int32_t))(this, character, &info, size,
                                                                                     style);
}

bool Font::get_dynamic()
{
    return KS_INTERNAL_CALL("KestrumEngine.Font::get_dynamic()", bool(Font*))(this);
}

int32_t Font::get_fontSize()
{
    return KS_INTERNAL_CALL("KestrumEngine.Font::get_fontSize()", int32_t(Font*))(this);
}
}

using KestrumEngine::Font;

// The declared Invoke signatures match the calls above: this one takes no arguments, the event
// handler takes the font.
CORVANE_DEFINE_CLASS(KestrumEngine::FontTextureRebuildCallback, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "FontTextureRebuildCallback", corvane::kClassNestedPublic | corvane::kClassSealed,
                     corvane::NestedIn<Font>(), corvane::AbstractMethod<void()>("Invoke"))
CORVANE_DEFINE_CLASS(KestrumEngine::FontTextureRebuiltHandler, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "FontTextureRebuiltHandler", corvane::kClassNestedPublic | corvane::kClassSealed,
                     corvane::NestedIn<Font>(), corvane::AbstractMethod<void(Font*)>("Invoke"))
CORVANE_DEFINE_CLASS(KestrumEngine::Font, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Font",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(m_FontTextureRebuildCallback, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_TextureRebuilt, corvane::kFieldPrivate), CORVANE_METHOD(add_textureRebuilt),
                     CORVANE_METHOD(remove_textureRebuilt), CORVANE_METHOD(InvokeTextureRebuilt_Internal),
                     CORVANE_METHOD(HasCharacter), CORVANE_METHOD(get_fontNames),
                     CORVANE_METHOD(RequestCharactersInTexture), CORVANE_METHOD(GetCharacterInfo),
                     CORVANE_METHOD(get_dynamic), CORVANE_METHOD(get_fontSize), CORVANE_METHOD(get_material))
