#pragma once

#include "Platform/Corvane/DeclarationKit.h"

namespace corvane
{
class String;
}
namespace KestrumEngine
{
class Object;
}

// A hero's appearance in one tier: the resource path of the model prefab shown for it.
class HeroStage : public corvane::Object
{
    CORVANE_CLASS(HeroStage, corvane::Object)
    corvane::String* prefabPath = nullptr;

    // The prefab at the path, or null when the resources hold none there.
    KestrumEngine::Object* LoadPrefab();
};
