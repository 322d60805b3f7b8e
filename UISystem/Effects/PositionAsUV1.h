#pragma once

#include "UISystem/Graphics/BaseMeshEffect.h"

// Stores each vertex's position in its second texture coordinate, for shaders that work in the
// graphic's local space.
class PositionAsUV1 : public BaseMeshEffect
{
    CORVANE_CLASS(PositionAsUV1, BaseMeshEffect)

    // Writes the coordinates whether or not the effect is switched on.
    void ModifyMesh(VertexHelper* vertices) override;
    using BaseMeshEffect::ModifyMesh;
};
