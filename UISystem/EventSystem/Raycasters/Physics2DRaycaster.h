#pragma once

#include "UISystem/EventSystem/Raycasters/PhysicsRaycaster.h"

// Finds the 2D colliders under a pointer, in the order the 2D physics reports them, each with the
// sorting of its renderer.
class Physics2DRaycaster : public PhysicsRaycaster
{
    CORVANE_CLASS(Physics2DRaycaster, PhysicsRaycaster)

    void Raycast(PointerEventRecord* eventData, RaycastResultList* resultAppendList) override;
};
