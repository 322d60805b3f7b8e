/*
 * Registers the activator's class and the open generic definitions that the header's closure and
 * entry classes are built from.
 */
#include "Game/Views/TapLoop/StateGatedActivator.h"

namespace StateGateParts
{
const corvane::Method& TestMethodOf(const corvane::Class& closureClass)
{
    // Found by name and argument count, so renaming Test in the closure must change this string
    // too.
    return *closureClass.FindMethod("Test", 1);
}
}

CORVANE_DEFINE_CLASS(StateGatedActivator, GameAssembly, "", "StateGatedActivator", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(StateGateClosureDefinition, GameAssembly, "", "StateGatedActivator/EqualsClosure`1",
                     corvane::kClassNotPublic | corvane::kClassSealed, corvane::GenericDefinition(1))
CORVANE_DEFINE_CLASS(StateGateEntryDefinition, GameAssembly, "", "StateGateEntry`2", corvane::kClassPublic,
                     corvane::GenericDefinition(2))
