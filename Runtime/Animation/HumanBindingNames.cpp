/*
 * Maps humanoid binding indices to names and CRC-32 hashes back to indices. One table, built on
 * first use, holds the names in index order and a second array of hashes sorted for binary search;
 * both lookups go through Table(), so neither depends on an earlier BuildHumanBindingNames call.
 */
#include "Runtime/Animation/HumanBindingNames.h"

#include "Runtime/Animation/Core/HumanPose.h"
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
// The goals' bones, in goal order.
constexpr int kGoalBones[] = {halvorn::kLeftFoot, halvorn::kRightFoot, halvorn::kLeftHand, halvorn::kRightHand};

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

    // The order of the add calls fixes each index, so a block that is moved or resized shifts the
    // ones after it. The blocks must total kHumanBindingCount, because add does not check its
    // bound: 14 + 28 + 52 + 40 + 21 = 155.
    HumanBindingTable()
    {
        size_t next = 0;
        const auto add = [&](std::string name) { names[next++] = std::move(name); };
        for (const char* name : kRootNames)
            add(name);
        for (int bone : kGoalBones)
        {
            // Seven values per goal: Q.x of the third goal lands at 14 + 2 * 7 + 3 = 31.
            for (const char* axis : {"T.x", "T.y", "T.z", "Q.x", "Q.y", "Q.z", "Q.w"})
                add(std::string(halvorn::GetBoneName(bone)) + axis);
        }
        for (int muscle = 0; muscle < halvorn::kMuscleCount; ++muscle)
            add(halvorn::GetMuscleName(muscle));
        for (const char* hand : {"LeftHand.", "RightHand."})
        {
            for (int finger = 0; finger < halvorn::kFingerCount; ++finger)
            {
                for (int degree = 0; degree < halvorn::kFingerDoFCount; ++degree)
                    add(std::string(hand) + halvorn::GetFingerName(finger) + "." + halvorn::GetFingerDoFName(degree));
            }
        }
        for (int k = 0; k < halvorn::kTDoFCount; ++k)
        {
            for (const char* axis : {"TDOF.x", "TDOF.y", "TDOF.z"})
                add(std::string(halvorn::GetBoneName(halvorn::GetTDoFBone(k))) + axis);
        }
        for (int i = 0; i < kHumanBindingCount; ++i)
        {
            const std::string& name = names[static_cast<size_t>(i)];
            byHash[static_cast<size_t>(i)] = {Crc32Finish(Crc32Update(Crc32Init(), name.data(), name.size())), i};
        }
        // Stable, so names with equal hashes would stay in index order and a lookup would return
        // the lowest index.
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

void BuildHumanBindingNames()
{
    Table();
}

const char* GetHumanBindingName(int index)
{
    if (index < 0 || index >= kHumanBindingCount)
        return nullptr;
    // The pointer stays valid after the call because the table is static and const.
    return Table().names[static_cast<size_t>(index)].c_str();
}

int FindHumanBindingIndex(uint32_t hash)
{
    const auto& byHash = Table().byHash;
    const auto found = std::lower_bound(byHash.begin(), byHash.end(), hash,
                                        [](const HashEntry& entry, uint32_t value) { return entry.hash < value; });
    // lower_bound yields the first hash not below the wanted one, so an unknown hash lands on a
    // neighbour or the end; hence both tests, the end first.
    return found != byHash.end() && found->hash == hash ? found->index : -1;
}
