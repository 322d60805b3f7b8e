/*
 * Copies the clipboard's text from the native plugin into a managed string, with null becoming the
 * empty text.
 */
#include "Game/Model/PlatformServices/Clipboard.h"

#include "Assets/Plugins/iOS/ClipboardNative.h"
#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"

#include <cstdlib>

corvane::String* Clipboard::GetText()
{
    char* copy = ::CopyClipboardText();
    if (copy == nullptr)
        return corvane::String::Empty();
    // The string is built before the free, because copy is released here.
    corvane::String* text = corvane::String::New(copy);
    std::free(copy);
    return text;
}

CORVANE_DEFINE_CLASS(Clipboard, GameAssembly, "", "Clipboard",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed, CORVANE_METHOD(GetText))
