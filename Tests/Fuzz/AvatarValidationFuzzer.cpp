// Humanoid avatars with any bone tables, parents, axes and maps: validation never reads outside
// the avatar, an avatar it accepts stays accepted, and every evaluation step runs on whatever it
// accepted (a human that failed is evaluated as a generic avatar) without reading outside a pose.
//
// Input: the humanoid's shape (u8: bit 0 no chest, 1 no neck, 2 no shoulders, 3 no fingers, bits
// 4-5 the axes type), twelve muscle values (i8, 1/64 each), then edits of five bytes each: what
// (u8), which entry (u16), the new value (i16).

#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Core/AvatarEvaluation.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Support/Animation/HumanoidBuilder.h"

using kestrum::fuzz::InputBuilder;
using kestrum::fuzz::InputReader;
using kestrum::fuzz::Require;

namespace
{
// The values are part of the input format, taken modulo kEditCount. Reordering or inserting
// entries changes what existing inputs do.
enum AvatarEdit : uint8_t
{
    kEditHumanBone,
    kEditHandBone,
    kEditParent,
    kEditAxes,
    kEditRootMotionBone,
    kEditHumanMap,
    kEditReverseMap,
    kEditPoseCount,
    kEditCount
};

// The entry number is wrapped to the table's size, so the write itself lands inside the fixture,
// which needs tables that are not empty. The value is stored as it comes, apart from the pose
// count, so that negative and oversized indices reach validation.
void ApplyAvatarEdit(HumanoidFixture& humanoid, uint8_t what, uint16_t which, int16_t value)
{
    halvorn::AvatarConstant& avatar = humanoid.Avatar();
    halvorn::HumanConstant& human = humanoid.Human();
    halvorn::Skeleton& skeleton = humanoid.MutableSkeleton();
    switch (what % kEditCount)
    {
    case kEditHumanBone: human.m_HumanBoneIndex[which % halvorn::kHumanBoneCount] = value; break;
    // The low bit picks the hand and the rest picks the bone: 5 is the right hand, with 5 >> 1 = 2
    // as the entry.
    case kEditHandBone:
        (which & 1 ? *human.m_RightHand : *human.m_LeftHand).m_HandBoneIndex[(which >> 1) % halvorn::kHandBoneCount] =
            value;
        break;
    case kEditParent: skeleton.m_Node[which % skeleton.m_Count].m_ParentId = value; break;
    case kEditAxes: skeleton.m_Node[which % skeleton.m_Count].m_AxesId = value; break;
    case kEditRootMotionBone: avatar.m_RootMotionBoneIndex = value; break;
    case kEditHumanMap: avatar.m_HumanSkeletonIndexArray[which % avatar.m_HumanSkeletonIndexCount] = value; break;
    case kEditReverseMap:
        avatar.m_HumanSkeletonReverseIndexArray[which % avatar.m_HumanSkeletonReverseIndexCount] = value;
        break;
    case kEditPoseCount:
        // The cast comes first so that a negative value cannot give a negative remainder: -1
        // becomes 65535 before the modulo. The result lies between 0 and the node count, so the
        // pose can be short but not longer than the skeleton.
        humanoid.DefaultPose().m_Count = static_cast<uint16_t>(value) % (humanoid.NodeCount() + 1);
        break;
    }
}

// Makes its own input, memory, workspace and output, so nothing carries over between calls. The
// muscles array must hold at least three values whatever muscleCount says, because the look-at
// weights read the first three.
void RunAvatarFrame(const Avatar& avatar, const float* muscles, size_t muscleCount, bool transforms)
{
    const halvorn::AvatarConstant& constant = *avatar.GetAvatarConstant();
    halvorn::memory::HalvornAllocator allocator(MemoryLabel::Animation);
    halvorn::AvatarInput* input = halvorn::CreateAvatarInput(allocator);
    halvorn::AvatarMemory* memory = halvorn::CreateAvatarMemory(constant, allocator);
    halvorn::AvatarWorkspace* workspace = halvorn::CreateAvatarWorkspace(constant, allocator);
    halvorn::AvatarOutput* output = halvorn::CreateAvatarOutput(constant, transforms, true, allocator);
    input->m_DeltaTime = 1.0f / 30.0f;
    input->m_FeetIK = true;
    input->m_StabilizeFeet = true;
    output->m_MotionOutput->m_DeltaTime = input->m_DeltaTime;
    output->m_MotionOutput->m_Velocity = {0.0f, 0.0f, 1.0f, 0.0f};
    if (halvorn::HumanPose* pose = output->m_HumanPoseOutput)
    {
        // Spreads the values over the pose: the twelve go to entries 0, 5, 10 and so on, wrapped
        // at the muscle count.
        for (size_t m = 0; m < muscleCount; ++m)
            pose->m_DoFArray[(m * 5) % halvorn::kMuscleCount] = muscles[m];
        pose->m_LookAtWeight = {0.5f, muscles[0], muscles[1], muscles[2]};
        pose->m_LookAtPosition = {0.0f, 1.5f, 2.0f, 0.0f};
    }
    workspace->m_IKHints = true;
    // Two frames cover both the first evaluation and one that starts from the memory the first
    // left behind. The steps depend on this order, each taking the output and memory of those
    // before it.
    for (int frame = 0; frame < 2; ++frame)
    {
        halvorn::ComputeAvatarX(constant, *input, *memory, *workspace, *output);
        halvorn::AdvanceAvatarX(constant, *input, *output, *memory);
        halvorn::RetargetAvatarPose(constant, *input, *output, *memory, *workspace, frame == 0);
        // Set between retargeting and the solve, so the solver sees a full translation weight on
        // goal 2 in both frames, whatever retargeting left there.
        if (output->m_HumanPoseOutput != nullptr)
            output->m_HumanPoseOutput->m_GoalArray[2].m_WeightT = 1.0f;
        halvorn::SolveAvatarIK(constant, *input, *output, *memory, *workspace, true);
        halvorn::WriteAvatarSkeletonPose(constant, *input, *output, *memory, *workspace);
        // Cleared after the whole frame, so all the steps of frame 0 see the flag as it was
        // created.
        memory->m_FirstEval = false;
    }
    // Released in reverse order of creation, through the allocator that made them.
    halvorn::DestroyAvatarOutput(output, allocator);
    halvorn::DestroyAvatarWorkspace(workspace, allocator);
    halvorn::DestroyAvatarMemory(memory, allocator);
    halvorn::DestroyAvatarInput(input, allocator);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InputReader reader(data, size);
    const uint8_t shape = reader.Take<uint8_t>();
    HumanoidOptions options;
    // A set bit removes a part, so a zero shape byte gives the full humanoid.
    options.chest = (shape & 1) == 0;
    options.neck = (shape & 2) == 0;
    options.shoulders = (shape & 4) == 0;
    options.fingers = (shape & 8) == 0;
    options.axesType = (shape >> 4) & 3;
    float muscles[12];
    // A signed byte over 64 gives -2 to about 1.98, so muscles also go beyond the range of -1 to
    // 1.
    for (float& muscle : muscles)
        muscle = static_cast<float>(reader.Take<int8_t>()) / 64.0f;
    HumanoidFixture humanoid(options);
    // Edits add up in input order, and a later one to the same entry wins. Fewer than five bytes
    // left over are ignored.
    while (reader.Remaining() >= 5)
    {
        const uint8_t what = reader.Take<uint8_t>();
        const uint16_t which = reader.Take<uint16_t>();
        const int16_t value = reader.Take<int16_t>();
        ApplyAvatarEdit(humanoid, what, which, value);
    }
    // The avatar gets the constant after all edits are done. The humanoid is declared first and so
    // outlives the avatar that is given its data.
    Avatar avatar(MemoryLabel::Animation, kCreateObjectDefault);
    avatar.SetAvatarConstant(&humanoid.Avatar());
    // No constant after the call means the avatar was refused, which is a valid outcome with
    // nothing to evaluate.
    if (avatar.GetAvatarConstant() == nullptr)
        return 0;
    // Whatever validation kept or changed is sound by its own measure.
    Require(halvorn::ValidateAvatarConstant(humanoid.Avatar()));
    // Both output layouts are run on the same accepted avatar, with and without transforms.
    RunAvatarFrame(avatar, muscles, std::size(muscles), true);
    RunAvatarFrame(avatar, muscles, std::size(muscles), false);
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    // Writes the fields in the order the target takes them. The tuple's types fix each edit at 1 +
    // 2 + 2 = 5 bytes, so changing one would misalign the edits that follow.
    auto seed = [&](const char* name, uint8_t shape, std::vector<std::tuple<uint8_t, uint16_t, int16_t>> edits) {
        InputBuilder input;
        input.Put(shape);
        // Gives -50 to 49 in steps of 9, which the target reads as about -0.78 to 0.77.
        for (int m = 0; m < 12; ++m)
            input.Put(static_cast<int8_t>(m * 9 - 50));
        for (auto [what, which, value] : edits)
            input.Put(what).Put(which).Put(value);
        seeds.Add(name, input.Get());
    };
    seed("sound", 0, {});
    seed("no chest no neck", 3, {});
    // 0x38 has bit 3 set, for no fingers, and 3 in bits 4-5 as the axes type.
    seed("euler axes without fingers", 0x38, {});
    seed("missing head", 0, {{kEditHumanBone, halvorn::kHead, -1}});
    seed("bone out of range", 0, {{kEditHumanBone, halvorn::kLeftHand, 300}});
    seed("finger out of range", 0, {{kEditHandBone, 5, 77}});
    seed("root bone out of range", 0, {{kEditRootMotionBone, 0, 90}});
    seed("bad parent", 0, {{kEditParent, 7, 30}});
    seed("bad map entry", 0, {{kEditHumanMap, 0, 400}});
    seed("human node without an avatar node", 0, {{kEditHumanMap, 5, -1}});
    seed("short pose", 0, {{kEditPoseCount, 0, 4}});
    // Node 0 exists, so this index is in range and tests the skeleton's structure rather than its
    // bounds.
    seed("a foot on the root node", 0, {{kEditHumanBone, halvorn::kLeftFoot, 0}});
    seed("feet swapped onto the hands", 4, {{kEditHumanBone, halvorn::kLeftFoot, 17}, {kEditAxes, 3, -1}});
}
