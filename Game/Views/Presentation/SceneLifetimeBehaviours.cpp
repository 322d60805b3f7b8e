/*
 * Lets scene objects decide their own end or survival through small independent components. One
 * polls an animation each frame, one compares the running platform with a list at start, and one
 * exempts its object from removal on scene loads. Each acts on the whole game object, not just on
 * the component.
 */
#include "Game/Views/Presentation/SceneLifetimeBehaviours.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Animation/Animation.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Objects/GameObject.h"

void DestroyAfterAnimation::Update()
{
    // A missing animation raises the null-reference exception, as it would for any caller.
    auto* animation = GetComponent<KestrumEngine::Animation>();
    if (!corvane::Required(animation).get_isPlaying())
        KestrumEngine::Object::Destroy(get_gameObject());
}

void DestroyOnPlatforms::Start()
{
    // No list, like an empty one, keeps the object on all platforms.
    if (Platforms == nullptr)
        return;
    const int32_t running = KestrumEngine::Application::get_platform();
    const int32_t count = Platforms->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        if (Platforms->get_Item(i) != running)
            continue;
        KestrumEngine::GameObject* object = get_gameObject();
        // Switched off first, so the object is inactive at once, whenever the destruction takes
        // effect.
        object->SetActive(false);
        KestrumEngine::Object::Destroy(object);
        // One match is enough; a platform listed twice does not repeat the destruction.
        return;
    }
}

void KeepAcrossScenes::Start()
{
    KestrumEngine::Object::DontDestroyOnLoad(get_gameObject());
}

CORVANE_DEFINE_CLASS(DestroyAfterAnimation, GameAssembly, "", "DestroyAfterAnimation", corvane::kClassPublic,
                     CORVANE_METHOD(Update))
CORVANE_DEFINE_CLASS(DestroyOnPlatforms, GameAssembly, "", "DestroyOnPlatforms", corvane::kClassPublic,
                     CORVANE_FIELD(Platforms, corvane::kFieldPublic), CORVANE_METHOD(Start))
CORVANE_DEFINE_CLASS(KeepAcrossScenes, GameAssembly, "", "KeepAcrossScenes", corvane::kClassPublic,
                     CORVANE_METHOD(Start))
