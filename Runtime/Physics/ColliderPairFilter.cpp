/*
 * Decides from two shapes' filter words, and the physics manager's ignore rules when there is a
 * manager, whether the pair interacts and how. Suppression is settled first, so a dropped pair
 * leaves pairFlags unwritten. For the others pairFlags is started afresh from the requested
 * reports, then gains trigger or contact handling, then continuous detection.
 */
#include "Runtime/Physics/ColliderPairFilter.h"

#include "Platform/PhysX/KitSimulationEvents.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
constexpr uint32_t kCollisionsDisabledWord = 0x10;
constexpr uint32_t kContinuousMask = 0x3FF3;
}

uint16_t ColliderPairFilter(uint32_t attributes0, kit3d::FilterData filterData0, uint32_t attributes1,
                            kit3d::FilterData filterData1, uint16_t& pairFlags, const void*, uint32_t)
{
    const PhysicsManager* manager = GetPhysicsManagerIfAny();
    if (((filterData0.word2 | filterData1.word2) & kCollisionsDisabledWord) != 0 ||
        (manager != nullptr && (manager->GetIgnoreLayerCollision(static_cast<int32_t>(filterData0.word0 & 0xFF),
                                                                 static_cast<int32_t>(filterData1.word0 & 0xFF)) ||
                                manager->IsColliderPairIgnored(filterData0, filterData1))))
        return kit3d::eSUPPRESS;
    // The low byte of word0 is the layer and the reports sit above it: 0x0405 and 0x0105 combine
    // to 0x05.
    pairFlags = static_cast<uint16_t>((filterData0.word0 | filterData1.word0) >> 8);
    if (((attributes0 | attributes1) & kit3d::eFILTER_OBJECT_TRIGGER) != 0)
        pairFlags |= kit3d::eNOTIFY_TOUCH_FOUND | kit3d::eNOTIFY_TOUCH_LOST;
    else
        pairFlags |= kit3d::eSOLVE_CONTACT | kit3d::eDETECT_DISCRETE_CONTACT;
    // Continuous against static (4 or 12 against 1), continuous-dynamic against any dynamic (8 against 2).
    const uint32_t continuous =
        (((filterData0.word2 >> 2) & filterData1.word2) | ((filterData1.word2 >> 2) & filterData0.word2)) &
        kContinuousMask;
    // Words 8 and 2 give (8 >> 2) & 2 = 2; words 4 and 4 give 1 & 4 = 0 and add nothing.
    if (continuous != 0)
        pairFlags |= kit3d::eSOLVE_CONTACT | kit3d::eDETECT_CCD_CONTACT;
    return kit3d::eFILTER_DEFAULT;
}
