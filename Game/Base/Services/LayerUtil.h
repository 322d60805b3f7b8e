#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

#include <cstdint>

namespace KestrumEngine
{
class GameObject;
}

class LayerUtil : public corvane::Object
{
    CORVANE_CLASS(LayerUtil, corvane::Object)

    // Sets the layer of the object and of all its descendants, inactive ones included; a null
    // object raises the null-reference exception.
    static void SetLayerRecursively(KestrumEngine::GameObject* gameObject, int32_t layer);
};
