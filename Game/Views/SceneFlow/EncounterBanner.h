#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Encounter;
class Graphic;
class Text;
namespace KestrumEngine
{
class Animator;
class GameObject;
}

// The banner a boss comes in with: its name, a difficulty rating against the player's damage and,
// from the threshold stage on, the stage's growth number.
class EncounterBanner : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(EncounterBanner, KestrumEngine::CorvaneBehaviour)

public:
    // Fills the banner for the encounter and plays its show trigger; nothing for a null encounter
    // or definition. An encounter without a stage context raises the null-reference exception.
    void ShowEncounter(Encounter* encounter);

    KestrumEngine::Animator* animator = nullptr;
    ::Text* nameLabel = nullptr;
    ::Text* difficultyLabel = nullptr;
    KestrumEngine::GameObject* stageBadge = nullptr;
    ::Text* stageLabel = nullptr;
    Graphic* difficultyGraphic = nullptr;

    static constexpr char kShowTrigger[] = "Show";
    static constexpr char kDifficultyKey[] = "boss.difficulty";
};

// Plays the banner's show trigger on its own animator when a boss fight is lost.
class BossWarning : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BossWarning, KestrumEngine::CorvaneBehaviour)

public:
    // Without an animator it raises the null-reference exception.
    void Fire();

    KestrumEngine::Animator* animator = nullptr;
};
