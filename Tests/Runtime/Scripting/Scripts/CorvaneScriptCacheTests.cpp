/*
 * Builds caches for small test script classes and checks what each one records: the kind of the
 * class, the methods found for script messages, the error logged for a bad signature, and its key.
 * Caches live in a map shared through the script manager and are counted by reference, so a test
 * that looks at a cache directly keeps a count on it in the fixture until teardown. The later
 * tests turn to that map: script assets of one class share an entry, the entry goes with the last
 * of them, and two keys with the same hash stay apart.
 */
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Behaviours/ScriptMessageTable.h"
#include "Runtime/Scripting/Scripts/CorvaneScript.h"
#include "Runtime/Scripting/Scripts/CorvaneScriptCache.h"
#include "Tests/Runtime/Scripting/BehaviourTestSupport.h"

#include <gmock/gmock.h>

using namespace BehaviourTestScripts;

namespace
{
class ScriptCacheTest : public BehaviourTest
{
protected:
    // GetOrBuild leaves the count to its caller, so the cache is retained here and put on the held
    // list. The reference returned stays good until TearDown, even if script assets using the same
    // cache are deleted meanwhile.
    CorvaneScriptCache& Cache(const corvane::Class& klass)
    {
        CorvaneScriptCache* cache = CorvaneScriptCache::GetOrBuild(&klass);
        cache->Retain();
        m_Held.push_back(cache);
        return *cache;
    }
    void TearDown() override
    {
        // The counts are given back before the base class tears down, while the manager whose map
        // holds the caches is still there.
        for (CorvaneScriptCache* cache : m_Held)
            cache->Release();
        BehaviourTest::TearDown();
    }
    static int RegisteredEntry(const MessageIdentifier& message)
    {
        // An entry number covers two ranges: the fixed script messages come first, and registered
        // messages follow by their messageID. A message with ID 4 is found at
        // kScriptFixedMessageCount + 4.
        return kScriptFixedMessageCount + message.messageID;
    }

