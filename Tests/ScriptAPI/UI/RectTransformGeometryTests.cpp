/*
 * Checks the layout arithmetic of RectTransform and RectTransformUtility against a small engine
 * model kept in a map. Script objects made by the fixture call natives by name; the fakes
 * registered in SetUp route those calls to the map entry of the object, so a test presets engine
 * values there, calls the script method and reads the entry back. The map, the recorded events and
 * the driven-properties event are static, so SetUp resets them, and TearDown puts the event's
 * earlier handlers back. The last test uses no fakes and checks that the natives are found by
 * name.
 */
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Assembly.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "ScriptAPI/UI/RectTransformUtility.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>
#include <vector>

namespace RectTransformTestClasses
{
CORVANE_ASSEMBLY(RectGeometryTestsAssembly, "ScriptAPIRectGeometryTests.dll")

// Handlers of the driven-properties event, recording the rect transforms they get.
class DrivenObserver : public corvane::Object
{
    CORVANE_CLASS(DrivenObserver, corvane::Object)
    static void OnDriven(KestrumEngine::RectTransform* rect) { s_Driven.push_back(rect); }
    static inline std::vector<KestrumEngine::RectTransform*> s_Driven;
};
}

// The driven-properties test finds OnDriven by name and parameter count, so the method has to be
// listed here.
CORVANE_DEFINE_CLASS(RectTransformTestClasses::DrivenObserver, RectTransformTestClasses::RectGeometryTestsAssembly,
                     "RectGeometryTests", "DrivenObserver", corvane::kClassPublic, CORVANE_METHOD(OnDriven))

