/*
 * Builds the notice screen's arguments from a screen request and makes sure that a rule is
 * registered for the notice kind.
 */
#include "Game/Model/Screens/NoticeArgs.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Scenes/Rules/RuleRegistry.h"
#include "Game/Model/Screens/ScreenEntry.h"

NoticeArgs* NoticeArgs::From(ScreenRequest* request)
{
    auto* args = static_cast<NoticeArgs*>(corvane::NewObject(corvane::ClassOf<NoticeArgs>()));
    args->mode = 0;
    // A null request and a request without arguments end alike: mode 0, no value and no close
    // callback taken over.
    if (request != nullptr && request->args != nullptr)
    {
        args->value = request->args;
        // The callback is lifted out of the wrapped arguments because these new arguments take
        // their place; left only inside value, it would not be this object's onClosed.
        args->onClosed = request->args->onClosed;
    }
    return args;
}

void NoticeRule::EnsureRegistered()
{
    // The lookup makes repeated calls harmless, and another rule already found for kind 0 stays in
    // place.
    if (RuleRegistry::Find(kKind) == nullptr)
        RuleRegistry::Register(New());
}

CORVANE_DEFINE_CLASS(NoticeArgs, GameAssembly, "", "NoticeArgs", corvane::kClassPublic,
                     CORVANE_FIELD(mode, corvane::kFieldPublic), CORVANE_FIELD(value, corvane::kFieldPublic),
                     CORVANE_METHOD(From))
CORVANE_DEFINE_CLASS(NoticeRule, GameAssembly, "", "NoticeRule", corvane::kClassPublic,
                     corvane::Implements<ScreenRule>(), CORVANE_METHOD(get_Kind), CORVANE_METHOD(get_CanSkip),
                     CORVANE_METHOD(get_PausesStage), CORVANE_METHOD(get_Repeats), CORVANE_METHOD(EnsureRegistered))
