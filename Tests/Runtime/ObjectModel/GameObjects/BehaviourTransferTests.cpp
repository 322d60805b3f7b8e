// Behaviour and Component through the object's transfer slots: golden trees and streams, the
// "Base" wrapper, references resolved on reading.

#include "Runtime/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Tests/Support/FakePersistentManager.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

using namespace kestrum::test;
using Kestrum::Component;
using Kestrum::GameObject;

namespace
{
// Little-endian bytes of an instance ID.
Bytes BytesOf(int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    return Bytes{static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
                 static_cast<uint8_t>(bits >> 24)};
}

Bytes Concatenate(std::initializer_list<Bytes> parts)
{
    Bytes result;
    for (const Bytes& part : parts)
        result.insert(result.end(), part.begin(), part.end());
    return result;
}

class TestBehaviour : public Behaviour
{
public:
    TestBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void AddToManager() override {}
    void RemoveFromManager() override {}
    void SetEnabledByte(uint8_t value) { m_Enabled = value; }
    uint8_t GetEnabledByte() const { return m_Enabled; }
};

class BehaviourTransferTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureObjectModelStarted(); }
    void TearDown() override
    {
        for (GameObject* gameObject : m_GameObjects)
            DeleteObjectImmediately(gameObject);
    }

    // A registered game object for a component to point at.
    GameObject* NewTarget()
    {
        m_GameObjects.push_back(static_cast<GameObject*>(
            ClassRegistry::Produce(GameObject::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault)));
        return m_GameObjects.back();
    }

    std::vector<GameObject*> m_GameObjects;

    // The object's tree through its type-tree slot, with byte offsets inside the registered size.
    static TypeTree TreeOf(Object& object, uint32_t options = kNoTransferOptions)
    {
        TypeTree tree;
        TypeTreeBuilder builder(tree, options);
        builder.SetObjectDataRange(&object, ClassRegistry::FindClass(object.GetDynamicClassID())->instanceSize);
        object.Transfer(builder);
        EXPECT_FALSE(builder.HasOpenNode());
        return tree;
    }
};

TEST_F(BehaviourTransferTest, BehaviourTreeThroughTheSlot)
{
    TestBehaviour behaviour(MemoryLabel::BaseObject, kCreateObjectDefault);
    const TypeTree tree = TreeOf(behaviour);
    ExpectTypeTree(tree, {
                             {"Base", "Behaviour", 0, 0, 0x8000, 13},
                             {"m_GameObject", "PPtr<GameObject>", 1, 1, 0x10041, 12},
                             {"m_FileID", "int", 2, 2, 0x10041, 4},
                             {"m_PathID", "SInt64", 2, 3, 0x10041, 8},
                             {"m_Enabled", "UInt8", 1, 4, 0x4101, 1},
                         });
    EXPECT_EQ(TypeTreeIterator(&tree, 0).ByteOffset(), 0);
    EXPECT_EQ(TypeTreeIterator(&tree, 2).ByteOffset(), -1);
    EXPECT_EQ(TypeTreeIterator(&tree, 3).ByteOffset(), -1);
    EXPECT_GT(TypeTreeIterator(&tree, 1).ByteOffset(), 0);
    EXPECT_GT(TypeTreeIterator(&tree, 4).ByteOffset(), TypeTreeIterator(&tree, 1).ByteOffset());

    ExpectTypeTree(TreeOf(behaviour, kCopyingSerializedState), {
                                                                   {"Base", "Behaviour", 0, 0, 0x8000, 1},
                                                                   {"m_Enabled", "UInt8", 1, 1, 0x4101, 1},
                                                               });
}

