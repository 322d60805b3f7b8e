#pragma once

#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"

class ShaderPropertySheet;

// A sequence of device commands recorded once and played many times; shader values that may
// change between plays are taken from the sheet given to each call.
class GfxDisplayList : public ThreadSharedObject
{
public:
    virtual void Call(const ShaderPropertySheet& sheet) = 0;
};
