#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"
#include "Runtime/CoreServices/Strings/UTF16String.h"

#include <cstdint>

// The engine's copy of what a control shows: text, tooltip and image (a texture's instance ID,
// 0 for none).
struct GUIContentData
{
    UTF16String text;
    UTF16String tooltip;
    int32_t image = 0;

    void Set(const char* textUTF8, const char* tooltipUTF8, int32_t imageID);
};

// The two buffers the draw calls convert script content into: the prefix label's and everyone
// else's. A null content warns "GUIContent is null. Use GUIContent.none." and reads as empty.
GUIContentData& ConvertGUIContent(ScriptingObjectPtr content);
GUIContentData& ConvertPrefixLabelContent(ScriptingObjectPtr content);
// Gives the buffers' text back; the module does so as it closes, before the memory manager does.
void ReleaseGUIContentBuffers();
