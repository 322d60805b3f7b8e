/*
 * Moves an optional flyer from a start point to a destination over a set time and then runs the
 * caller's completion. Present stores the request and starts the Flight coroutine, and every
 * ending, whether normal, replaced or disabled, goes through Land. Landing does not end the
 * presentation: presenting stays true until Finish is called.
 */
#include "Game/Views/Scenes/Rewards/RewardFlyOut.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Time.h"

void RewardFlyOut::Present(corvane::Array<RewardItem*>* presented, KestrumEngine::Transform* from, System::Action* done)
{
    if (completion != nullptr)
    {
        // The old coroutine stops first, and its completion runs before the fields below are
        // overwritten and its pointer is lost.
        StopAllCoroutines();
        Land();
    }
    items = presented;
    origin = from;
    completion = done;
    presenting = true;
    finishedWith = nullptr;
    StartCoroutine(Flight());
}

void RewardFlyOut::Finish(corvane::Object* setting)
{
    finishedWith = setting;
    presenting = false;
}

void RewardFlyOut::OnDisable()
{
    // A disabled presenter stops its flight: the rewards land at once rather than never.
    StopAllCoroutines();
    Land();
}

corvane::Enumerator RewardFlyOut::Flight()
{
    using KestrumEngine::Object;
    // Without a flyer or destination nothing moves, but the same time passes before the completion
    // runs.
    if (!Object::op_Implicit(flyer) || !Object::op_Implicit(destination))
    {
        co_yield KestrumEngine::WaitForSeconds::New(flightSeconds);
        Land();
        co_return;
    }
    const KestrumEngine::Vector3 start = Object::op_Implicit(origin) ? origin->get_position() : flyer->get_position();
    flyer->set_position(start);
    flyer->get_gameObject()->SetActive(true);
    // With 1 second and frames of 0.25 the fractions are 0, 0.25, 0.5 and 0.75. A duration of 0
    // skips the loop, so nothing is divided by it.
    for (float flown = 0.0f; flown < flightSeconds; flown += KestrumEngine::Time::get_deltaTime())
    {
        // The destination is read each frame, so a moving target is followed.
        flyer->set_position(KestrumEngine::Vector3::Lerp(start, destination->get_position(), flown / flightSeconds));
        co_yield nullptr;
    }
    Land();
}

void RewardFlyOut::Land()
{
    if (KestrumEngine::Object::op_Implicit(flyer))
        flyer->get_gameObject()->SetActive(false);
    // The field is cleared before the call, so a completion may start a new flight and no
    // completion runs twice.
    System::Action* done = completion;
    completion = nullptr;
    if (done != nullptr)
        done->Invoke();
}

CORVANE_DEFINE_CLASS(RewardFlyOut, GameAssembly, "", "RewardFlyOut", corvane::kClassPublic,
                     CORVANE_FIELD(flightSeconds, corvane::kFieldPublic), CORVANE_FIELD(flyer, corvane::kFieldPublic),
                     CORVANE_FIELD(destination, corvane::kFieldPublic), CORVANE_FIELD(items, corvane::kFieldPrivate),
                     CORVANE_FIELD(origin, corvane::kFieldPrivate), CORVANE_FIELD(completion, corvane::kFieldPrivate),
                     CORVANE_FIELD(finishedWith, corvane::kFieldPrivate),
                     CORVANE_FIELD(presenting, corvane::kFieldPrivate), CORVANE_METHOD(OnDisable))
