/*
 * Implements a scene value that holds nothing but an integer handle. Name, loaded state and build
 * index are fetched from the engine by that handle at each call, so copies of a Scene with the
 * same handle give the same answers.
 */
#include "ScriptAPI/SceneManagement/Scene.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine::SceneManagement
{
bool Scene::Equals(corvane::Object* other) const
{
    // The class must match exactly before Unbox, because the cast below is unchecked. A boxed int
    // of 3 is therefore not equal to the Scene with handle 3.
    if (other == nullptr || &other->GetClass() != &corvane::ClassOf<Scene>())
        return false;
    return static_cast<const Scene*>(corvane::Unbox(other))->handle == handle;
}

corvane::String* Scene::GetNameInternal(int32_t sceneHandle)
{
    return KS_INTERNAL_CALL("KestrumEngine.SceneManagement.Scene::GetNameInternal(System.Int32)",
                            corvane::String * (int32_t))(sceneHandle);
}

bool Scene::GetIsLoadedInternal(int32_t sceneHandle)
{
    return KS_INTERNAL_CALL("KestrumEngine.SceneManagement.Scene::GetIsLoadedInternal(System.Int32)",
                            bool(int32_t))(sceneHandle);
}

int32_t Scene::GetBuildIndexInternal(int32_t sceneHandle)
{
    return KS_INTERNAL_CALL("KestrumEngine.SceneManagement.Scene::GetBuildIndexInternal(System.Int32)",
                            int32_t(int32_t))(sceneHandle);
}
}

// The 4 is the size in bytes of the single handle field and agrees with the static_assert in the
// header.
CORVANE_DEFINE_VALUE_TYPE(KestrumEngine::SceneManagement::Scene, 4, KestrumEngine::KestrumEngineAssembly,
                          "KestrumEngine.SceneManagement", "Scene", corvane::kClassPublic | corvane::kClassSealed,
                          CORVANE_FIELD(handle, corvane::kFieldPrivate), CORVANE_METHOD(get_name),
                          CORVANE_METHOD(get_isLoaded), CORVANE_METHOD(get_buildIndex), CORVANE_METHOD(GetHashCode),
                          CORVANE_METHOD(Equals))
