#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/String.h"

class KitAtlas;
class KitSprite;

// A sheet and a frame name to put on a sprite, and on the button of the sprite's object: every
// state of the button then shows that frame.
class KitFrameAssigner : public corvane::Object
{
    CORVANE_CLASS(KitFrameAssigner, corvane::Object)

    static KitFrameAssigner* New(KitAtlas* sheet, corvane::String* frameName);
    void Apply(KitSprite* sprite);

    KitAtlas* sheet = nullptr;
    corvane::String* frameName = nullptr;
};
