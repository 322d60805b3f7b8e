#pragma once

#include "Game/Views/Creatures/HeroViews/HeroAnimator.h"
#include "Platform/Corvane/System/GenericList.h"

#include <string>

namespace hero_view_tests
{
// Notes every state played, the speed and the last bool parameter set; the state played last is
// the current one.
class RecordingHeroAnimator : public HeroAnimator
{
    CORVANE_CLASS(RecordingHeroAnimator, HeroAnimator)

public:
    void Play(corvane::String* stateName) override;
    corvane::String* GetCurrentStateName() override { return current; }
    void SetSpeed(float value) override { speed = value; }
    void SetBool(corvane::String* parameter, bool value) override;

    int32_t PlayCount() const { return plays == nullptr ? 0 : plays->get_Count(); }
    std::string PlayAt(int32_t index) const;
    std::string Last() const { return PlayCount() == 0 ? std::string() : PlayAt(PlayCount() - 1); }

    corvane::String* current = nullptr;
    float speed = 1.0f;
    System::Collections::Generic::List<corvane::String*>* plays = nullptr;
    corvane::String* flagName = nullptr;
    bool flagValue = false;
};
}
