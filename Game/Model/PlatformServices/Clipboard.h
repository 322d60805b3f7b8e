#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

// The clipboard's current text, through the native plug-in.
class Clipboard : public corvane::Object
{
    CORVANE_CLASS(Clipboard, corvane::Object)

    // The empty text when the clipboard holds none.
    static corvane::String* GetText();
};
