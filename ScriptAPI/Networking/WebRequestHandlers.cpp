/*
 * Ties the script objects for a web request's download and upload sides to their engine handlers
 * through internal calls. A buffer handler is allocated first and then has its engine side
 * created; release goes through InternalDestroy, reached from either Dispose or the finaliser.
 */
#include "ScriptAPI/Networking/WebRequestHandlers.h"

#include "Platform/Corvane/Collector.h"
#include "ScriptAPI/Bindings/FinalizerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine::Experimental::Networking
{
void DownloadHandler::InternalCreateString()
{
    // The text names the engine function and the type beside it gives its C++ signature, with the
    // object as an explicit first argument; the two must be changed together.
    KS_INTERNAL_CALL("KestrumEngine.Experimental.Networking.DownloadHandler::InternalCreateString()",
                     void(DownloadHandler*))
    (this);
}

void DownloadHandler::InternalDestroy()
{
    KS_INTERNAL_CALL("KestrumEngine.Experimental.Networking.DownloadHandler::InternalDestroy()", void(DownloadHandler*))
    (this);
}

void DownloadHandler::Dispose()
{
    // Destroyed before the finaliser is suppressed: if the destroy call raises, the finaliser
    // stays armed and can still release the handler.
    InternalDestroy();
    corvane::SuppressFinalize(this);
}

void DownloadHandler::Finalize()
{
    FinalizeThenBase(*this, [this] { InternalDestroy(); });
}

DownloadHandlerBuffer* DownloadHandlerBuffer::New()
{
    // NewObject gives the bare object; Construct then has the engine create its handler. An object
    // that skipped the second step would have no engine handler made for it.
    auto* made = static_cast<DownloadHandlerBuffer*>(corvane::NewObject(corvane::ClassOf<DownloadHandlerBuffer>()));
    made->Construct();
    return made;
}

void UploadHandler::InternalDestroy()
{
    KS_INTERNAL_CALL("KestrumEngine.Experimental.Networking.UploadHandler::InternalDestroy()", void(UploadHandler*))
    (this);
}

void UploadHandler::Dispose()
{
    InternalDestroy();
    corvane::SuppressFinalize(this);
}

void UploadHandler::Finalize()
{
    // The same release as Dispose, for an object that was dropped without it.
    FinalizeThenBase(*this, [this] { InternalDestroy(); });
}
}

using KestrumEngine::Experimental::Networking::DownloadHandler;
using KestrumEngine::Experimental::Networking::DownloadHandlerBuffer;
using KestrumEngine::Experimental::Networking::UploadHandler;

// Both base classes register a finaliser along with m_Ptr. The buffer class registers Construct as
// its ".ctor", so construction by that name runs the same engine call as New.
CORVANE_DEFINE_CLASS(DownloadHandler, KestrumEngine::KestrumEngineAssembly, "KestrumEngine.Experimental.Networking",
                     "DownloadHandler", corvane::kClassPublic, corvane::WithFinalizer(),
                     CORVANE_FIELD(m_Ptr, corvane::kFieldPrivate), CORVANE_METHOD(Dispose))
CORVANE_DEFINE_CLASS(DownloadHandlerBuffer, KestrumEngine::KestrumEngineAssembly,
                     "KestrumEngine.Experimental.Networking", "DownloadHandlerBuffer",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD_NAMED(".ctor", &DownloadHandlerBuffer::Construct))
CORVANE_DEFINE_CLASS(UploadHandler, KestrumEngine::KestrumEngineAssembly, "KestrumEngine.Experimental.Networking",
                     "UploadHandler", corvane::kClassPublic, corvane::WithFinalizer(),
                     CORVANE_FIELD(m_Ptr, corvane::kFieldPrivate), CORVANE_METHOD(Dispose))
