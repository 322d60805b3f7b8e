#pragma once

namespace corvane
{
class Object;
}

namespace KestrumEngine
{
class Object;

// How the object classes warn about a misuse. They sit below the script log, so the log installs
// its warning function here at start-up (Logging/Debug.cpp); until then a warning is dropped.
using ObjectWarningSink = void (*)(corvane::Object* message, Object* context);

void SetObjectWarningSink(ObjectWarningSink sink);
// Hands the warning, with the object it is about, to the installed sink.
void LogObjectWarning(corvane::Object* message, Object* context);
}
