#pragma once

#include "UISystem/Effects/Shadow.h"

// Four shadow copies of the graphic, one towards each diagonal, drawn behind it: an outline.
class Outline : public Shadow
{
    CORVANE_CLASS(Outline, Shadow)

    void ModifyMesh(VertexHelper* vertices) override;
    using Shadow::ModifyMesh;
};
