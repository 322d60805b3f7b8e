#pragma once

#include "Runtime/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Managers/BehaviourList.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/ObjectModel/Scenes/Scene.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Transform;

namespace kestrum::test
{
// Starts the object model (EnsureObjectModelStarted), adds the test classes below to the class
// registry, assigns the message IDs, runs the classes' post-initialisations (active-object lists,
// update managers, message handlers) and finishes the message registration. Once per process.
void EnsureSceneGraphStarted();

// Everything the test classes record, in order ("awake Child 8", "deactivate Root 2",
// "changed Child 0x10b", "OnLevelWasLoaded Child 3"...), named by their game object's name.
std::vector<std::string>& SceneGraphEvents();
// The recorded events that start with the prefix.
std::vector<std::string> SceneGraphEventsStartingWith(const std::string& prefix);

// A component that records its awakes, deactivations and the transform and hierarchy messages it
// receives; hooks let a test act from inside those calls.
class RecordingComponent : public Kestrum::Component
{
public:
    typedef Kestrum::Component Super;
    static constexpr int32_t kClassID = 321;
    static constexpr char kClassName[] = "RecordingComponent";

    RecordingComponent(MemoryLabel label, ObjectCreationMode mode);
    ~RecordingComponent() override;

    void AwakeFromLoad(int32_t awakeMode) override;
    void Deactivate(int32_t reason) override;
    void PrepareForDestruction() override;
    int32_t GetDynamicClassID() const override;
    // Counts the queries; the component itself supports no masked message.
    uint32_t GetSupportedMessages() override;

    int supportedMessagesQueries = 0;

    // Called by every destructor, on whichever thread deletes the component.
    static std::atomic<void (*)(const RecordingComponent*)> destructorObserver;

    std::function<void(RecordingComponent&)> onPrepareForDestruction;
    std::function<void(RecordingComponent&, int32_t)> onAwake;
    std::function<void(RecordingComponent&, int32_t)> onDeactivate;
    std::function<void(RecordingComponent&, int32_t)> onTransformChanged;
    // After a recorded message without parameter ("OnPreRender"...); may destroy the component.
    std::function<void(RecordingComponent&, const char*)> onMessage;
};

// A behaviour with one update-manager node that records its calls; the hook runs inside Update.
class RecordingBehaviour : public Behaviour
{
public:
    typedef Behaviour Super;
    static constexpr int32_t kClassID = 322;
    static constexpr char kClassName[] = "RecordingBehaviour";

    RecordingBehaviour(MemoryLabel label, ObjectCreationMode mode);

    int32_t GetDynamicClassID() const override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    int32_t executionOrder = 0;
    std::string label;
    std::function<void(RecordingBehaviour&)> onUpdate;
    int addCount = 0;
    int removeCount = 0;

protected:
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    BehaviourListNode m_UpdateNode;
};

// A component registered as a script behaviour (class 114 is its registered base) with two
// serialized fields: a reference and a number.
class TestScriptBehaviour : public Kestrum::Component
{
public:
    typedef Kestrum::Component Super;
    static constexpr int32_t kClassID = 323;
    static constexpr char kClassName[] = "TestScriptBehaviour";

    TestScriptBehaviour(MemoryLabel label, ObjectCreationMode mode);
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    PPtr<Object> target;
    int32_t value = 0;
};

// The fixture of a scene-graph test: the scene graph is started and the recorded events emptied
// before it; every root in m_Roots is destroyed with its hierarchy after it.
class SceneGraphTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::vector<Kestrum::GameObject*> m_Roots;
};

// A new game object with a Transform, named, awoken as created from code and activated when asked.
Kestrum::GameObject* NewGameObject(const char* name, bool active = true);
// A new component of the class (Reset, then attached through AddComponentInternal).
Kestrum::Component* AddNewComponent(Kestrum::GameObject& gameObject, int32_t classID);
template<class T>
T* AddNewComponent(Kestrum::GameObject& gameObject)
{
    return static_cast<T*>(AddNewComponent(gameObject, T::kClassID));
}
Transform& TransformOf(Kestrum::GameObject& gameObject);
// Deletes the game object, its components and its whole subtree.
void DestroyHierarchy(Kestrum::GameObject* gameObject);

// A scene manager for tests: owns its scenes, answers the most recent and the active one, and is the
// installed scene-root provider while it lives.
class TestSceneManager : public SceneRootProvider
{
public:
    TestSceneManager();
    ~TestSceneManager() override;

    Scene& AddScene();
    void SetActive(Scene* scene) { m_Active = scene; }

    Scene* GetMostRecentlyAddedScene() override;
    Scene* GetActiveScene() override;

private:
    std::vector<std::unique_ptr<Scene>> m_Scenes;
    Scene* m_Active = nullptr;
};

// Installs, while it lives (the previous one back afterwards), an add operation that creates a component unchecked: produced, reset,
// attached, transforms merged as the add operation does, awoken as created from code.
class ScopedTestAddComponent
{
public:
    ScopedTestAddComponent();
    ~ScopedTestAddComponent();
    ScopedTestAddComponent(const ScopedTestAddComponent&) = delete;
    ScopedTestAddComponent& operator=(const ScopedTestAddComponent&) = delete;

    static int callCount;

private:
    Kestrum::AddComponentFunction m_Previous;
};

// Records every logged entry (message, mode bits, instance ID) while it lives; console output is
// captured and kept quiet.
class LogRecorder
{
public:
    struct Entry
    {
        std::string message;
        int32_t mode;
        int32_t instanceID;
    };

    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    const std::vector<Entry>& Entries() const;
    // Entries whose message contains the text.
    int Count(const std::string& text) const;
    // The messages in order.
    std::vector<std::string> Messages() const;
    void Clear();

private:
    ConsoleCapture m_Console;
};
}
