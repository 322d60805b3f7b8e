/*
 * Forwards the results of the two asset bundle operations to engine functions named by signature
 * text. Neither request stores a result here: each getter passes the request itself and asks the
 * engine again at every read.
 */
#include "ScriptAPI/Resources/AssetBundleRequests.h"

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Objects/Object.h"

namespace KestrumEngine
{
KestrumEngine::Object* AssetBundleCreateRequest::get_assetBundle()
{
    return KS_INTERNAL_CALL("KestrumEngine.AssetBundleCreateRequest::get_assetBundle()",
                            KestrumEngine::Object * (AssetBundleCreateRequest*))(this);
}

// Acts on this one request, since the request is the call's only argument.
void AssetBundleCreateRequest::DisableCompatibilityChecks()
{
    KS_INTERNAL_CALL("KestrumEngine.AssetBundleCreateRequest::DisableCompatibilityChecks()",
                     void(AssetBundleCreateRequest*))
    (this);
}

KestrumEngine::Object* AssetBundleRequest::get_asset()
{
    return KS_INTERNAL_CALL("KestrumEngine.AssetBundleRequest::get_asset()",
                            KestrumEngine::Object * (AssetBundleRequest*))(this);
}

// Returned as the untyped array base, so a caller has to establish the element type before reading
// elements.
corvane::ArrayBase* AssetBundleRequest::get_allAssets()
{
    return KS_INTERNAL_CALL("KestrumEngine.AssetBundleRequest::get_allAssets()",
                            corvane::ArrayBase * (AssetBundleRequest*))(this);
}
}

// These definitions stand outside the namespace, hence the qualified names. A method left out of
// the list is not registered with its class.
CORVANE_DEFINE_CLASS(KestrumEngine::AssetBundleCreateRequest, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "AssetBundleCreateRequest", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD(get_assetBundle), CORVANE_METHOD(DisableCompatibilityChecks))
CORVANE_DEFINE_CLASS(KestrumEngine::AssetBundleRequest, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "AssetBundleRequest", corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(get_asset),
                     CORVANE_METHOD(get_allAssets))
