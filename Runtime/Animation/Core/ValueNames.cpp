/*
 * Pairs a fixed list of value names with the CRC-32 of each name and serves the pairs by position.
 * The table is built once, on the first call to either public function, and both then read that
 * same table. Positions follow the order of the name list, so the list, the count declared for it
 * and any code that uses fixed positions have to change together.
 */
#include "Runtime/Animation/Core/ValueNames.h"

#include "Runtime/CoreServices/Hashing/Crc32.h"

#include <cstring>
#include <iterator>

namespace halvorn
{
namespace
{
// The position of a name is its index in the finished table: "T" is 0 and "Result" is 12.
// Inserting or moving a name shifts the index of those after it but not their ids, while changing
// the spelling or the case of a name changes its id.
constexpr const char* kValueNames[] = {"T",
                                       "Q",
                                       "S",
                                       "A",
                                       "B",
                                       "C",
                                       "D",
                                       "E",
                                       "X",
                                       "Y",
                                       "Z",
                                       "W",
                                       "Result",
                                       "Min",
                                       "Max",
                                       "Value",
                                       "MinMin",
                                       "MinMax",
                                       "MaxMin",
                                       "MaxMax",
                                       "In",
                                       "Out",
                                       "RangeA",
                                       "RangeB",
                                       "RangeC",
                                       "RangeD",
                                       "RangeE",
                                       "WeightA",
                                       "WeightB",
                                       "WeightC",
                                       "WeightD",
                                       "WeightE",
                                       "OutA",
                                       "OutB",
                                       "OutC",
                                       "OutD",
                                       "OutE",
                                       "Num",
                                       "Den",
                                       "Rem",
                                       "DampTime",
                                       "DeltaTime",
                                       "PreviousValue",
                                       "GravityWeight",
                                       "SrcRefX",
                                       "DstRefX",
                                       "SrcPivotX",
                                       "DstPivotX",
                                       "RefWeight",
                                       "PivotWeight",
                                       "XI",
                                       "XO",
                                       "Condition",
                                       "StateTime",
                                       "StateSpeed",
                                       "StateExitTime",
                                       "DoTransition",
                                       "NextStateStartTime",
                                       "TransitionDuration",
                                       "TransitionOffset",
                                       "TransitionStartTime",
                                       "StateMachineWeight",
                                       "TransitionTime",
                                       "BlendWeight",
                                       "StateWeight",
                                       "StabilizeFeet",
                                       "RootX",
                                       "LeftFoot.WeightT",
                                       "LeftFoot.WeightR",
                                       "RightFoot.WeightT",
                                       "RightFoot.WeightR",
                                       "ComputeSource",
                                       "LookAt",
                                       "LeftFootX",
                                       "RightFootX",
                                       "LeftFootSpeedT",
                                       "LeftFootSpeedQ",
                                       "RightFootSpeedT",
                                       "RightFootSpeedQ",
                                       "LeftFootStableT",
                                       "LeftFootStableQ",
                                       "RightFootStableT",
                                       "RightFootStableQ",
                                       "RootSpeedT",
                                       "RootSpeedQ",
                                       "RootStableT",
                                       "RootStableQ",
                                       "LeftFootProjX",
                                       "RightFootProjX",
                                       "PlantFeet",
                                       "LeftFootSafeX",
                                       "RightFootSafeX",
                                       "PositionX",
                                       "PositionY",
                                       "PositionZ",
                                       "QuaternionX",
                                       "QuaternionY",
                                       "QuaternionZ",
                                       "QuaternionW",
                                       "ScaleX",
                                       "ScaleY",
                                       "ScaleZ",
                                       "DynamicCurve"};
// The array takes its length from the list, so nothing else would notice a mismatch. With too few
// names the constructor's loop would read past the end of the list; with too many the last ones
// would never get an entry.
static_assert(std::size(kValueNames) == kValueNameCount);

// The constructor does all the work and the entries are not changed afterwards, so one const
// instance can serve every caller.
struct ValueNameTable
{
    ValueName entries[kValueNameCount] = {};

    ValueNameTable()
    {
        for (int i = 0; i < kValueNameCount; ++i)
        {
            const char* name = kValueNames[i];
            // The hash covers the characters without the terminating zero, so an id computed
            // elsewhere matches only if it leaves that byte out too. The entry keeps the pointer
            // rather than a copy of the text, which is enough because string literals last for the
            // whole run.
            entries[i] = {Crc32Finish(Crc32Update(Crc32Init(), name, strlen(name))), name};
        }
    }
};

// A function-local static: racing first callers wait for the one build and see it finished.
const ValueNameTable& Table()
{
    // Building on first use spares start-up the hashing and does not depend on the order in which
    // static objects of different source files are initialised. Later calls just return the
    // finished table.
    static const ValueNameTable table;
    return table;
}
}

// Gives the first of kValueNameCount entries in list order, not sorted by id, so finding a name by
// its id takes a scan. The storage is static and shared: callers must not free it.
const ValueName* GetValueNameTable()
{
    return Table().entries;
}

// The index is used as it comes, so the caller has to keep it from 0 to kValueNameCount - 1. For
// example, index 12 yields the hash of "Result". The first call may also have to build the whole
// table.
uint32_t GetValueNameId(int index)
{
    return Table().entries[index].id;
}
}
