/*
 * Keeps a transfer handler alive by an atomic count and ties it to a script object through a
 * strong handle.
 */
#include "Runtime/Networking/WebRequest/ScriptBoundTransferHandler.h"

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"

ScriptBoundTransferHandler::~ScriptBoundTransferHandler()
{
    ScriptingGCHandleFree(m_ScriptObject);
}

void ScriptBoundTransferHandler::Retain()
{
    m_References.fetch_add(1, std::memory_order_relaxed);
}

void ScriptBoundTransferHandler::Release()
{
    // Acquire-release ordering lets the thread that destroys the handler see what other threads
    // wrote before their releases.
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) == 1)
        KS_DELETE(this, MemoryLabel::WebRequest);
}

void ScriptBoundTransferHandler::BindScriptObject(ScriptingObjectPtr object)
{
    if (m_ScriptObject != 0)
    {
        // Runs while the handle still resolves, so an override can reach the old object.
        OnDetachScriptObject();
        ScriptingGCHandleFree(m_ScriptObject);
        m_ScriptObject = 0;
    }
    if (object == nullptr)
        return;
    m_ScriptObject = ScriptingGCHandleNew(object, GCHandleKind::kNormal);
    OnAttachScriptObject();
}

ScriptingObjectPtr ScriptBoundTransferHandler::GetScriptObject() const
{
    return ScriptingGCHandleGetTarget(m_ScriptObject);
}
