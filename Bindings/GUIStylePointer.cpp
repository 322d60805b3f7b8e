#include "Bindings/GUIStylePointer.h"

#include "Runtime/IMGUI/GUIStyleRecords.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

GUIStyle& CheckedGUIStylePointer(void* pointer)
{
    if (pointer == nullptr || !IsLiveGUIStyleRecord(pointer))
        RaiseNullReferenceExceptionFormat("%s", kMissingRecordMessage);
    return *static_cast<GUIStyle*>(pointer);
}
