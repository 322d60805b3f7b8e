// The asset-bundle requests scripts wait for: the bundle a load produced.

#include "Bindings/NativeFamilies.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

namespace
{
AssetBundleLoadFromAsyncOperation& BundleLoadOf(ScriptingObjectPtr self)
{
    // The static_cast checks no type, so self must be a wrapper whose record really is a bundle
    // load. RequireNativeRecord is given the message for a missing record.
    return *static_cast<AssetBundleLoadFromAsyncOperation*>(RequireNativeRecord(self, kMissingRecordMessage));
}

ScriptingObjectPtr AssetBundleCreateRequest_get_assetBundle(ScriptingObjectPtr self)
{
    // 0 until the bundle is loaded, which gives null.
    return GetScriptingWrapperForInstanceID(BundleLoadOf(self).GetAssetBundleInstanceID());
}

void AssetBundleCreateRequest_DisableCompatibilityChecks(ScriptingObjectPtr self)
{
    BundleLoadOf(self).DisableCompatibilityChecks();
}

// Builds both the script name and the function name from the same two words:
// AssetBundleCreateRequest and get_assetBundle give
// "KestrumEngine.AssetBundleCreateRequest::get_assetBundle" and
// AssetBundleCreateRequest_get_assetBundle. A function that does not follow this pattern will not
// compile in the table.
#define NATIVE(type, name)                                                                                             \
    {                                                                                                                  \
        "KestrumEngine." #type "::" #name, reinterpret_cast<const void*>(&type##_##name)                               \
    }
const InternalCallEntry kAssetBundleRequestNatives[] = {
    NATIVE(AssetBundleCreateRequest, get_assetBundle),
    NATIVE(AssetBundleCreateRequest, DisableCompatibilityChecks),
};
#undef NATIVE
}

// The functions and the table are local to this source, so this is their one way out.
InternalCallFamily GetAssetBundleRequestNatives()
{
    return MakeInternalCallFamily(kAssetBundleRequestNatives);
}
