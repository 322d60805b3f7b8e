#include "ScriptAPI/Coroutines/AsyncOperation.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Bindings/FinalizerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Objects/Object.h"
#include "ScriptAPI/Resources/Resources.h"

namespace KestrumEngine
{
bool AsyncOperation::get_isDone()
{
    return KS_INTERNAL_CALL("KestrumEngine.AsyncOperation::get_isDone()", bool(AsyncOperation*))(this);
}

float AsyncOperation::get_progress()
{
    return KS_INTERNAL_CALL("KestrumEngine.AsyncOperation::get_progress()", float(AsyncOperation*))(this);
}

int32_t AsyncOperation::get_priority()
{
    return KS_INTERNAL_CALL("KestrumEngine.AsyncOperation::get_priority()", int32_t(AsyncOperation*))(this);
}

void AsyncOperation::set_priority(int32_t priority)
{
    KS_INTERNAL_CALL("KestrumEngine.AsyncOperation::set_priority(System.Int32)", void(AsyncOperation*, int32_t))
    (this, priority);
}

bool AsyncOperation::get_allowSceneActivation()
{
    return KS_INTERNAL_CALL("KestrumEngine.AsyncOperation::get_allowSceneActivation()", bool(AsyncOperation*))(this);
}

void AsyncOperation::set_allowSceneActivation(bool allow)
{
    KS_INTERNAL_CALL("KestrumEngine.AsyncOperation::set_allowSceneActivation(System.Boolean)",
                     void(AsyncOperation*, bool))
    (this, allow);
}

void AsyncOperation::InternalDestroy()
{
    KS_INTERNAL_CALL("KestrumEngine.AsyncOperation::InternalDestroy()", void(AsyncOperation*))(this);
}

void AsyncOperation::Finalize()
{
    FinalizeThenBase(*this, [this] { InternalDestroy(); });
}

KestrumEngine::Object* AssetBundleCreateRequest::get_assetBundle()
{
    return KS_INTERNAL_CALL("KestrumEngine.AssetBundleCreateRequest::get_assetBundle()",
                            KestrumEngine::Object * (AssetBundleCreateRequest*))(this);
}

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

corvane::ArrayBase* AssetBundleRequest::get_allAssets()
{
    return KS_INTERNAL_CALL("KestrumEngine.AssetBundleRequest::get_allAssets()",
                            corvane::ArrayBase * (AssetBundleRequest*))(this);
}

KestrumEngine::Object* ResourceRequest::get_asset()
{
    return Resources::Load(m_Path, m_Type);
}
}

using KestrumEngine::AsyncOperation;

CORVANE_DEFINE_CLASS(KestrumEngine::AsyncOperation, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "AsyncOperation", corvane::kClassPublic, CORVANE_FIELD(nativeOperation, corvane::kFieldPrivate),
                     corvane::WithReleaseFinalizer(), CORVANE_METHOD(get_isDone), CORVANE_METHOD(get_progress),
                     CORVANE_METHOD(get_priority), CORVANE_METHOD(set_priority),
                     CORVANE_METHOD(get_allowSceneActivation), CORVANE_METHOD(set_allowSceneActivation),
                     CORVANE_METHOD(InternalDestroy))
CORVANE_DEFINE_CLASS(KestrumEngine::AssetBundleCreateRequest, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "AssetBundleCreateRequest", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD(get_assetBundle), CORVANE_METHOD(DisableCompatibilityChecks))
CORVANE_DEFINE_CLASS(KestrumEngine::AssetBundleRequest, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "AssetBundleRequest", corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(get_asset),
                     CORVANE_METHOD(get_allAssets))
CORVANE_DEFINE_CLASS(KestrumEngine::ResourceRequest, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "ResourceRequest", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(m_Path, corvane::kFieldPrivate), CORVANE_FIELD(m_Type, corvane::kFieldPrivate),
                     CORVANE_METHOD(get_asset))
