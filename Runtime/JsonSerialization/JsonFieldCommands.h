#pragma once

// The script field commands of the JSON reader and writer kinds. Registering installs them with the
// command list builder and adds the classes' cached JSON lists; unregistering removes both.
void RegisterJsonFieldCommands();
void UnregisterJsonFieldCommands();
