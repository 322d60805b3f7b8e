/*
 * Builds a complete humanoid avatar in code, starting from a fixed table of bones. The constructor
 * turns the table into skeleton nodes, adds the finger chains, gives the nodes their axes, and
 * then makes the default pose, the hands, the human description and the avatar on top of that
 * skeleton. Nodes, offsets and left-side flags are kept in parallel lists, so a node index is
 * valid in all three. The order of the steps matters, because each later record points to or
 * indexes the earlier ones.
 */
#include "Tests/Support/Animation/HumanoidBuilder.h"

#include <cmath>
#include <new>

using namespace halvorn;

namespace
{
struct HumanoidBoneRow
{
    // Given as a bone rather than a node, since node numbers shift when bones are left out.
    int32_t parent; // human bone, -1 for the root node
    float4 offset;
    float mass;
};

// The row number is the human bone, so the order must match the bone enumeration. A parent also
// has to stand before its children, because the constructor reads the parent's node while it
// places the child.
constexpr HumanoidBoneRow kHumanoidBones[kHumanBoneCount] = {
    {-1, {0.0f, 1.0f, 0.0f, 0.0f}, 0.145f},              // Hips
    {kHips, {-0.1f, -0.05f, 0.0f, 0.0f}, 0.12f},         // LeftUpperLeg
    {kHips, {0.1f, -0.05f, 0.0f, 0.0f}, 0.12f},          // RightUpperLeg
    {kLeftUpperLeg, {0.0f, -0.45f, 0.0f, 0.0f}, 0.05f},  // LeftLowerLeg
    {kRightUpperLeg, {0.0f, -0.45f, 0.0f, 0.0f}, 0.05f}, // RightLowerLeg
    {kLeftLowerLeg, {0.0f, -0.42f, 0.0f, 0.0f}, 0.01f},  // LeftFoot
    {kRightLowerLeg, {0.0f, -0.42f, 0.0f, 0.0f}, 0.01f}, // RightFoot
    {kHips, {0.0f, 0.1f, 0.0f, 0.0f}, 0.1f},             // Spine
    {kSpine, {0.0f, 0.15f, 0.0f, 0.0f}, 0.1f},           // Chest
    {kChest, {0.0f, 0.25f, 0.0f, 0.0f}, 0.025f},         // Neck
    {kNeck, {0.0f, 0.1f, 0.0f, 0.0f}, 0.07f},            // Head
    {kChest, {-0.05f, 0.2f, 0.0f, 0.0f}, 0.025f},        // LeftShoulder
    {kChest, {0.05f, 0.2f, 0.0f, 0.0f}, 0.025f},         // RightShoulder
    {kLeftShoulder, {-0.1f, 0.0f, 0.0f, 0.0f}, 0.03f},   // LeftUpperArm
    {kRightShoulder, {0.1f, 0.0f, 0.0f, 0.0f}, 0.03f},   // RightUpperArm
    {kLeftUpperArm, {-0.28f, 0.0f, 0.0f, 0.0f}, 0.02f},  // LeftLowerArm
    {kRightUpperArm, {0.28f, 0.0f, 0.0f, 0.0f}, 0.02f},  // RightLowerArm
    {kLeftLowerArm, {-0.25f, 0.0f, 0.0f, 0.0f}, 0.005f}, // LeftHand
    {kRightLowerArm, {0.25f, 0.0f, 0.0f, 0.0f}, 0.005f}, // RightHand
    {kLeftFoot, {0.0f, -0.05f, 0.12f, 0.0f}, 0.002f},    // LeftToes
    {kRightFoot, {0.0f, -0.05f, 0.12f, 0.0f}, 0.002f},   // RightToes
    {kHead, {-0.03f, 0.05f, 0.08f, 0.0f}, 0.0f},         // LeftEye
    {kHead, {0.03f, 0.05f, 0.08f, 0.0f}, 0.0f},          // RightEye
    {kHead, {0.0f, -0.03f, 0.05f, 0.0f}, 0.0f}};         // Jaw

// Only these bones can be left out. The others are always present, which is why the finger code
// can use the hand nodes without a check.
bool IsBoneKept(const HumanoidOptions& options, int bone)
{
    switch (bone)
    {
    case kChest: return options.chest;
    case kNeck: return options.neck;
    case kLeftShoulder:
    case kRightShoulder: return options.shoulders;
    default: return true;
    }
}

float HumanoidLength(float4 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

SkeletonAxes MakeHumanoidAxes(const HumanoidOptions& options, int index, bool left, float length)
{
    SkeletonAxes axes{};
    const float angle = options.tiltedAxes ? 0.2f + 0.05f * static_cast<float>(index % 7) : 0.0f;
    const float s = std::sin(angle / 2), c = std::cos(angle / 2);
    // The extra half s makes the raw quaternion longer than 1 whenever the angle is not 0, so it
    // has to be normalized.
    axes.m_PreQ = NormalizeQuaternion(float4{s, 0.5f * s, 0.0f, c});
    axes.m_PostQ = NormalizeQuaternion(float4{0.0f, s, -0.5f * s, c});
    axes.m_Sgn = left ? float4{-1.0f, 1.0f, -1.0f, 1.0f} : float4{1.0f, 1.0f, 1.0f, 1.0f};
    axes.m_LimitMin = {-1.0f, -0.6f, -1.2f, 0.0f};
    axes.m_LimitMax = {0.8f, 0.6f, 1.4f, 0.0f};
    axes.m_Length = length;
    axes.m_Type = options.axesType;
    return axes;
}
}

HumanoidFixture::HumanoidFixture(const HumanoidOptions& options) : m_Allocator(memory::kConstantBlobBlockSize)
{
    SkeletonSource source;
    std::vector<float4> offsets;
    std::vector<bool> left;
    // Node 0 is the root above the hips, with no parent and no axes. The three lists must grow
    // together from here on.
    source.nodes.push_back({-1, -1});
    offsets.push_back({0, 0, 0, 0});
    left.push_back(false);
    int32_t boneNode[kHumanBoneCount];
    float4 boneOffset[kHumanBoneCount];
    for (int bone = 0; bone < kHumanBoneCount; ++bone)
    {
        // A left-out bone's children hang from its parent, moved by its offset.
        int32_t parent = kHumanoidBones[bone].parent;
        float4 offset = kHumanoidBones[bone].offset;
        while (parent >= 0 && boneNode[parent] < 0)
        {
            offset = offset + boneOffset[parent];
            parent = kHumanoidBones[parent].parent;
        }
        boneOffset[bone] = offset;
        if (!IsBoneKept(options, bone))
        {
            // -1 marks the bone as left out, both for the bones below it and later in the human
            // description.
            boneNode[bone] = -1;
            continue;
        }
        boneNode[bone] = static_cast<int32_t>(source.nodes.size());
        // The axes id is only a marker at this point: 0 asks for axes and -1 declines them, as the
        // hips do. The loop over the nodes further down puts real record indices in place of the
        // zeros.
        source.nodes.push_back({parent >= 0 ? boneNode[parent] : 0, bone > 0 ? 0 : -1});
        offsets.push_back(offset);
        left.push_back(bone == kLeftUpperLeg || bone == kLeftLowerLeg || bone == kLeftFoot || bone == kLeftShoulder ||
                       bone == kLeftUpperArm || bone == kLeftLowerArm || bone == kLeftHand || bone == kLeftToes ||
                       bone == kLeftEye);
    }
    int32_t handNodes[2][kHandBoneCount];
    for (int side = 0; side < 2; ++side)
        for (int finger = 0; finger < kFingerCount; ++finger)
            for (int phalange = 0; phalange < kPhalangeCount; ++phalange)
            {
                // Phalanges of one finger lie next to each other, so with three per finger, finger
                // 2 and phalange 1 use slot 7. A later phalange finds its parent in the slot
                // before it.
                int32_t& slot = handNodes[side][finger * kPhalangeCount + phalange];
                if (!options.fingers)
                {
                    slot = -1;
                    continue;
                }
                const float sign = side == 0 ? -1.0f : 1.0f;
                const int32_t parent = phalange == 0 ? boneNode[side == 0 ? kLeftHand : kRightHand]
                                                     : handNodes[side][finger * kPhalangeCount + phalange - 1];
                slot = static_cast<int32_t>(source.nodes.size());
                source.nodes.push_back({parent, 0});
                // The fingers are spread along z from 0.04 for finger 0 to -0.04 for finger 4, and
                // x points away from the body on either side.
                offsets.push_back(phalange == 0 ? float4{sign * 0.08f, 0.0f, 0.04f - 0.02f * finger, 0.0f}
                                                : float4{sign * 0.03f, 0.0f, 0.0f, 0.0f});
                left.push_back(side == 0);
            }
    // One axes record per node with axes; each length is the distance to the node's first child.
    for (size_t node = 0; node < source.nodes.size(); ++node)
    {
        if (source.nodes[node].m_AxesId < 0)
            continue;
        // Kept for nodes without a child, such as the toes and the last phalanges.
        float length = 0.05f;
        // Children are added after their parent, so the search can start behind the node. For the
        // left foot it finds the toes at (0, -0.05, 0.12), which gives a length of 0.13.
        for (size_t child = node + 1; child < source.nodes.size(); ++child)
            if (source.nodes[child].m_ParentId == static_cast<int32_t>(node))
            {
                length = HumanoidLength(offsets[child]);
                break;
            }
        source.nodes[node].m_AxesId = static_cast<int32_t>(source.axes.size());
        source.axes.push_back(MakeHumanoidAxes(options, static_cast<int>(node), left[node], length));
    }
    m_Skeleton = BuildSkeleton(source);

    m_DefaultPose = CreateSkeletonPose(m_Skeleton.Get(), m_Allocator);
    for (uint32_t node = 0; node < m_DefaultPose->m_Count; ++node)
        m_DefaultPose->m_X[node].t = offsets[node];

    // The allocator returns raw memory and no constructor runs, so the loop has to write each
    // index, including the -1 entries of a hand without fingers.
    auto* hands = static_cast<HandConstant*>(m_Allocator.Allocate(2 * sizeof(HandConstant), 4));
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < kHandBoneCount; ++i)
            hands[side].m_HandBoneIndex[i] = handNodes[side][i];

