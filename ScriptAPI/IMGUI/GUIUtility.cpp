/*
 * Frames each GUI pass on the script side and forwards requests for control IDs, hot and keyboard
 * control, the clipboard and the default skin to the engine. BeginGUI stores the skin mode and ID
 * of the pass, which GetDefaultSkin and EndGUI read later, so it has to come first. A pass closes
 * through EndGUI, or through EndGUIFromException when the exit exception cut it short; both end in
 * Internal_ExitGUI. Objects that must outlive an event sit in one cache keyed by control ID.
 */
#include "ScriptAPI/IMGUI/GUIUtility.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/MemberLookup.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/Reflection.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/IMGUI/Event.h"
#include "ScriptAPI/IMGUI/GUI.h"
#include "ScriptAPI/IMGUI/GUIContent.h"
#include "ScriptAPI/IMGUI/GUILayoutUtility.h"
#include "ScriptAPI/IMGUI/GUIScriptTexts.h"
#include "ScriptAPI/IMGUI/GUISkin.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
namespace
{
using StateCache = System::Collections::Generic::Dictionary<int32_t, corvane::Object*>;
// Instance, public and non-public methods.
constexpr int32_t kInstanceMethods = corvane::kBindingInstance | corvane::kBindingPublic | corvane::kBindingNonPublic;
}

void GUIUtility::CheckOnGUI()
{
    // The engine's depth counter is above zero only while a pass is running.
    if (Internal_GetGUIDepth() <= 0)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                                GUIScriptTexts::kOutsideOnGUIMessage);
}

int32_t GUIUtility::Internal_GetGUIDepth()
{
    return KS_INTERNAL_CALL("KestrumEngine.GUIUtility::Internal_GetGUIDepth()", int32_t())();
}

int32_t GUIUtility::GetControlID(int32_t hint, int32_t focusType)
{
    return KS_INTERNAL_CALL("KestrumEngine.GUIUtility::GetControlID", int32_t(int32_t, int32_t))(hint, focusType);
}

int32_t GUIUtility::GetControlID(int32_t hint, int32_t focusType, Rect position)
{
    return KS_INTERNAL_CALL("KestrumEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2",
                            int32_t(int32_t, int32_t, Rect*))(hint, focusType, &position);
}

int32_t GUIUtility::get_hotControl()
{
    return KS_INTERNAL_CALL("KestrumEngine.GUIUtility::Internal_GetHotControl", int32_t())();
}

void GUIUtility::set_hotControl(int32_t controlID)
{
    KS_INTERNAL_CALL("KestrumEngine.GUIUtility::Internal_SetHotControl", void(int32_t))(controlID);
}

int32_t GUIUtility::get_keyboardControl()
{
    return KS_INTERNAL_CALL("KestrumEngine.GUIUtility::get_keyboardControl", int32_t())();
}

void GUIUtility::set_keyboardControl(int32_t controlID)
{
    KS_INTERNAL_CALL("KestrumEngine.GUIUtility::set_keyboardControl", void(int32_t))(controlID);
}

float GUIUtility::get_pixelsPerPoint()
{
    return KS_INTERNAL_CALL("KestrumEngine.GUIUtility::Internal_GetPixelsPerPoint", float())();
}

corvane::String* GUIUtility::get_systemCopyBuffer()
{
    return KS_INTERNAL_CALL("KestrumEngine.GUIUtility::get_systemCopyBuffer()", corvane::String * ())();
}

void GUIUtility::set_systemCopyBuffer(corvane::String* text)
{
    KS_INTERNAL_CALL("KestrumEngine.GUIUtility::set_systemCopyBuffer(System.String)", void(corvane::String*))(text);
}

void GUIUtility::set_textFieldInput(bool wanted)
{
    // The flag crosses to the engine as one byte, 0 or 1.
    KS_INTERNAL_CALL("KestrumEngine.GUIUtility::set_textFieldInput", void(uint8_t))(wanted ? 1 : 0);
}

GUISkin* GUIUtility::GetDefaultSkin()
{
    // Depends on the mode that BeginGUI stored; before the first pass it is 0.
    return KS_INTERNAL_CALL("KestrumEngine.GUIUtility::Internal_GetDefaultSkin", GUISkin * (int32_t))(s_SkinMode);
}

void GUIUtility::Internal_ExitGUI()
{
    KS_INTERNAL_CALL("KestrumEngine.GUIUtility::Internal_ExitGUI", void())();
}

void GUIUtility::BeginGUI(int32_t skinMode, int32_t instanceID, int32_t layoutType)
{
    s_SkinMode = skinMode;
    s_OriginalID = instanceID;
    // s_SkinMode is already stored at this point, so a default skin asked for from here on belongs
    // to this pass.
    GUI::set_skin(nullptr);
    // Zero means a pass without automatic layout, and then no layout cache is chosen or started.
    if (layoutType != 0)
    {
        GUILayoutUtility::SelectLayoutCache(instanceID, false);
        GUILayoutUtility::Begin(instanceID);
    }
    // Cleared at the start so that a true value later means a control changed during this pass.
    GUI::set_changed(false);
}

void GUIUtility::EndGUI(int32_t layoutType)
{
    try
    {
        // Sizes are worked out on the Layout event alone. Type 1 and type 2 choose different
        // layout calls, and other values lay out nothing.
        if (corvane::Required(Event::get_current()).get_type() == Event::kLayout)
        {
            if (layoutType == 1)
                GUILayoutUtility::Layout();
            else if (layoutType == 2)
                GUILayoutUtility::LayoutToScreenSize();
        }
        // Code inside the pass may have chosen another cache, so the one for the pass's own ID is
        // selected again.
        GUILayoutUtility::SelectLayoutCache(s_OriginalID, false);
        GUIContent::ClearStaticCache();
    }
    catch (...)
    {
        // Together with the call after the block this does the work of a finally: the engine is
        // told once that the pass is over, whether or not something was raised, and the exception
        // still reaches the caller.
        Internal_ExitGUI();
        throw;
    }
    Internal_ExitGUI();
}

