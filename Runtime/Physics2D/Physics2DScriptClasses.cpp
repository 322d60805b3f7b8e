/*
 * Looks up the script classes the 2D layer needs and turns engine hits into script values. One
 * static pointer holds the class table; the build and clean-up functions are handed to the class
 * table registry, and the getter asks it for a built table before returning the pointer. The array
 * conversion takes its element class from that table and fills each element through the single-hit
 * conversion.
 */
#include "Runtime/Physics2D/Physics2DScriptClasses.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/RaycastHit2D.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/ClassTables/ScriptingClassTableRegistry.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

namespace
{
constexpr char kEngineAssembly[] = "KestrumEngine.dll";
constexpr char kEngineNamespace[] = "KestrumEngine";

Physics2DScriptClasses* s_Physics2DClasses = nullptr;

// Equal sizes do not prove equal field order, so a change to either struct has to be matched in
// the other.
static_assert(sizeof(ScriptingRaycastHit2D) == sizeof(RaycastHit2D), "one layout on both sides");

void CleanupPhysics2DScriptClasses()
{
    KS_DELETE(s_Physics2DClasses, MemoryLabel::ScriptManager);
    s_Physics2DClasses = nullptr;
}

void BuildPhysics2DScriptClasses()
{
    Physics2DScriptClasses* classes = KS_NEW(Physics2DScriptClasses, MemoryLabel::ScriptManager)();
    classes->collision2D = GetScriptingClassOrLog(kEngineAssembly, kEngineNamespace, "Collision2D");
    classes->contactPoint2D = FindScriptingClass(kEngineAssembly, kEngineNamespace, "ContactPoint2D");
    classes->raycastHit2D = FindScriptingClass(kEngineAssembly, kEngineNamespace, "RaycastHit2D");
    // This frees the previous table and nulls the pointer, so it has to come before the
    // assignment; the other way round it would delete the new table.
    CleanupPhysics2DScriptClasses();
    s_Physics2DClasses = classes;
}
}

const Physics2DScriptClasses* GetPhysics2DScriptClasses()
{
    static ScriptingClassTableSlot slot{&BuildPhysics2DScriptClasses, &CleanupPhysics2DScriptClasses};
    EnsureScriptingClassTableBuilt(s_Physics2DClasses != nullptr, slot);
    // The pointer is read only now because the call above may just have built the table.
    return s_Physics2DClasses;
}

ScriptingArrayPtr ConvertRaycastHits2DToScripting(const RaycastHit2D* hits, size_t count)
{
    const Physics2DScriptClasses* classes = GetPhysics2DScriptClasses();
    if (classes == nullptr || classes->raycastHit2D == nullptr)
        return nullptr;
    ScriptingArrayPtr result = ScriptingArrayNew(classes->raycastHit2D, static_cast<int64_t>(count));
    for (size_t index = 0; index < count; ++index)
        *static_cast<ScriptingRaycastHit2D*>(ScriptingArrayElementAddress(
            result, index, sizeof(ScriptingRaycastHit2D))) = ConvertRaycastHit2DToScripting(hits[index]);
    return result;
}

ScriptingRaycastHit2D ConvertRaycastHit2DToScripting(const RaycastHit2D& hit)
{
    // The values follow the field order of the struct. Neighbours share a type, so swapping point
    // and normal, or distance and fraction, would still compile.
    return ScriptingRaycastHit2D{hit.centroid, hit.point,    hit.normal,
                                 hit.distance, hit.fraction, GetScriptingWrapper(hit.collider)};
}
