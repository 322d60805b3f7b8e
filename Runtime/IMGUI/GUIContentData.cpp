/*
 * Copies a script content object into an engine-side GUIContentData: two strings and an image are
 * read by field name, the strings end up as UTF-16 and the image as an instance ID. Both
 * converters run the same routine and differ in the process-wide buffer they fill. The returned
 * reference points at that buffer, so the next conversion through the same function overwrites
 * what an earlier caller still holds.
 */
#include "Runtime/IMGUI/GUIContentData.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"

#include <initializer_list>
#include <string>

namespace
{
GUIContentData g_ContentBuffer;
GUIContentData g_PrefixLabelBuffer;

ScriptingObjectPtr ReadReferenceField(ScriptingObjectPtr object, const char* name)
{
    ScriptingFieldPtr field = ScriptingClassGetFieldFromName(ScriptingObjectGetClass(object), name);
    if (field == nullptr)
        return nullptr;
    // The offset is added to the object's own address, so the named field has to hold an object
    // reference; a value field would be misread as a pointer.
    return *reinterpret_cast<ScriptingObjectPtr*>(reinterpret_cast<char*>(object) + ScriptingFieldGetOffset(field));
}

GUIContentData& ConvertInto(GUIContentData& buffer, ScriptingObjectPtr content)
{
    if (content == nullptr)
    {
        WarningString("GUIContent is null. Use GUIContent.none.");
        buffer.Set("", "", 0);
        return buffer;
    }
    // Named strings keep the characters alive until Set has copied them from the c_str pointers.
    const std::string text =
        ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(ReadReferenceField(content, "m_Text")));
    const std::string tooltip =
        ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(ReadReferenceField(content, "m_Tooltip")));
    ScriptingObjectPtr image = ReadReferenceField(content, "m_Image");
    buffer.Set(text.c_str(), tooltip.c_str(), image != nullptr ? ScriptingObjectGetInstanceID(image) : 0);
    return buffer;
}
}

void GUIContentData::Set(const char* textUTF8, const char* tooltipUTF8, int32_t imageID)
{
    text = UTF16String(textUTF8);
    tooltip = UTF16String(tooltipUTF8);
    image = imageID;
}

GUIContentData& ConvertGUIContent(ScriptingObjectPtr content)
{
    return ConvertInto(g_ContentBuffer, content);
}

GUIContentData& ConvertPrefixLabelContent(ScriptingObjectPtr content)
{
    return ConvertInto(g_PrefixLabelBuffer, content);
}

void ReleaseGUIContentBuffers()
{
    for (GUIContentData* buffer : {&g_ContentBuffer, &g_PrefixLabelBuffer})
    {
        buffer->text = UTF16String();
        buffer->tooltip = UTF16String();
        buffer->image = 0;
    }
}