TEST_F(BehaviourTransferTest, ComponentTreeThroughTheSlot)
{
    Object* component = ClassRegistry::Produce(Component::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    ASSERT_NE(component, nullptr);
    ExpectTypeTree(TreeOf(*component), {
                                           {"Base", "Component", 0, 0, 0, 12},
                                           {"m_GameObject", "PPtr<GameObject>", 1, 1, 0x10041, 12},
                                           {"m_FileID", "int", 2, 2, 0x10041, 4},
                                           {"m_PathID", "SInt64", 2, 3, 0x10041, 8},
                                       });
    ExpectTypeTree(TreeOf(*component, kCopyingSerializedState), {{"Base", "Component", 0, 0, 0, 0}});
    DeleteObjectImmediately(component);
}

TEST_F(BehaviourTransferTest, BehaviourStreamsThroughTheSlots)
{
    GameObject* target = NewTarget();
    TestBehaviour behaviour(MemoryLabel::BaseObject, kCreateObjectDefault);
    behaviour.SetGameObjectInternal(target);
    const Bytes bytes = WriteStreamed(behaviour);
    EXPECT_EQ(bytes, Concatenate({BytesOf(target->GetInstanceID()), Bytes{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}}));
    EXPECT_EQ(WriteStreamed(behaviour, kCopyingSerializedState), (Bytes{1, 0, 0, 0}));

    TestBehaviour read(MemoryLabel::BaseObject, kCreateObjectDefault);
    read.SetEnabledByte(0);
    VectorCacheReader source(bytes, kTestBlockSize);
    StreamedReader reader;
    reader.GetCachedReader().Init(&source, 0, bytes.size());
    static_cast<Object&>(read).Transfer(reader);
    EXPECT_EQ(reader.GetCachedReader().End(), 16u);
    EXPECT_EQ(read.GetGameObjectPtr(), target);
    EXPECT_EQ(read.GetEnabledByte(), 1);

    // Swapped: another game object written by a machine of the other byte order.
    GameObject* other = NewTarget();
    Bytes swappedID = BytesOf(other->GetInstanceID());
    std::reverse(swappedID.begin(), swappedID.end());
    const Bytes swapped = Concatenate({swappedID, Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
    VectorCacheReader swappedSource(swapped, kTestBlockSize);
    SwappedStreamedReader swappedReader;
    swappedReader.GetCachedReader().Init(&swappedSource, 0, swapped.size());
    static_cast<Object&>(read).Transfer(swappedReader);
    EXPECT_EQ(read.GetGameObjectPtr(), other);
    EXPECT_EQ(read.GetEnabledByte(), 0);

    // A stored ID without an object reads as no game object.
    const Bytes dangling = Concatenate({BytesOf(-999998), Bytes{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}});
    ReadStreamed<StreamedReader>(static_cast<Component&>(read), dangling);
    EXPECT_EQ(read.GetGameObjectPtr(), nullptr);
}

TEST_F(BehaviourTransferTest, ConvertingSlotLooksUpBase)
{
    GameObject* target = NewTarget();
    TestBehaviour stored(MemoryLabel::BaseObject, kCreateObjectDefault);
    stored.SetGameObjectInternal(target);
    const Bytes bytes = WriteStreamed(stored);
    const TypeTree tree = TreeOf(stored);

    TestBehaviour read(MemoryLabel::BaseObject, kCreateObjectDefault);
    read.SetEnabledByte(0);
    VectorCacheReader source(bytes, kTestBlockSize);
    TypeTreeConvertingReader reader;
    reader.Begin(tree, 0, bytes.size(), kNoTransferOptions, MemoryLabel::BaseObject).Init(&source, 0, bytes.size());
    static_cast<Object&>(read).Transfer(reader);
    EXPECT_EQ(reader.GetFieldDepth(), 0u) << "Base was opened and closed";
    EXPECT_EQ(read.GetGameObjectPtr(), target);
    EXPECT_EQ(read.GetEnabledByte(), 1);
}

class RecordingFunctor : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override
    {
        calls.emplace_back(instanceID, metaFlags);
        return instanceID - 2;
    }
    std::vector<std::pair<int32_t, uint32_t>> calls;
};

TEST_F(BehaviourTransferTest, RemapperVisitsOnlyTheGameObjectLink)
{
    // Run-time IDs count down by 2: the functor's answer names the second game object.
    GameObject* target = NewTarget();
    GameObject* next = NewTarget();
    ASSERT_EQ(next->GetInstanceID(), target->GetInstanceID() - 2);
    TestBehaviour behaviour(MemoryLabel::BaseObject, kCreateObjectDefault);
    behaviour.SetGameObjectInternal(target);
    RecordingFunctor functor;
    PPtrRemapper remapper(&functor, ReferenceWriteBack::kWriteBack);
    static_cast<Object&>(behaviour).Transfer(remapper);
    ASSERT_EQ(functor.calls.size(), 1u);
    EXPECT_EQ(functor.calls[0], std::make_pair(target->GetInstanceID(), 0x10041u));
    EXPECT_EQ(behaviour.GetGameObjectPtr(), next);

    RecordingFunctor copying;
    PPtrRemapper copyRemapper(&copying, ReferenceWriteBack::kWriteBack, kCopyingSerializedState);
    static_cast<Object&>(behaviour).Transfer(copyRemapper);
    EXPECT_TRUE(copying.calls.empty());
}

TEST_F(BehaviourTransferTest, ReferencesResolveToObjectsOfTheirClass)
{
    Object* component = ClassRegistry::Produce(Component::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    Object* plain = ClassRegistry::Produce(EditorExtension::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    ASSERT_NE(component, nullptr);
    ASSERT_NE(plain, nullptr);

    EXPECT_EQ(PPtr<Component>(component->GetInstanceID()).Deref(), component);
    EXPECT_EQ(PPtr<EditorExtension>(component->GetInstanceID()).Deref(), component) << "a derived class is accepted";
    EXPECT_EQ(PPtr<Component>(plain->GetInstanceID()).Deref(), nullptr) << "another class is not";
    EXPECT_EQ(PPtr<Component>(0).Deref(), nullptr);
    EXPECT_STREQ(PPtr<Component>::GetTypeString(), "PPtr<Component>");
    EXPECT_EQ(PPtr<Component>::GetTypeString(), GetCommonString(CommonStringOffset(557))) << "a common name";
    EXPECT_STREQ(PPtr<Behaviour>::GetTypeString(), "PPtr<Behaviour>");

    const int32_t deletedID = component->GetInstanceID();
    DeleteObjectImmediately(component);
    EXPECT_EQ(PPtr<Component>(deletedID).Deref(), nullptr);
    DeleteObjectImmediately(plain);
}

// A class that keeps its reference as a direct pointer.
struct PointerHolder
{
    DirectPtr<EditorExtension> target;
    static const char* GetTypeString() { return "PointerHolder"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(target, "target");
    }
};

TEST_F(BehaviourTransferTest, DirectPointersResolveThroughTheLockedLoadOnlyWithTheOption)
{
    FakePersistentManager manager;
    manager.AddStoredObject(100, EditorExtension::kClassID, 0, 5);
    const Bytes stored = {0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0};

    // A read of a serialized file on the loading thread: the persistent manager's threaded read.
    PointerHolder threaded;
    ReadStreamed<StreamedReader>(threaded, stored, kReferencesAsFileAndPathID | kResolveReferencesWithLoad);
    ASSERT_NE(threaded.target.Get(), nullptr);
    EXPECT_EQ(threaded.target.Get()->GetInstanceID(), 100);
    EXPECT_EQ(manager.threadedReadRequests, std::vector<int32_t>{100});
    EXPECT_TRUE(manager.loadRequests.empty());
    Object* readOnThread = threaded.target.Get();

    // Without the option: the plain lookup, which loads a missing positive ID on the main thread.
    PointerHolder plain;
    ReadStreamed<StreamedReader>(plain, stored, kReferencesAsFileAndPathID);
    EXPECT_EQ(plain.target.Get(), readOnThread);
    EXPECT_EQ(manager.loadRequests, std::vector<int32_t>{100});

    // Written back as the stored pair.
    EXPECT_EQ(WriteStreamed(plain, kReferencesAsFileAndPathID), stored);

    // A remapper writing back turns the returned ID into a pointer.
    class ToNull : public GenerateIDFunctor
    {
    public:
        int32_t GenerateInstanceID(int32_t, uint32_t) override { return 0; }
    } toNull;
    PPtrRemapper remapper(&toNull, ReferenceWriteBack::kWriteBack);
    plain.Transfer(remapper);
    EXPECT_EQ(plain.target.Get(), nullptr);

    // The main thread's load took over the object read for the loading thread: one object, now
    // registered.
    Object* loaded = InstanceIDToObject(100);
    EXPECT_EQ(loaded, readOnThread);
    DeleteObjectImmediately(loaded);
}
}