namespace
{
using KestrumEngine::Quaternion;
using KestrumEngine::Ray;
using KestrumEngine::Rect;
using KestrumEngine::RectTransform;
using KestrumEngine::RectTransformUtility;
using KestrumEngine::Transform;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using Observer = RectTransformTestClasses::DrivenObserver;

// What the engine keeps of each transform, reached by the twin the natives get. World space is
// the local space moved by the position (no rotation is applied to points).
struct EngineRect
{
    // These defaults matter to the tests that set only some fields: both anchors in the middle of
    // the parent, a size of 100 by 100 and the pivot at the centre. The edge inset test, for
    // example, relies on the pivot of 0.5 and the untouched anchors of 0.5.
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, anchoredPosition{0.0f, 0.0f}, sizeDelta{100.0f, 100.0f},
        pivot{0.5f, 0.5f};
    // Stored as given and never worked out from anchors and size, so a test that needs a rect has
    // to set it itself.
    Rect rect{0.0f, 0.0f, 0.0f, 0.0f};
    // The two positions are independent as well: setting the local one does not move the world
    // one.
    Vector3 localPosition{0.0f, 0.0f, 0.0f}, position{0.0f, 0.0f, 0.0f};
    Quaternion rotation{0.0f, 0.0f, 0.0f, 1.0f};
    // Parent and children are not linked to each other. A test fills in just the direction that
    // the method under test walks.
    Transform* parent = nullptr;
    std::vector<Transform*> children;
};
// Keyed by the address of the script object. References to map entries stay valid while others are
// inserted, which lets a test hold an EngineRect& and go on making objects.
std::map<const corvane::Object*, EngineRect> s_Engine;

// An object not seen before gets a default entry, so the lookup cannot fail.
EngineRect& Of(const corvane::Object* twin)
{
    return s_Engine[twin];
}

// Makes the getter and setter pair for one Vector2 field. Both pass the value through a pointer,
// as the INTERNAL_ natives they replace do, and the generated names, such as GetAnchorMin and
// SetAnchorMin, are the ones registered in SetUp.
#define KS_FAKE_VECTOR(Name, field)                                                                                    \
    void Get##Name(RectTransform* self, Vector2* value)                                                                \
    {                                                                                                                  \
        *value = Of(self).field;                                                                                       \
    }                                                                                                                  \
    void Set##Name(RectTransform* self, Vector2* value)                                                                \
    {                                                                                                                  \
        Of(self).field = *value;                                                                                       \
    }
KS_FAKE_VECTOR(AnchorMin, anchorMin)
KS_FAKE_VECTOR(AnchorMax, anchorMax)
KS_FAKE_VECTOR(AnchoredPosition, anchoredPosition)
KS_FAKE_VECTOR(SizeDelta, sizeDelta)
KS_FAKE_VECTOR(Pivot, pivot)
#undef KS_FAKE_VECTOR

void GetRect(RectTransform* self, Rect* rect)
{
    *rect = Of(self).rect;
}
void GetLocalPosition(Transform* self, Vector3* value)
{
    *value = Of(self).localPosition;
}
// Replaces the whole vector, so code that wants to change one component must read the old value
// first and write the other two back.
void SetLocalPosition(Transform* self, Vector3* value)
{
    Of(self).localPosition = *value;
}
void GetPosition(Transform* self, Vector3* value)
{
    *value = Of(self).position;
}
void GetRotation(Transform* self, Quaternion* value)
{
    *value = Of(self).rotation;
}
// World and local conversion are exact opposites, a plain shift by the position. With a position
// of (10, 20, 50) the world point (3, 4, 50) becomes (-7, -16, 0) locally.
void ToWorld(Transform* self, Vector3* point, Vector3* result)
{
    *result = *point + Of(self).position;
}
void ToLocal(Transform* self, Vector3* point, Vector3* result)
{
    *result = *point - Of(self).position;
}
Transform* GetParent(Transform* self)
{
    return Of(self).parent;
}
int32_t GetChildCount(Transform* self)
{
    return static_cast<int32_t>(Of(self).children.size());
}
// An index outside the children throws std::out_of_range instead of returning null, so a wrong
// loop bound shows up at once.
Transform* GetChild(Transform* self, int32_t index)
{
    return Of(self).children.at(static_cast<size_t>(index));
}

class RectTransformGeometryTest : public kestrum::test::ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        // The twins here stand over fake engine halves, which no real subscriber of the driven-rect
        // event may get: the UI layout pass, once used by an earlier test, stays subscribed.
        s_EarlierDrivenHandlers = RectTransform::s_ReapplyDrivenProperties;
        // Has to come after the save above, or the earlier handlers would be lost to the tests
        // that follow.
        RectTransform::s_ReapplyDrivenProperties = nullptr;
        // Entries are found by address, and a new object may be placed where one of an earlier
        // test was; without this it could inherit that object's values.
        s_Engine.clear();
        Observer::s_Driven.clear();
        // The string is the full native name, and the template argument must agree with the
        // function registered for it. Vector, rect and quaternion values travel through pointers,
        // while the parent, child and count natives further down return their result directly.
        m_Fakes.Add<void(RectTransform*, Vector2*)>("KestrumEngine.RectTransform::INTERNAL_get_anchorMin",
                                                    &GetAnchorMin);
        m_Fakes.Add<void(RectTransform*, Vector2*)>("KestrumEngine.RectTransform::INTERNAL_set_anchorMin",
                                                    &SetAnchorMin);
        m_Fakes.Add<void(RectTransform*, Vector2*)>("KestrumEngine.RectTransform::INTERNAL_get_anchorMax",
                                                    &GetAnchorMax);
        m_Fakes.Add<void(RectTransform*, Vector2*)>("KestrumEngine.RectTransform::INTERNAL_set_anchorMax",
                                                    &SetAnchorMax);
        m_Fakes.Add<void(RectTransform*, Vector2*)>("KestrumEngine.RectTransform::INTERNAL_get_anchoredPosition",
                                                    &GetAnchoredPosition);
        m_Fakes.Add<void(RectTransform*, Vector2*)>("KestrumEngine.RectTransform::INTERNAL_set_anchoredPosition",
                                                    &SetAnchoredPosition);
        m_Fakes.Add<void(RectTransform*, Vector2*)>("KestrumEngine.RectTransform::INTERNAL_get_sizeDelta",
                                                    &GetSizeDelta);
        m_Fakes.Add<void(RectTransform*, Vector2*)>("KestrumEngine.RectTransform::INTERNAL_set_sizeDelta",
                                                    &SetSizeDelta);
        m_Fakes.Add<void(RectTransform*, Vector2*)>("KestrumEngine.RectTransform::INTERNAL_get_pivot", &GetPivot);
        m_Fakes.Add<void(RectTransform*, Vector2*)>("KestrumEngine.RectTransform::INTERNAL_set_pivot", &SetPivot);
        m_Fakes.Add<void(RectTransform*, Rect*)>("KestrumEngine.RectTransform::INTERNAL_get_rect", &GetRect);
        // Registered under Transform, so these serve plain transforms and rect transforms alike.
        m_Fakes.Add<void(Transform*, Vector3*)>("KestrumEngine.Transform::INTERNAL_get_localPosition",
                                                &GetLocalPosition);
        m_Fakes.Add<void(Transform*, Vector3*)>("KestrumEngine.Transform::INTERNAL_set_localPosition",
                                                &SetLocalPosition);
        m_Fakes.Add<void(Transform*, Vector3*)>("KestrumEngine.Transform::INTERNAL_get_position", &GetPosition);
        m_Fakes.Add<void(Transform*, Quaternion*)>("KestrumEngine.Transform::INTERNAL_get_rotation", &GetRotation);
        m_Fakes.Add<void(Transform*, Vector3*, Vector3*)>("KestrumEngine.Transform::INTERNAL_CALL_TransformPoint",
                                                          &ToWorld);
        m_Fakes.Add<void(Transform*, Vector3*, Vector3*)>(
            "KestrumEngine.Transform::INTERNAL_CALL_InverseTransformPoint", &ToLocal);
        m_Fakes.Add<Transform*(Transform*)>("KestrumEngine.Transform::get_parentInternal", &GetParent);
        m_Fakes.Add<int32_t(Transform*)>("KestrumEngine.Transform::get_childCount", &GetChildCount);
        m_Fakes.Add<Transform*(Transform*, int32_t)>("KestrumEngine.Transform::GetChild", &GetChild);
    }
    void TearDown() override
    {
        // The event is static and outlives the fixture, so the saved handlers go back before the
        // base class tears down.
        RectTransform::s_ReapplyDrivenProperties = s_EarlierDrivenHandlers;
        // The global would otherwise keep the delegate reachable for the collector even after the
        // event lets go of it.
        s_EarlierDrivenHandlers = nullptr;
        ScriptMathTest::TearDown();
    }

    // A live twin of the class; the engine values start as a new rect transform's.
    template<class T>
    static T* NewTwin()
    {
        auto* twin = static_cast<T*>(corvane::NewObject(corvane::ClassOf<T>()));
        twin->m_InstanceID = 1;
        // Any non-null address makes the object count as live, and the fakes never look behind it.
        // It can be the same for all objects because the fakes tell them apart by the address of
        // the object itself.
        twin->m_CachedPtr = &s_Engine;
        // Creates the entry with its default values.
        Of(twin);
        return twin;
    }
    // Compares within float rounding, since mirrored values such as 1 - 0.9 do not come out
    // exactly as 0.1.
    static void ExpectVector(Vector2 actual, Vector2 expected)
    {
        EXPECT_FLOAT_EQ(actual.x, expected.x);
        EXPECT_FLOAT_EQ(actual.y, expected.y);
    }

    // The engine's halves of the rect transforms, over the values kept here.
    kestrum::test::FakeNatives m_Fakes;
    // Kept in global data, where the collector sees it.
    static inline KestrumEngine::ReapplyDrivenProperties* s_EarlierDrivenHandlers = nullptr;
};

