#pragma once

#include "Platform/Corvane/System/GenericList.h"

#include <cstdint>

namespace KestrumEngine
{
class Material;
}

// One stencil variant of a material, shared by everyone who asked for the same settings.
class StencilMaterialEntry : public corvane::Object
{
    CORVANE_CLASS(StencilMaterialEntry, corvane::Object)

    KestrumEngine::Material* baseMaterial = nullptr;
    KestrumEngine::Material* customMaterial = nullptr;
    int32_t useCount = 0;
    int32_t stencilValue = 0;
    // 0 keep, 1 zero, 2 replace.
    int32_t stencilOperation = 0;
    // 3 equal, 8 always.
    int32_t compareFunction = 8;
    int32_t readMask = 0;
    int32_t writeMask = 0;
    // Transparent pixels are discarded, so that they write no stencil bits.
    bool alphaClip = false;
    // 15 every channel, 0 none.
    int32_t colorMask = 0;
};

// Makes and shares the stencil variants of materials, counted by holder: everything drawn under one
// mask level with one base material draws with one variant, and so batches.
class StencilMaterialCache : public corvane::Object
{
    CORVANE_CLASS(StencilMaterialCache, corvane::Object)
    using EntryList = System::Collections::Generic::List<StencilMaterialEntry*>;

    // The variant of baseMaterial with the settings, one more use of it. The base material itself
    // when it needs no variant (no stencil value and every colour channel) or cannot carry one.
    static KestrumEngine::Material* Add(KestrumEngine::Material* baseMaterial, int32_t stencilValue, int32_t operation,
                                        int32_t compareFunction, int32_t colorMask, int32_t readMask,
                                        int32_t writeMask);
    static KestrumEngine::Material* Add(KestrumEngine::Material* baseMaterial, int32_t stencilValue, int32_t operation,
                                        int32_t compareFunction, int32_t colorMask);
    // Superseded by the form with the settings: makes nothing.
    static KestrumEngine::Material* Add(KestrumEngine::Material* baseMaterial, int32_t stencilValue);
    // One use less; the variant is destroyed with its last use. Unknown materials are ignored.
    static void Release(KestrumEngine::Material* customMaterial);
    // Destroys every variant at once.
    static void DropAll();
    // The entries, made on first use.
    static EntryList* Entries();

    static inline EntryList* s_Entries = nullptr;
};
