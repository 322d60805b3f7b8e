#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace KestrumEngine
{
// The current quality level's settings.
class QualitySettings : public corvane::Object
{
    CORVANE_CLASS(QualitySettings, corvane::Object)
    // Re-applies the level when the limit changed.
    static void set_masterTextureLimit(int32_t limit);
    // The player's colour space when the graphics device allows it, else 0.
    static int32_t get_activeColorSpace();
};

// Sorting layers by their unique IDs.
class SortingLayer : public corvane::Object
{
    CORVANE_CLASS(SortingLayer, corvane::Object)
    // The layer's position relative to the default layer; 0 for ID 0 and for unknown IDs.
    static int32_t GetLayerValueFromID(int32_t id);
};
}
