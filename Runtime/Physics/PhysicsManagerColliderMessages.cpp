/*
 * Queues mesh collider messages on a linked list and later drains it into the error log; the list
 * links the callers' own message objects and makes no copies.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/Physics/CollisionMeshData.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Rendering/Mesh/Mesh.h"

#include <string>

void PhysicsManager::DeferMeshColliderMessage(MeshColliderMessage& message)
{
    if (!message.node.IsInList())
        m_DeferredColliderMessages.push_back(message.node);
}

void PhysicsManager::LogDeferredColliderMessages()
{
    while (!m_DeferredColliderMessages.empty())
    {
        MeshColliderMessage& message = *m_DeferredColliderMessages.begin()->GetData();
        // Unlinked before logging, so the loop ends and the same message can be deferred again.
        message.node.RemoveFromList();
        std::string text = message.text + " ";
        int32_t context = 0;
        // Without a collider the text is logged alone, with context 0.
        if (MeshCollider* collider = message.collider)
        {
            context = collider->GetInstanceID();
            text += FormatHierarchyPathForMessage(collider).c_str();
            if (Mesh* mesh = PPtr<Mesh>(collider->GetSharedMeshInstanceID()).Deref())
                text += ", " + FormatMeshAssetText(*mesh);
        }
        ErrorString(text.c_str(), context);
    }
}
