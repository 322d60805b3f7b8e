/*
 * Builds the Game Center texts, leaderboards and achievements of the configuration and works out
 * an achievement's progress. The New methods allocate through the runtime and keep the references
 * they are given. GetText resolves a localized name when asked, and GetPercent turns a raw count
 * into a share of the target between 0 and 100.
 */
#include "Game/Model/Configuration/GameCenterConfig.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/LocalizedString.h"
#include "Platform/Corvane/String.h"

#include <algorithm>

GameCenterText* GameCenterText::New(LocalizedString* name)
{
    auto* text = static_cast<GameCenterText*>(corvane::NewObject(corvane::ClassOf<GameCenterText>()));
    text->name = name;
    return text;
}

corvane::String* GameCenterText::GetText()
{
    // A text without a name reads as an empty string, so callers need no null check for that case.
    if (name == nullptr)
        return corvane::String::Empty();
    // The name is formatted with no arguments, passed as an empty array rather than null.
    return name->ToString(corvane::Array<corvane::Object*>::New(0));
}

GameCenterLeaderboard* GameCenterLeaderboard::New(corvane::String* id)
{
    auto* board = static_cast<GameCenterLeaderboard*>(corvane::NewObject(corvane::ClassOf<GameCenterLeaderboard>()));
    board->Id = id;
    return board;
}

AchievementDefinition* AchievementDefinition::New(corvane::String* id, int32_t target)
{
    auto* definition =
        static_cast<AchievementDefinition*>(corvane::NewObject(corvane::ClassOf<AchievementDefinition>()));
    definition->Id = id;
    definition->Target = target;
    return definition;
}

// With a target of 4, a value of 3 gives 75 and a value of 6 gives 150, capped to 100. The product
// is taken in floating point, so a large count cannot overflow an integer.
double AchievementDefinition::GetPercent(int64_t value)
{
    // A quotient by zero is an infinity, or not a number for 0 / 0, which is not at least 0.
    const double quotient = static_cast<double>(value) * 100.0 / static_cast<double>(Target);
    // For a target of 0, a value of 5 gives infinity and so 100, while 0 fails this test and gives
    // 0. Negative quotients also end at 0.
    if (quotient >= 0.0)
        return std::min(quotient, 100.0);
    return 0.0;
}

// The three element classes are registered as serializable. Fields and methods are registered by
// their C++ names, so a rename must be made here too.
CORVANE_DEFINE_CLASS(GameCenterText, GameAssembly, "", "GameCenterText",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(name, corvane::kFieldPublic),
                     CORVANE_METHOD(GetText))
CORVANE_DEFINE_CLASS(GameCenterLeaderboard, GameAssembly, "", "GameCenterLeaderboard",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(Id, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(AchievementDefinition, GameAssembly, "", "AchievementDefinition",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(Target, corvane::kFieldPublic),
                     CORVANE_FIELD(Id, corvane::kFieldPublic), CORVANE_METHOD(IsReached), CORVANE_METHOD(GetPercent))
CORVANE_DEFINE_CLASS(GameCenterConfig, GameAssembly, "", "GameCenterConfig", corvane::kClassPublic,
                     CORVANE_FIELD(displayText, corvane::kFieldPublic),
                     CORVANE_FIELD(leaderboard, corvane::kFieldPublic),
                     CORVANE_FIELD(achievements, corvane::kFieldPublic))
