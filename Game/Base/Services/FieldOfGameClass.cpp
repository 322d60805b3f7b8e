/*
 * Resolves a script name to its registered game class and accepts it only when it passes the
 * subclass test against the field's base class.
 */
#include "Game/Base/Services/FieldOfGameClass.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Diagnostics.h"

#include <cstdlib>

const corvane::Class& FindGameClass(const char* name, const corvane::Class& baseClass)
{
    const corvane::Class* found = GameAssembly().GetImage().FindClass("", name);
    if (found == nullptr)
    {
        corvane::ReportRuntimeError("A field is declared to hold the game class %s, which is not registered", name);
        std::abort();
    }
    if (!found->IsSubclassOf(baseClass, false))
    {
        corvane::ReportRuntimeError("A field of type %s is declared to hold the game class %s, which is none",
                                    baseClass.GetName(), name);
        std::abort();
    }
    // Both failures have aborted by now, so GameClassNamed can keep this reference in its static
    // and never look the name up again.
    return *found;
}
