/*
 * Loads the named scene once, from Start, beside the open scenes or in their place; a null name
 * loads nothing.
 */
#include "Samples/Scripts/SceneOpener.h"

#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/SceneManagement/SceneManager.h"

namespace Showcase
{
void SceneOpener::Start()
{
    if (sceneName == nullptr)
        return;
    // In Single mode the scene that holds this object is among those replaced.
    KestrumEngine::SceneManagement::SceneManager::LoadScene(
        sceneName, additive ? KestrumEngine::SceneManagement::LoadSceneMode::Additive
                            : KestrumEngine::SceneManagement::LoadSceneMode::Single);
}
}

CORVANE_DEFINE_CLASS(Showcase::SceneOpener, SamplesAssembly, "Showcase", "SceneOpener", corvane::kClassPublic,
                     CORVANE_FIELD(sceneName, corvane::kFieldPublic), CORVANE_FIELD(additive, corvane::kFieldPublic),
                     CORVANE_METHOD(Start))
