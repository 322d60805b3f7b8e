/*
 * Keeps one process-wide warning sink; installing another replaces it, and installing null drops
 * warnings again.
 */
#include "ScriptAPI/Objects/ObjectWarnings.h"

namespace KestrumEngine
{
namespace
{
ObjectWarningSink s_Sink = nullptr;
}

void SetObjectWarningSink(ObjectWarningSink sink)
{
    s_Sink = sink;
}

void LogObjectWarning(corvane::Object* message, Object* context)
{
    if (s_Sink != nullptr)
        s_Sink(message, context);
}
}
