#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class SoundDefinition;

// Plays a sound whenever the button on its object is clicked.
class ClickSound : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ClickSound, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr char kNoButtonError[] = "A click sound is on an object without a button; it plays nothing: ";

    // Listens to the button's clicks; without a button it logs an error and listens to nothing.
    void Awake();
    void OnClick();

    SoundDefinition* sound = nullptr;
};
