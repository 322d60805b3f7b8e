#pragma once

#include <cstddef>
#include <vector>

class KestrumWebRequest;

// Every live request, in creation order, under a lock: requests join when made and leave when
// destroyed, on whichever thread that happens, and module shutdown walks them.
class WebRequestRegistry
{
public:
    static void Add(KestrumWebRequest& request);
    static void Remove(KestrumWebRequest& request);
    // A reference on every request that is sending; the caller releases them.
    static std::vector<KestrumWebRequest*> RetainSending();
    static size_t Count();
};
