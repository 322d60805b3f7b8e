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

    // Asks the system to open the URL (the engine hands it to the shell's opener); anything but an
    // http or https address is refused with a logged error.
    static void Open(corvane::String* url);

    static constexpr char kRefusedMessage[] = "Only web addresses are opened; refused: ";
};
