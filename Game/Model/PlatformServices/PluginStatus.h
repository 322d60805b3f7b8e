#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Object.h"

#include <cstdint>

// What the native side reports of its own state.
enum class PluginStatusKind : int32_t
{
    Unknown = 0,
    Denied = 1,
    Granted = 2,
};
CORVANE_DECLARE_ENUM(PluginStatusKind)

// The native status entry points.
class PluginStatus : public corvane::Object
{
    CORVANE_CLASS(PluginStatus, corvane::Object)

    static int32_t GetRawStatus();
    // The native answer when it names a status, else Unknown.
    static PluginStatusKind GetStatus() { return Validate(GetRawStatus()); }
    static PluginStatusKind Validate(int32_t raw);
    static void Request(int32_t status);
    static void RequestStatus(PluginStatusKind status) { Request(static_cast<int32_t>(status)); }
};

// An error of a native plugin.
class PluginError : public System::Exception
{
    CORVANE_CLASS(PluginError, System::Exception)
};
