#pragma once

#include "Game/Views/Creatures/HeroViews/HeroAnimator.h"

namespace KestrumEngine
{
class Sprite;
}

// Animates a flat hero figure by its two drawn poses: "Idle" shows the standing pose; "Attack" (or
// a numbered "Attack<n>") shows the striking pose for attackLength seconds, tells the hero model
// its hit at hitTime and then stands again. The poses have no bool parameter, so a flag set on
// them changes nothing.
class HeroPoseAnimator : public HeroAnimator
{
    CORVANE_CLASS(HeroPoseAnimator, HeroAnimator)

public:
    void Play(corvane::String* stateName) override;
    corvane::String* GetCurrentStateName() override { return current; }
    void SetSpeed(float value) override { speed = value; }
    void SetBool(corvane::String* /*parameter*/, bool /*value*/) override {}
    void Update();
    // Runs the attack on by the given seconds of playback.
    void Advance(float seconds);

    static constexpr char kUnknownStateError[] = "A hero figure has no pose for the state '";

    KestrumEngine::Sprite* idlePose = nullptr;
    KestrumEngine::Sprite* attackPose = nullptr;
    float attackLength = 0.4f;
    float hitTime = 0.15f;
    corvane::String* current = nullptr;
    float speed = 1.0f;
    float elapsed = 0.0f;
    bool attacking = false;
    bool hitDelivered = false;

private:
    void ShowPose(KestrumEngine::Sprite* pose);
    void DeliverHit();
};
