/*
 * Takes a guided step from its trigger to its outcome. TryStart passes the gate, marks the step
 * running and starts RunWrapper, which advances the body move by move and passes on what it
 * yields. OnRunFinished then clears the running marks and reports an abort, leaves a deferred step
 * open, or records completion and raises StepFinished. The registry, the requests and the running
 * kinds are process-wide and shared by the step objects, while completion lives in the player's
 * progress.
 */
#include "Game/Views/Screens/StepBehaviour.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/StepCountsModel.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"

#include <map>
#include <set>

namespace
{
// Process-wide step state. It holds kinds and class descriptions only, never script objects, so
// it can live outside the collected heap.
std::map<StepKind, const corvane::Class*>& StepRegistry()
{
    // A local static is built on the first call, so the registry is ready however early a step
    // reaches it.
    static std::map<StepKind, const corvane::Class*> registry;
    return registry;
}

std::set<StepKind>& RequestedStepKinds()
{
    static std::set<StepKind> requested;
    return requested;
}

std::set<StepKind>& RunningStepKinds()
{
    static std::set<StepKind> running;
    return running;
}

corvane::String* StepText(const char* text)
{
    return corvane::String::New(text);
}

corvane::String* StepSentence(std::initializer_list<corvane::String*> pieces)
{
    corvane::String* sentence = corvane::String::Empty();
    for (corvane::String* piece : pieces)
        sentence = corvane::String::Concat(sentence, piece);
    return sentence;
}

StepCountsModel& StepCompletion()
{
    // Looked up on every call and never kept, so the answer follows whichever progress the game
    // currently returns.
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    return corvane::Required(progress.get_StepCounts());
}
}

void StepFinishedEvent::Invoke(StepKind kind)
{
    void* arguments[] = {&kind};
    MulticastDelegate::Invoke(arguments);
}

void StepBehaviour::Awake()
{
    // Registration comes first, so OnRegistered finds an entry for the kind. The hook runs even
    // when another class holds that entry.
    Register();
    OnRegistered();
}

void StepBehaviour::Register()
{
    const StepKind kind = get_Kind();
    const corvane::Class& klass = GetClass();
    // emplace leaves an existing entry untouched, so the first class to register a kind keeps it.
    // A second object of the same class finds its own description there and returns without an
    // error.
    auto [entry, added] = StepRegistry().emplace(kind, &klass);
    if (added || entry->second == &klass)
        return;
    GameLog::Error(StepSentence({StepText(kDuplicateFirst), StepText(klass.GetName()), StepText(kDuplicateSecond),
                                 StepText(entry->second->GetName()), StepText(kDuplicateThird)}));
}

corvane::String* StepBehaviour::KindName()
{
    return System::EnumServices::ToString(get_Kind());
}

bool StepBehaviour::TryStart()
{
    // A pass has already set the running flag and added the kind. This must happen before the
    // coroutine starts, because a body that ends at once goes through OnRunFinished inside
    // StartCoroutine and expects both marks.
    if (!CheckCanStart())
        return false;
    // No coroutine and still running means the run never began (an inactive object cannot run
    // one); a body that ended at once has already finished its run. A run that never began must
    // not leave the kind running for the rest of the session.
    if (StartCoroutine(RunWrapper()) == nullptr && running)
    {
        running = false;
        RunningStepKinds().erase(get_Kind());
        return false;
    }
    return true;
}

bool StepBehaviour::CheckCanStart()
{
    const StepKind kind = get_Kind();
    if (running)
    {
        GameLog::Warning(StepSentence({StepText(kStepPrefix), KindName(), StepText(kAlreadyRunning)}));
        return false;
    }
    // This only logs: a kind that is not registered can still start.
    CheckRegistered();
    // Completion is tested before CanStart, so a subclass's condition is not evaluated for a
    // finished kind.
    if (IsDone(kind))
    {
        GameLog::Info(StepSentence({StepText(kStepPrefix), KindName(), StepText(kAlreadyCompleted)}));
        OnAlreadyDone();
        return false;
    }
    if (!CanStart())
    {
        GameLog::Info(StepSentence({StepText(kStepPrefix), KindName(), StepText(kCannotStart)}));
        return false;
    }
    running = true;
    RunningStepKinds().insert(kind);
    return true;
}

void StepBehaviour::CheckRegistered()
{
    if (StepRegistry().count(get_Kind()) != 0)
        return;
    GameLog::Error(StepSentence({StepText(kUnregisteredFirst), StepText(GetClass().GetName()),
                                 StepText(kUnregisteredSecond), KindName(), StepText(kUnregisteredThird)}));
}

