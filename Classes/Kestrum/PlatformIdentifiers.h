#pragma once

#include <cstdint>
#include <string>

// The application's bundle identifier as configured for this host: $KESTRUM_BUNDLE_IDENTIFIER
// when set, else "com.kestrum.player".
std::string GetConfiguredBundleIdentifier();

// Fills the stored identifier from the configuration when it is empty; returns a copy of it.
std::string GetBundleIdentifier(std::string& storedIdentifier);

// This host has no advertising identifier: the text is empty and tracking is off. Succeeds.
bool QueryAdvertisingIdentifier(std::string& identifier, bool& trackingEnabled);

// The 16 bytes of a new random (version 4) UUID. False when the system gives no randomness.
bool CreateGUID(uint8_t (&bytes)[16]);
