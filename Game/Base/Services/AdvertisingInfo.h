#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
class String;
}

// The device's advertising identifier as the game reports it.
class AdvertisingInfo : public corvane::Object
{
    CORVANE_CLASS(AdvertisingInfo, corvane::Object)

    // The identifier, or kFallbackId when it is blank.
    static corvane::String* GetId();
    // Whether the device gives no identifier: the all-zero one, or none at all (a host without an
    // advertising-identifier service).
    static bool IsIdBlank();
    static bool IsTrackingEnabled();

    static constexpr char kBlankId[] = "00000000-0000-0000-0000-000000000000";
    static constexpr char kFallbackId[] = "unknown";
};
