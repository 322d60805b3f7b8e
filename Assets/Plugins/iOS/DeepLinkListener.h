#pragma once

// The native side of the game's deep links: once listening, every URL the application is opened
// with is queued for the script receiver on the object kDeepLinkObject (method kDeepLinkMethod).
// The names are fixed: the URL is only ever the message's value.
extern "C" void KestrumListenForOpenURL();

inline constexpr char kDeepLinkObject[] = "Deep Links";
inline constexpr char kDeepLinkMethod[] = "OnOpenURL";
