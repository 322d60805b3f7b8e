#pragma once

#include "Platform/Corvane/DeclarationKit.h"

namespace KestrumEngine
{
class Object;
}

// The two ways the UI library destroys the objects it made.
class ObjectDisposal : public corvane::Object
{
    CORVANE_CLASS(ObjectDisposal, corvane::Object)

    // While playing, a game object is first detached from its parent and the object goes at the
    // end of the frame; otherwise it goes at once. Nothing for a missing object.
    static void Destroy(KestrumEngine::Object* object);
    // In the player the object goes at the end of the frame. Nothing for a missing object.
    static void DestroyNow(KestrumEngine::Object* object);
};
