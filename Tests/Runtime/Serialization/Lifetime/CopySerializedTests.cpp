// Copying serialized state between objects and collecting the objects reachable through strong
// references.

#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Serialization/Lifetime/CollectReferencedObjects.h"
#include "Runtime/Serialization/Lifetime/CopySerialized.h"
#include "Runtime/Serialization/Resources/TextAsset.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;
using Kestrum::Component;
using Kestrum::GameObject;

namespace
{
// A component with a strong and a plain reference and a number.
class LinkedComponent : public Component
{
public:
    LinkedComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    DECLARE_OBJECT_TRANSFER()
    void AwakeFromLoad(int32_t mode) override
    {
        Component::AwakeFromLoad(mode);
        awakeModes.push_back(mode);
    }

    // Both references have the same type. What sets them apart is the flag given to the first one
    // in Transfer, which decides whether collecting follows it.
    PPtr<Object> strong;
    PPtr<Object> plain;
    int32_t number = 0;
    // Records the mode of each awake call. It is not transferred, so copying from another
    // component cannot fill it, and an entry means this very object was awoken.
    std::vector<int32_t> awakeModes;
};

// The base class transfers its own state first, then the three fields follow. Anything left out
// here is neither copied by CopySerialized nor seen by CollectReferencedObjects.
template<class TransferFunction>
void LinkedComponent::Transfer(TransferFunction& transfer)
{
    Component::template Transfer<TransferFunction>(transfer);
    transfer.Transfer(strong, "m_Strong", kMetaStrongReference);
    transfer.Transfer(plain, "m_Plain");
    transfer.Transfer(number, "m_Number");
}

IMPLEMENT_OBJECT_TRANSFER(LinkedComponent)

// A component whose serialized fields depend on the instance, like a script behaviour's.
class ShapedComponent : public Component
{
public:
    ShapedComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    DECLARE_OBJECT_TRANSFER()
    bool HasInstanceDependentLayout() const override { return true; }

    // Decides how many of the values are transferred, and must stay within 0 to 3, the size of
    // both arrays. It is not transferred itself, so a copy cannot adjust the destination's layout
    // to the source's.
    int32_t fieldCount = 1;
    int32_t values[3] = {0, 0, 0};
};

template<class TransferFunction>
void ShapedComponent::Transfer(TransferFunction& transfer)
{
    Component::template Transfer<TransferFunction>(transfer);
    static const char* const kNames[3] = {"m_A", "m_B", "m_C"};
    // With fieldCount at 2, m_A and m_B are transferred and m_C is not, so two instances of one
    // class can differ in layout.
    for (int32_t i = 0; i < fieldCount; ++i)
        transfer.Transfer(values[i], kNames[i]);
}

IMPLEMENT_OBJECT_TRANSFER(ShapedComponent)

// A registered object (class ID written, instance ID given), deleted at the end of the scope.
template<class T>
struct Registered
{
    // Producing the object and registering it are separate steps. Registration supplies the
    // instance ID through which references find it.
    Registered()
        : object(static_cast<T*>(Object::RegisterWithNewInstanceID(
              ProduceObjectOfClass<T>(MemoryLabel::BaseObject, kCreateObjectDefault))))
    {
    }
    // Owns the object, which must therefore not be deleted elsewhere while this holder still
    // points at it.
    ~Registered()
    {
        if (object != nullptr)
            DeleteObjectImmediately(object);
    }
    T* operator->() { return object; }
    T& operator*() { return *object; }
    int32_t ID() const { return object->GetInstanceID(); }
    T* object;
};

class CopySerializedTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureObjectModelStarted(); }
};

TEST_F(CopySerializedTest, CopiesEveryFieldAndWakesTheDestination)
{
    Registered<TextAsset> source;
    source->SetName("Dialogue");
    // The explicit length keeps the text after the embedded null: 8 characters, the null and 8
    // more make 17. Without it the string would end at "line one".
    source->SetScriptText(CoreString("line one\0line two", 17));
    source->SetPathName(CoreString("Assets/dialogue.txt"));
    Registered<TextAsset> destination;
    ConsoleCapture console;
    CopySerialized(*source, *destination);
    EXPECT_STREQ(destination->GetName(), "Dialogue");
    // Compares whole strings and not C strings, so a copy cut off at the embedded null would fail.
    EXPECT_EQ(destination->GetScript(), source->GetScript());
    EXPECT_EQ(destination->GetScript().size(), 17u);
    EXPECT_EQ(destination->GetPathName(), source->GetPathName());
    EXPECT_TRUE(console.Entries().empty()) << console.Text();

    Registered<LinkedComponent> from;
    Registered<LinkedComponent> to;
    CopySerialized(*from, *to);
    // The list holds a single entry, so the destination is awoken exactly once by the copy.
    EXPECT_EQ(to->awakeModes, std::vector<int32_t>{4});
}

