#pragma once

#include "Platform/Corvane/DeclarationKit.h"

namespace corvane
{
class String;
}

// The script side of the keychain's install identifier: copies the native text into a script
// string and frees the native buffer.
class QuenmarIdPlugin : public corvane::Object
{
    CORVANE_CLASS(QuenmarIdPlugin, corvane::Object)

    // The stored or a newly made identifier; null when the keychain gave none.
    static corvane::String* GetQuenmarId();
    static void SetLinkedQuenmarId(corvane::String* identifier);
};
