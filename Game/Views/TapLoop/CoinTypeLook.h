#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class CoinType;
namespace KestrumEngine
{
class Renderer;
}

// The look of world coin objects in one coin type: each renderer either gets the coin type's
// texture on its own material copy, or draws with the coin type's shared material.
class CoinTypeLook : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CoinTypeLook, KestrumEngine::CorvaneBehaviour)

public:
    // Dead renderers are skipped; so is everything when the type is null.
    void Apply(CoinType* type);

    bool perInstance = true;
    corvane::Array<KestrumEngine::Renderer*>* renderers = nullptr;
};
