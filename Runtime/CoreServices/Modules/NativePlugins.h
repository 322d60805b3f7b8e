#pragma once

#include <cstddef>

struct AudioEffectDefinition;

// The native plug-ins the player knows, in registration order. A plug-in may offer audio effects:
// its callback points the argument at its array of definition pointers and answers their count.
// Main thread only.
typedef int (*NativePluginAudioEffectDefinitionsCallback)(AudioEffectDefinition*** definitions);

// Adds a plug-in under its name (a name already registered: the entry's callback is replaced).
// Answers its index.
size_t RegisterNativePlugin(const char* name, NativePluginAudioEffectDefinitionsCallback callback);
// Removes the plug-in of that name; false when none has it. The later ones move down one place.
bool UnregisterNativePlugin(const char* name);
size_t GetNativePluginCount();
// The plug-in's effect definitions (the array stays the plug-in's); 0 and a null array when the
// index is past the end, the plug-in has no callback, or the callback offers none.
int GetNativePluginAudioEffectDefinitions(size_t index, AudioEffectDefinition*** definitions);
