// The particle system's stored form: every module round trips through each reader, older data is
// converted, stored values out of range are made consistent, and what is not stored keeps its default.

#include "Tests/Runtime/Particles/IdleParticleSystems.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace particle_transfer_tests
{
using namespace kestrum::test;

// Tests write a source system to bytes and read them into another system, since a value seen in
// the target must then have travelled through the stored form or be a default of the target.
// ForEachReader does this once for each of the two readers.
class ParticleSystemTransferTest : public SceneGraphTest
{
protected:
    ParticleSystem& NewSystem() { return NewIdleParticleSystem(m_Roots); }

    // Writes the source with the streamed writer and reads it into a new system with each reader.
    template<class Check>
    void ForEachReader(ParticleSystem& source, Check check)
    {
        // One set of bytes serves both passes, so a difference between the readers cannot come
        // from the data. The write also corrects out-of-range values in the source itself.
        const Bytes bytes = WriteStreamed(source);
        // The type-tree reader needs this description of the layout to find fields in the bytes;
        // the streamed reader gets the bytes alone and depends on the order of the fields.
        const TypeTree tree = TreeOf(source);
        for (const bool byTree : {false, true})
        {
            SCOPED_TRACE(byTree ? "type-tree reader" : "streamed reader");
            // The target is new in each pass, otherwise the second reader could pass on values
            // that the first one left behind.
            ParticleSystem& read = NewSystem();
            if (byTree)
                ReadConvertingSlot(read, tree, bytes);
            else
                ReadStreamed<StreamedReader>(read, bytes);
            // Runs inside the trace scope, so a failed expectation in the check names the reader
            // that caused it.
            check(read);
        }
    }
};

TEST_F(ParticleSystemTransferTest, EveryStoredSettingRoundTrips)
{
    ParticleSystem& source = NewSystem();
    ParticleSystemReadOnlyState& main = source.GetReadOnlyState();
    // The settings here stay inside the ranges that the consistency step enforces, for example a
    // bounce of 1.5 under its limit of 2 and a shape angle of 40 under 90. They therefore come
    // back unchanged and can be compared exactly.
    main.lengthInSec = 2.5f;
    main.startDelay.SetScalar(0.75f);
    main.speed = 1.5f;
    main.randomSeed = 1234;
    main.looping = 0;
    main.prewarm = 1;
    main.moveWithTransform = 0;
    main.scalingMode = 0;
    InitialModule& initial = source.GetInitialModule();
    initial.startLifetime.SetScalar(3.0f);
    initial.startSpeed.SetState(kMinMaxRandomBetweenTwoConstants);
    initial.startColor.maxColor = ColorRGBA32(10, 20, 30, 40);
    initial.startRotation.SetScalar(0.5f);
    initial.randomizeRotationDirection = 0.25f;
    initial.gravityModifier = 2.0f;
    initial.SetMaxNumParticles(77);
    initial.rotation3D = true;
    ShapeModule& shape = source.GetShapeModule();
    shape.type = ShapeModule::kBox;
    shape.radius = 2.0f;
    shape.angle = 40.0f;
    shape.boxY = 3.0f;
    shape.arc = 180.0f;
    shape.randomDirection = true;
    shape.useMeshColors = false;
    EmissionModule& emission = source.GetEmissionModule();
    emission.type = EmissionModule::kOverDistance;
    emission.rate.SetScalar(50.0f);
    emission.burstCount = 2;
    // The members are the time, the minimum and the maximum. The burst sits at index 1, which a
    // burstCount of 2 just includes.
    emission.bursts[1] = {1.25f, 2, 4};
    UVModule& uv = source.GetUVModule();
    uv.SetEnabled(true);
    uv.tilesX = 4;
    uv.rowIndex = 0;
    uv.randomRow = false;
    InheritVelocityModule& inherit = source.GetInheritVelocityModule();
    inherit.SetEnabled(true);
    inherit.mode = 1;
    inherit.curve.SetScalar(0.3f);
    CollisionModule& collision = source.GetCollisionModule();
    collision.SetEnabled(true);
    collision.type = 1;
    collision.bounce.SetScalar(1.5f);
    collision.radiusScale = 0.5f;
    collision.collidesWith.m_Bits = 0x0Fu;
    collision.quality = 2;
    collision.collisionMessages = true;
    collision.interiorCollisions = false;

    ForEachReader(source, [](ParticleSystem& read) {
        const ParticleSystemReadOnlyState& main = read.GetReadOnlyState();
        EXPECT_EQ(main.lengthInSec, 2.5f);
        EXPECT_EQ(main.startDelay.GetScalar(), 0.75f);
        EXPECT_EQ(main.speed, 1.5f);
        EXPECT_EQ(main.randomSeed, 1234u);
        EXPECT_EQ(main.looping, 0);
        EXPECT_EQ(main.prewarm, 1);
        // The test does not set playOnAwake, so the 0 is what the idle source system already had
        // when it was written.
        EXPECT_EQ(main.playOnAwake, 0);
        EXPECT_EQ(main.moveWithTransform, 0);
        EXPECT_EQ(main.scalingMode, 0);
        EXPECT_EQ(read.GetState().scalingModeChanged, 1) << "1 before the read, 0 after";
        InitialModule& initial = read.GetInitialModule();
        EXPECT_EQ(initial.startLifetime.GetScalar(), 3.0f);
        EXPECT_EQ(initial.startSpeed.GetState(), kMinMaxRandomBetweenTwoConstants);
        EXPECT_EQ(initial.startColor.maxColor.b, 30);
        EXPECT_EQ(initial.startRotation.GetScalar(), 0.5f);
        EXPECT_EQ(initial.randomizeRotationDirection, 0.25f);
        EXPECT_EQ(initial.gravityModifier, 2.0f);
        EXPECT_EQ(initial.GetMaxNumParticles(), 77);
        EXPECT_TRUE(initial.rotation3D);
        EXPECT_EQ(initial.inheritVelocity, 0.0f) << "current data does not hold it";
        ShapeModule& shape = read.GetShapeModule();
        EXPECT_EQ(shape.type, ShapeModule::kBox);
        EXPECT_EQ(shape.radius, 2.0f);
        EXPECT_EQ(shape.angle, 40.0f);
        EXPECT_EQ(shape.boxY, 3.0f);
        EXPECT_EQ(shape.arc, 180.0f);
        EXPECT_TRUE(shape.randomDirection);
        EXPECT_FALSE(shape.useMeshColors);
        EmissionModule& emission = read.GetEmissionModule();
        EXPECT_EQ(emission.type, EmissionModule::kOverDistance);
        EXPECT_EQ(emission.rate.GetScalar(), 50.0f);
        EXPECT_EQ(emission.burstCount, 2);
        EXPECT_EQ(emission.bursts[1].time, 1.25f);
        EXPECT_EQ(emission.bursts[1].minParticles, 2);
        EXPECT_EQ(emission.bursts[1].maxParticles, 4);
        EXPECT_TRUE(read.GetUVModule().GetEnabled());
        EXPECT_EQ(read.GetUVModule().tilesX, 4);
        EXPECT_FALSE(read.GetUVModule().randomRow);
        InheritVelocityModule& inherit = read.GetInheritVelocityModule();
        EXPECT_TRUE(inherit.GetEnabled());
        EXPECT_EQ(inherit.mode, 1);
        EXPECT_EQ(inherit.curve.GetScalar(), 0.3f);
        CollisionModule& collision = read.GetCollisionModule();
        EXPECT_TRUE(collision.GetEnabled());
        EXPECT_EQ(collision.type, 1);
        EXPECT_EQ(collision.bounce.GetScalar(), 1.5f);
        EXPECT_EQ(collision.radiusScale, 0.5f);
        EXPECT_EQ(collision.collidesWith.m_Bits, 0x0Fu);
        EXPECT_EQ(collision.quality, 2);
        EXPECT_TRUE(collision.collisionMessages);
        EXPECT_FALSE(collision.interiorCollisions);
        // Left alone in the source, unlike interiorCollisions next to it, so this shows the
        // default of true surviving the round trip.
        EXPECT_TRUE(collision.collidesWithDynamic);
    });
}

TEST_F(ParticleSystemTransferTest, TheLifetimeModulesSettingsRoundTripAndTheirSpeedRangesStayOpen)
{
    ParticleSystem& source = NewSystem();
    // The child exists only to be referenced from a sub-emitter slot. It lives in the same scene
    // as the source, so its instance ID can still be resolved when the targets are read.
    ParticleSystem& child = NewSystem();
    // These modules are reached through pointers that the retained data holds. Changes made
    // through them are changes to the source system, and each retain is paired with a
    // ReleaseParticleRenderData once the pointers are no longer used.
    ParticleRenderData modules = source.RetainRenderData();
    modules.color->SetEnabled(true);
    modules.color->gradient.maxColor = ColorRGBA32(1, 2, 3, 4);
    modules.colorBySpeed->range = Vector2f(5.0f, 5.0f); // no room: the minimum moves below
    modules.size->SetEnabled(true);
    modules.size->curve.SetScalar(0.25f);
    // The range is reversed, with 2 as minimum and 1 as maximum. The maximum is kept and the
    // minimum drops just below it, to 1 - 0.001 = 0.999.
    modules.sizeBySpeed->range = Vector2f(2.0f, 1.0f);
    modules.sizeBySpeed->curve.SetState(kMinMaxCurve);
    modules.rotation->separateAxes = true;
    modules.rotation->y.SetScalar(4.0f);
    modules.rotationBySpeed->range = Vector2f(3.0f, 2.0f); // no room: the maximum moves above
    modules.rotationBySpeed->curve.SetScalar(-1.0f);
    VelocityModule& velocity = source.GetVelocityModule();
    velocity.SetEnabled(true);
    velocity.z.SetScalar(6.0f);
    velocity.inWorldSpace = true;
    ForceModule& force = source.GetForceModule();
    force.x.SetScalar(-2.0f);
    force.randomizePerFrame = true;
    SubModule& sub = source.GetSubModule();
    sub.SetEnabled(true);
    // Slot 4 is one of the death slots: the checks below count one death emitter and no birth
    // emitter.
    sub.slots[4] = PPtr<ParticleSystem>(child.GetInstanceID());
    ReleaseParticleRenderData(modules);

    // The child is captured by reference because the check compares addresses: the stored
    // reference must lead back to this very object, not to an equal one.
    ForEachReader(source, [&child](ParticleSystem& read) {
        ParticleRenderData modules = read.RetainRenderData();
        EXPECT_TRUE(modules.color->GetEnabled());
        EXPECT_EQ(modules.color->gradient.maxColor.a, 4);
        // The correction moves the minimum by 0.001, from 5 to 4.999. That step is not exact in a
        // float, hence the tolerance.
        EXPECT_NEAR(modules.colorBySpeed->range.x, 4.999f, 1e-5f);
        EXPECT_TRUE(modules.size->GetEnabled());
        EXPECT_EQ(modules.size->curve.GetScalar(), 0.25f);
        EXPECT_NEAR(modules.sizeBySpeed->range.x, 0.999f, 1e-5f);
        EXPECT_EQ(modules.sizeBySpeed->curve.GetState(), kMinMaxCurve);
        EXPECT_TRUE(modules.rotation->separateAxes);
        EXPECT_EQ(modules.rotation->y.GetScalar(), 4.0f);
        // The minimum of 3 is kept here and the maximum of 2 is raised to 3 + 0.001, the opposite
        // direction to the two ranges above.
        EXPECT_NEAR(modules.rotationBySpeed->range.y, 3.001f, 1e-5f);
        EXPECT_EQ(modules.rotationBySpeed->curve.GetScalar(), -1.0f);
        // The check runs once per reader and retains each time, so it must also release each time.
        ReleaseParticleRenderData(modules);
        EXPECT_TRUE(read.GetVelocityModule().GetEnabled());
        EXPECT_EQ(read.GetVelocityModule().z.GetScalar(), 6.0f);
        EXPECT_TRUE(read.GetVelocityModule().inWorldSpace);
        EXPECT_EQ(read.GetForceModule().x.GetScalar(), -2.0f);
        EXPECT_TRUE(read.GetForceModule().randomizePerFrame);
        EXPECT_TRUE(read.GetSubModule().GetEnabled());
        EXPECT_EQ(read.GetSubModule().slots[4].Deref(), &child);
        EXPECT_EQ(read.GetSubModule().CountEmitters(SubModule::kDeath), 1);
        EXPECT_EQ(read.GetSubModule().CountEmitters(SubModule::kBirth), 0);
    });
}

TEST_F(ParticleSystemTransferTest, TheVelocityLimitKeepsItsDampenAndLimitsInRange)
{
    const TypeTree tree = TreeOf(NewSystem());
    std::vector<std::string> fields;
    for (size_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        // Only a direct child of the root counts as the module. The walk from FirstChild through
        // NextSibling then collects the module's own fields without descending into the nodes
        // below them.
        if (node.GetNode().depth == 1 && std::string(node.Name()) == "ClampVelocityModule")
            for (TypeTreeIterator field = node.FirstChild(); !field.IsNull(); field = field.NextSibling())
                fields.push_back(field.Name());
    }
    // Names and order are both compared, because the streamed reader has no names to go by: moving
    // a field would shift what it reads.
    EXPECT_EQ(fields, (std::vector<std::string>{"enabled", "x", "y", "z", "magnitude", "separateAxis", "inWorldSpace",
                                                "dampen"}));

    // The module is used on its own here, so the limits are checked without a write or a read in
    // between.
    ClampVelocityModule limit;
    limit.dampen = 3.0f;
    limit.magnitude.SetScalar(-1.0f);
    // NaN compares false with every number, so a simple test for "below zero" would let it
    // through. It has to end at 0 like a negative limit.
    limit.y.SetScalar(std::numeric_limits<float>::quiet_NaN());
    limit.CheckConsistency();
    EXPECT_EQ(limit.dampen, 1.0f);
    EXPECT_EQ(limit.magnitude.GetScalar(), 0.0f);
    EXPECT_EQ(limit.y.GetScalar(), 0.0f);
    // The x limit was not touched, so its 1 shows that the correction leaves a valid value as it
    // is.
    EXPECT_EQ(limit.x.GetScalar(), 1.0f);
}

TEST_F(ParticleSystemTransferTest, TheTreeHoldsTheMainSettingsThenSeventeenModuleNodesInOrder)
{
    const TypeTree tree = TreeOf(NewSystem());
    std::vector<std::string> names;
    for (size_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        // Depth 1 holds the direct children of the root. Deeper nodes are the parts of a setting
        // or a module and would break the list of names.
        if (node.GetNode().depth != 1)
            continue;
        names.push_back(node.Name());
        // The checks that follow hold for module nodes only; plain settings such as speed have no
        // "enabled" child.
        if (std::string(node.Name()).find("Module") == std::string::npos)
            continue;
        SCOPED_TRACE(node.Name());
        // A module's type string equals its field name. The first-version nodes further down
        // follow the same rule, using one constant for both.
        EXPECT_STREQ(node.Type(), node.Name());
        EXPECT_STREQ(node.FirstChild().Name(), "enabled");
        // The enabled flag is a bool, so the field after it would start unaligned without the
        // padding this flag asks for.
        EXPECT_NE(node.FirstChild().GetNode().metaFlags & kMetaAlignAfter, 0u);
    }
    // Ten main settings, counting the game object reference, come before the seventeen modules.
    // The comparison is on order as well as content, so a new module must be added here at its
    // stored position.
    const std::vector<std::string> expected = {"m_GameObject",
                                               "lengthInSec",
                                               "startDelay",
                                               "speed",
                                               "randomSeed",
                                               "looping",
                                               "prewarm",
                                               "playOnAwake",
                                               "moveWithTransform",
                                               "scalingMode",
                                               "InitialModule",
                                               "ShapeModule",
                                               "EmissionModule",
                                               "SizeModule",
                                               "RotationModule",
                                               "ColorModule",
                                               "UVModule",
                                               "VelocityModule",
                                               "InheritVelocityModule",
                                               "ForceModule",
                                               "ExternalForcesModule",
                                               "ClampVelocityModule",
                                               "SizeBySpeedModule",
                                               "RotationBySpeedModule",
                                               "ColorBySpeedModule",
                                               "CollisionModule",
                                               "SubModule"};
    EXPECT_EQ(names, expected);
    // Node 0 is the root. Its version 2 is what sets current data apart from the data that
    // FirstVersionParticleSystem writes with version 1.
    EXPECT_EQ(TypeTreeIterator(&tree, 0).GetNode().version, 2u);
}

TEST_F(ParticleSystemTransferTest, StoredValuesOutOfRangeLoadConsistent)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ParticleSystem& source = NewSystem();
    source.GetReadOnlyState().lengthInSec = 1e6f;
    source.GetReadOnlyState().speed = -3.0f;
    source.GetReadOnlyState().startDelay.SetScalar(-2.0f);
    source.GetInitialModule().startLifetime.SetScalar(nan);
    source.GetInitialModule().startSize.SetScalar(-1.0f);
    source.GetInitialModule().randomizeRotationDirection = 7.0f;
    ShapeModule& shape = source.GetShapeModule();
    shape.type = 99;
    shape.radius = 0.0f;
    shape.angle = 120.0f;
    shape.arc = -5.0f;
    shape.length = -1.0f;
    shape.placementMode = -4;
    EmissionModule& emission = source.GetEmissionModule();
    emission.rate.SetScalar(-10.0f);
    emission.burstCount = 200;
    // Two things are wrong in this burst: its time is negative and its minimum of 9 exceeds its
    // maximum of 3. The time becomes 0, and the maximum is raised to 9 rather than the minimum
    // lowered.
    emission.bursts[3] = {-1.0f, 9, 3};
    source.GetCollisionModule().bounce.SetScalar(5.0f);
    source.GetCollisionModule().radiusScale = 0.0f;

    // Writing makes the source consistent as well: every kind runs the same steps.
    const Bytes bytes = WriteStreamed(source);
    // The count has dropped from 200 to 4 in the source object itself, so the bytes already carry
    // corrected values. Code that writes a system must expect its settings to change.
    EXPECT_EQ(source.GetEmissionModule().burstCount, 4);
    ParticleSystem& read = NewSystem();
    ReadStreamed<StreamedReader>(read, bytes);
    EXPECT_EQ(read.GetReadOnlyState().lengthInSec, 100000.0f);
    EXPECT_EQ(read.GetReadOnlyState().speed, 0.0f);
    EXPECT_EQ(read.GetReadOnlyState().startDelay.GetScalar(), 0.0f);
    // A lifetime that is not a number becomes the smallest lifetime of 0.05 and not 0, while the
    // negative start size below does go to 0.
    EXPECT_EQ(read.GetInitialModule().startLifetime.GetScalar(), 0.05f);
    EXPECT_EQ(read.GetInitialModule().startSize.GetScalar(), 0.0f);
    EXPECT_EQ(read.GetInitialModule().randomizeRotationDirection, 1.0f);
    // An unknown type of 99 ends at kSkinnedMeshRenderer; it does not fall back to the cone that
    // the constructor sets.
    EXPECT_EQ(read.GetShapeModule().type, ShapeModule::kSkinnedMeshRenderer);
    EXPECT_EQ(read.GetShapeModule().radius, 0.01f);
    EXPECT_EQ(read.GetShapeModule().angle, 90.0f);
    EXPECT_EQ(read.GetShapeModule().arc, 0.0f);
    EXPECT_EQ(read.GetShapeModule().length, 0.0f);
    EXPECT_EQ(read.GetShapeModule().placementMode, 0);
    EXPECT_EQ(read.GetEmissionModule().rate.GetScalar(), 0.0f);
    EXPECT_EQ(read.GetEmissionModule().burstCount, 4);
    EXPECT_EQ(read.GetEmissionModule().bursts[3].time, 0.0f);
    EXPECT_EQ(read.GetEmissionModule().bursts[3].maxParticles, 9);
    EXPECT_EQ(read.GetCollisionModule().bounce.GetScalar(), 2.0f);
    EXPECT_EQ(read.GetCollisionModule().radiusScale, 0.01f);

    // The first source tested the upper end of the cycle length, 1000000 cut to 100000. This one
    // tests the lower end, where -4 becomes 0.1. The target is reused, so the new length also has
    // to replace the old one.
    ParticleSystem& shortCycle = NewSystem();
    shortCycle.GetReadOnlyState().lengthInSec = -4.0f;
    ReadStreamed<StreamedReader>(read, WriteStreamed(shortCycle));
    EXPECT_EQ(read.GetReadOnlyState().lengthInSec, 0.1f);
}

