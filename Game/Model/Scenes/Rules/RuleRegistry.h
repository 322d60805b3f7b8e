#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"

// A rule of the game's screens: the kind it answers for and its three fixed answers. A rule class
// declares the interface among its class's pieces and lists the methods.
struct ScreenRule
{
    CORVANE_INTERFACE(ScreenRule)
};

// The rules of the game by the kind each answers for: one rule per kind.
class RuleRegistry : public corvane::Object
{
    CORVANE_CLASS(RuleRegistry, corvane::Object)

public:
    using Rules = System::Collections::Generic::Dictionary<int32_t, corvane::Object*>;

    // False, with a warning, for a null rule, an object that is no rule or a kind taken already.
    static bool Register(corvane::Object* rule);
    // The rule registered for the kind; null when none is.
    static corvane::Object* Find(int32_t kind);
    static int32_t KindOf(corvane::Object* rule);
    // Forgets every rule (a new run).
    static void Reset() { rules = nullptr; }

    static constexpr char kNotARule[] = "Only a screen rule can be registered: ";
    static constexpr char kDuplicateKind[] = "A screen rule is registered for this kind already: ";

    static inline Rules* rules = nullptr;
};
