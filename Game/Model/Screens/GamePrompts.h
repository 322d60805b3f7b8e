#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/Object.h"

// The game screens' prompts that a sequence runs to their end: the notification prompt, asked once
// per save (a permission the platform was already asked for is not asked again). The coroutine
// ends when the prompt's screen closes, whichever way, also when its scene cannot be opened.
class GamePrompts : public corvane::Object
{
    CORVANE_CLASS(GamePrompts, corvane::Object)

public:
    static corvane::Enumerator Run();
};
