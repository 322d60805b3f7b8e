/*
 * Drives the stage warp counter from one playing request to its done callback. The request
 * registered at the bottom reaches the live view through the static instance and calls Play, which
 * only stores the range and callbacks; Update then does the counting frame by frame while running
 * is set. A count ends either in CompleteCount, when the last stage is reached, or in OnDestroy,
 * and both go through EndCount. Results take a separate path: the Finished event calls
 * ShowResults, whatever the counter is doing.
 */
#include "Game/Views/Screens/StageWarp/StageWarpView.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/StageWarp/StageWarp.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Game/Views/Screens/StageWarp/WarpResultsPanel.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/AnimationClip.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"
#include "UISystem/Text/Text.h"

void StageWarpView::Awake()
{
    instance = this;
    // The clip's length is read once here, so a clip assigned later does not change the duration.
    // Without a clip it stays 0, which Update treats as a count whose time is already up.
    duration = KestrumEngine::Object::op_Implicit(clip) ? clip->get_length() : 0.0f;
}

void StageWarpView::OnEnable()
{
    // A handler still held means the view has connected before; going on would connect a second
    // one and make two result panels for one warp.
    if (finishedHandler != nullptr)
        return;
    // The method is named by text, so the compiler can't check it: renaming ShowResults means
    // changing this string and the registration at the end as well.
    finishedHandler = EventSubscription::HandlerOf(corvane::ClassOf<StageWarpEvent>(), this, "ShowResults", 1);
    EventSubscription::Connect(StageWarp::Finished, finishedHandler);
}

void StageWarpView::OnDisable()
{
    EventSubscription::Disconnect(StageWarp::Finished, finishedHandler);
}

void StageWarpView::OnDestroy()
{
    EventSubscription::Disconnect(StageWarp::Finished, finishedHandler);
    // Only the view's own entry is cleared: if another view's Awake has taken the instance over
    // since, that one stays reachable.
    if (instance == this)
        instance = nullptr;
    if (running)
        EndCount();
}

void StageWarpView::Play(int32_t from, int32_t to, WarpStageCounted* perStageCallback, System::Action* doneCallback)
{
    fromStage = from;
    toStage = to;
    elapsed = 0.0f;
    running = true;
    perStage = perStageCallback;
    done = doneCallback;
    FireTrigger(kStartTrigger);
}

void StageWarpView::Update()
{
    if (!running)
        return;
    // For a warp from 10 to 20 over a 2 second clip with no curve, 0.6 seconds elapsed give t =
    // 0.3 and the value 13.
    elapsed += KestrumEngine::Time::get_deltaTime();
    // A clip of no length is over at once.
    const float t = duration > 0.0f ? elapsed / duration : 1.0f;
    // A curve without keys would hold the count at its start for ever: it counts linearly.
    const float shape = curve != nullptr && curve->get_length() > 0 ? curve->Evaluate(t) : t;
    int32_t value = KestrumEngine::Mathf::RoundToInt(
        KestrumEngine::Mathf::Lerp(static_cast<float>(fromStage), static_cast<float>(toStage), shape));
    if (KestrumEngine::Object::op_Implicit(counterLabel))
    {
        auto* arguments = corvane::Array<corvane::Object*>::New(1);
        (*arguments)[0] = corvane::Box(corvane::ClassOf<int32_t>(), &value);
        counterLabel->set_text(Localization::Format(corvane::String::New(kCounterKey), arguments));
    }
    // At most one report is made per frame, with the newest number: if a slow frame takes the
    // count from 12 to 15, the callback gets 15 and not 13 or 14.
    if (lastValue < value && perStage != nullptr)
        perStage->Invoke(value);
    lastValue = value;
    // A warp whose first and last stage are the same, say 5 and 5, meets this in its first Update.
    if (value >= toStage)
        CompleteCount();
}

// The regular end, with the closing animation; OnDestroy calls EndCount directly and so skips the
// trigger.
void StageWarpView::CompleteCount()
{
    FireTrigger(kEndTrigger);
    EndCount();
}

void StageWarpView::EndCount()
{
    // The state is cleared before the callback is invoked, so a callback that calls Play again
    // starts a new count whose running flag and done callback are not wiped on return.
    running = false;
    System::Action* callback = done;
    done = nullptr;
    if (callback != nullptr)
        callback->Invoke();
}

void StageWarpView::ShowResults(StageWarp* warp)
{
    WarpResultsPanel::Show(resultsPrefab, get_transform(), warp);
}

void StageWarpView::FireTrigger(const char* name)
{
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->SetTrigger(corvane::String::New(name));
}

namespace
{
// The game's stage warps are played by the live view. Installed before main: the game is linked whole, so every
// program with the request has this answer too.
struct StageWarpRequestsRegistrar
{
    // The constructor of this file-level object does the installing, so nothing has to call it by
    // name.
    StageWarpRequestsRegistrar()
    {
        ViewRequests::answers.playStageWarp = [](int32_t from, int32_t to, WarpStageCounted* perStage,
                                                 System::Action* done) {
            // The view is looked up at each request, as it comes and goes with its screen. False
            // tells the caller that no count was started, and then neither callback will be called
            // from here.
            StageWarpView* view = StageWarpView::get_Instance();
            if (!KestrumEngine::Object::op_Implicit(view))
                return false;
            view->Play(from, to, perStage, done);
            return true;
        };
    }
} s_StageWarpRequestsRegistrar;
}

CORVANE_DEFINE_CLASS(StageWarpView, GameAssembly, "", "StageWarpView", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(curve, corvane::kFieldPublic),
                     CORVANE_FIELD(counterLabel, corvane::kFieldPublic), CORVANE_FIELD(clip, corvane::kFieldPublic),
                     CORVANE_FIELD(resultsPrefab, corvane::kFieldPublic),
                     CORVANE_FIELD(fromStage, corvane::kFieldPrivate), CORVANE_FIELD(toStage, corvane::kFieldPrivate),
                     CORVANE_FIELD(duration, corvane::kFieldPrivate), CORVANE_FIELD(elapsed, corvane::kFieldPrivate),
                     CORVANE_FIELD(lastValue, corvane::kFieldPrivate), CORVANE_FIELD(perStage, corvane::kFieldPrivate),
                     CORVANE_FIELD(done, corvane::kFieldPrivate), CORVANE_FIELD(running, corvane::kFieldPrivate),
                     CORVANE_FIELD(finishedHandler, corvane::kFieldPrivate), CORVANE_METHOD(Awake),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnDestroy),
                     CORVANE_METHOD(Update), CORVANE_METHOD(ShowResults), CORVANE_METHOD(CompleteCount))