TEST_F(ParticleSystemTransferTest, AnEqualScalingModeRequestsNoRestart)
{
    ParticleSystem& source = NewSystem();
    ParticleSystem& read = NewSystem();
    // Neither system has had its scaling mode changed, so the read finds the same mode in the data
    // as in the target.
    ReadStreamed<StreamedReader>(read, WriteStreamed(source));
    EXPECT_EQ(read.GetState().scalingModeChanged, 0);
    source.GetReadOnlyState().scalingMode = 2;
    // The same target is read again. The flag depends on the mode held before the read, so a
    // reader must compare the old value with the stored one before losing it.
    ReadStreamed<StreamedReader>(read, WriteStreamed(source));
    EXPECT_EQ(read.GetState().scalingModeChanged, 1);
    EXPECT_EQ(read.GetState().externallyModified, 1);
}

// A module node as the first version stored it, with one field.
template<class T, const char* kTypeName, const char* kFieldName>
struct FirstVersionNode
{
    T value;
    // The type name comes from the template argument, so the tree shows the node under the type
    // name that the current module has.
    static const char* GetTypeString() { return kTypeName; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Each node carries its own version, separate from that of the root, so a module can be
        // converted by its own number.
        transfer.SetVersion(1);
        transfer.Transfer(value, kFieldName);
    }
};
// A string literal cannot be a template argument, but the address of a named array with static
// storage can. That is why these names are constants and not written in place.
constexpr char kInitialModuleName[] = "InitialModule";
constexpr char kShapeModuleName[] = "ShapeModule";
constexpr char kEmissionModuleName[] = "EmissionModule";
constexpr char kCollisionModuleName[] = "CollisionModule";
constexpr char kInheritVelocityField[] = "inheritVelocity";
constexpr char kTypeField[] = "type";
constexpr char kFirstMinimumField[] = "cnt0";
constexpr char kBounceField[] = "bounce";