TEST_F(RectTransformGeometryTest, OffsetsAreTheCornersFromTheAnchorsAndSettingOneMovesOnlyThatCorner)
{
    auto* rect = NewTwin<RectTransform>();
    EngineRect& engine = Of(rect);
    engine.anchorMin = Vector2(0.0f, 0.0f);
    engine.anchorMax = Vector2(1.0f, 1.0f);
    engine.sizeDelta = Vector2(-20.0f, -10.0f);
    // With the pivot at 0.5 and the anchored position at zero, the lower offset is 0 - (-20 * 0.5)
    // = 10 in x and the upper one is 0 + (-20 * 0.5) = -10. The y values follow in the same way
    // from -10.
    ExpectVector(rect->get_lowerOffset(), Vector2(10.0f, 5.0f));
    ExpectVector(rect->get_upperOffset(), Vector2(-10.0f, -5.0f));

    // The lower corner moves by (-10, -5). The size grows by the opposite amount, from -20 to -10
    // in x, and the position takes the share 1 - pivot of the move, -10 * 0.5 = -5. The upper
    // offset is then -5 + (-10 * 0.5) = -10, as before.
    rect->set_lowerOffset(Vector2(0.0f, 0.0f));
    ExpectVector(engine.sizeDelta, Vector2(-10.0f, -5.0f));
    ExpectVector(engine.anchoredPosition, Vector2(-5.0f, -2.5f));
    // The other corner stays.
    ExpectVector(rect->get_upperOffset(), Vector2(-10.0f, -5.0f));

    // Now the upper corner moves by (10, 5). The size goes from -10 to 0 in x and the position
    // takes the pivot's share, -5 + 10 * 0.5 = 0, so both offsets end at zero.
    rect->set_upperOffset(Vector2(0.0f, 0.0f));
    ExpectVector(engine.sizeDelta, Vector2(0.0f, 0.0f));
    ExpectVector(rect->get_lowerOffset(), Vector2(0.0f, 0.0f));
    ExpectVector(rect->get_upperOffset(), Vector2(0.0f, 0.0f));
}

