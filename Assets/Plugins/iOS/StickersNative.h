#pragma once

// The native half of the sticker export: whether the system is new enough for the messaging
// extension's stickers, the list of exported stickers written to "stickerState.json" in the
// group's container, and that container's path. Main thread only.

extern "C" bool StickersIsOsSupported();
// Starts a new list (counter 0).
extern "C" void StickersBegin();
// Adds {"name", "filename"} under "sticker_<counter>".
extern "C" void StickersAdd(const char* name, const char* fileName);
// Writes {"stickers": [list]} pretty-printed into the group's container, through a temporary file;
// a group without a container writes nothing. Failures are logged.
extern "C" void StickersWrite(const char* groupId);
// The container's path in a new buffer the caller frees (ending in '/'); an empty text when the
// group has no container.
extern "C" char* StickersContainerPath(const char* groupId);
// The text to the log as it is, never as a format.
extern "C" void StickersLog(const char* text);

// The system version the native half acts on ("9.3"); null: the device's. For tests.
void SetStickersSystemVersion(const char* version);

inline constexpr char kStickerStateFile[] = "stickerState.json";
inline constexpr double kFirstStickerSystemVersion = 10.0;
