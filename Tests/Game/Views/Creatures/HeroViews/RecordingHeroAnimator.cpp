/*
 * Stands in for a hero animator by writing down what it is told: Play makes the state the current
 * one and appends it to a list, which PlayAt reads back by index.
 */
#include "Tests/Game/Views/Creatures/HeroViews/RecordingHeroAnimator.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"

namespace hero_view_tests
{
void RecordingHeroAnimator::Play(corvane::String* stateName)
{
    // Made by the first Play, so PlayCount gives 0 and PlayAt must not be called before it.
    if (plays == nullptr)
        plays = System::Collections::Generic::List<corvane::String*>::New();
    current = stateName;
    plays->Add(stateName);
}

std::string RecordingHeroAnimator::PlayAt(int32_t index) const
{
    return plays->get_Item(index)->ToUtf8();
}

void RecordingHeroAnimator::SetBool(corvane::String* parameter, bool value)
{
    flagName = parameter;
    flagValue = value;
}
}

CORVANE_DEFINE_CLASS(hero_view_tests::RecordingHeroAnimator, GameAssembly, "Tests", "RecordingHeroAnimator",
                     corvane::kClassPublic, CORVANE_FIELD(current, corvane::kFieldPrivate),
                     CORVANE_FIELD(speed, corvane::kFieldPrivate), CORVANE_FIELD(plays, corvane::kFieldPrivate),
                     CORVANE_FIELD(flagName, corvane::kFieldPrivate), CORVANE_FIELD(flagValue, corvane::kFieldPrivate))
