/*
 * Keeps the renderers below a widget in step with the widget's draw call. After the panels are
 * updated each LateUpdate, the sync either copies the draw call's queue to the materials and
 * enables the renderers, or disables them when the draw call is gone or belongs to another panel.
 */
#include "WidgetKit/Kernel/KitQueueFollower.h"

#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Renderer.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Kernel/UIDrawCall.h"
#include "WidgetKit/WidgetKitAssembly.h"

void KitQueueFollower::SyncChildRenderers()
{
    // Outside play mode the renderers and their materials stay untouched.
    if (!KestrumEngine::Application::get_isPlaying())
        return;
    corvane::Array<KestrumEngine::Renderer*>* renderers =
        get_gameObject()->GetComponentsInChildren<KestrumEngine::Renderer>(true);
    // Decided once for the whole pass, so the renderers below are shown or hidden together.
    const bool owned = KitAlive(drawCall) && KitAlive(panel) && drawCall->ownerPanel == panel;
    for (int32_t i = 0; renderers != nullptr && i < static_cast<int32_t>(renderers->GetLength()); ++i)
    {
        KestrumEngine::Renderer* renderer = (*renderers)[i];
        if (!KitAlive(renderer))
            continue;
        if (!owned)
        {
            renderer->set_enabled(false);
            continue;
        }
        corvane::Array<KestrumEngine::Material*>* materials = renderer->get_materials();
        for (int32_t m = 0; materials != nullptr && m < static_cast<int32_t>(materials->GetLength()); ++m)
            if (KitAlive((*materials)[m]))
                (*materials)[m]->set_renderQueue(drawCall->get_drawQueue());
        // Enabled after the queue is set, so it never appears with an outdated one.
        renderer->set_enabled(true);
    }
}

void KitQueueFollower::LateUpdate()
{
    KitPanel::UpdateAllPanels();
    SyncChildRenderers();
}

CORVANE_DEFINE_CLASS(KitQueueFollower, WidgetKitAssembly, "", "KitQueueFollower", corvane::kClassPublic,
                     CORVANE_METHOD(LateUpdate, corvane::kMethodPrivate), CORVANE_METHOD(SyncChildRenderers))
