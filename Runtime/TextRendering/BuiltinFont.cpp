/*
 * Finds the built-in font and remembers it by instance id, so a destroyed font is noticed instead
 * of leaving a dangling pointer.
 */
#include "Runtime/TextRendering/BuiltinFont.h"

#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/TextRendering/Font.h"

namespace TextRenderingPrivate
{
namespace
{
constexpr char kBuiltinFontName[] = "Arial.ttf";
}

Font* GetBuiltinFont()
{
    // Main thread only, like every font lookup.
    static PPtr<Font> s_BuiltinFont;
    if (Font* kept = s_BuiltinFont.Deref())
        return kept;
    Object* builtin = GetBuiltinResourceManager().GetResource(Font::kClassID, kBuiltinFontName);
    // A failed lookup stores id 0, so the next call searches again.
    s_BuiltinFont.SetInstanceID(builtin != nullptr ? builtin->GetInstanceID() : 0);
    return static_cast<Font*>(builtin);
}
}
