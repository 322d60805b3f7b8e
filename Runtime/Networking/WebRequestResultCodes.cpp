/*
 * Folds the transport's error codes into the engine's result numbers with one stateless switch.
 */
#include "Runtime/Networking/WebRequestResultCodes.h"

int32_t TranslatePlatformError(int32_t platformCode)
{
    switch (platformCode)
    {
    case -999: return kWebRequestAborted;
    // Plain numbers stand where the included enum has no name; it names just 0, 2 and 17.
    case -1003: return 7;
    case -1004: return 8;
    case -1007: return 18;
    case -1009: return 38;
    case -1010: return 30;
    case -1015:
    case -1016: return 26;
    case -1102: return 12;
    case -1200: return 16;
    case -1206:
    case -1205:
    case -1204:
    case -1203:
    case -1202:
    case -1201: return 23;
    case -3003: return 11;
    case -72007: return 14;
    case 122: return 27;
    case 300: return 20;
    case 303: return 32;
    case 305: return 5;
    case 306: return 6;
    // Anything unlisted, such as HTTP status 404, becomes 2.
    default: return kWebRequestUnknownError;
    }
}