    // Holds one owed Release per element. A cache may be listed more than once, as long as a count
    // was taken for each time.
    std::vector<CorvaneScriptCache*> m_Held;
};

struct ClassificationCase
{
    // A function and not a class, so the class is asked for when its row runs.
    const corvane::Class& (*klass)();
    int32_t kind;
    // Entries that must hold a method, and entries that must not.
    std::vector<int> present;
    std::vector<int> absent;
    // The error must be logged exactly once; null means that building the cache must log nothing
    // at all.
    const char* error;
};

TEST_F(ScriptCacheTest, ClassifiesClassesAndChecksMessageSignatures)
{
    const int onCollisionEnter = RegisteredEntry(kOnCollisionEnter);
    // The rows pair near misses. A Start that is a coroutine fills kScriptStart but leaves
    // kScriptStartPlain empty, while the recording script fills both. An Update with a parameter
    // and an Awake that is a coroutine are dropped with an error, but a static Update is dropped
    // silently.
    const ClassificationCase cases[] = {
        {&RecordingScript::CorvaneStaticClass,
         kScriptKindBehaviour,
         {kScriptAwake, kScriptOnEnable, kScriptStartPlain, kScriptStart, kScriptUpdate, kScriptOnDestroy},
         {kScriptMain, kScriptOnGUI},
         nullptr},
        {&AssetScript::CorvaneStaticClass, kScriptKindScriptableObject, {kScriptAwake, kScriptOnEnable}, {}, nullptr},
        {&UpdateWithParameter::CorvaneStaticClass,
         kScriptKindBehaviour,
         {},
         {kScriptUpdate},
         "Script error (UpdateWithParameter): Update() can not take parameters."},
        {&AwakeCoroutine::CorvaneStaticClass,
         kScriptKindBehaviour,
         {},
         {kScriptAwake},
         "Script error (AwakeCoroutine): Awake() can not be a coroutine."},
        {&CoroutineScript::CorvaneStaticClass,
         kScriptKindBehaviour,
         {kScriptStart, kScriptUpdate},
         {kScriptStartPlain},
         nullptr},
        {&StaticUpdate::CorvaneStaticClass, kScriptKindBehaviour, {}, {kScriptUpdate}, nullptr},
        {&DerivedHidingEnable::CorvaneStaticClass, kScriptKindBehaviour, {kScriptOnEnable}, {}, nullptr},
        {&AbstractScript::CorvaneStaticClass, kScriptKindAbstract, {}, {}, nullptr},
        {&GenericScript::CorvaneStaticClass, kScriptKindGeneric, {}, {}, nullptr},
        {&NotAScript::CorvaneStaticClass, kScriptKindNotDerived, {}, {}, nullptr},
        {&CollisionWithCollision::CorvaneStaticClass, kScriptKindBehaviour, {onCollisionEnter}, {}, nullptr},
        {&CollisionWithInt::CorvaneStaticClass,
         kScriptKindBehaviour,
         {},
         {onCollisionEnter},
         "Script error: OnCollisionEnter\nThis message parameter has to be of type: \nThe message will be ignored."},
    };
    for (const ClassificationCase& test : cases)
    {
        SCOPED_TRACE(test.klass().GetName());
        // Errors come out while a cache is built, so the log is emptied first and the counts below
        // belong to this row alone.
        m_Log->Clear();
        CorvaneScriptCache& cache = Cache(test.klass());
        EXPECT_EQ(cache.GetKind(), test.kind);
        for (int entry : test.present)
            EXPECT_TRUE(cache.HasMethod(entry)) << entry;
        for (int entry : test.absent)
            EXPECT_FALSE(cache.HasMethod(entry)) << entry;
        if (test.error != nullptr)
        {
            EXPECT_EQ(m_Log->Count(test.error), 1);
        }
        else
        {
            EXPECT_EQ(m_Log->Entries().size(), 0u);
        }
        // The rows for abstract, generic and underived classes list no entries to check, so the
        // method count is what shows that nothing was collected for them.
        if (!CorvaneScriptCache::IsValidKind(test.kind))
        {
            EXPECT_EQ(cache.GetMethodCount(), 0);
        }
    }
    // The derived class's own OnEnable wins over its base's.
    EXPECT_EQ(Cache(DerivedHidingEnable::CorvaneStaticClass()).GetMethod(kScriptOnEnable).method->declaringClass,
              &DerivedHidingEnable::CorvaneStaticClass());
}

TEST_F(ScriptCacheTest, MissingClassesShareTheMissingCache)
{
    CorvaneScriptCache* first = CorvaneScriptCache::GetOrBuild(nullptr);
    // Retained before the second lookup, so the pointer compared below belongs to a cache that is
    // still alive.
    first->Retain();
    m_Held.push_back(first);
    EXPECT_EQ(first->GetKind(), kScriptKindMissing);
    EXPECT_STREQ(first->GetKey().c_str(), "ClassNotFound");
    EXPECT_EQ(CorvaneScriptCache::GetOrBuild(nullptr), first);
}

TEST_F(ScriptCacheTest, KeysNameAssemblyNamespaceAndClass)
{
    // The three parts are joined by colons, and the assembly goes in without the ".dll" that a
    // script asset's assembly name carries.
    EXPECT_STREQ(CorvaneScriptCache::MakeClassKey(&RecordingScript::CorvaneStaticClass()).c_str(),
                 "ScriptingTests:BehaviourTests:RecordingScript");
}

TEST_F(ScriptCacheTest, EachClassAcquiresTheCacheOfItsOwnKeyEveryTime)
{
    const corvane::Class* classes[] = {&RecordingScript::CorvaneStaticClass(), &AssetScript::CorvaneStaticClass(),
                                       &DerivedHidingEnable::CorvaneStaticClass(), nullptr};
    for (int round = 0; round < 2; ++round)
    {
        for (const corvane::Class* klass : classes)
        {
            CorvaneScriptCache* cache = CorvaneScriptCache::AcquireForClass(klass);
            ASSERT_NE(cache, nullptr);
            // No Retain here, unlike after GetOrBuild: AcquireForClass hands over a count with the
            // cache, and TearDown releases it.
            m_Held.push_back(cache);
            EXPECT_EQ(cache->GetClass(), klass);
            EXPECT_STREQ(cache->GetKey().c_str(), CorvaneScriptCache::MakeClassKey(klass).c_str());
            EXPECT_EQ(cache->GetKeyHash(), CorvaneScriptCache::HashClassKey(cache->GetKey()));
            // A plain lookup must lead to the same cache, also for the null class, whose key
            // stands for a missing script.
            EXPECT_EQ(CorvaneScriptCache::GetOrBuild(klass), cache);
        }
    }
    // The second round found the first round's caches.
    for (size_t i = 0; i < std::size(classes); ++i)
        EXPECT_EQ(m_Held[i], m_Held[i + std::size(classes)]);
}

TEST_F(ScriptCacheTest, KindMessagesNameTheScript)
{
    // An empty description is shown as 'Unknown', and the text for a missing script leaves the
    // description out. A usable kind and a number that is no kind, such as -9, both give an empty
    // text.
    const struct
    {
        int32_t kind;
        const char* description;
        const char* text;
    } cases[] = {
        {kScriptKindAbstract, "Game.Hero",
         "The class named 'Game.Hero' is abstract. The script class can't be abstract!"},
        {kScriptKindGeneric, "", "The class named 'Unknown' is generic. Generic CorvaneBehaviours are not supported!"},
        {kScriptKindNotDerived, "X", "The class named 'X' is not derived from CorvaneBehaviour or ScriptableObject!"},
        {kScriptKindMissing, "X", "The referenced script on this Behaviour is missing!"},
        {kScriptKindBehaviour, "X", ""},
        {-9, "X", ""},
    };
    for (const auto& test : cases)
        EXPECT_EQ(CorvaneScriptCache::GetKindMessage(test.kind, test.description), test.text) << test.kind;
}

TEST_F(ScriptCacheTest, AssetsOfOneClassShareOneCacheUntilTheLastGoes)
{
    const size_t before = m_Manager->GetScriptCacheCount();
    CorvaneScript& first = ScriptFor(RecordingScript::CorvaneStaticClass());
    CorvaneScript& second = ScriptFor(RecordingScript::CorvaneStaticClass());
    ASSERT_NE(first.GetScriptCache(), nullptr);
    EXPECT_EQ(first.GetScriptCache(), second.GetScriptCache());
    // Two assets and the map itself hold one count each, which makes three.
    EXPECT_EQ(first.GetScriptCache()->GetRefCount(), 3);
    EXPECT_EQ(m_Manager->GetScriptCacheCount(), before + 1);

    DeleteObjectImmediately(&first);
    DeleteObjectImmediately(&second);
    // The map's own count does not keep the entry alive: once both assets are gone, the cache
    // leaves the map.
    EXPECT_EQ(m_Manager->GetScriptCacheCount(), before);
}

// Keys that hash alike used to share one cache, handing one class the other's methods.
TEST_F(ScriptCacheTest, ClassesWhoseKeysHashAlikeGetCachesOfTheirOwn)
{
    const corvane::Class& first = Clash126a5::CorvaneStaticClass();
    const corvane::Class& second = Clash311b6::CorvaneStaticClass();
    // The test means something only while the two keys collide. If the hash function changes, this
    // stops the test, and a new pair of class names is needed.
    ASSERT_EQ(CorvaneScriptCache::HashClassKey(CorvaneScriptCache::MakeClassKey(&first)),
              CorvaneScriptCache::HashClassKey(CorvaneScriptCache::MakeClassKey(&second)));

    // Both caches are held at the same time, so the map has to keep two entries under one hash.
    CorvaneScriptCache& firstCache = Cache(first);
    CorvaneScriptCache& secondCache = Cache(second);
    EXPECT_NE(&firstCache, &secondCache);
    EXPECT_EQ(secondCache.GetClass(), &second);
    // The two classes have different methods, so a mixed-up cache shows here: Update belongs to
    // the first, FixedUpdate to the second.
    EXPECT_TRUE(firstCache.HasMethod(kScriptUpdate));
    EXPECT_FALSE(secondCache.HasMethod(kScriptUpdate));
    EXPECT_TRUE(secondCache.HasMethod(kScriptFixedUpdate));
    // Finding the second class again must go by the whole key and not stop at the first entry with
    // the right hash.
    EXPECT_EQ(CorvaneScriptCache::GetOrBuild(&second), &secondCache);
}
}
