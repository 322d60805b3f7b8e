/*
 * Keeps one unlock handler per feature and sends unlock requests to it. Handlers are registered
 * under the id they report themselves, and must be there before a request for their feature
 * arrives, since a request is not kept for later. The handler decides whether the feature can be
 * unlocked and does the unlocking.
 */
#include "Game/Model/Scenes/Rewards/FeatureUnlocks.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "ScriptAPI/Logging/Debug.h"

namespace
{
corvane::String* Framed(const char* before, FeatureId id, const char* after)
{
    // For Boosts, the unlock texts give "Unlocking the feature Boosts by a reward".
    return corvane::String::Concat(corvane::String::New(before), System::EnumServices::ToString(id),
                                   corvane::String::New(after));
}
}

FeatureUnlocks* FeatureUnlocks::New()
{
    auto* made = static_cast<FeatureUnlocks*>(corvane::NewObject(corvane::ClassOf<FeatureUnlocks>()));
    made->handlers = HandlerMap::New();
    return made;
}

void FeatureUnlocks::Register(IFeatureUnlock* handler)
{
    if (handler == nullptr)
        return;
    // The id is asked for once, so the check, the warning and the entry all use the same key.
    const FeatureId key = handler->get_Id();
    if (handlers->ContainsKey(key))
    {
        KestrumEngine::Debug::LogWarning(Framed(kDuplicateBefore, key, kDuplicateAfter));
        return;
    }
    handlers->Add(key, handler);
}

bool FeatureUnlocks::Unlock(FeatureId id)
{
    // Logged before the lookup, so a request that finds no handler leaves its trace too.
    KestrumEngine::Debug::Log(Framed(kUnlockBefore, id, kUnlockAfter));
    IFeatureUnlock* handler = nullptr;
    if (!handlers->TryGetValue(id, &handler) || handler == nullptr)
        return false;
    if (!handler->CanUnlock())
        return false;
    // The handler's own result is passed on, so true from CanUnlock does not yet mean that Unlock
    // returns true.
    return handler->Unlock();
}

CORVANE_DEFINE_ENUM(FeatureId, GameAssembly, "", "FeatureId", corvane::kClassPublic, CORVANE_ENUM_VALUE(WorldMap),
                    CORVANE_ENUM_VALUE(HeroRoster), CORVANE_ENUM_VALUE(Boosts), CORVANE_ENUM_VALUE(Friends),
                    CORVANE_ENUM_VALUE(TimedEvents))
CORVANE_DEFINE_CLASS(IFeatureUnlock, GameAssembly, "", "IFeatureUnlock",
                     corvane::kClassPublic | corvane::kClassAbstract, CORVANE_METHOD(get_Id), CORVANE_METHOD(CanUnlock),
                     CORVANE_METHOD(Unlock))
CORVANE_DEFINE_CLASS(FeatureUnlocks, GameAssembly, "", "FeatureUnlocks", corvane::kClassPublic,
                     CORVANE_FIELD(handlers, corvane::kFieldPrivate), CORVANE_METHOD(Register), CORVANE_METHOD(Unlock))
