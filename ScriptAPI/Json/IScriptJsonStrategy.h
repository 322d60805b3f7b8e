#pragma once

#include "Platform/Corvane/DeclarationKit.h"

namespace KestrumEngine
{
// Converts values the JSON writer has no form of into values it has:
// TryConvertForWriting(value, out converted) answers false to decline the value. Script classes
// implement it; calls dispatch to the receiver's implementation.
struct IScriptJsonStrategy
{
    CORVANE_INTERFACE(IScriptJsonStrategy)
};

// Calls the receiver's TryConvertForWriting. A null strategy raises the null-reference exception.
bool CallTryConvertForWriting(corvane::Object* strategy, corvane::Object* value, corvane::Object*& converted);
}
