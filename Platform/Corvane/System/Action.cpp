/*
 * Registers System.Action with the core library as a public sealed class with an abstract Invoke.
 */
#include "Platform/Corvane/System/Action.h"

#include "Platform/Corvane/Assembly.h"

CORVANE_DEFINE_CLASS(System::Action, corvane::CoreLibrary, "System", "Action",
                     corvane::kClassPublic | corvane::kClassSealed | corvane::kClassSerializable,
                     corvane::AbstractMethod<void()>("Invoke"))
