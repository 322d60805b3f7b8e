#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
class Transform;
}
class PathPlayer;

// An ordered list of path nodes; a path root that carries one takes its nodes from it.
class PathNodeList : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PathNodeList, KestrumEngine::CorvaneBehaviour)

    corvane::Array<KestrumEngine::Transform*>* nodes = nullptr;
};

// Drives the path player on its own object from the nodes under a root object: builds the keys,
// starts the motion and sends a message when a path played once ends.
class PathRig : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PathRig, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr int32_t kOrientationFromNodes = 0;
    static constexpr int32_t kOrientationAlongPath = 1;

    void Start();
    void SetRoot(KestrumEngine::GameObject* value);
    void Follow(bool rotations, bool scale);
    // The end callback: the end message, with the rig as its argument, to the end receiver when
    // it is alive, else to the rig's own object.
    void SendEndMessage();
    corvane::Array<KestrumEngine::Transform*>* get_Nodes() { return nodes; }

    KestrumEngine::GameObject* root = nullptr;
    float duration = 10.0f;
    int32_t orientation = kOrientationFromNodes;
    int32_t wrapMode = 0;
    bool useRotations = true;
    bool useScale = false;
    bool autoStart = true;
    bool autoClose = true;
    bool hideRoot = false;
    bool destroyRoot = true;
    corvane::String* endMessage = nullptr;
    KestrumEngine::GameObject* endReceiver = nullptr;
    PathPlayer* player = nullptr;
    corvane::Array<KestrumEngine::Transform*>* nodes = nullptr;

private:
    void Initialise();
    void CollectNodes();
    void BuildKeys();
};

// Scatters copies of a prefab over a fixed box in front of the camera when it starts.
class PrefabScatter : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PrefabScatter, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr float kHalfWidth = 0.65f;
    static constexpr float kHalfHeight = 1.5f;
    static constexpr float kDepth = 7.0f;

    void Start();

    KestrumEngine::Component* prefab = nullptr;
    int32_t count = 100;
};
