#pragma once

#include <cstdint>
#include <string>

class Behaviour;

// Yes/no and text settings in the platform's user preferences.

// The stored text for the key, or "" when there is none.
std::string ReadSettingString(const char* key);
// True for "yes", false for "no", the default for anything else (a missing key included).
bool ReadSettingBool(const char* key, bool defaultValue);
// Store the text ("yes" or "no" for a bool). False when the preferences could not be written.
bool WriteSettingString(const char* key, const char* value);
bool WriteSettingBool(const char* key, bool value);

// The name of the shared folder of the asset-bundle cache: "Shared".
const char* GetSharedFolderName();

// The immediate-mode GUI's copy buffer: the host's clipboard stand-in, a process-wide text, empty at
// start, not connected to the operating system's clipboard.
void SetClipboardText(const std::string& text);
std::string GetClipboardText();

// The holder of the user-authorization dialog that the immediate-mode GUI consults before it
// dispatches events: a request-pending flag and the dialog game object's instance ID.
struct UserAuthorizationHolder
{
    bool requestPending = false;
    int32_t dialogInstanceID = 0;
};
const UserAuthorizationHolder& GetUserAuthorizationHolder();

// The dialog behaviour while a request is pending, else null. No authorization request is ever
// made on this host, so no dialog is pending and none is left over to destroy: the result is null.
Behaviour* GetUserAuthorizationDialog();