// Data as the first version stored it: the delay a plain number, no scaling mode, the inherited
// velocity in the initial module, burst minima only, cones without their direction flag and the
// collision response as plain numbers. The shape node can be left out.
struct FirstVersionParticleSystem
{
    float startDelay = 2.0f;
    FirstVersionNode<float, kInitialModuleName, kInheritVelocityField> initial{0.5f};
    FirstVersionNode<int32_t, kShapeModuleName, kTypeField> shape{ShapeModule::kCone};
    FirstVersionNode<uint16_t, kEmissionModuleName, kFirstMinimumField> emission{7};
    FirstVersionNode<float, kCollisionModuleName, kBounceField> collision{0.25f};
    // Transfer decides by this flag whether the shape node exists, for the bytes and for the tree
    // alike.
    bool withShape = true;

    static const char* GetTypeString() { return "ParticleSystem"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        // The length is a local because the test never changes it or looks at it after the read.
        float length = 5.0f;
        transfer.Transfer(length, "lengthInSec");
        transfer.Transfer(startDelay, "startDelay");
        transfer.Transfer(initial, kInitialModuleName);
        if (withShape)
            transfer.Transfer(shape, kShapeModuleName);
        transfer.Transfer(emission, kEmissionModuleName);
        transfer.Transfer(collision, kCollisionModuleName);
    }
};

