#pragma once

#include "Runtime/CoreServices/Strings/CoreString.h"

// Short-lived text (messages, paths, file scratch): heap blocks under the label TempAlloc, so a
// long TempString must be freed on the thread that made it.
typedef BasicCoreString<MemoryLabel::TempAlloc> TempString;
