#pragma once

#include "UISystem/Graphics/Graphic.h"

// A graphic that takes part in masking: the base of images and texts. Masks change what it
// renders with; until they do, it draws as any graphic.
class MaskedGraphic : public Graphic
{
    CORVANE_CLASS(MaskedGraphic, Graphic)
};