    m_Human = new (m_Allocator.Allocate(sizeof(HumanConstant), 16)) HumanConstant{};
    m_Human->m_RootX = kIdentityXform;
    // These pointers refer to the fixture's own skeleton and pose, so a test that edits either one
    // also changes what the human description sees.
    m_Human->m_Skeleton = &m_Skeleton.Get();
    m_Human->m_SkeletonPose = m_DefaultPose;
    m_Human->m_LeftHand = &hands[0];
    m_Human->m_RightHand = &hands[1];
    for (int bone = 0; bone < kHumanBoneCount; ++bone)
    {
        m_Human->m_HumanBoneIndex[bone] = boneNode[bone];
        // The mass is stored for left-out bones too; only the index tells that a bone is absent.
        m_Human->m_HumanBoneMass[bone] = kHumanoidBones[bone].mass;
    }
    m_Human->m_Scale = options.scale;
    m_Human->m_ArmTwist = 0.5f;
    m_Human->m_ForeArmTwist = 0.5f;
    m_Human->m_UpperLegTwist = 0.5f;
    m_Human->m_LegTwist = 0.5f;
    m_Human->m_ArmStretch = 0.05f;
    m_Human->m_LegStretch = 0.05f;
    m_Human->m_FeetSpacing = 0.0f;
    m_Human->m_HasLeftHand = options.fingers;
    m_Human->m_HasRightHand = options.fingers;
    m_Human->m_HasTDoF = false;

    m_Avatar = CreateAvatarConstant(&m_Skeleton.Get(), m_DefaultPose, m_DefaultPose, m_Human, nullptr,
                                    options.rootMotionBone, kIdentityXform, m_Allocator);
}

// The poses, hands, human and avatar are not destroyed one by one, since their memory belongs to
// m_Allocator. References to them end with the fixture.
HumanoidFixture::~HumanoidFixture() = default;

SkeletonPose& HumanoidFixture::NewPose()
{
    return *CreateSkeletonPose(m_Skeleton.Get(), m_Allocator);
}
