#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/DateTime.h"

// The backend's idea of now: UTC now moved by the offset learned from the backend (none until
// the backend has been heard from).
class ServerClock : public corvane::Object
{
    CORVANE_CLASS(ServerClock, corvane::Object)

public:
    static System::DateTime get_Now();

    static inline int64_t offsetTicks = 0;
};
