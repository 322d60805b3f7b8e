#pragma once

#include "Platform/Corvane/System/GenericQueueStack.h"

namespace KestrumEngine
{
// The immediate-mode GUI's stacks of layout groups: the class library's last-in-first-out stack
// of objects, made empty with ObjectStack::New().
using ObjectStack = System::Collections::Generic::Stack<corvane::Object*>;
}
