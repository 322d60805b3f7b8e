#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Scripts/CorvaneScript.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Tests/Support/PersistentManagerTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace kestrum::test;

namespace
{
class CorvaneBehaviourReadConcurrencyTest : public PersistentManagerTestBase
{
};

// A behaviour read on the loading thread, and a script field's reference to it read there, resolve
// its script while the main thread registers and destroys objects, growing and shrinking the
// instance-ID map: both take the object lock (the main thread alone reads the map without it), and
// every read binds the same script.
TEST_F(CorvaneBehaviourReadConcurrencyTest, ALoadingThreadReadResolvesTheScriptBesideMainThreadRegistrations)
{
    EnsureStoredObjectClassesRegistered();
    Object* script = ClassRegistry::Produce(CorvaneScript::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    Object* behaviourObject =
        ClassRegistry::Produce(CorvaneBehaviour::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    ASSERT_NE(script, nullptr);
    ASSERT_NE(behaviourObject, nullptr);
    CorvaneBehaviour::SetupScript(*behaviourObject, script->GetInstanceID(), script);
    auto& behaviour = static_cast<CorvaneBehaviour&>(*behaviourObject);
    const Bytes bytes = WriteStreamed(behaviour);

    constexpr int kReads = 400;
    std::atomic<bool> readerDone{false};
    std::vector<int32_t> boundScripts;
    std::thread loader([&] {
        for (int read = 0; read < kReads; ++read)
        {
            ReadStreamed<StreamedReader>(behaviour, bytes, kResolveReferencesWithLoad);
            boundScripts.push_back(behaviour.GetScriptInstanceID());
            // The script has no class: the reference makes no instance.
            EXPECT_EQ(ScriptingObjectFromInstanceID(behaviour.GetInstanceID(), nullptr, kResolveReferencesWithLoad),
                      nullptr);
        }
        readerDone.store(true);
    });

    std::vector<Object*> made;
    while (!readerDone.load())
    {
        for (int i = 0; i < 64; ++i)
            made.push_back(
                ClassRegistry::Produce(kStoredAssetClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        if (made.size() > 4096)
        {
            for (Object* object : made)
                DeleteObjectImmediately(object);
            made.clear();
        }
    }
    loader.join();
    for (Object* object : made)
        DeleteObjectImmediately(object);

    ASSERT_EQ(boundScripts.size(), static_cast<size_t>(kReads));
    for (int32_t bound : boundScripts)
        EXPECT_EQ(bound, script->GetInstanceID());
    DeleteObjectImmediately(behaviourObject);
    DeleteObjectImmediately(script);
}
}