TEST_F(ParticleSystemTransferTest, FirstVersionDataIsConverted)
{
    // An inherited velocity other than 0 switches on the separate module and becomes its curve;
    // with 0 the module stays off and its curve keeps the default of 1. A stored cone gets the
    // random direction that it had implicitly, a box does not. Without a shape node the target is
    // still a cone, yet the direction stays false, so it is the stored node that triggers the
    // conversion.
    const struct
    {
        const char* label;
        float inheritVelocity;
        int32_t shapeType;
        bool withShape;
        bool inheritEnabled;
        bool randomDirection;
    } cases[] = {
        {"a cone inheriting half the emitter's velocity", 0.5f, ShapeModule::kCone, true, true, true},
        {"a box inheriting nothing", 0.0f, ShapeModule::kBox, true, false, false},
        {"no shape node", 0.5f, 0, false, true, false},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.label);
        FirstVersionParticleSystem old;
        old.initial.value = row.inheritVelocity;
        old.shape.value = row.shapeType;
        old.withShape = row.withShape;
        // The three members above must be set before this line. The bytes and the tree are made by
        // separate runs of Transfer, and changing withShape between them would make the tree
        // describe a node that the bytes lack.
        const Bytes bytes = WriteStreamed(old);
        const TypeTree tree = BuildTypeTree(old, "ParticleSystem");
        ParticleSystem& read = NewSystem();
        // The old data has no scaling mode and the conversion supplies 2. Starting from 1 makes
        // that visible and also lets the change flag be checked.
        read.GetReadOnlyState().scalingMode = 1;
        // Only the type-tree reader is used, since the old layout differs from the current one and
        // has to be matched by name.
        ReadConvertingSlot(read, tree, bytes);

        EXPECT_EQ(read.GetReadOnlyState().startDelay.GetScalar(), 2.0f);
        // The stored plain number must arrive as a constant, not merely as a curve that happens to
        // have the scalar 2.
        EXPECT_EQ(read.GetReadOnlyState().startDelay.GetState(), kMinMaxScalar);
        EXPECT_EQ(read.GetReadOnlyState().scalingMode, 2);
        EXPECT_EQ(read.GetState().scalingModeChanged, 1);
        EXPECT_EQ(read.GetInitialModule().inheritVelocity, row.inheritVelocity);
        EXPECT_EQ(read.GetInheritVelocityModule().GetEnabled(), row.inheritEnabled);
        EXPECT_EQ(read.GetInheritVelocityModule().curve.GetScalar(), row.inheritEnabled ? row.inheritVelocity : 1.0f);
        EXPECT_EQ(read.GetShapeModule().randomDirection, row.randomDirection);
        // A missing shape node keeps the constructor's cone; missing fields keep their defaults.
        EXPECT_EQ(read.GetShapeModule().type, row.withShape ? row.shapeType : ShapeModule::kCone);
        EXPECT_EQ(read.GetShapeModule().radius, 1.0f);
        EXPECT_EQ(read.GetEmissionModule().bursts[0].minParticles, 7);
        // The old data holds only the minimum of 7, so the maximum is set to the same number and
        // the burst keeps a fixed size. Burst 1 was not stored and keeps its default maximum of
        // 30.
        EXPECT_EQ(read.GetEmissionModule().bursts[0].maxParticles, 7);
        EXPECT_EQ(read.GetEmissionModule().bursts[1].maxParticles, 30);
        EXPECT_EQ(read.GetCollisionModule().bounce.GetScalar(), 0.25f);
        // The old node holds the bounce alone, so dampen keeps its default of 0 while the bounce
        // beside it is converted.
        EXPECT_EQ(read.GetCollisionModule().dampen.GetScalar(), 0.0f);
    }
}
}
