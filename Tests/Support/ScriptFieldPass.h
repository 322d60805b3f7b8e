#pragma once

#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandRunner.h"

#include <cstdint>

namespace kestrum::test
{
// The script fields of one instance under one transfer kind, as a behaviour's transfer runs them
// (for the transfer drivers of TransferTestSupport.h).
template<uint16_t kKind>
struct ScriptFieldPass
{
    ScriptingObjectPtr instance;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferScriptObjectFields(kKind, &transfer, instance, ScriptingObjectGetClass(instance), nullptr);
    }
};
}
