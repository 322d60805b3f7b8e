/*
 * Decides how many world collision rays each system may cast this frame, in three passes over the
 * requests. The first resets every budget, serves quality 0 in full outside the shared budget and
 * marks the others that are due as candidates. The second gives each candidate an even share,
 * capped by its particle count, and the third hands out what is left.
 */
#include "Runtime/Particles/ParticleRaycastBudget.h"

#include "Runtime/Particles/ParticleSystem.h"

#include <algorithm>

namespace
{
int32_t ClampedCount(size_t count)
{
    // Without the cap a very large count could turn negative in the signed budget arithmetic.
    return static_cast<int32_t>(std::min<size_t>(count, INT32_MAX));
}
}

void ShareRaycastBudget(ParticleRaycastRequest* requests, size_t count, int32_t budget)
{
    int32_t candidates = 0;
    for (size_t i = 0; i < count; ++i)
    {
        ParticleRaycastRequest& request = requests[i];
        ParticleRaycastBookkeeping& rays = *request.rays;
        if (request.quality != rays.lastCollisionQuality)
        {
            rays.raycastInterval = request.quality == 2 ? kLowQualityRaycastInterval : 0;
            rays.raycastCountdown = rays.raycastInterval;
            rays.lastCollisionQuality = request.quality;
        }
        rays.raycastBudget = 0;
        request.candidate = false;
        if (request.wantsWorldRays && rays.raycastCountdown == 0)
        {
            if (request.quality < 1)
                rays.raycastBudget = ClampedCount(request.particleCount);
            else
            {
                request.candidate = true;
                ++candidates;
            }
        }
        rays.raycastCountdown = rays.raycastCountdown != 0 ? rays.raycastCountdown - 1 : rays.raycastInterval;
    }
    if (candidates == 0)
        return;

    // With a budget of 100 and candidates of 10, 50 and 80 particles the share is 33: the next
    // loop grants 10, 33 and 33 and leaves 24, of which the last loop gives 17 to the second and 7
    // to the third.
    const int32_t share = std::max(budget / candidates, 0);
    for (size_t i = 0; i < count; ++i)
    {
        if (!requests[i].candidate)
            continue;
        ParticleRaycastBookkeeping& rays = *requests[i].rays;
        rays.raycastBudget = std::min(share, ClampedCount(requests[i].particleCount));
        // Matters for a negative budget: it becomes 0 here, so the last loop can't take rays away.
        budget = std::max(budget - rays.raycastBudget, 0);
    }
    for (size_t i = 0; i < count; ++i)
    {
        if (!requests[i].candidate)
            continue;
        ParticleRaycastBookkeeping& rays = *requests[i].rays;
        const int32_t extra = std::min(ClampedCount(requests[i].particleCount) - rays.raycastBudget, budget);
        rays.raycastBudget += extra;
        budget -= extra;
    }
}