// Both anchors of the axis go to the chosen edge, and the position is the inset plus the pivot's
// part of the size: 10 + 100 * 0.5 = 60 from the left or bottom. From the right or top the
// distance runs the other way, which gives -60.
TEST_F(RectTransformGeometryTest, AnEdgeInsetAnchorsToThatEdgeAndKeepsTheOtherAxis)
{
    const struct
    {
        RectTransform::Edge edge;
        int32_t axis;
        float anchor;
        float position;
    } cases[] = {
        {RectTransform::Edge::Left, 0, 0.0f, 60.0f},
        {RectTransform::Edge::Right, 0, 1.0f, -60.0f},
        {RectTransform::Edge::Top, 1, 1.0f, -60.0f},
        {RectTransform::Edge::Bottom, 1, 0.0f, 60.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.edge));
        auto* rect = NewTwin<RectTransform>();
        EngineRect& engine = Of(rect);
        // A value that differs from the default, so that a write to the other axis would be
        // noticed.
        engine.anchoredPosition = Vector2(7.0f, 7.0f);
        rect->SetEdgeInsetAndSize(c.edge, 10.0f, 100.0f);
        const int32_t other = 1 - c.axis;
        EXPECT_EQ(engine.anchorMin.get_Item(c.axis), c.anchor);
        EXPECT_EQ(engine.anchorMax.get_Item(c.axis), c.anchor);
        EXPECT_EQ(engine.sizeDelta.get_Item(c.axis), 100.0f);
        EXPECT_EQ(engine.anchoredPosition.get_Item(c.axis), c.position);
        EXPECT_EQ(engine.anchorMin.get_Item(other), 0.5f);
        EXPECT_EQ(engine.sizeDelta.get_Item(other), 100.0f);
        EXPECT_EQ(engine.anchoredPosition.get_Item(other), 7.0f);
    }
}

