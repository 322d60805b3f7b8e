#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Object.h"
#include "ScriptAPI/Objects/Ref.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;
using KestrumEngine::Object;
using KestrumEngine::Ref;

namespace
{
class ObjectTwinTest : public ScriptMathTest
{
protected:
    // A twin as the engine leaves it: live ones point at an engine object, destroyed ones at none.
    static Object* Twin(int32_t instanceID, bool alive)
    {
        auto* twin = static_cast<Object*>(corvane::NewObject(corvane::ClassOf<Object>()));
        twin->m_InstanceID = instanceID;
        // Only whether the pointer is null matters here; it leads to a plain int and must not be
        // used as an engine object.
        twin->m_CachedPtr = alive ? &s_EngineObjectStandIn : nullptr;
        return twin;
    }
    // Shared by every live twin, so the pointer cannot tell them apart: twins 10 and 11 hold the
    // same address and still have to compare unequal.
    static inline int s_EngineObjectStandIn = 0;
};

TEST_F(ObjectTwinTest, ComparisonsFollowTheTwinRules)
{
    Object* live = Twin(10, true);
    Object* liveTwinOfSameObject = Twin(10, true);
    Object* otherLive = Twin(11, true);
    Object* destroyed = Twin(20, false);
    Object* destroyedTwinOfSameObject = Twin(20, false);
    Object* otherDestroyed = Twin(21, false);
    struct Case
    {
        const char* what;
        Object* a;
        Object* b;
        bool same;
    };
    // Null pairs appear in both orders to show that the rule is symmetric. It is not transitive:
    // destroyed objects 20 and 21 each equal null but not one another.
    const Case cases[] = {
        {"null, null", nullptr, nullptr, true},
        {"null, live", nullptr, live, false},
        {"live, null", live, nullptr, false},
        {"null, destroyed", nullptr, destroyed, true},
        {"destroyed, null", destroyed, nullptr, true},
        {"live, itself", live, live, true},
        {"two twins of one live object", live, liveTwinOfSameObject, true},
        {"two live objects", live, otherLive, false},
        {"live, destroyed", live, destroyed, false},
        {"two twins of one destroyed object", destroyed, destroyedTwinOfSameObject, true},
        {"two destroyed objects", destroyed, otherDestroyed, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Object::op_Equality(c.a, c.b), c.same);
        EXPECT_EQ(Object::op_Inequality(c.a, c.b), !c.same);
        // Ref has to give the same answers as the static operators, so that wrapping a pointer
        // never changes a comparison.
        EXPECT_EQ(Ref<Object>(c.a) == Ref<Object>(c.b), c.same);
        EXPECT_EQ(Ref<Object>(c.a) != Ref<Object>(c.b), !c.same);
        // Equals is a member function and needs an object on its left side.
        if (c.a != nullptr)
        {
            EXPECT_EQ(c.a->Equals(c.b), c.same);
        }
    }
}

TEST_F(ObjectTwinTest, TheTruthTestIsFalseForNullAndDestroyedObjectsAndNeverRaises)
{
    struct Case
    {
        const char* what;
        Object* object;
        bool truth;
    };
    const Case cases[] = {
        {"null", nullptr, false}, {"live", Twin(1, true), true}, {"destroyed", Twin(2, false), false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The inner expectation checks the value, the outer one that no exception was raised,
        // which shows as an empty name.
        EXPECT_EQ(RaisedExceptionName([&] { EXPECT_EQ(Object::op_Implicit(c.object), c.truth); }), "");
        EXPECT_EQ(static_cast<bool>(Ref<Object>(c.object)), c.truth);
        EXPECT_EQ(Ref<Object>(c.object) == nullptr, !c.truth);
    }
    // Unlike the truth test, IsAlive needs an object and raises on null.
    EXPECT_EQ(RaisedExceptionName([] { Object::IsAlive(nullptr); }), "NullReferenceException");
    EXPECT_FALSE(Object::IsAlive(Twin(3, false)));
}

TEST_F(ObjectTwinTest, EqualsWithAnotherClassTreatsItAsNull)
{
    corvane::String* text = corvane::String::New("x");
    // A string is no engine object and counts as null, so a destroyed twin equals it and a live
    // one does not.
    EXPECT_TRUE(Twin(5, false)->Equals(text));
    EXPECT_FALSE(Twin(5, true)->Equals(text));
}

TEST_F(ObjectTwinTest, TheHashCodeIsTheInstanceIDAlsoWhenDestroyed)
{
    EXPECT_EQ(Twin(1234, true)->GetHashCode(), 1234);
    // Negative IDs come back unchanged, with the sign kept.
    EXPECT_EQ(Twin(-42, false)->GetHashCode(), -42);
    EXPECT_EQ(Twin(-42, false)->GetInstanceID(), -42);
}

TEST_F(ObjectTwinTest, InstantiatingNullRaisesTheArgumentExceptionBeforeTheEngineIsAsked)
{
    EXPECT_EQ(RaisedExceptionName([] { Object::Instantiate(nullptr); }), "ArgumentException");
    // The overload with a position and rotation has to make the same check itself.
    EXPECT_EQ(RaisedExceptionName([] {
                  Object::Instantiate(nullptr, KestrumEngine::Vector3(0, 0, 0),
                                      KestrumEngine::Quaternion::get_identity());
              }),
              "ArgumentException");
}

// The engine's fast path writes its answer one word before the address it is given.
corvane::Object* s_FastPathAnswer = nullptr;
void FastPathWritingBeforeItsAddress(corvane::Object*, corvane::Object*, corvane::Object** end)
{
    end[-1] = s_FastPathAnswer;
}

TEST_F(ObjectTwinTest, TheFastPathRecordTakesTheWordWrittenBeforeItsAddress)
{
    // Known words on both sides of the record show a write that misses it: one word too low
    // changes before, one too high changes after.
    struct Guarded
    {
        uintptr_t before = 0xC0FFEE;
        KestrumEngine::FastPathResult record;
        uintptr_t after = 0xBEEF;
    } guarded;
    s_FastPathAnswer = corvane::NewObject(corvane::ClassOf<KestrumEngine::Component>());
    // WriteAddress has to point one word past the slot that Result reads, because the writer steps
    // back by one.
    FastPathWritingBeforeItsAddress(nullptr, nullptr, guarded.record.WriteAddress());
    EXPECT_EQ(guarded.record.Result(), s_FastPathAnswer);
    EXPECT_EQ(guarded.before, 0xC0FFEEu);
    EXPECT_EQ(guarded.after, 0xBEEFu);

    // Through the wrapper: one engine call, the answer read from the record (the address sanitizer
    // reports a write outside it).
    // A fake for this test only: later tests get the engine's own search again.
    kestrum::test::FakeNatives fakes;
    fakes.Add<void(KestrumEngine::GameObject*, System::Type*, corvane::Object**)>(
        "KestrumEngine.GameObject::GetComponentFastPath",
        [](KestrumEngine::GameObject*, System::Type*, corvane::Object** end) {
            FastPathWritingBeforeItsAddress(nullptr, nullptr, end);
        });
    auto* gameObject =
        static_cast<KestrumEngine::GameObject*>(corvane::NewObject(corvane::ClassOf<KestrumEngine::GameObject>()));
    // The null type does no harm, as the fake ignores its arguments and only writes the answer.
    EXPECT_EQ(static_cast<corvane::Object*>(gameObject->GetComponentFastPath(nullptr)), s_FastPathAnswer);
}
}
