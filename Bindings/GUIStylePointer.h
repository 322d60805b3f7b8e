#pragma once

#include "Runtime/IMGUI/GUIStyle.h"

// The style record behind a pointer from script code: null, or a pointer that is no live style
// record (freed, or never one), raises System.NullReferenceException "GetRef".
GUIStyle& CheckedGUIStylePointer(void* pointer);