TEST_F(CopySerializedTest, ObjectsOfDifferentClassesAreLeftUntouched)
{
    Registered<TextAsset> asset;
    asset->SetName("Credits");
    Registered<LinkedComponent> component;
    component->number = 42;
    ConsoleCapture console;
    // Tried in both directions, which is why two messages are expected. The values checked
    // afterwards show that neither object was written to.
    CopySerialized(*asset, *component);
    CopySerialized(*component, *asset);
    EXPECT_EQ(console.Count("Source and Destination Types do not match"), 2);
    EXPECT_EQ(component->number, 42);
    // A refused copy must not awaken the destination either.
    EXPECT_TRUE(component->awakeModes.empty());
    EXPECT_STREQ(asset->GetName(), "Credits");
}

TEST_F(CopySerializedTest, AComponentKeepsItsGameObjectAndSharesTheReferences)
{
    EnsureSceneGraphStarted();
    GameObject* first = NewGameObject("first");
    GameObject* second = NewGameObject("second");
    LinkedComponent* source = static_cast<LinkedComponent*>(Object::RegisterWithNewInstanceID(
        ProduceObjectOfClass<LinkedComponent>(MemoryLabel::BaseObject, kCreateObjectDefault)));
    LinkedComponent* destination = static_cast<LinkedComponent*>(Object::RegisterWithNewInstanceID(
        ProduceObjectOfClass<LinkedComponent>(MemoryLabel::BaseObject, kCreateObjectDefault)));
    // The two components are attached to different game objects, so a copy that carried the owner
    // along would show up in the destination.
    first->AddComponentInternal(source);
    second->AddComponentInternal(destination);
    Registered<TextAsset> target;
    // One reference of each kind is set, as copying must preserve the ID in both. This is unlike
    // cloning, which moves references to the copies.
    source->strong = PPtr<Object>(target.ID());
    source->plain = PPtr<Object>(first->GetInstanceID());
    source->number = 7;

    CopySerialized(*source, *destination);
    // The owner is the one piece of state that must not follow the source.
    EXPECT_EQ(destination->GetGameObjectPtr(), second);
    EXPECT_EQ(destination->strong, source->strong);
    EXPECT_EQ(destination->plain, source->plain);
    EXPECT_EQ(destination->number, 7);
    // The components were attached to these game objects and have no Registered holder, so they
    // are destroyed with them. The target asset outlives both, as its holder ends with the test.
    DestroyHierarchy(first);
    DestroyHierarchy(second);
}

TEST_F(CopySerializedTest, InstanceLayoutsMustMatch)
{
    Registered<ShapedComponent> source;
    source->fieldCount = 2;
    source->values[0] = 5;
    source->values[1] = 6;
    // Keeps the default fieldCount of 1 against the source's 2. The class is the same, so only the
    // comparison of instance layouts can refuse the copy.
    Registered<ShapedComponent> narrower;
    Registered<ShapedComponent> same;
    // Set by hand, since the count is not part of the copied state.
    same->fieldCount = 2;
    ConsoleCapture console;
    CopySerialized(*source, *narrower);
    EXPECT_EQ(console.Count("Source and Destination Types do not match"), 1);
    EXPECT_EQ(narrower->values[0], 0);
    CopySerialized(*source, *same);
    // The capture spans both copies, so a count still at 1 means the second copy added no message.
    EXPECT_EQ(console.Count("Source and Destination Types do not match"), 1);
    EXPECT_EQ(same->values[0], 5);
    EXPECT_EQ(same->values[1], 6);
}

TEST_F(CopySerializedTest, CollectingFollowsStrongReferencesOnce)
{
    // The strong references form a cycle between first and second. The other two are reachable
    // only through plain references, so they must stay out, even though onlyPlain has a strong
    // reference of its own.
    Registered<LinkedComponent> first;
    Registered<LinkedComponent> second;
    Registered<LinkedComponent> onlyPlain;
    Registered<TextAsset> leaf;
    first->strong = PPtr<Object>(second.ID());
    first->plain = PPtr<Object>(onlyPlain.ID());
    second->strong = PPtr<Object>(first.ID());
    second->plain = PPtr<Object>(leaf.ID());
    onlyPlain->strong = PPtr<Object>(leaf.ID());

    InstanceIDSet set;
    // The starting object is part of the result, and the cycle must neither repeat an entry nor
    // keep the collection from ending.
    CollectReferencedObjects(*first, set);
    // The set iterates in ascending order, and the test does not assume which of the two IDs is
    // smaller, so the expected list is built with min and max.
    EXPECT_EQ(std::vector<int32_t>(set.begin(), set.end()),
              (std::vector<int32_t>{std::min(first.ID(), second.ID()), std::max(first.ID(), second.ID())}));

    // A reference to an object that no longer exists is not followed; the set keeps what it held.
    {
        Registered<TextAsset> gone;
        // The holder ends with this block and deletes its object, leaving an ID that no longer
        // leads anywhere.
        second->strong = PPtr<Object>(gone.ID());
    }
    // Starts with an unrelated entry to show that collecting adds to the set and does not clear it
    // first.
    InstanceIDSet kept = {123456};
    CollectReferencedObjects(*second, kept);
    EXPECT_EQ(std::vector<int32_t>(kept.begin(), kept.end()), (std::vector<int32_t>{second.ID(), 123456}));
}
}
