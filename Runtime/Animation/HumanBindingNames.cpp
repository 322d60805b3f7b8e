#include "Runtime/Animation/HumanBindingNames.h"

#include "Runtime/CoreServices/Hashing/Crc32.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace
{
constexpr const char* kRootNames[] = {"MotionT.x", "MotionT.y", "MotionT.z", "MotionQ.x", "MotionQ.y",
                                      "MotionQ.z", "MotionQ.w", "RootT.x",   "RootT.y",   "RootT.z",
                                      "RootQ.x",   "RootQ.y",   "RootQ.z",   "RootQ.w"};
constexpr const char* kGoalBones[] = {"LeftFoot", "RightFoot", "LeftHand", "RightHand"};
constexpr const char* kMuscleNames[] = {
    "Spine Front-Back",
    "Spine Left-Right",
    "Spine Twist Left-Right",
    "Chest Front-Back",
    "Chest Left-Right",
    "Chest Twist Left-Right",
    "Neck Nod Down-Up",
    "Neck Tilt Left-Right",
    "Neck Turn Left-Right",
    "Head Nod Down-Up",
    "Head Tilt Left-Right",
    "Head Turn Left-Right",
    "Left Eye Down-Up",
    "Left Eye In-Out",
    "Right Eye Down-Up",
    "Right Eye In-Out",
    "Jaw Close",
    "Jaw Left-Right",
    "Left Upper Leg Front-Back",
    "Left Upper Leg In-Out",
    "Left Upper Leg Twist In-Out",
    "Left Lower Leg Stretch",
    "Left Lower Leg Twist In-Out",
    "Left Foot Up-Down",
    "Left Foot Twist In-Out",
    "Left Toes Up-Down",
    "Right Upper Leg Front-Back",
    "Right Upper Leg In-Out",
    "Right Upper Leg Twist In-Out",
    "Right Lower Leg Stretch",
    "Right Lower Leg Twist In-Out",
    "Right Foot Up-Down",
    "Right Foot Twist In-Out",
    "Right Toes Up-Down",
    "Left Shoulder Down-Up",
    "Left Shoulder Front-Back",
    "Left Arm Down-Up",
    "Left Arm Front-Back",
    "Left Arm Twist In-Out",
    "Left Forearm Stretch",
    "Left Forearm Twist In-Out",
    "Left Hand Down-Up",
    "Left Hand In-Out",
    "Right Shoulder Down-Up",
    "Right Shoulder Front-Back",
    "Right Arm Down-Up",
    "Right Arm Front-Back",
    "Right Arm Twist In-Out",
    "Right Forearm Stretch",
    "Right Forearm Twist In-Out",
    "Right Hand Down-Up",
    "Right Hand In-Out",
};
static_assert(std::size(kMuscleNames) == 52);
constexpr const char* kFingerNames[] = {"Thumb", "Index", "Middle", "Ring", "Little"};
constexpr const char* kFingerDoFNames[] = {"1 Stretched", "Spread", "2 Stretched", "3 Stretched"};
constexpr const char* kTDoFBones[] = {"Spine",         "Chest",        "Neck",         "LeftUpperLeg",
                                      "RightUpperLeg", "LeftShoulder", "RightShoulder"};

struct HashEntry
{
    uint32_t hash;
    int index;
};

// The names in table order and their hashes sorted ascending, built once on first use.
struct HumanBindingTable
{
    std::array<std::string, kHumanBindingCount> names;
    std::array<HashEntry, kHumanBindingCount> byHash;

    HumanBindingTable()
    {
        size_t next = 0;
        const auto add = [&](std::string name) { names[next++] = std::move(name); };
        for (const char* name : kRootNames)
            add(name);
        for (const char* bone : kGoalBones)
        {
            for (const char* axis : {"T.x", "T.y", "T.z", "Q.x", "Q.y", "Q.z", "Q.w"})
                add(std::string(bone) + axis);
        }
        for (const char* name : kMuscleNames)
            add(name);
        for (const char* hand : {"LeftHand.", "RightHand."})
        {
            for (const char* finger : kFingerNames)
            {
                for (const char* degree : kFingerDoFNames)
                    add(std::string(hand) + finger + "." + degree);
            }
        }
        for (const char* bone : kTDoFBones)
        {
            for (const char* axis : {"TDOF.x", "TDOF.y", "TDOF.z"})
                add(std::string(bone) + axis);
        }
        for (int i = 0; i < kHumanBindingCount; ++i)
        {
            const std::string& name = names[static_cast<size_t>(i)];
            byHash[static_cast<size_t>(i)] = {Crc32Finish(Crc32Update(Crc32Init(), name.data(), name.size())), i};
        }
        std::stable_sort(byHash.begin(), byHash.end(),
                         [](const HashEntry& a, const HashEntry& b) { return a.hash < b.hash; });
    }
};

const HumanBindingTable& Table()
{
    static const HumanBindingTable table;
    return table;
}
}

const char* GetHumanBindingName(int index)
{
    if (index < 0 || index >= kHumanBindingCount)
        return nullptr;
    return Table().names[static_cast<size_t>(index)].c_str();
}

int FindHumanBindingIndex(uint32_t hash)
{
    const auto& byHash = Table().byHash;
    const auto found = std::lower_bound(byHash.begin(), byHash.end(), hash,
                                        [](const HashEntry& entry, uint32_t value) { return entry.hash < value; });
    return found != byHash.end() && found->hash == hash ? found->index : -1;
}
