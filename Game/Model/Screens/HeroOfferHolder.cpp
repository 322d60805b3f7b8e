/*
 * Keeps one offer model in step with the running progress. get_Model makes it on demand, Bind
 * stores it and subscribes Tick to the session clock, and each clock frame then either counts the
 * model down or releases it. Progress, model and tick handler change together through Bind and
 * Release, so a subscription never outlasts the model it was made for.
 */
#include "Game/Model/Screens/HeroOfferHolder.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/RandomPickTable.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Heroes/HeroOfferModel.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Rewards/CoinOfferEffect.h"
#include "Platform/Corvane/System/Delegate.h"

HeroOfferHolder* HeroOfferHolder::get_Instance()
{
    if (s_Instance == nullptr)
        s_Instance = static_cast<HeroOfferHolder*>(corvane::NewObject(corvane::ClassOf<HeroOfferHolder>()));
    return s_Instance;
}

HeroOfferModel* HeroOfferHolder::get_Model()
{
    PlayerProgress* running = Game::progress;
    if (running == nullptr)
        return nullptr;
    // The progress is compared too, because after a change of game the old model is still held
    // until the next Tick.
    if (model == nullptr || progress != running)
    {
        Bind(running, FeatureModel::Create<HeroOfferModel>(running->extraStore, false));
        model->Load();
        // Loading drops the handlers, so they come after it.
        RegisterEffects(model);
    }
    return model;
}

void HeroOfferHolder::Bind(PlayerProgress* owner, HeroOfferModel* value)
{
    // The earlier handler has to leave the clock before tickHandler is overwritten, or it could no
    // longer be removed and Tick would run twice a frame.
    Release();
    progress = owner;
    model = value;
    // Without a model there is nothing to count down, so the clock is not joined; the next
    // get_Model makes one.
    if (model == nullptr)
        return;
    // The delegate is kept in a field so that Release can remove this same one.
    tickHandler = static_cast<GameClockTick*>(System::MulticastDelegate::New(
        corvane::ClassOf<GameClockTick>(), this, *corvane::ClassOf<HeroOfferHolder>().FindMethod("Tick", 1)));
    SessionClock::Ticked =
        static_cast<GameClockTick*>(System::MulticastDelegate::Combine(SessionClock::Ticked, tickHandler));
}

void HeroOfferHolder::Tick(float seconds)
{
    // A model outlives its game only until the clock's next frame.
    if (Game::progress != progress)
        Release();
    else if (model != nullptr)
        model->Tick(seconds);
}

void HeroOfferHolder::Release()
{
    if (tickHandler != nullptr)
        SessionClock::Ticked =
            static_cast<GameClockTick*>(System::MulticastDelegate::Remove(SessionClock::Ticked, tickHandler));
    tickHandler = nullptr;
    progress = nullptr;
    model = nullptr;
}

void HeroOfferHolder::RegisterEffects(HeroOfferModel* target)
{
    if (target == nullptr)
        return;
    target->RegisterHandler(CoinOfferEffect::New(static_cast<int32_t>(RandomPickId::CoinPouch)));
}

void HeroOfferHolder::Reset()
{
    // Dropping the instance alone would leave its handler on the clock, still calling Tick.
    if (s_Instance != nullptr)
        s_Instance->Release();
    s_Instance = nullptr;
}

CORVANE_DEFINE_CLASS(HeroOfferHolder, GameAssembly, "", "HeroOfferHolder", corvane::kClassPublic,
                     CORVANE_FIELD(progress, corvane::kFieldPrivate), CORVANE_FIELD(model, corvane::kFieldPrivate),
                     CORVANE_FIELD(tickHandler, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate), CORVANE_METHOD(get_Instance),
                     CORVANE_METHOD(get_Model), CORVANE_METHOD(Tick), CORVANE_METHOD(Reset),
                     CORVANE_METHOD(RegisterEffects))
