/*
 * Builds small object graphs and checks which objects a liveness walk reports from a given root or
 * from static fields. Each walk opens a state with a filter class, a callback and the callback's
 * data, is fed its roots and is then ended; the results are read after that. The fixture classes
 * hold references directly, inside a value type, in arrays of both kinds, through a child and in a
 * static field, so each route can be told apart by the asset placed on it.
 */
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Liveness.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <algorithm>

namespace LivenessFixtures
{
corvane::Assembly& LivenessAssembly();

class Asset : public corvane::Object
{
    CORVANE_CLASS(Asset, corvane::Object)
};

struct Slot
{
    CORVANE_VALUE_TYPE(Slot)
    int32_t count;
    Asset* asset;
};

class Holder : public corvane::Object
{
    CORVANE_CLASS(Holder, corvane::Object)
    Asset* m_Direct = nullptr;
    Slot m_Slot{};
    corvane::Array<Slot>* m_Slots = nullptr;
    corvane::Array<corvane::Object*>* m_Objects = nullptr;
    Holder* m_Child = nullptr;
    // Keeps its value from one test to the next, so a test that sets it has to set it back to
    // null.
    static inline Holder* s_Global = nullptr;
};

CORVANE_ASSEMBLY(LivenessAssembly, "LivenessTests.dll")
}

using namespace corvane;
using namespace LivenessFixtures;

CORVANE_DEFINE_CLASS(LivenessFixtures::Asset, LivenessAssembly, "Tests", "Asset", kClassPublic)
CORVANE_DEFINE_VALUE_TYPE(LivenessFixtures::Slot, 16, LivenessAssembly, "Tests", "Slot", kClassPublic,
                          CORVANE_FIELD(count, kFieldPublic), CORVANE_FIELD(asset, kFieldPublic))
CORVANE_DEFINE_CLASS(LivenessFixtures::Holder, LivenessAssembly, "Tests", "Holder", kClassPublic,
                     CORVANE_FIELD(m_Direct, kFieldPublic), CORVANE_FIELD(m_Slot, kFieldPublic),
                     CORVANE_FIELD(m_Slots, kFieldPublic), CORVANE_FIELD(m_Objects, kFieldPublic),
                     CORVANE_FIELD(m_Child, kFieldPublic), CORVANE_STATIC_FIELD(s_Global, kFieldPrivate))

namespace
{
using kestrum::test::CorvaneTest;

class Liveness : public CorvaneTest
{
protected:
    static void Record(Object** objects, int count, void* userData)
    {
        // Appends to what earlier calls delivered, so the result is the same whether the objects
        // arrive in one call or in many.
        auto* found = static_cast<RootedVector<Object*>*>(userData);
        found->insert(found->end(), objects, objects + count);
    }
    static bool Contains(const RootedVector<Object*>& found, Object* object)
    {
        // Exactly one match is asked for, so an object reported twice fails just like one not
        // reported.
        return std::count(found.begin(), found.end(), object) == 1;
    }
    template<class T>
    static T* Make()
    {
        return static_cast<T*>(NewObject(ClassOf<T>()));
    }
};

TEST_F(Liveness, FindsObjectsOfTheFilterClassThroughEveryKindOfReference)
{
    // Assets 0 to 3 hang from the root by different routes, 4 hangs from the static field only,
    // and 5 is never linked to anything.
    Asset* assets[6];
    for (Asset*& asset : assets)
        asset = Make<Asset>();
    Asset* unreachable = Make<Asset>();
    Holder* root = Make<Holder>();
    root->m_Direct = assets[0];
    root->m_Slot.asset = assets[1];
    root->m_Slots = Array<LivenessFixtures::Slot>::New(3);
    (*root->m_Slots)[2].asset = assets[2];
    // The elements are declared as Object and hold an asset and a holder, so the filter has to go
    // by the class of the object itself.
    root->m_Objects = Array<Object*>::New(2);
    (*root->m_Objects)[0] = assets[3];
    (*root->m_Objects)[1] = root; // a cycle
    root->m_Child = Make<Holder>();
    root->m_Child->m_Direct = assets[0]; // reached twice, reported once
    Holder::s_Global = Make<Holder>();
    Holder::s_Global->m_Direct = assets[4];

    RootedVector<Object*> found;
    LivenessState* state = LivenessBegin(&ClassOf<Asset>(), &Record, &found);
    LivenessFromRoot(root, state);
    // A null root is accepted and adds nothing to the four assets.
    LivenessFromRoot(nullptr, state);
    LivenessEnd(state);
    EXPECT_EQ(found.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Contains(found, assets[i])) << i;
    EXPECT_FALSE(Contains(found, unreachable));

    // The second walk needs an empty vector and a state of its own, as the first state has been
    // ended.
    found.clear();
    state = LivenessBegin(&ClassOf<Asset>(), &Record, &found);
    LivenessFromStatics(state);
    LivenessEnd(state);
    EXPECT_TRUE(Contains(found, assets[4]));
    EXPECT_FALSE(Contains(found, assets[5]));
    Holder::s_Global = nullptr;
}

TEST_F(Liveness, ReportsInBatchesAndWithoutAFilterEverything)
{
    Holder* root = Make<Holder>();
    root->m_Objects = Array<Object*>::New(1000);
    // Replaces each null element with an asset of its own, so no two slots share an object and the
    // total is exact.
    for (Object*& slot : *root->m_Objects)
        slot = Make<Asset>();
    RootedVector<Object*> found;
    LivenessState* state = LivenessBegin(nullptr, &Record, &found);
    LivenessFromRoot(root, state);
    LivenessEnd(state);
    EXPECT_EQ(found.size(), 1002u); // the holder, its array and the assets
}
}
