/*
 * Checks a pool of component instances and a component that keeps a single live instance, both on
 * real game objects. Pool tests follow instances from creation through taking and releasing,
 * watching the free count, the in-use list and the children of the pool's parent together. Objects
 * made through the fixture are recorded and destroyed at tear-down, which also resets the static
 * state the test components share. Singleton tests look up the instance first, then ask the scene
 * manager which objects it keeps across loads.
 */
#include "Game/Base/Generics/ComponentPool.h"
#include "Game/Base/Generics/Singleton.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Runtime/ObjectModel/Scenes/RuntimeSceneManager.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Game/Base/Generics/GenericsTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ComponentPoolFixtures
{
// A marker component the pools hold; while s_Vanish is set, a new copy removes itself on waking,
// so a prefab's copy comes out without one.
class PooledMark : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PooledMark, KestrumEngine::CorvaneBehaviour)
    void Awake()
    {
        // Removal is immediate, so code that looks for the component right after copying the
        // prefab finds none.
        if (s_Vanish)
            KestrumEngine::Object::DestroyImmediate(this);
    }
    // Shared by all instances, the prefab's own mark included, so a test sets it only after
    // building the prefab.
    static inline bool s_Vanish = false;
};

// A game component of which one instance lives at a time.
using SingleBase = Singleton<class SoleKeeper>;
// The alias above declares this class inside its template argument, which lets the base be named
// before the class is defined.
class SoleKeeper : public SingleBase
{
    CORVANE_CLASS(SoleKeeper, SingleBase)
};
}

CORVANE_DEFINE_CLASS(ComponentPoolFixtures::PooledMark, GenericsFixtures::GenericsTestsAssembly, "Tests", "PooledMark",
                     corvane::kClassPublic, CORVANE_METHOD(Awake))
CORVANE_DEFINE_CLASS(ComponentPoolFixtures::SoleKeeper, GenericsFixtures::GenericsTestsAssembly, "Tests", "SoleKeeper",
                     corvane::kClassPublic)