bool GUIUtility::EndGUIFromException(System::Exception* exception)
{
    if (exception == nullptr)
        return false;
    const corvane::Class& exitClass = GUIExitException::CorvaneStaticClass();
    // The exit exception may arrive wrapped in another one, so one level of inner exception is
    // looked at; deeper nesting is not found.
    System::Exception* inner = exception->get_InnerException();
    if (&exception->GetClass() != &exitClass && (inner == nullptr || &inner->GetClass() != &exitClass))
        return false;
    // An exception that left the pass also skipped EndGUI, so the engine is told here. When the
    // answer is false, this call is not made and the exception remains the caller's to deal with.
    Internal_ExitGUI();
    return true;
}

corvane::Object* GUIUtility::GetStateObject(System::Type* type, int32_t controlID)
{
    return GUIStateObjects::GetStateObject(type, controlID);
}

corvane::Object* GUIStateObjects::GetStateObject(System::Type* type, int32_t controlID)
{
    // The cache is made on first use and then serves every control.
    if (s_StateCache == nullptr)
        s_StateCache = StateCache::New();
    auto* cache = static_cast<StateCache*>(s_StateCache);
    const corvane::Class& wanted = *corvane::Required(type).GetDescribedClass();
    corvane::Object* found = nullptr;
    // The class must match exactly; a subclass does not count. If control 12 holds a SliderState
    // and a TextEditState is asked for, a new object takes its place and the drag data is lost.
    if (cache->TryGetValue(controlID, &found) && found != nullptr && &found->GetClass() == &wanted)
        return found;
    corvane::Object* made = corvane::NewObject(wanted);
    System::Exception* raised = nullptr;
    corvane::RunConstructor(made, &raised);
    // An exception from the constructor is raised before the object is stored, so the cache never
    // gets a half-built one and keeps its earlier entry.
    if (raised != nullptr)
        corvane::Raise(raised);
    cache->set_Item(controlID, made);
    return made;
}

int32_t GUITargetAttribute::GetGUITargetAttrValue(System::Type* klass, corvane::String* methodName)
{
    // Static methods are not found, because the flags ask for instance methods only.
    System::Reflection::MethodInfo* method = corvane::Required(klass).GetMethod(methodName, kInstanceMethods);
    if (method == nullptr)
        return -1;
    // True includes attributes inherited from an overridden method.
    corvane::Array<corvane::Object*>* attributes = method->GetCustomAttributes(true);
    if (attributes == nullptr)
        return -1;
    // The first attribute of exactly this class decides, and later ones are not looked at.
    for (corvane::Object* attribute : *attributes)
        if (attribute != nullptr && &attribute->GetClass() == &CorvaneStaticClass())
            return static_cast<GUITargetAttribute*>(attribute)->targetDisplays;
    return -1;
}

using corvane::kFieldPrivate;
using corvane::kFieldPublic;
using ControlIDWithHint = int32_t (*)(int32_t, int32_t);
using ControlIDWithRect = int32_t (*)(int32_t, int32_t, Rect);
using ControlIDOfFocus = int32_t (*)(int32_t);

// In the registrations below, GetControlID is overloaded and its name alone does not pick one
// function, so the casts through the three aliases choose each overload. A changed signature has
// to be changed in its alias too.
CORVANE_DEFINE_CLASS(GUIExitException, KestrumEngineAssembly, "KestrumEngine", "GUIExitException",
                     corvane::kClassPublic)
CORVANE_DEFINE_CLASS(GUITargetAttribute, KestrumEngineAssembly, "KestrumEngine", "GUITargetAttribute",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(targetDisplays, kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", &GUITargetAttribute::Construct),
                     CORVANE_METHOD(GetGUITargetAttrValue))
CORVANE_DEFINE_CLASS(GUIUtility, KestrumEngineAssembly, "KestrumEngine", "GUIUtility", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(s_SkinMode, kFieldPrivate), CORVANE_STATIC_FIELD(s_OriginalID, kFieldPrivate),
                     CORVANE_METHOD(CheckOnGUI), CORVANE_METHOD(Internal_GetGUIDepth),
                     CORVANE_METHOD_NAMED("GetControlID", static_cast<ControlIDWithHint>(&GUIUtility::GetControlID)),
                     CORVANE_METHOD_NAMED("GetControlID", static_cast<ControlIDWithRect>(&GUIUtility::GetControlID)),
                     CORVANE_METHOD_NAMED("GetControlID", static_cast<ControlIDOfFocus>(&GUIUtility::GetControlID)),
                     CORVANE_METHOD(get_hotControl), CORVANE_METHOD(set_hotControl),
                     CORVANE_METHOD(get_keyboardControl), CORVANE_METHOD(set_keyboardControl),
                     CORVANE_METHOD(get_pixelsPerPoint), CORVANE_METHOD(get_systemCopyBuffer),
                     CORVANE_METHOD(set_systemCopyBuffer), CORVANE_METHOD(set_textFieldInput),
                     CORVANE_METHOD(GetDefaultSkin), CORVANE_METHOD(BeginGUI), CORVANE_METHOD(EndGUI),
                     CORVANE_METHOD(EndGUIFromException), CORVANE_METHOD(GetStateObject))
CORVANE_DEFINE_CLASS(GUIStateObjects, KestrumEngineAssembly, "KestrumEngine", "GUIStateObjects",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(s_StateCache, kFieldPrivate), CORVANE_METHOD(GetStateObject))
}
