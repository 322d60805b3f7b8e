#pragma once

#include "Runtime/Animation/Core/Allocator.h"
#include "Runtime/Animation/Core/AvatarConstant.h"
#include "Tests/Support/Animation/SkeletonBuilder.h"

// A humanoid avatar for tests: a root node, the 24 human bones (some may be left out) and five
// fingers of three phalanges on each hand, with axes, limits and masses, standing upright with its
// right side towards +x and facing +z. The human description uses the avatar's own skeleton.
struct HumanoidOptions
{
    bool chest = true;
    bool neck = true;
    bool shoulders = true;
    bool fingers = true;
    // The axes type of every bone and phalange.
    int32_t axesType = 1;
    // Gives every axes frame its own pre- and post-rotation instead of identity ones.
    bool tiltedAxes = false;
    float scale = 1.0f;
    int32_t rootMotionBone = -1;
};

class HumanoidFixture
{
public:
    explicit HumanoidFixture(const HumanoidOptions& options = {});
    HumanoidFixture(const HumanoidFixture&) = delete;
    HumanoidFixture& operator=(const HumanoidFixture&) = delete;
    ~HumanoidFixture();

    halvorn::AvatarConstant& Avatar() { return *m_Avatar; }
    halvorn::HumanConstant& Human() { return *m_Human; }
    const halvorn::Skeleton& Skeleton() const { return m_Skeleton.Get(); }
    halvorn::Skeleton& MutableSkeleton() { return m_Skeleton.Get(); }
    // The default local pose (also the avatar's skeleton pose).
    halvorn::SkeletonPose& DefaultPose() { return *m_DefaultPose; }
    // The skeleton node of a human bone, -1 when left out.
    int32_t Node(halvorn::HumanBone bone) const { return m_Human->m_HumanBoneIndex[bone]; }
    uint32_t NodeCount() const { return Skeleton().m_Count; }
    // A new pose of the skeleton from the fixture's allocator (freed with the fixture).
    halvorn::SkeletonPose& NewPose();
    halvorn::memory::Allocator& Allocator() { return m_Allocator; }

private:
    halvorn::memory::ChainedAllocator m_Allocator;
    AnimationBlob<halvorn::Skeleton> m_Skeleton;
    halvorn::SkeletonPose* m_DefaultPose = nullptr;
    halvorn::HumanConstant* m_Human = nullptr;
    halvorn::AvatarConstant* m_Avatar = nullptr;
};
