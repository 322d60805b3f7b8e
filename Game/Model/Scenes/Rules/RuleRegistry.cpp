/*
 * Holds the screen rules by kind, so that other code can find the rule that answers for a kind.
 * Rules are plain runtime objects that implement ScreenRule; Register checks this, asks the object
 * for its kind through the runtime and stores it. The map is static and shared by all callers.
 */
#include "Game/Model/Scenes/Rules/RuleRegistry.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

namespace
{
void RuleWarning(const char* text, const std::string& detail)
{
    KestrumEngine::Debug::LogWarning(corvane::String::New((text + detail).c_str()));
}
}

int32_t RuleRegistry::KindOf(corvane::Object* rule)
{
    int32_t kind = 0;
    // ScreenRule declares no C++ methods, so get_Kind is called through its runtime description:
    // it takes no arguments and writes its result into kind.
    corvane::InvokeMethod(*corvane::ClassOf<ScreenRule>().FindMethod("get_Kind", 0), rule, nullptr, &kind);
    return kind;
}

bool RuleRegistry::Register(corvane::Object* rule)
{
    // Null is tested first, because the class check needs an object.
    if (rule == nullptr || !rule->GetClass().IsSubclassOf(corvane::ClassOf<ScreenRule>(), true))
    {
        RuleWarning(kNotARule, rule == nullptr ? "null" : rule->GetClass().GetFullName());
        return false;
    }
    // Missing before the first registration and again after Reset.
    if (rules == nullptr)
        rules = Rules::New();
    // Asked for only after the check above, since KindOf relies on the object implementing
    // ScreenRule.
    const int32_t kind = KindOf(rule);
    if (rules->ContainsKey(kind))
    {
        RuleWarning(kDuplicateKind, std::to_string(kind));
        return false;
    }
    rules->Add(kind, rule);
    return true;
}

corvane::Object* RuleRegistry::Find(int32_t kind)
{
    corvane::Object* rule = nullptr;
    // Without a map there are no rules, so the answer is null here as well.
    return rules != nullptr && rules->TryGetValue(kind, &rule) ? rule : nullptr;
}

CORVANE_DEFINE_INTERFACE(ScreenRule, GameAssembly, "", "ScreenRule", corvane::kClassPublic,
                         corvane::AbstractMethod<int32_t()>("get_Kind"), corvane::AbstractMethod<bool()>("get_CanSkip"),
                         corvane::AbstractMethod<bool()>("get_PausesStage"),
                         corvane::AbstractMethod<bool()>("get_Repeats"))
CORVANE_DEFINE_CLASS(RuleRegistry, GameAssembly, "", "RuleRegistry", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(rules, corvane::kFieldPrivate), CORVANE_METHOD(Register),
                     CORVANE_METHOD(Find), CORVANE_METHOD(KindOf), CORVANE_METHOD(Reset))
