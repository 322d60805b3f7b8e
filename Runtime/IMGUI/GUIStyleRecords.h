#pragma once

#include "Runtime/CoreServices/Math/RectOffset.h"
#include "Runtime/IMGUI/GUIStyle.h"

// The style and state records script wrappers own. Script code hands their addresses back as
// plain pointers, so every such pointer is checked against the live records before use.
// Main thread only.

// A style with the defaults, or a copy of the source.
GUIStyle* NewGUIStyleRecord(const GUIStyle* source);
void DeleteGUIStyleRecord(GUIStyle* style);
bool IsLiveGUIStyleRecord(const void* pointer);

// A state standing on its own: no background, black text.
GUIStyleState* NewGUIStyleStateRecord();
void DeleteGUIStyleStateRecord(GUIStyleState* state);
// A standalone state or a state slot of a live style.
bool IsLiveGUIStyleStateRecord(const void* pointer);

// A rect offset a script RectOffset owns (all zero). Deleting one the module's close released
// already does nothing.
RectOffset* NewRectOffsetRecord();
void DeleteRectOffsetRecord(RectOffset* offset);
size_t GetRectOffsetRecordCount();

// Frees every record still owned, for the GUI module's close: the script skins' styles live as
// long as the process and their finalisers never run, and neither do those of the layout groups
// the last layout pass of every behaviour keeps (each owns its margin offset). A wrapper whose record went this way reads
// as having none.
void ReleaseGUIStyleRecords();
