#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
class String;
}

class UrlOpener : public corvane::Object
{
    CORVANE_CLASS(UrlOpener, corvane::Object)

    // Asks the system to open the URL (the engine hands it to the shell's opener).
    static void Open(corvane::String* url);
};