// The size delta is the wanted size minus the part of the parent that the anchors span. Both axes
// span half here, so under the 200 by 80 parent the deltas are 50 - 100 = -50 and 30 - 40 = -10.
// Without a rect transform as parent nothing is subtracted.
TEST_F(RectTransformGeometryTest, AnAxisSizeCountsTheParentRectOnlyUnderARectTransform)
{
    auto* parentRect = NewTwin<RectTransform>();
    Of(parentRect).rect = Rect(0.0f, 0.0f, 200.0f, 80.0f);
    auto* plainParent = NewTwin<Transform>();
    auto* rect = NewTwin<RectTransform>();
    EngineRect& engine = Of(rect);
    engine.anchorMin = Vector2(0.0f, 0.25f);
    engine.anchorMax = Vector2(0.5f, 0.75f);
    const struct
    {
        const char* what;
        Transform* parent;
        Vector2 sizeDelta;
    } cases[] = {
        {"no parent", nullptr, Vector2(50.0f, 30.0f)},
        {"a plain transform", plainParent, Vector2(50.0f, 30.0f)},
        {"a rect transform", parentRect, Vector2(50.0f - 100.0f, 30.0f - 40.0f)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The object is reused for all rows. That works because the new size delta does not depend
        // on the old one.
        engine.parent = c.parent;
        rect->SetAxisSize(RectTransform::Axis::Horizontal, 50.0f);
        rect->SetAxisSize(RectTransform::Axis::Vertical, 30.0f);
        ExpectVector(engine.sizeDelta, c.sizeDelta);
    }
}

TEST_F(RectTransformGeometryTest, CornersFillTheFirstFourElementsOfALongEnoughArrayOnly)
{
    auto* rect = NewTwin<RectTransform>();
    Of(rect).rect = Rect(-50.0f, -20.0f, 100.0f, 40.0f);
    Of(rect).position = Vector3(1000.0f, 2000.0f, 5.0f);
    // Lies apart from every expected corner, so an element that still holds it was not written.
    const Vector3 marker(-7.0f, -7.0f, -7.0f);
    auto filled = [&](size_t length) {
        auto* corners = corvane::Array<Vector3>::New(static_cast<int64_t>(length));
        for (size_t i = 0; i < length; ++i)
            (*corners)[i] = marker;
        return corners;
    };
    // Must exist before the loop, since the entries it collects from both passes are counted at
    // the end.
    kestrum::test::LogEntryRecorder log;
    for (bool world : {false, true})
    {
        SCOPED_TRACE(world ? "world" : "local");
        // Three elements are one too few for four corners, and the method must not fill even the
        // ones that would fit. Null takes the same way out: a log entry and no exception.
        auto* shortArray = filled(3);
        world ? rect->GetCornersWorld(shortArray) : rect->GetCornersLocal(shortArray);
        world ? rect->GetCornersWorld(nullptr) : rect->GetCornersLocal(nullptr);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ((*shortArray)[i].x, marker.x) << i;

        auto* longArray = filled(5);
        world ? rect->GetCornersWorld(longArray) : rect->GetCornersLocal(longArray);
        const Vector3 offset = world ? Of(rect).position : Vector3(0.0f, 0.0f, 0.0f);
        // The corners start at the lower left and run by way of the upper left and upper right to
        // the lower right. The rect starts at (-50, -20) and measures 100 by 40, so its far corner
        // is (50, 20). In world space the position is added, so the first corner is (950, 1980,
        // 5).
        const Vector3 expected[] = {Vector3(-50.0f, -20.0f, 0.0f), Vector3(-50.0f, 20.0f, 0.0f),
                                    Vector3(50.0f, 20.0f, 0.0f), Vector3(50.0f, -20.0f, 0.0f)};
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ((*longArray)[i].x, expected[i].x + offset.x) << i;
            EXPECT_EQ((*longArray)[i].y, expected[i].y + offset.y) << i;
            EXPECT_EQ((*longArray)[i].z, expected[i].z + offset.z) << i;
        }
        EXPECT_EQ((*longArray)[4].x, marker.x) << "the fifth element is left alone";
    }
    const auto entries = log.Entries();
    // Two refused calls in each of the two passes make four entries. The first two come from the
    // local method, the last two from the world method.
    ASSERT_EQ(entries.size(), 4u) << "each short or null array is logged";
    EXPECT_EQ(entries[0].message, entries[1].message);
    EXPECT_NE(entries[0].message, entries[2].message) << "one message per method";
}

// x and y go to the anchored position and z to the local position. The model keeps the two apart,
// so the local x of 4 shows that the old vector was read and written back with just its depth
// changed from 6 to 3.
TEST_F(RectTransformGeometryTest, TheXYZPositionSetsTheAnchoredPositionAndTheLocalDepth)
{
    auto* rect = NewTwin<RectTransform>();
    Of(rect).localPosition = Vector3(4.0f, 5.0f, 6.0f);
    rect->set_anchoredPositionXYZ(Vector3(1.0f, 2.0f, 3.0f));
    ExpectVector(Of(rect).anchoredPosition, Vector2(1.0f, 2.0f));
    EXPECT_EQ(Of(rect).localPosition.x, 4.0f);
    EXPECT_EQ(Of(rect).localPosition.z, 3.0f);
}

