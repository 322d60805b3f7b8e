#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
class String;
}

namespace KestrumEngine::iOS
{
// The phone's identifiers and the backup exclusion of files.
class Device : public corvane::Object
{
    CORVANE_CLASS(Device, corvane::Object)
    // The platform's backup skips the file at the path.
    static void SetNoBackupFlag(corvane::String* path);
    static corvane::String* get_vendorIdentifier();
    // Null when the platform has no advertising-identifier service.
    static corvane::String* GetAdvertisingIdentifier();
    static bool get_advertisingTrackingEnabled();
    // Also hands the identifier and the tracking flag to the application's stored callback, on
    // every read.
    static corvane::String* get_advertisingIdentifier();
};
}
