#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class HeroUnlockedArgs;
class Text;
namespace System
{
class MulticastDelegate;
}

// How many heroes the player owns out of the catalogue's, current whenever a hero is unlocked.
class HeroCountLabel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(HeroCountLabel, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    // The owned count never shows above the catalogue's.
    void Refresh();
    void OnHeroUnlocked(HeroUnlockedArgs*) { Refresh(); }

    static constexpr char kSeparator[] = " / ";

    ::Text* label = nullptr;

private:
    System::MulticastDelegate* unlockedHandler = nullptr;
};
