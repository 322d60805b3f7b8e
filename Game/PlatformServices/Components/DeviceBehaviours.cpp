/*
 * Two small components: one copies the state of a behaviour onto a game object every frame, the
 * other sets a material's render queue at its start and is then done.
 */
#include "Game/PlatformServices/Components/DeviceBehaviours.h"

#include "Game/GameAssembly.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Renderer.h"

namespace
{
// Asks the engine's own equality instead of comparing pointers, so that whatever the engine counts
// as null is treated as missing.
bool DeviceObjectAlive(KestrumEngine::Object* object)
{
    return !KestrumEngine::Object::op_Equality(object, nullptr);
}
}

void BehaviourActiveMirror::Update()
{
    if (!DeviceObjectAlive(target))
        return;
    // A missing watched behaviour counts as inactive and switches the target off. This component
    // must not sit on the target or below it, or its updates would stop with the target.
    target->SetActive(DeviceObjectAlive(watched) && watched->get_isActiveAndEnabled());
}

void RenderQueueSetter::Start()
{
    auto* renderer = get_gameObject()->GetComponent<KestrumEngine::Renderer>();
    if (DeviceObjectAlive(renderer))
    {
        KestrumEngine::Material* material =
            useSharedMaterial ? renderer->get_sharedMaterial() : renderer->get_material();
        if (DeviceObjectAlive(material))
            material->set_renderQueue(renderQueue);
    }
    // Removes this component, not its game object, and does so even when no renderer or material
    // was found.
    KestrumEngine::Object::Destroy(this);
}

CORVANE_DEFINE_CLASS(BehaviourActiveMirror, GameAssembly, "", "BehaviourActiveMirror", corvane::kClassPublic,
                     CORVANE_FIELD(watched, corvane::kFieldPublic), CORVANE_FIELD(target, corvane::kFieldPublic),
                     CORVANE_METHOD(Update))
CORVANE_DEFINE_CLASS(RenderQueueSetter, GameAssembly, "", "RenderQueueSetter", corvane::kClassPublic,
                     CORVANE_FIELD(renderQueue, corvane::kFieldPublic),
                     CORVANE_FIELD(useSharedMaterial, corvane::kFieldPublic), CORVANE_METHOD(Start))