TEST_F(RectTransformGeometryTest, MirroringTwiceRestoresTheLayoutAndReachesOnlyRectTransformChildren)
{
    auto* rect = NewTwin<RectTransform>();
    auto* child = NewTwin<RectTransform>();
    auto* plainChild = NewTwin<Transform>();
    Of(rect).children = {child, plainChild};
    for (RectTransform* layout : {rect, child})
    {
        EngineRect& engine = Of(layout);
        engine.pivot = Vector2(0.2f, 0.7f);
        engine.anchorMin = Vector2(0.1f, 0.3f);
        engine.anchorMax = Vector2(0.4f, 0.9f);
        engine.anchoredPosition = Vector2(15.0f, -8.0f);
    }
    // A copy, not a reference, so it keeps the values through the calls below. It also serves for
    // the child, which was given the same layout.
    const EngineRect before = Of(rect);

    // On axis 0 the pivot becomes 1 - 0.2 = 0.8 and the anchored x changes sign. The anchors trade
    // places as they flip, the new minimum being 1 - 0.4 = 0.6 and the new maximum 1 - 0.1 = 0.9,
    // which keeps the minimum below the maximum. The last argument carries the change on to the
    // children.
    RectTransformUtility::MirrorLayoutOnAxis(rect, 0, false, true);
    for (RectTransform* layout : {rect, child})
    {
        ExpectVector(Of(layout).pivot, Vector2(0.8f, 0.7f));
        ExpectVector(Of(layout).anchorMin, Vector2(0.6f, 0.3f));
        ExpectVector(Of(layout).anchorMax, Vector2(0.9f, 0.9f));
        ExpectVector(Of(layout).anchoredPosition, Vector2(-15.0f, -8.0f));
    }
    ExpectVector(Of(plainChild).pivot, Vector2(0.5f, 0.5f));
    RectTransformUtility::MirrorLayoutOnAxis(rect, 0, false, true);
    for (RectTransform* layout : {rect, child})
    {
        ExpectVector(Of(layout).pivot, before.pivot);
        ExpectVector(Of(layout).anchorMin, before.anchorMin);
        ExpectVector(Of(layout).anchorMax, before.anchorMax);
        ExpectVector(Of(layout).anchoredPosition, before.anchoredPosition);
    }

    // Axis 1 with the positioning kept and no recursion: the pivot's y becomes 1 - 0.7 = 0.3,
    // while the child keeps its values.
    RectTransformUtility::MirrorLayoutOnAxis(rect, 1, true, false);
    ExpectVector(Of(rect).pivot, Vector2(0.2f, 0.3f));
    // Keeping the positioning flips only the pivot, and only of the rect transform itself.
    ExpectVector(Of(rect).anchorMin, before.anchorMin);
    ExpectVector(Of(rect).anchoredPosition, before.anchoredPosition);
    ExpectVector(Of(child).pivot, before.pivot);

    // A null rect is accepted and the call simply returns.
    RectTransformUtility::MirrorLayoutOnAxis(nullptr, 0, false, true);
}

// Size and pivot swap x and y whatever the flag says. The flag decides about the anchored position
// and both anchors, which stay as they were when the positioning is kept. The last argument leaves
// the children out.
TEST_F(RectTransformGeometryTest, SwappingAxesTransposesSizeAndPivotAndUnlessKeptThePositioning)
{
    for (bool keep : {false, true})
    {
        SCOPED_TRACE(keep);
        auto* rect = NewTwin<RectTransform>();
        EngineRect& engine = Of(rect);
        engine.pivot = Vector2(0.2f, 0.7f);
        engine.sizeDelta = Vector2(30.0f, 40.0f);
        engine.anchoredPosition = Vector2(1.0f, 2.0f);
        engine.anchorMin = Vector2(0.1f, 0.3f);
        engine.anchorMax = Vector2(0.4f, 0.9f);
        RectTransformUtility::SwapLayoutAxes(rect, keep, false);
        ExpectVector(engine.pivot, Vector2(0.7f, 0.2f));
        ExpectVector(engine.sizeDelta, Vector2(40.0f, 30.0f));
        ExpectVector(engine.anchoredPosition, keep ? Vector2(1.0f, 2.0f) : Vector2(2.0f, 1.0f));
        ExpectVector(engine.anchorMin, keep ? Vector2(0.1f, 0.3f) : Vector2(0.3f, 0.1f));
        ExpectVector(engine.anchorMax, keep ? Vector2(0.4f, 0.9f) : Vector2(0.9f, 0.4f));
    }
}

// The screen position is taken as the world x and y. The ray starts 100 units in front of depth 0
// and runs along positive z; the way back just drops z.
TEST_F(RectTransformGeometryTest, WithoutACameraScreenPointsAreCastStraightIntoTheScreen)
{
    const Ray ray = RectTransformUtility::ScreenPointToRay(nullptr, Vector2(30.0f, 40.0f));
    EXPECT_EQ(ray.m_Origin.x, 30.0f);
    EXPECT_EQ(ray.m_Origin.y, 40.0f);
    EXPECT_EQ(ray.m_Origin.z, -100.0f);
    EXPECT_EQ(ray.m_Direction.x, 0.0f);
    EXPECT_EQ(ray.m_Direction.y, 0.0f);
    EXPECT_EQ(ray.m_Direction.z, 1.0f);
    const Vector2 screen = RectTransformUtility::WorldToScreenPoint(nullptr, Vector3(5.0f, 6.0f, 7.0f));
    ExpectVector(screen, Vector2(5.0f, 6.0f));
}

