#pragma once

#include "Runtime/CoreServices/Containers/LinkedList.h"

class Transform;

// A scene of the running game, as far as the transform hierarchy links into it: the list of the
// scene's root transforms. Each root keeps its list node and a pointer to its scene (Transform.h).
// The runtime scene manager owns the scene records.
class Scene
{
public:
    Scene() = default;
    // The roots still linked are detached; their scene pointers are left as they are.
    ~Scene() { DetachAllRoots(); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Appends a transform that is not linked into a scene yet and points it at this scene; a
    // transform that is already linked is left unchanged.
    void AddRootTransform(Transform& transform);
    // Unlinks every root transform.
    void DetachAllRoots() { m_RootTransforms.clear(); }
    List<Transform>& GetRootTransforms() { return m_RootTransforms; }

private:
    List<Transform> m_RootTransforms;
};

// Unlinks the transform from its scene's root list when it is linked.
void RemoveRootTransform(Transform& transform);

// What the transform hierarchy asks of the runtime scene manager: which scene a new root joins. The
// scene manager installs itself with SetSceneRootProvider when it is created and removes itself
// (null) when it is destroyed; while none is installed no root is linked into a scene.
class SceneRootProvider
{
public:
    virtual ~SceneRootProvider() = default;
    // Where loaded roots go: the most recently added scene (the last of the scene list), else the
    // active scene; null when there is neither.
    virtual Scene* GetMostRecentlyAddedScene() = 0;
    // Where a transform made a root at run time goes: the active scene, else the most recently
    // added scene; null when there is neither.
    virtual Scene* GetActiveScene() = 0;
};

void SetSceneRootProvider(SceneRootProvider* provider);
SceneRootProvider* GetSceneRootProvider();
