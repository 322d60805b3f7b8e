/*
 * Dresses a set of renderers in the texture or the material of one coin type, as perInstance
 * selects.
 */
#include "Game/Views/TapLoop/CoinTypeLook.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Renderer.h"

void CoinTypeLook::Apply(CoinType* type)
{
    if (type == nullptr || renderers == nullptr)
        return;
    for (KestrumEngine::Renderer* renderer : *renderers)
    {
        if (!KestrumEngine::Object::op_Implicit(renderer))
            continue;
        // A texture set on a renderer's own copy leaves other users of that material alone; a
        // shared material is swapped whole, with no copy made.
        if (perInstance)
            renderer->get_material()->set_baseTexture(type->texture);
        else
            renderer->set_sharedMaterial(static_cast<KestrumEngine::Material*>(type->material));
    }
}

CORVANE_DEFINE_CLASS(CoinTypeLook, GameAssembly, "", "CoinTypeLook", corvane::kClassPublic,
                     CORVANE_FIELD(perInstance, corvane::kFieldPublic), CORVANE_FIELD(renderers, corvane::kFieldPublic),
                     CORVANE_METHOD(Apply))
