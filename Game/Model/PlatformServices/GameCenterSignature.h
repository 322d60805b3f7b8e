#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
class String;
}

// The local player's identity-verification signature text from the native plugin, waited for at
// most the app settings' client time-out; null when there is none.
class GameCenterSignature : public corvane::Object
{
    CORVANE_CLASS(GameCenterSignature, corvane::Object)

    static corvane::String* Get();
};
