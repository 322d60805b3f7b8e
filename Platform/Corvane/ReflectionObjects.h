#pragma once

#include "Platform/Corvane/Object.h"

// Reflection objects (type objects, method and field infos...) exist once per member and live as
// long as the process: they are made in uncollectable collector memory, which is scanned but
// never freed, and found again by the member they describe.

namespace corvane
{
// The object of that kind for the member: made on first use by placing an instance of the class
// (with its compiled constructor) and handing it to initialize; the same object afterwards.
Object* GetReflectionObject(const void* member, int kind, const Class& objectClass,
                            void (*initialize)(Object* created, const void* member));
}
