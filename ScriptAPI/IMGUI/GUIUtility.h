#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/BaseTypes.h"
#include "ScriptAPI/Math/Rect.h"

#include <cstdint>

namespace corvane
{
class String;
}

namespace System
{
class Type;
}

namespace KestrumEngine
{
class GUISkin;

// Raised by code that leaves a GUI pass early; the end of the pass takes it as a normal exit.
class GUIExitException : public System::Exception
{
    CORVANE_CLASS(GUIExitException, System::Exception)
};

// The displays (bit mask) a behaviour's OnGUI runs on.
class GUITargetAttribute : public System::Attribute
{
    CORVANE_CLASS(GUITargetAttribute, System::Attribute)
    void Construct(int32_t displays) { targetDisplays = displays; }
    // The method's mask, or -1 when the class has no such method or it carries no display mask.
    static int32_t GetGUITargetAttrValue(System::Type* klass, corvane::String* methodName);

    int32_t targetDisplays = 0;
};

// The GUI's bookkeeping seen from script: control IDs, the hot and keyboard controls, the default
// skin, and the calls the engine makes around every OnGUI.
class GUIUtility : public corvane::Object
{
    CORVANE_CLASS(GUIUtility, corvane::Object)

    // Raises System.ArgumentException outside OnGUI.
    static void CheckOnGUI();
    static int32_t Internal_GetGUIDepth();

    static int32_t GetControlID(int32_t hint, int32_t focusType);
    static int32_t GetControlID(int32_t hint, int32_t focusType, Rect position);
    static int32_t GetControlID(int32_t focusType) { return GetControlID(0, focusType); }
    static int32_t get_hotControl();
    static void set_hotControl(int32_t controlID);
    static int32_t get_keyboardControl();
    static void set_keyboardControl(int32_t controlID);
    static float get_pixelsPerPoint();
    static corvane::String* get_systemCopyBuffer();
    static void set_systemCopyBuffer(corvane::String* text);
    static void set_textFieldInput(bool wanted);
    // The engine's skin for the skin mode of the running pass.
    static GUISkin* GetDefaultSkin();

    // Called by the engine around each OnGUI of a behaviour.
    static void BeginGUI(int32_t skinMode, int32_t instanceID, int32_t layoutType);
    static void EndGUI(int32_t layoutType);
    // True when the exception is the GUI's own way out of the pass (not a subclass of it).
    static bool EndGUIFromException(System::Exception* exception);

    // The object kept for the control, made with the type's parameterless constructor when absent
    // or of another type.
    static corvane::Object* GetStateObject(System::Type* type, int32_t controlID);

    static inline int32_t s_SkinMode = 0;
    static inline int32_t s_OriginalID = 0;

private:
    static void Internal_ExitGUI();
};

// The per-control objects of GetStateObject, by control ID.
class GUIStateObjects : public corvane::Object
{
    CORVANE_CLASS(GUIStateObjects, corvane::Object)
    static corvane::Object* GetStateObject(System::Type* type, int32_t controlID);

    static inline corvane::Object* s_StateCache = nullptr;
};
}
