#pragma once

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class KitSprite;

// The simplest button of the kit: it shows one of four sprite names of its sprite's atlas for the
// idle, hovered, pressed and disabled states. It is enabled while its object's collider is, so a
// disabled button also takes no touches.
class KitImageButton : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitImageButton, KestrumEngine::CorvaneBehaviour)

    bool get_buttonEnabled();
    void set_buttonEnabled(bool value);
    void RefreshImage();
    void ShowSprite(corvane::String* name);
    void OnEnable();
    void OnPointerHover(bool over);
    void OnPointerPress(bool pressed);

    KitSprite* targetSprite = nullptr;
    corvane::String* idleSpriteName = nullptr;
    corvane::String* hoverSpriteName = nullptr;
    corvane::String* pressedSpriteName = nullptr;
    corvane::String* disabledSpriteName = nullptr;
    bool pixelSnapAfterSwap = true;
};
