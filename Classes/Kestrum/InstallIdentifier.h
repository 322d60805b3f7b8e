#pragma once

#include <string>

// The identifiers the device gives this application. On this host the vendor identifier is a
// random UUID made on the first run and kept in the file "InstallIdentifier" of the Library folder
// (readable by the user alone); it names this installation, never the machine, and is never logged.

// The installation's UUID text from the file in the folder, made and stored first when the file is
// missing or holds no UUID. Empty when none could be made or stored.
std::string LoadOrCreateInstallIdentifier(const std::string& folder);
// Whether the text is a UUID in its 36-character form.
bool IsUUIDText(const std::string& text);

// The vendor identifier: the installation's UUID, null when there is none yet.
const char* ShellVendorIdentifier();
// The vendor identifier, kept once it is not null.
const char* ShellDeviceUniqueIdentifier();
std::string GetDeviceUniqueIdentifier();
// There is no advertising identifier service on this host: null, and tracking is off.
const char* ShellAdvertisingIdentifier();
bool ShellAdvertisingTrackingEnabled();