TEST_F(RectTransformGeometryTest, ALiveCameraProjectsThroughItsOwnConversions)
{
    using KestrumEngine::Camera;
    std::vector<Vector3> asked;
    // The lambdas write to a local vector by reference, so these two natives may be called only
    // while this test body runs. The origin depth of -5 differs from the -100 used without a
    // camera, which tells the two paths apart.
    m_Fakes.Add<void(Camera*, Vector3*, Ray*)>("KestrumEngine.Camera::INTERNAL_CALL_ScreenPointToRay",
                                               [&](Camera*, Vector3* point, Ray* ray) {
                                                   asked.push_back(*point);
                                                   ray->m_Origin = Vector3(point->x, point->y, -5.0f);
                                                   ray->m_Direction = Vector3(0.0f, 0.0f, 1.0f);
                                               });
    m_Fakes.Add<void(Camera*, Vector3*, Vector3*)>("KestrumEngine.Camera::INTERNAL_CALL_WorldToScreenPoint",
                                                   [&](Camera*, Vector3* point, Vector3* screen) {
                                                       asked.push_back(*point);
                                                       *screen = Vector3(point->x * 2.0f, point->y * 2.0f, 9.0f);
                                                   });
    auto* camera = NewTwin<Camera>();
    // The camera's answer comes back unchanged for the ray. For the world point the fake doubles x
    // and y, (5, 6) to (10, 12), and its depth of 9 is dropped.
    const Ray ray = RectTransformUtility::ScreenPointToRay(camera, Vector2(30.0f, 40.0f));
    EXPECT_EQ(ray.m_Origin.z, -5.0f);
    ExpectVector(RectTransformUtility::WorldToScreenPoint(camera, Vector3(5.0f, 6.0f, 7.0f)), Vector2(10.0f, 12.0f));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].x, 30.0f);
    EXPECT_EQ(asked[0].z, 0.0f) << "screen points are cast from depth 0";
    // The world point is handed over whole, its depth included.
    EXPECT_EQ(asked[1].z, 7.0f);

    // A destroyed camera counts as none.
    camera->m_CachedPtr = nullptr;
    // The depth of -100 and the unchanged number of recorded points both show that the camera's
    // native was not called again.
    EXPECT_EQ(RectTransformUtility::ScreenPointToRay(camera, Vector2(30.0f, 40.0f)).m_Origin.z, -100.0f);
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(RectTransformGeometryTest, AScreenPointMeetsTheRectanglesPlaneOnlyInFrontAndNotAlongIt)
{
    // A quarter turn about the diagonal of x and y puts the plane's normal exactly across the
    // screen rays (x² + y² is exactly one half).
    const Quaternion quarterTurn(0.5f, 0.5f, 0.0f, 0.70710678f);
    // The ray starts at (3, 4, -100) and runs along z. Facing, the plane at depth 50 is met after
    // 150 units, at (3, 4, 50). Parallel, the normal has no z part, so the ray never meets the
    // plane. Behind, the plane at -200 would need a distance of -100, which does not count as a
    // hit.
    const struct
    {
        const char* what;
        Vector3 position;
        Quaternion rotation;
        bool hits;
        Vector3 world;
    } cases[] = {
        {"facing", Vector3(10.0f, 20.0f, 50.0f), Quaternion(0.0f, 0.0f, 0.0f, 1.0f), true, Vector3(3.0f, 4.0f, 50.0f)},
        {"parallel", Vector3(10.0f, 20.0f, 50.0f), quarterTurn, false, Vector3(0.0f, 0.0f, 0.0f)},
        {"behind", Vector3(10.0f, 20.0f, -200.0f), Quaternion(0.0f, 0.0f, 0.0f, 1.0f), false,
         Vector3(0.0f, 0.0f, 0.0f)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* rect = NewTwin<RectTransform>();
        Of(rect).position = c.position;
        Of(rect).rotation = c.rotation;
        // Starts at a value that no row expects, so a miss has to overwrite it with zeros to pass.
        Vector3 world(9.0f, 9.0f, 9.0f);
        EXPECT_EQ(RectTransformUtility::ScreenToWorldInRect(rect, Vector2(3.0f, 4.0f), nullptr, world), c.hits);
        EXPECT_NEAR(world.x, c.world.x, 1e-4f);
        EXPECT_NEAR(world.y, c.world.y, 1e-4f);
        EXPECT_NEAR(world.z, c.world.z, 1e-4f);
        Vector2 local(9.0f, 9.0f);
        EXPECT_EQ(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, Vector2(3.0f, 4.0f), nullptr, local),
                  c.hits);
        // A hit is given relative to the rect's position: 3 - 10 = -7 and 4 - 20 = -16.
        ExpectVector(local, c.hits ? Vector2(-7.0f, -16.0f) : Vector2(0.0f, 0.0f));
    }
    Vector3 world(9.0f, 9.0f, 9.0f);
    // The output is reset before the rect is used, so it reads zero even though the call ends in
    // an exception.
    EXPECT_EQ(kestrum::test::RaisedExceptionName(
                  [&] { RectTransformUtility::ScreenToWorldInRect(nullptr, Vector2(0.0f, 0.0f), nullptr, world); }),
              "NullReferenceException");
    EXPECT_EQ(world.x, 0.0f) << "zeroed first";
}

