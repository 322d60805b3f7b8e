#include "Bindings/NativeFamilies.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Rendering/GUI/GUIElement.h"
#include "Runtime/Rendering/GUI/GUILayer.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

// The script API's GUI layer hit test: the element under a screen point (its z is ignored).
namespace
{
ScriptingObjectPtr HitTest(ScriptingObjectPtr self, const Vector3f* position)
{
    GUIElement* element = RequireNativeObject<GUILayer>(self)->HitTest(position->x, position->y);
    return element != nullptr ? GetScriptingWrapperForInstanceID(element->GetInstanceID()) : nullptr;
}

const InternalCallEntry kGUILayerNatives[] = {
    {"KestrumEngine.GUILayer::INTERNAL_CALL_HitTest", reinterpret_cast<const void*>(&HitTest)},
};
}

InternalCallFamily GetGUILayerNatives()
{
    return MakeInternalCallFamily(kGUILayerNatives);
}
