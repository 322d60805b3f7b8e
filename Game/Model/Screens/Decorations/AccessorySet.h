#pragma once

#include "Platform/Corvane/Array.h"

namespace corvane
{
class String;
}

// One named set of a bone character's accessories: the bones shown together while it is worn.
class AccessorySet : public corvane::Object
{
    CORVANE_CLASS(AccessorySet, corvane::Object)

public:
    corvane::String* Name = nullptr;
    corvane::Array<corvane::String*>* Bones = nullptr;
};
