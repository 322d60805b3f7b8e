/*
 * Tracks which keys hold gameplay locked and tells listeners when the first is taken and the last
 * let go. Acquire and Release keep locked in step with keys, and the default key shares the set
 * with the named ones. Reset and Clear start over silently, so after one of them listeners may
 * hear true twice in a row. The halted flag is separate and raises no event.
 */
#include "Game/Model/TapLoop/GameplayLocks.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

namespace
{
constexpr char kHandlerContext[] = "A handler of GameplayLocks.Changed failed: ";

corvane::String* DefaultKey()
{
    return corvane::String::Empty();
}
}

void GameplayLocksChanged::Invoke(bool locked)
{
    void* arguments[] = {&locked};
    MulticastDelegate::Invoke(arguments);
}

GameplayLocks* GameplayLocks::New()
{
    auto* locks = static_cast<GameplayLocks*>(corvane::NewObject(corvane::ClassOf<GameplayLocks>()));
    locks->Initialize();
    // Initialize leaves halted alone, which is what sets Clear apart from Reset, so it is set
    // here.
    locks->halted = false;
    return locks;
}

void GameplayLocks::Initialize()
{
    locked = false;
    keys = System::Collections::Generic::HashSet<corvane::String*>::New();
}

void GameplayLocks::Reset()
{
    Initialize();
    halted = false;
}

void GameplayLocks::Clear()
{
    Initialize();
}

void GameplayLocks::Acquire(corvane::String* key)
{
    // The key goes in before the early return, so a second key counts too. Acquiring A and B
    // raises true once; releasing A raises nothing, and releasing B raises false.
    keys->Add(key);
    if (locked)
        return;
    // The state changes before the raise, so listeners that read it see the new value.
    locked = true;
    RaiseChanged(true);
}

void GameplayLocks::AcquireDefault()
{
    Acquire(DefaultKey());
}

void GameplayLocks::Release(corvane::String* key)
{
    keys->Remove(key);
    // Releasing while nothing is held ends here, so false is not raised without a lock to end.
    if (!locked || keys->get_Count() > 0)
        return;
    locked = false;
    RaiseChanged(false);
}

void GameplayLocks::ReleaseDefault()
{
    Release(DefaultKey());
}

void GameplayLocks::TryRelease(corvane::String* key)
{
    if (corvane::String::IsNullOrEmpty(key))
    {
        GameLog::Error(corvane::String::New(kEmptyKeyMessage));
        return;
    }
    if (keys->Contains(key))
        Release(key);
}

bool GameplayLocks::IsHeld(corvane::String* key)
{
    return locked && keys->Contains(key);
}

bool GameplayLocks::IsHeldDefault()
{
    return IsHeld(DefaultKey());
}

void GameplayLocks::RaiseChanged(bool nowLocked)
{
    GameplayLocksChanged* handlers = Changed;
    if (handlers == nullptr)
        return;
    // Every listener hears of the change even when one fails: the others would otherwise keep a
    // stale view of the lock. The first failure goes on to the caller, later ones are logged.
    System::Exception* first = nullptr;
    // Handlers are invoked one at a time, because a combined call would stop at the first that
    // throws.
    for (System::MulticastDelegate* handler : *handlers->GetInvocationList())
    {
        // Script exceptions are caught here; a C++ exception of another type would end the loop at
        // once.
        try
        {
            static_cast<GameplayLocksChanged*>(handler)->Invoke(nowLocked);
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            if (first != nullptr)
                GameLog::LogException(corvane::String::New(kHandlerContext), thrown.GetException());
            else
                first = thrown.GetException();
        }
    }
    // By now the lock has already changed, so a caller must not take this exception to mean that
    // its Acquire or Release did not happen.
    if (first != nullptr)
        throw corvane::ScriptThrow(first);
}

CORVANE_DEFINE_CLASS(GameplayLocksChanged, GameAssembly, "", "GameplayLocksChanged",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(GameplayLocks, GameAssembly, "", "GameplayLocks", corvane::kClassPublic,
                     CORVANE_FIELD(locked, corvane::kFieldPrivate), CORVANE_FIELD(keys, corvane::kFieldPrivate),
                     CORVANE_FIELD(halted, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Changed, corvane::kFieldPublic), CORVANE_METHOD(Reset), CORVANE_METHOD(Clear),
                     CORVANE_METHOD(Acquire), CORVANE_METHOD(AcquireDefault), CORVANE_METHOD(Release),
                     CORVANE_METHOD(ReleaseDefault), CORVANE_METHOD(TryRelease), CORVANE_METHOD(IsHeld),
                     CORVANE_METHOD(IsHeldDefault), CORVANE_METHOD(get_IsLocked), CORVANE_METHOD(get_IsUnlocked),
                     CORVANE_METHOD(get_CanTick))
