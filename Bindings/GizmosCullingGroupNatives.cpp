/*
 * Answers two gizmo calls with functions that do nothing, and deletes the native record of a
 * culling group. Disposal and the finalizer both end in the same deletion; the finalizer logs an
 * error first. The table at the end ties each function to its script name.
 */
#include "Bindings/NativeFamilies.h"
#include "Bindings/NativeRecords.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Rendering/CullingGroup.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

// The script API's Gizmos, inert in the player, and the disposal of culling groups.
namespace
{
void Gizmos_INTERNAL_CALL_DrawLine(const Vector3f*, const Vector3f*) {}

void Gizmos_INTERNAL_set_color(const ColorRGBAf*) {}

void CullingGroup_Dispose(ScriptingObjectPtr self)
{
    DeleteNativeRecord<CullingGroup>(self, MemoryLabel::Culling);
}

// The script finalizer found a group that script code never disposed.
void CullingGroup_FinalizerFailure(ScriptingObjectPtr self)
{
    ErrorString("Culling group was not disposed. You have to call Dispose explicitly from the main thread. This will "
                "likely result in a crash.");
    CullingGroup_Dispose(self);
}

// The cast to a plain pointer drops the signature, so the compiler cannot check an entry against
// its script declaration; change both together.
const InternalCallEntry kGizmosCullingGroupNatives[] = {
    {"KestrumEngine.Gizmos::INTERNAL_CALL_DrawLine", reinterpret_cast<const void*>(&Gizmos_INTERNAL_CALL_DrawLine)},
    {"KestrumEngine.Gizmos::INTERNAL_set_color", reinterpret_cast<const void*>(&Gizmos_INTERNAL_set_color)},
    {"KestrumEngine.CullingGroup::Dispose", reinterpret_cast<const void*>(&CullingGroup_Dispose)},
    {"KestrumEngine.CullingGroup::FinalizerFailure", reinterpret_cast<const void*>(&CullingGroup_FinalizerFailure)},
};
}

InternalCallFamily GetGizmosCullingGroupNatives()
{
    return MakeInternalCallFamily(kGizmosCullingGroupNatives);
}