namespace
{
using ComponentPoolFixtures::PooledMark;
using ComponentPoolFixtures::SoleKeeper;
using kestrum::test::Text;
using KestrumEngine::GameObject;
using KestrumEngine::Object;
using KestrumEngine::Transform;
using MarkPool = ComponentPool<PooledMark>;

class ComponentPoolTest : public kestrum::test::GenericsTest
{
protected:
    void TearDown() override
    {
        PooledMark::s_Vanish = false;
        // The static outlives a test, so it is cleared lest the next one start with this one's
        // instance.
        SoleKeeper::s_Instance = nullptr;
        // Some objects are already gone, destroyed by the test itself or along with their parent,
        // so each is tested for life first.
        for (GameObject* object : m_Objects)
            if (Object::op_Implicit(object))
                Object::DestroyImmediate(object);
        GenericsTest::TearDown();
    }
    GameObject* Made(const char* name, Transform* parent = nullptr)
    {
        GameObject* made = GameObject::New(Text(name));
        if (parent != nullptr)
            made->get_transform()->SetParent(parent, false);
        m_Objects.push_back(made);
        return made;
    }
    // The prefab: an active game object with a mark.
    PooledMark* Prefab() { return Made("Prefab")->AddComponent<PooledMark>(); }
    // The pool's root when it made one, so that it goes at tear-down.
    MarkPool* Keep(MarkPool* pool)
    {
        m_Objects.push_back(pool->parent->get_gameObject());
        return pool;
    }
    // Looks at direct children and their own active flag only, so the parent's state does not
    // affect the count.
    static int InactiveChildren(Transform* parent)
    {
        int inactive = 0;
        for (int32_t i = 0; i < parent->get_childCount(); ++i)
            inactive += parent->GetChild(i)->get_gameObject()->get_activeSelf() ? 0 : 1;
        return inactive;
    }
    corvane::RootedVector<GameObject*> m_Objects;
};

// The three pools share one parent, so growth is measured from the child count before each pool.
// The children add up to 4, then 5, then 6, as each pool starts with its count and grows by one.
TEST_F(ComponentPoolTest, APoolHoldsItsCountInactiveAndGrowsOnlyWhenEmpty)
{
    Transform* parent = Made("Parent")->get_transform();
    PooledMark* prefab = Prefab();
    // A negative count behaves as zero: the pool starts empty and still grows on demand.
    const struct
    {
        int32_t count;
        int32_t startsWith;
    } cases[] = {{3, 3}, {0, 0}, {-2, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        const int32_t before = parent->get_childCount();
        auto* pool = MarkPool::New(c.count, parent, prefab);
        EXPECT_EQ(pool->get_FreeCount(), c.startsWith);
        EXPECT_EQ(parent->get_childCount() - before, c.startsWith);
        EXPECT_EQ(InactiveChildren(parent), parent->get_childCount());
        std::vector<PooledMark*> taken;
        for (int32_t i = 0; i < c.startsWith; ++i)
            taken.push_back(pool->Take());
        EXPECT_EQ(parent->get_childCount() - before, c.startsWith) << "taking free instances creates none";
        EXPECT_EQ(pool->get_FreeCount(), 0);
        PooledMark* grown = pool->Take();
        EXPECT_EQ(parent->get_childCount() - before, c.startsWith + 1) << "an empty pool grows by one";
        EXPECT_TRUE(grown->get_gameObject()->get_activeSelf());
        EXPECT_EQ(pool->InUse()->get_Count(), c.startsWith + 1);
        // Compares pointers, so two lists with equal contents would not pass.
        EXPECT_EQ(pool->InUse(), pool->InUse()) << "the in-use list itself, not a copy";
        // All go back before the next pool is made, because the next round expects every child of
        // the shared parent to be inactive.
        for (PooledMark* instance : taken)
            pool->Release(instance);
        pool->Release(grown);
    }
    EXPECT_EQ(InactiveChildren(parent), parent->get_childCount());
}

TEST_F(ComponentPoolTest, ReleaseTakesBackOnlyWhatIsInUseAndAlive)
{
    Transform* parent = Made("Parent")->get_transform();
    auto* pool = MarkPool::New(2, parent, Prefab());
    PooledMark* first = pool->Take();
    PooledMark* second = pool->Take();
    // Moved away on purpose, so that being under the parent afterwards is the work of the release.
    first->get_transform()->SetParent(nullptr, false);
    pool->Release(first);
    EXPECT_EQ(first->get_transform()->get_parent(), parent) << "back under the parent";
    EXPECT_FALSE(first->get_gameObject()->get_activeSelf());
    pool->Release(first);
    EXPECT_EQ(pool->get_FreeCount(), 1) << "released twice, free once";
    pool->Release(nullptr);
    // The component is destroyed while still handed out. The release must then leave both counts
    // at 1 and the entry in the in-use list, at index 0 since first has left it.
    Object::DestroyImmediate(second->get_gameObject());
    pool->Release(second);
    EXPECT_EQ(pool->get_FreeCount(), 1) << "a destroyed instance is not put back";
    EXPECT_EQ(pool->get_IssuedCount(), 1) << "releasing a destroyed instance changes nothing";
    EXPECT_EQ(pool->InUse()->get_Item(0), second);
    // The prefab is alive and of the right type, so only its absence from the in-use list can keep
    // it out.
    pool->Release(pool->prefab);
    EXPECT_EQ(pool->get_FreeCount(), 1) << "the prefab was never handed out";
}

TEST_F(ComponentPoolTest, WithoutParentOrPrefabTheInstancesAreBareObjectsUnderOneNewRoot)
{
    // With no parent given the pool makes its own root, which is recorded here so that tear-down
    // destroys it with its instances.
    auto* pool = Keep(MarkPool::New(2, nullptr, nullptr));
    Transform* root = pool->parent;
    ASSERT_TRUE(Object::op_Implicit(root));
    EXPECT_EQ(root->get_parent(), nullptr);
    EXPECT_EQ(root->get_gameObject()->get_name()->ToUtf8(), ComponentPoolParts::kRootName);
    ASSERT_EQ(root->get_childCount(), 2);
    EXPECT_EQ(root->GetChild(0)->get_gameObject()->get_name()->ToUtf8(), ComponentPoolParts::kInstanceName);
    EXPECT_TRUE(Object::op_Implicit(root->GetChild(1)->GetComponent<PooledMark>()));
    EXPECT_EQ(InactiveChildren(root), 2);

    // Without arguments the pool starts with ten instances.
    auto* defaults = Keep(MarkPool::New());
    EXPECT_EQ(defaults->get_FreeCount(), 10);
    EXPECT_NE(defaults->parent, root) << "each pool makes its own root";
}

TEST_F(ComponentPoolTest, AFreeInstanceDestroyedMeanwhileIsReplaced)
{
    auto* pool = MarkPool::New(1, Made("Parent")->get_transform(), Prefab());
    // The dead instance stays listed as free, so the next take meets it and must still return a
    // live, active one.
    Object::DestroyImmediate(pool->free->get_Item(0)->get_gameObject());
    PooledMark* taken = pool->Take();
    EXPECT_TRUE(Object::op_Implicit(taken));
    EXPECT_TRUE(taken->get_gameObject()->get_activeSelf());
}

TEST_F(ComponentPoolTest, APrefabWhoseCopiesLackTheComponentIsNamedBeforeTheRaise)
{
    Transform* parent = Made("Parent")->get_transform();
    PooledMark* prefab = Prefab();
    prefab->get_gameObject()->set_name(Text("Vanishing"));
    // A count of zero means no instance is made yet; the copies under test come from the calls
    // below.
    auto* pool = MarkPool::New(0, parent, prefab);
    // Set after the prefab exists, since its own mark would otherwise remove itself on waking.
    PooledMark::s_Vanish = true;
    Mark();
    EXPECT_EQ(pool->CreateInstance(), nullptr);
    EXPECT_THAT(ErrorsSinceMark(), ::testing::ElementsAre(::testing::HasSubstr("'Vanishing'")));
    // Starts the error count again, so the error from the direct call above is not counted with
    // the one from growing.
    Mark();
    std::string raised;
    try
    {
        pool->Grow();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        raised = thrown.GetException()->GetClass().GetName();
    }
    EXPECT_EQ(raised, "NullReferenceException");
    EXPECT_EQ(ErrorsSinceMark().size(), 1u) << "one error first, then the raise";
    // The failed growth must leave no null entry in the free list.
    EXPECT_EQ(pool->get_FreeCount(), 0);
}

TEST_F(ComponentPoolTest, TheFirstSingletonFoundSurvivesLoadsAndASecondDestroysItself)
{
    GameObject* firstHost = Made("First");
    SoleKeeper* first = firstHost->AddComponent<SoleKeeper>();
    // The lookup comes before the scene manager is asked, as it is what should put the host among
    // the kept objects.
    EXPECT_EQ(SoleKeeper::Instance(), first);
    dynamic_array<int32_t> kept(MemoryLabel::DynamicArray);
    GetSceneManager()->CollectDontDestroyOnLoadObjects(kept);
    EXPECT_THAT(std::vector<int32_t>(kept.begin(), kept.end()), ::testing::Contains(firstHost->GetInstanceID()));

    GameObject* secondHost = Made("Second");
    secondHost->AddComponent<SoleKeeper>();
    // A frame runs before the check, so a destruction put off until the end of the frame counts
    // too.
    m_Loop->RunFrame();
    EXPECT_FALSE(Object::op_Implicit(secondHost)) << "the duplicate destroyed its game object on waking";
    EXPECT_TRUE(Object::op_Implicit(firstHost));
    EXPECT_EQ(SoleKeeper::Instance(), first);

    // The lookup must not go on returning the destroyed instance; it has to give a real null
    // pointer.
    Object::DestroyImmediate(firstHost);
    EXPECT_EQ(SoleKeeper::Instance(), nullptr) << "with none loaded the lookup answers null";
}

TEST_F(ComponentPoolTest, ASingletonFoundAsAChildIsNotKeptAcrossLoads)
{
    GameObject* child = Made("Child", Made("Holder")->get_transform());
    SoleKeeper* keeper = child->AddComponent<SoleKeeper>();
    // Being a child does not stop it from being found; only the keeping across loads differs from
    // a root object.
    EXPECT_EQ(SoleKeeper::Instance(), keeper);
    dynamic_array<int32_t> kept(MemoryLabel::DynamicArray);
    GetSceneManager()->CollectDontDestroyOnLoadObjects(kept);
    EXPECT_THAT(std::vector<int32_t>(kept.begin(), kept.end()),
                ::testing::Not(::testing::Contains(child->GetInstanceID())));
}
}
