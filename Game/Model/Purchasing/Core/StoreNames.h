#pragma once

// The names stores are registered under; the catalogue's per-store ids are keyed by them.
namespace StoreNames
{
// The device's store: its receipt payload is the receipt data itself.
inline constexpr const char* kAppStore = "AppStore";
// The first Android store: its payload is a JSON object of the receipt data and its signature.
inline constexpr const char* kAndroidStore = "AndroidStore";
}