corvane::Enumerator StepBehaviour::RunWrapper()
{
    // Both outcome flags are cleared for the new run; otherwise an abort or deferral from an
    // earlier run of this object would decide this one's outcome.
    aborted = false;
    deferred = false;
    // The body is driven from here rather than as a coroutine of its own, so that what it raises
    // is caught at this boundary: a failed body ends as an aborted run instead of leaving its kind
    // running and its lock held for the rest of the session.
    corvane::IteratorBlock* body = Run();
    while (true)
    {
        bool more = false;
        try
        {
            more = body->MoveNext();
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            // Only a ScriptThrow is turned into an abort. The break below still leads to
            // OnRunFinished, which sees the flag, records nothing and calls OnAborted.
            GameLog::LogException(StepText(kBodyFailed), thrown.GetException());
            aborted = true;
            Game::get_Progress()->get_GameplayLocks()->TryRelease(get_LockKey());
            break;
        }
        if (!more)
            break;
        // The body's own yielded value is handed on, so its waits hold for the wrapper's
        // coroutine.
        co_yield body->get_Current();
    }
    OnRunFinished();
}

void StepBehaviour::OnRunFinished()
{
    const StepKind kind = get_Kind();
    if (!running)
        GameLog::Warning(StepSentence({StepText(kRunEndFirst), KindName(), StepText(kNotRunning)}));
    // The marks are cleared before any hook or listener runs, so OnAborted or a StepFinished
    // listener may start this step again without being refused as already running.
    RunningStepKinds().erase(kind);
    running = false;
    if (aborted)
    {
        GameLog::Warning(StepSentence({StepText(kAbortedFirst), KindName(), StepText(kAborted)}));
        OnAborted();
        return;
    }
    // Abort is tested first and wins when both flags are set. A deferred run ends here with no
    // record and no event, so IsDone does not change.
    if (deferred)
        return;
    // Recorded before the event, so listeners already see the kind as done. If the body recorded
    // it itself, a warning is logged and the event is still raised.
    if (!MarkDone(kind))
        GameLog::Warning(StepSentence({StepText(kMarkedFirst), KindName(), StepText(kMarkedAgain)}));
    if (StepFinished != nullptr)
        StepFinished->Invoke(kind);
}

void StepBehaviour::Complete()
{
    // Stopping the wrapper means OnRunFinished will not follow, so the running kind and the lock
    // have to be cleared here.
    StopAllCoroutines();
    RunningStepKinds().erase(get_Kind());
    Game::get_Progress()->get_GameplayLocks()->TryRelease(get_LockKey());
}

corvane::String* StepBehaviour::get_LockKey()
{
    return corvane::String::Concat(StepText(kLockKeyPrefix), KindName());
}

bool StepBehaviour::TryStartIfRequested()
{
    const StepKind kind = get_Kind();
    // The request is dropped only after a successful start, so a refused one stays pending for the
    // next try. If the body has already cleared the request during the start, the result is false
    // although the step ran.
    if (!IsRequested(kind) || !TryStart())
        return false;
    return ClearRequest(kind);
}

bool StepBehaviour::IsDone(StepKind kind)
{
    return StepCompletion().IsCompleted(kind);
}

bool StepBehaviour::MarkDone(StepKind kind)
{
    return StepCompletion().TryMarkCompleted(kind);
}

void StepBehaviour::ResetDone(StepKind kind)
{
    StepCompletion().ResetCompleted(kind);
}

void StepBehaviour::Request(StepKind kind)
{
    // Requests form a set: asking twice for a kind leaves one request, and one ClearRequest
    // removes it.
    RequestedStepKinds().insert(kind);
}

bool StepBehaviour::IsRequested(StepKind kind)
{
    return RequestedStepKinds().count(kind) != 0;
}

bool StepBehaviour::ClearRequest(StepKind kind)
{
    return RequestedStepKinds().erase(kind) != 0;
}

bool StepBehaviour::IsAnyStepRunning()
{
    return !RunningStepKinds().empty();
}

CORVANE_DEFINE_CLASS(StepFinishedEvent, GameAssembly, "", "StepFinishedEvent",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(StepKind)>("Invoke"))
CORVANE_DEFINE_CLASS(StepBehaviour, GameAssembly, "", "StepBehaviour", corvane::kClassPublic | corvane::kClassAbstract,
                     CORVANE_FIELD(aborted, corvane::kFieldPrivate), CORVANE_FIELD(deferred, corvane::kFieldPrivate),
                     CORVANE_FIELD(running, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(StepFinished, corvane::kFieldPublic), CORVANE_METHOD(Awake),
                     CORVANE_METHOD(CanStart), CORVANE_METHOD(TryStart), CORVANE_METHOD(Complete),
                     CORVANE_METHOD(get_LockKey), CORVANE_METHOD(TryStartIfRequested), CORVANE_METHOD(get_IsRunning))
