/*
 * Runs the rendered frame's cloth pass, in which one list of renderers, filled while skinning, is
 * handed on to the upload after the cloth scene has stepped or been released.
 */
#include "Platform/PhysX/KitActor.h"
#include "Platform/PhysX/KitScene.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Rendering/SkinnedMeshRenderer.h"

void PhysicsManager::UpdateCloth()
{
    kit3d::Scene* scene = GetClothScene();
    if (scene == nullptr)
        return;
    dynamic_array<SkinnedMeshRenderer*> renderers(MemoryLabel::TempAlloc);
    SkinnedMeshRenderer::UpdateClothSkinning(renderers);
    if (scene->getNbActors(kit3d::eSELECT_CLOTH) > 0)
        SimulateClothScene();
    else
        ReleaseClothScene();
    SkinnedMeshRenderer::UploadClothVertices(renderers);
}
