/*
 * Creates the guide overlay on demand and keeps a single shared instance, which later calls return
 * while it is alive.
 */
#include "Game/Views/SceneFlow/GuideOverlay.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "ScriptAPI/Objects/GameObject.h"

GuideOverlay* GuideOverlay::get_Instance()
{
    if (KestrumEngine::Object::op_Implicit(s_Instance))
        return s_Instance;
    GameConfig* config = GameConfig::get_Instance();
    KestrumEngine::GameObject* prefab = config != nullptr ? config->guideOverlayPrefab : nullptr;
    // Nothing is stored on this path, so a later call looks for the prefab again.
    if (!KestrumEngine::Object::op_Implicit(prefab))
        return nullptr;
    auto* made = static_cast<KestrumEngine::GameObject*>(KestrumEngine::Object::Instantiate(prefab));
    KestrumEngine::Object::DontDestroyOnLoad(made);
    GuideOverlay* overlay = made->GetComponent<GuideOverlay>();
    // A prefab without the component gets one added, so callers receive an overlay either way.
    s_Instance = KestrumEngine::Object::op_Implicit(overlay) ? overlay : made->AddComponent<GuideOverlay>();
    return s_Instance;
}

CORVANE_DEFINE_CLASS(GuideOverlay, GameAssembly, "", "GuideOverlay", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate), CORVANE_METHOD(get_Instance))
