/*
 * Opens the reward scene for an amount and builds the effect that presents it. A request from the
 * game's rules arrives through ViewRequests, is wrapped in Args and goes to ScreenLoader with the
 * scene's name. ShowReward is a separate step that takes nothing from args; it needs effectPrefab
 * and anchor to be set.
 */
#include "Game/Views/Screens/RewardScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/Transform.h"

RewardScreen::Args* RewardScreen::Args::New(double amount)
{
    auto* args = static_cast<Args*>(corvane::NewObject(corvane::ClassOf<Args>()));
    args->amount = amount;
    return args;
}

void RewardScreen::Open(Args* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* RewardScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

KestrumEngine::Component* RewardScreen::ShowReward()
{
    // Each call makes another effect and does not remove an earlier one; the caller gets the new
    // one back.
    auto* effect = static_cast<KestrumEngine::Component*>(KestrumEngine::Object::Instantiate(effectPrefab));
    KestrumEngine::Transform* placed = effect->get_transform();
    // Parenting comes first because the two values below are relative to the parent, and SetParent
    // with true recalculates them. Rotation is not reset, so the effect keeps the one it had in
    // the world.
    placed->SetParent(anchor->get_transform(), true);
    placed->set_localPosition(KestrumEngine::Vector3{0.0f, 0.0f, 0.0f});
    placed->set_localScale(KestrumEngine::Vector3{1.0f, 1.0f, 1.0f});
    return effect;
}

namespace
{
// The doubled rewards the game's rules grant open this screen. Installed before main: the game is linked whole, so
// every program with the request has this answer too.
struct RewardScreenRequestsRegistrar
{
    RewardScreenRequestsRegistrar()
    {
        ViewRequests::answers.openReward = [](double amount) { RewardScreen::Open(RewardScreen::Args::New(amount)); };
    }
} s_RewardScreenRequestsRegistrar;
}

CORVANE_DEFINE_CLASS(RewardScreen::Args, GameAssembly, "", "Args", corvane::kClassNestedPublic,
                     corvane::NestedIn<RewardScreen>(), CORVANE_FIELD(amount, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(RewardScreen, GameAssembly, "", "RewardScreen", corvane::kClassPublic,
                     CORVANE_FIELD(effectPrefab, corvane::kFieldPublic), CORVANE_FIELD(anchor, corvane::kFieldPublic),
                     CORVANE_FIELD(args, corvane::kFieldPrivate), CORVANE_METHOD(get_SceneName),
                     CORVANE_METHOD(SetArgs), CORVANE_METHOD(ShowReward), CORVANE_METHOD(CloseDeclined),
                     CORVANE_METHOD(CloseAccepted))
