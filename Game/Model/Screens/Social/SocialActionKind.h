#pragma once

#include <cstdint>

// The social actions the game rewards once each: following its account, visiting its pages.
enum class SocialActionKind : int32_t
{
    Follow = 0,
    VisitPagesA = 1,
    VisitPagesB = 2,
    VisitPageC = 3,
    VisitPageD = 4,
};

inline constexpr int32_t kSocialActionKindCount = 5;
// The kinds' names, as the logs and the grant reasons spell them.
inline constexpr const char* kSocialActionKindNames[kSocialActionKindCount] = {"Follow", "VisitPagesA", "VisitPagesB",
                                                                               "VisitPageC", "VisitPageD"};
