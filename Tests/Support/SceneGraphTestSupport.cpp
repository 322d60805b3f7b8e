/*
 * Builds small scene graphs for tests and turns what happens in them into lines of text that a
 * test can compare. EnsureSceneGraphStarted registers the test classes once per process; after
 * that, NewGameObject and AddNewComponent produce objects through the class registry, while
 * message handlers and overridden callbacks append to the list behind SceneGraphEvents.
 * SceneGraphTest empties that list before a test and destroys the listed roots after it. The
 * scoped types install a process-wide hook or provider in their constructor and replace it in
 * their destructor. Log entries go to a second static list.
 */
#include "Tests/Support/SceneGraphTestSupport.h"

#include "Runtime/CoreServices/Logging/Format.h"
#include "Runtime/CoreServices/Logging/LogPreprocessHook.h"
#include "Runtime/CoreServices/Modules/ModuleCallbacks.h"
#include "Runtime/ObjectModel/GameObjects/ScriptComponentServices.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/BehaviourManager.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Player/BuildModuleList.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Tests/Support/ObjectModelTestSupport.h"

using Kestrum::Component;
using Kestrum::GameObject;

namespace kestrum::test
{
namespace
{
// Falls back to a placeholder for a component without a game object, so an event from an
// unattached component can still be recorded.
std::string NameOf(const Component& component)
{
    const GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetName() : "<detached>";
}

void Record(const std::string& event)
{
    SceneGraphEvents().push_back(event);
}

// The cast is unchecked, so this handler may be registered only under RecordingComponent's class
// ID. A mask of 267 on a game object named Child is recorded as "changed Child 0x10b", and the
// hook then gets the same mask as a number.
void OnTransformChangedHandler(Object* receiver, int32_t, MessageData* data)
{
    RecordingComponent& component = *static_cast<RecordingComponent*>(receiver);
    const int32_t mask = static_cast<int32_t>(data->value.integerValue);
    Record(Format("changed %s 0x%x", NameOf(component).c_str(), mask));
    if (component.onTransformChanged)
        component.onTransformChanged(component, mask);
}

void OnLevelWasLoadedHandler(Object* receiver, int32_t, MessageData* data)
{
    Record(Format("OnLevelWasLoaded %s %d", NameOf(*static_cast<Component*>(receiver)).c_str(),
                  static_cast<int32_t>(data->value.integerValue)));
}

void OnApplicationFocusHandler(Object* receiver, int32_t, MessageData* data)
{
    // The flag is written as a digit: true ends the event in 1, false in 0.
    Record(Format("OnApplicationFocus %s %d", NameOf(*static_cast<Component*>(receiver)).c_str(),
                  data->value.boolValue ? 1 : 0));
}

// "OnParticleCollision <receiver> <the game object it collided with>".
void OnParticleCollisionHandler(Object* receiver, int32_t, MessageData* data)
{
    RecordingComponent& component = *static_cast<RecordingComponent*>(receiver);
    const auto* other = data != nullptr ? static_cast<const GameObject*>(data->value.pointerValue) : nullptr;
    Record(std::string(kOnParticleCollision.name) + " " + NameOf(component) + " " +
           (other != nullptr ? other->GetName() : "<none>"));
    if (component.onMessage)
        component.onMessage(component, kOnParticleCollision.name);
}

void OnAnimatorIKHandler(Object* receiver, int32_t, MessageData* data)
{
    RecordingComponent& component = *static_cast<RecordingComponent*>(receiver);
    // The integer comes before the name here, the reverse of RecordIntegerMessage, so a prefix
    // search narrows by argument first and by receiver second.
    Record(Format("OnAnimatorIK %d %s", static_cast<int>(data->value.integerValue), NameOf(component).c_str()));
    if (component.onMessage)
        component.onMessage(component, kOnAnimatorIK.name);
}

// The message is a template argument, so each instantiation is a plain function that knows its
// message name without reading its arguments. RecordMessage<&kOnPreRender> on a game object named
// Child records "OnPreRender Child".
template<const MessageIdentifier* Message>
void RecordMessage(Object* receiver, int32_t, MessageData*)
{
    RecordingComponent& component = *static_cast<RecordingComponent*>(receiver);
    Record(std::string(Message->name) + " " + NameOf(component));
    // The hook stays the last step because it may destroy the component; nothing after it may
    // touch the receiver.
    if (component.onMessage)
        component.onMessage(component, Message->name);
}

// "<message> <receiver> <integer argument>".
template<const MessageIdentifier* Message>
void RecordIntegerMessage(Object* receiver, int32_t, MessageData* data)
{
    Record(Format("%s %s %d", Message->name, NameOf(*static_cast<Component*>(receiver)).c_str(),
                  static_cast<int32_t>(data->value.integerValue)));
}

// The last argument of each registration has to agree with what the handler reads: handlers that
// use value.integerValue are registered with the integer type, the focus handler with the bool
// type, and RecordMessage, which ignores its data, with 0.
void RegisterRecordingComponentMessages()
{
    const int32_t classID = RecordingComponent::kClassID;
    RegisterMessageHandler(classID, kOnFailedToConnect, &RecordIntegerMessage<&kOnFailedToConnect>,
                           kIntegerMessageParameter);
    RegisterMessageHandler(classID, kOnDisconnectedFromServer, &RecordIntegerMessage<&kOnDisconnectedFromServer>,
                           kIntegerMessageParameter);
    RegisterMessageHandler(classID, kOnServerInitialized, &RecordIntegerMessage<&kOnServerInitialized>,
                           kIntegerMessageParameter);
    RegisterMessageHandler(classID, kOnMasterServerEvent, &RecordIntegerMessage<&kOnMasterServerEvent>,
                           kIntegerMessageParameter);
    RegisterMessageHandler(classID, kOnFailedToConnectToMasterServer,
                           &RecordIntegerMessage<&kOnFailedToConnectToMasterServer>, kIntegerMessageParameter);
    RegisterMessageHandler(classID, kOnDisconnectedFromMasterServer,
                           &RecordIntegerMessage<&kOnDisconnectedFromMasterServer>, kIntegerMessageParameter);
    RegisterMessageHandler(classID, kOnTransformChanged, &OnTransformChangedHandler, kIntegerMessageParameter);
    RegisterMessageHandler(classID, kOnTransformParentChanged, &RecordMessage<&kOnTransformParentChanged>, 0);
    RegisterMessageHandler(classID, kOnBeforeTransformParentChanged, &RecordMessage<&kOnBeforeTransformParentChanged>,
                           0);
    RegisterMessageHandler(classID, kOnTransformChildrenChanged, &RecordMessage<&kOnTransformChildrenChanged>, 0);
    RegisterMessageHandler(classID, kOnLayersChanged, &RecordMessage<&kOnLayersChanged>, 0);
    RegisterMessageHandler(classID, kOnDidRemoveComponent, &RecordMessage<&kOnDidRemoveComponent>, 0);
    RegisterMessageHandler(classID, kOnRectTransformDimensionsChange, &RecordMessage<&kOnRectTransformDimensionsChange>,
                           0);
    RegisterMessageHandler(classID, kOnRectTransformRemoved, &RecordMessage<&kOnRectTransformRemoved>, 0);
    RegisterMessageHandler(classID, kOnCanvasGroupChanged, &RecordMessage<&kOnCanvasGroupChanged>, 0);
    RegisterMessageHandler(classID, kOnCanvasHierarchyChanged, &RecordMessage<&kOnCanvasHierarchyChanged>, 0);
    RegisterMessageHandler(classID, kOnDidModifyMotion, &RecordMessage<&kOnDidModifyMotion>, 0);
    RegisterMessageHandler(classID, kOnDidDeleteMotion, &RecordMessage<&kOnDidDeleteMotion>, 0);
    RegisterMessageHandler(classID, kOnDidModifyAnimatorController, &RecordMessage<&kOnDidModifyAnimatorController>, 0);
    RegisterMessageHandler(classID, kOnDidModifyAvatar, &RecordMessage<&kOnDidModifyAvatar>, 0);
    RegisterMessageHandler(classID, kOnLevelWasLoaded, &OnLevelWasLoadedHandler, kIntegerMessageParameter);
    RegisterMessageHandler(classID, kOnRectTransformDimensionsChange, &RecordMessage<&kOnRectTransformDimensionsChange>,
                           0);
    RegisterMessageHandler(classID, kOnApplicationFocus, &OnApplicationFocusHandler, kBoolMessageParameter);
    RegisterMessageHandler(classID, kOnApplicationQuit, &RecordMessage<&kOnApplicationQuit>, 0);
    RegisterMessageHandler(classID, kOnBecameVisible, &RecordMessage<&kOnBecameVisible>, 0);
    RegisterMessageHandler(classID, kOnBecameInvisible, &RecordMessage<&kOnBecameInvisible>, 0);
    RegisterMessageHandler(classID, kOnPreCull, &RecordMessage<&kOnPreCull>, 0);
    RegisterMessageHandler(classID, kOnPreRender, &RecordMessage<&kOnPreRender>, 0);
    RegisterMessageHandler(classID, kOnPostRender, &RecordMessage<&kOnPostRender>, 0);
    RegisterMessageHandler(classID, kOnParticleCollision, &OnParticleCollisionHandler,
                           kOnParticleCollision.parameterType);
    RegisterMessageHandler(classID, kOnAnimatorMove, &RecordMessage<&kOnAnimatorMove>, 0);
    RegisterMessageHandler(classID, kOnAnimatorIK, &OnAnimatorIKHandler, kIntegerMessageParameter);
}

// Log entries of the recorder that is alive.
std::vector<LogRecorder::Entry>& RecordedLogEntries()
{
    // Static because the log hook is a free function and has no recorder object to write to.
    static std::vector<LogRecorder::Entry> entries;
    return entries;
}

// Matches the hook's signature but leaves every reference argument unchanged. The message is
// copied into the entry, so it stays readable after the logging call returns.
void RecordLogEntry(const std::string& message, std::string&, std::string&, int32_t, std::string&, int32_t&,
                    int32_t mode, int32_t instanceID)
{
    RecordedLogEntries().push_back(LogRecorder::Entry{message, mode, instanceID});
}

// Follows the order reset, attach, merge, awake. Returns null when the registry produces no
// object, and the game object is then left as it was.
Component* AddUnchecked(GameObject& gameObject, int32_t classID, ScriptingClassPtr, CoreString*)
{
    // Counted before the object is produced, so an attempt that ends in null counts too.
    ++ScopedTestAddComponent::callCount;
    Object* object = ClassRegistry::Produce(classID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    Component* component = static_cast<Component*>(object);
    component->Reset();
    gameObject.AddComponentInternal(component);
    // Transform's own class ID asks for the plain transform to be preferred, a class derived from
    // it for the rect transform. Components of other classes skip the merge.
    if (ClassRegistry::IsDerivedFrom(classID, Transform::kClassID))
        gameObject.MergeDuplicateTransforms(classID == Transform::kClassID
                                                ? Kestrum::TransformMergePreference::kPlainTransform
                                                : Kestrum::TransformMergePreference::kRectTransform,
                                            Kestrum::PersistentTransformMerge::kMerge);
    // Comes last so that awake code finds the component attached and the transforms merged.
    // AddNewComponent leaves this step out.
    component->AwakeFromLoad(4);
    return component;
}
}

int ScopedTestAddComponent::callCount = 0;

// Registered under the script behaviour class, which is not its C++ base.
void RegisterTestScriptBehaviour()
{
    // The registry will report this class as derived from the script behaviour class, but the
    // object is only a Component in C++, so a derivation test on class IDs does not justify a cast
    // to the script behaviour's own type.
    ClassRegistry::RegisterClass(TestScriptBehaviour::kClassID, kCorvaneBehaviourClassID,
                                 TestScriptBehaviour::kClassName, static_cast<int32_t>(sizeof(TestScriptBehaviour)),
                                 &ProduceObjectOfClass<TestScriptBehaviour>, false);
}

void EnsureSceneGraphStarted()
{
    // The initialiser of a function-local static runs once, even when several threads arrive
    // together; later calls find it done and return at once.
    static const bool started = [] {
        EnsureObjectModelStarted();
        ClassRegistry::DeclareClass(RecordingComponent::kClassID, &RegisterClassFromType<RecordingComponent>,
                                    &RegisterRecordingComponentMessages, nullptr, nullptr);
        ClassRegistry::DeclareClass(RecordingBehaviour::kClassID, &RegisterClassFromType<RecordingBehaviour>, nullptr,
                                    nullptr, nullptr);
        ClassRegistry::DeclareClass(TestScriptBehaviour::kClassID, &RegisterTestScriptBehaviour, nullptr, nullptr,
                                    nullptr);
        // Nothing in the player places a cloth; tests make them through this registration.
        ClassRegistry::DeclareClass(Cloth::kClassID, &RegisterClassFromType<Cloth>, nullptr, nullptr, nullptr);
        // Registers the classes declared above and rebuilds the derivation bits.
        ClassRegistry::Initialize();
        // Has to precede the post-initialise callbacks, since those register message handlers.
        // FinishMessageRegistration comes after them for the same reason: the handlers must be in
        // place by then.
        MessageHandler::Initialize();
        // As at engine start-up: the modules first, then the classes, whose start-up may use them.
        ModuleCallbacks& modules = GetModuleCallbacks();
        ModuleCallbacks::RunInitializeOnce(modules, &RegisterAllModules);
        modules.initialize.Invoke();
        ClassRegistry::CallPostInitializeCallbacks();
        FinishMessageRegistration();
        return true;
    }();
    (void)started;
}

void SceneGraphTest::SetUp()
{
    // The event list is shared by the whole process and can still hold what the previous test's
    // teardown recorded, so it is emptied here and not only after a test.
    EnsureSceneGraphStarted();
    SceneGraphEvents().clear();
}

// Each entry must still be alive and appear once, and no entry may sit below another. With Root
// and its child Child both listed, destroying Root would leave a dangling pointer for Child. Null
// entries are skipped by DestroyHierarchy.
void SceneGraphTest::TearDown()
{
    for (GameObject* root : m_Roots)
        DestroyHierarchy(root);
}

std::vector<std::string>& SceneGraphEvents()
{
    static std::vector<std::string> events;
    return events;
}

std::vector<std::string> SceneGraphEventsStartingWith(const std::string& prefix)
{
    std::vector<std::string> result;
    for (const std::string& event : SceneGraphEvents())
    {
        // An event shorter than the prefix compares unequal, and an empty prefix matches every
        // event. The prefix "awake" selects "awake Child 8" but not "deactivate Child 2".
        if (event.compare(0, prefix.size(), prefix) == 0)
            result.push_back(event);
    }
    return result;
}

std::atomic<void (*)(const RecordingComponent*)> RecordingComponent::destructorObserver{nullptr};

RecordingComponent::RecordingComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

RecordingComponent::~RecordingComponent()
{
    // Loaded once into a local, so the null test and the call use the same pointer even if another
    // thread changes the observer in between. The component's members are still intact in the
    // destructor body, so the observer can read them.
    if (void (*observer)(const RecordingComponent*) = destructorObserver.load(std::memory_order_acquire))
        observer(this);
}

void RecordingComponent::PrepareForDestruction()
{
    // The base class goes first, so the hook acts on a component whose base preparation is
    // complete.
    Component::PrepareForDestruction();
    if (onPrepareForDestruction)
        onPrepareForDestruction(*this);
}

// The event is recorded between the base awake and the hook, so whatever the hook triggers appears
// after this component's own awake line.
void RecordingComponent::AwakeFromLoad(int32_t awakeMode)
{
    Component::AwakeFromLoad(awakeMode);
    Record(Format("awake %s %d", NameOf(*this).c_str(), awakeMode));
    if (onAwake)
        onAwake(*this, awakeMode);
}

// Keeps the same order as AwakeFromLoad: base class, event, hook. Events caused by the hook
// therefore follow the deactivate line.
void RecordingComponent::Deactivate(int32_t reason)
{
    Component::Deactivate(reason);
    Record(Format("deactivate %s %d", NameOf(*this).c_str(), reason));
    if (onDeactivate)
        onDeactivate(*this, reason);
}

int32_t RecordingComponent::GetDynamicClassID() const
{
    return kClassID;
}

uint32_t RecordingComponent::GetSupportedMessages()
{
    ++supportedMessagesQueries;
    return Component::GetSupportedMessages();
}

TestScriptBehaviour::TestScriptBehaviour(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

int32_t TestScriptBehaviour::GetDynamicClassID() const
{
    return kClassID;
}

// Base fields go first, then target and value. This order and the two names describe the
// serialized fields, so data written with one arrangement expects the same one when read.
template<class TransferFunction>
void TestScriptBehaviour::Transfer(TransferFunction& transfer)
{
    Component::template Transfer<TransferFunction>(transfer);
    transfer.Transfer(target, "target");
    transfer.Transfer(value, "value");
}

IMPLEMENT_OBJECT_TRANSFER(TestScriptBehaviour)

RecordingBehaviour::RecordingBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode),
      m_UpdateNode(this)
{
}

int32_t RecordingBehaviour::GetDynamicClassID() const
{
    return kClassID;
}

// Uses the label set by the test, not the game object's name. Without a label the event is just
// "update " with nothing after the space.
void RecordingBehaviour::Update()
{
    Record("update " + label);
    if (onUpdate)
        onUpdate(*this);
}

void RecordingBehaviour::FixedUpdate()
{
    Record("fixed " + label);
}

void RecordingBehaviour::LateUpdate()
{
    Record("late " + label);
}

// executionOrder is read at this moment, so a test has to set it before the behaviour is added.
void RecordingBehaviour::AddToManager()
{
    ++addCount;
    GetBehaviourManager()->EnqueueBehaviour(m_UpdateNode, executionOrder);
}

// The counter counts calls, whether or not the node was in a list at the time.
void RecordingBehaviour::RemoveFromManager()
{
    ++removeCount;
    m_UpdateNode.RemoveFromList();
}

// The name and the Transform are in place before activation, so events recorded while activating
// carry the right name. The Transform is attached without an AwakeFromLoad call of its own here.
// With active false the object is returned without being activated.
GameObject* NewGameObject(const char* name, bool active)
{
    GameObject* gameObject = static_cast<GameObject*>(
        ClassRegistry::Produce(GameObject::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    gameObject->Reset();
    gameObject->SetName(name);
    gameObject->AwakeFromLoad(4);
    AddNewComponent(*gameObject, Transform::kClassID);
    if (active)
        gameObject->Activate();
    return gameObject;
}

// The class must be registered and producible, because the result is used without a null test.
// AwakeFromLoad is not called here; a test that needs it calls it or activates the game object
// itself.
Component* AddNewComponent(GameObject& gameObject, int32_t classID)
{
    Component* component =
        static_cast<Component*>(ClassRegistry::Produce(classID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    component->Reset();
    gameObject.AddComponentInternal(component);
    return component;
}

// The game object must have a transform, as one from NewGameObject does.
Transform& TransformOf(GameObject& gameObject)
{
    return *gameObject.QueryTransform();
}

// Works depth first and from the last child to the first: for a Root with children A and B, B's
// subtree goes first, then A's, then Root's components and Root itself. Null is accepted and does
// nothing.
void DestroyHierarchy(GameObject* gameObject)
{
    if (gameObject == nullptr)
        return;
    if (Transform* transform = gameObject->QueryTransform())
    {
        // The count is read again on every pass. It shrinks because the recursive call takes the
        // child out of its parent, and the other branch removes the child explicitly.
        while (transform->GetChildrenCount() != 0)
        {
            Transform* child = transform->GetChild(transform->GetChildrenCount() - 1);
            if (child->GetGameObjectPtr() != nullptr)
            {
                DestroyHierarchy(child->GetGameObjectPtr());
            }
            else
            {
                // A child transform without a game object cannot go through the recursion, so it
                // is unlinked and deleted directly.
                transform->RemoveChild(child);
                DeleteObjectImmediately(child);
            }
        }
        // Unlinked before the components are deleted, so the parent keeps no pointer to a dead
        // transform; hierarchy messages are suppressed for this step.
        transform->RemoveFromParent(HierarchyMessages::kSuppress);
    }
    while (gameObject->GetComponentCount() != 0)
    {
        Component* component = gameObject->GetComponentAtIndex(gameObject->GetComponentCount() - 1);
        // The entry is dropped before the component is deleted, so the game object never lists a
        // deleted component.
        gameObject->RemoveComponentEntry(gameObject->GetComponentCount() - 1);
        DeleteObjectImmediately(component);
    }
    DeleteObjectImmediately(gameObject);
}

TestSceneManager::TestSceneManager()
{
    SetSceneRootProvider(this);
}

TestSceneManager::~TestSceneManager()
{
    // Leaves no provider installed, whichever one was there before this manager.
    SetSceneRootProvider(nullptr);
}

// Scenes are held by pointer, so the returned reference stays valid when later additions make the
// vector grow.
Scene& TestSceneManager::AddScene()
{
    m_Scenes.push_back(std::make_unique<Scene>());
    return *m_Scenes.back();
}

Scene* TestSceneManager::GetMostRecentlyAddedScene()
{
    // An owned scene wins over the active one; m_Active answers only while no scene has been
    // added.
    return !m_Scenes.empty() ? m_Scenes.back().get() : m_Active;
}

Scene* TestSceneManager::GetActiveScene()
{
    // The reverse preference: an explicitly set scene first, then the last one added, then null.
    // After adding A and B with none set, the answer is B; after SetActive on A, it is A.
    return m_Active != nullptr ? m_Active : (!m_Scenes.empty() ? m_Scenes.back().get() : nullptr);
}

// The count restarts with each scope, so an inner scope also resets the count seen by an outer
// one. Nested scopes must end in reverse order for the right function to come back.
ScopedTestAddComponent::ScopedTestAddComponent()
{
    callCount = 0;
    m_Previous = Kestrum::GetAddComponentFunction();
    Kestrum::SetAddComponentFunction(&AddUnchecked);
}

ScopedTestAddComponent::~ScopedTestAddComponent()
{
    Kestrum::SetAddComponentFunction(m_Previous);
}

// The list is shared, so only one recorder may live at a time: a second one would empty the first
// one's entries, and its end would remove the hook. Console capture is a member and therefore
// begins before the hook is installed.
LogRecorder::LogRecorder()
{
    RecordedLogEntries().clear();
    SetLogPreprocessHook(&RecordLogEntry);
}

LogRecorder::~LogRecorder()
{
    // The hook goes first, so no entry is added by it after the list has been emptied.
    SetLogPreprocessHook(nullptr);
    RecordedLogEntries().clear();
}

// Refers to the live list: it grows with further logging and is emptied by Clear or the
// destructor. Messages returns copies instead.
const std::vector<LogRecorder::Entry>& LogRecorder::Entries() const
{
    return RecordedLogEntries();
}

// Counts entries, not occurrences: a message containing the text twice adds one. An empty text
// matches every entry.
int LogRecorder::Count(const std::string& text) const
{
    int count = 0;
    for (const Entry& entry : RecordedLogEntries())
    {
        if (entry.message.find(text) != std::string::npos)
            ++count;
    }
    return count;
}

std::vector<std::string> LogRecorder::Messages() const
{
    std::vector<std::string> messages;
    for (const Entry& entry : RecordedLogEntries())
        messages.push_back(entry.message);
    return messages;
}

void LogRecorder::Clear()
{
    RecordedLogEntries().clear();
}
}
