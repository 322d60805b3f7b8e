#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

#include <cstdint>

namespace corvane
{
class String;
}

namespace KestrumEngine::SceneManagement
{
// The scene manager's handle of a loaded or loading scene; 0 names no scene.
struct Scene
{
    CORVANE_VALUE_TYPE(Scene)
    int32_t handle;

    // Null for a handle that names no scene.
    corvane::String* get_name() const { return GetNameInternal(handle); }
    bool get_isLoaded() const { return GetIsLoadedInternal(handle); }
    // -1 for a handle that names no scene.
    int32_t get_buildIndex() const { return GetBuildIndexInternal(handle); }
    int32_t GetHashCode() const { return handle; }
    // True only for a boxed Scene of the same handle.
    bool Equals(corvane::Object* other) const;

    static corvane::String* GetNameInternal(int32_t sceneHandle);
    static bool GetIsLoadedInternal(int32_t sceneHandle);
    static int32_t GetBuildIndexInternal(int32_t sceneHandle);
};
static_assert(sizeof(Scene) == 4);
}
