/*
 * Holds the process's single tracker of each kind, built on its first Get call.
 */
#include "Platform/Services/AttributionTrackerStandIns.h"

namespace services
{
MeasurementTrackerStandIn& MeasurementTrackerStandIn::Get()
{
    static MeasurementTrackerStandIn tracker;
    return tracker;
}

RichEventTrackerStandIn& RichEventTrackerStandIn::Get()
{
    static RichEventTrackerStandIn tracker;
    return tracker;
}
}
