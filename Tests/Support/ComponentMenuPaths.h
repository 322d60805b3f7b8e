#pragma once

#include "Platform/Corvane/CustomAttributes.h"
#include "Platform/Corvane/Metadata.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"

namespace kestrum::test
{
// The component menu entry a class carries (its path and order), or null when it has none.
inline const KestrumEngine::ComponentMenuPathAttribute* MenuPathOf(const corvane::Class& klass)
{
    return static_cast<KestrumEngine::ComponentMenuPathAttribute*>(corvane::GetCustomAttribute(
        klass.GetAttributes(), corvane::ClassOf<KestrumEngine::ComponentMenuPathAttribute>()));
}
}