// The same rect is sent three times: before the handler is added, while it is there and after its
// removal. Just the middle send is recorded, and taking out the last handler leaves the event null
// again, so the first and third sends also show that an empty event is harmless.
TEST_F(RectTransformGeometryTest, DrivenRectTransformsReachTheHandlersUntilTheyAreRemoved)
{
    auto* rect = NewTwin<RectTransform>();
    RectTransform::SendReapplyDrivenProperties(rect);
    auto* handler = System::MulticastDelegate::New(corvane::ClassOf<KestrumEngine::ReapplyDrivenProperties>(), nullptr,
                                                   *corvane::ClassOf<Observer>().FindMethod("OnDriven", 1));
    RectTransform::add_reapplyDrivenProperties(handler);
    RectTransform::SendReapplyDrivenProperties(rect);
    RectTransform::remove_reapplyDrivenProperties(handler);
    RectTransform::SendReapplyDrivenProperties(rect);
    EXPECT_EQ(Observer::s_Driven, (std::vector<RectTransform*>{rect}));
    EXPECT_EQ(RectTransform::s_ReapplyDrivenProperties, nullptr);
}

// The fixture registers no fakes for the utility's own natives, so the answers here are not made
// up by this test. Null inputs give no hit, the point unchanged and a rect of zero size, not an
// exception.
TEST_F(RectTransformGeometryTest, TheEngineHalvesOfTheUtilityAnswerForMissingInputs)
{
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(nullptr, Vector2(1.0f, 2.0f), nullptr));
    ExpectVector(RectTransformUtility::PixelAdjustPoint(Vector2(3.5f, 4.25f), nullptr, nullptr), Vector2(3.5f, 4.25f));
    const Rect rect = RectTransformUtility::PixelAdjustRect(nullptr, nullptr);
    EXPECT_EQ(rect.width, 0.0f);
    EXPECT_EQ(rect.height, 0.0f);
}

using RectTransformNativesTest = kestrum::test::ScriptMathTest;

// Runs on the plain base fixture, without the fakes above, so the members reach the natives
// registered outside this test. A NullReferenceException means that the native was found and then
// turned down an object with no engine half.
TEST_F(RectTransformNativesTest, EveryStoredValueReachesItsEngineHalf)
{
    // A twin whose engine rect transform is gone: each native is found and refuses it.
    auto* gone = static_cast<RectTransform*>(corvane::NewObject(corvane::ClassOf<RectTransform>()));
    const Vector2 value(1.0f, 2.0f);
    // Covers the getter and setter of each vector property faked above, and the rect, which has
    // just a getter here. A new property should be added to the list.
    const std::function<void()> members[] = {
        [&] { gone->get_rect(); },
        [&] { gone->get_anchorMin(); },
        [&] { gone->set_anchorMin(value); },
        [&] { gone->get_anchorMax(); },
        [&] { gone->set_anchorMax(value); },
        [&] { gone->get_anchoredPosition(); },
        [&] { gone->set_anchoredPosition(value); },
        [&] { gone->get_sizeDelta(); },
        [&] { gone->set_sizeDelta(value); },
        [&] { gone->get_pivot(); },
        [&] { gone->set_pivot(value); },
    };
    for (size_t i = 0; i < std::size(members); ++i)
    {
        // Names the position in the list when a member fails, since the lambdas carry no name.
        SCOPED_TRACE(i);
        EXPECT_EQ(kestrum::test::RaisedExceptionName(members[i]), "NullReferenceException");
    }
}
}
