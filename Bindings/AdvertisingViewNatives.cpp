// Clean-up of the script API's advertising views: the script object holds the wrapper's address.

#include "Bindings/NativeFamilies.h"
#include "Classes/UI/KestrumADBanner.h"
#include "Classes/UI/KestrumInterstitialAd.h"

namespace
{
// The script side passes the wrapper's address untyped, and the cast restores its type, so the
// argument must be the address of a KestrumADBanner.
void ADBannerView_Native_DestroyBanner(void* banner)
{
    ReleaseADBannerHandle(static_cast<KestrumADBanner*>(banner));
}

void ADInterstitialAd_Native_DestroyInterstitial(void* interstitial)
{
    ReleaseInterstitialAdHandle(static_cast<KestrumInterstitialAd*>(interstitial));
}

// The casts to a plain address erase each function's signature, so the compiler cannot check it
// against the script declaration; keep the two in step by hand.
const InternalCallEntry kAdvertisingViewNatives[] = {
    {"KestrumEngine.iOS.ADBannerView::Native_DestroyBanner",
     reinterpret_cast<const void*>(&ADBannerView_Native_DestroyBanner)},
    {"KestrumEngine.iOS.ADInterstitialAd::Native_DestroyInterstitial",
     reinterpret_cast<const void*>(&ADInterstitialAd_Native_DestroyInterstitial)},
};
}

InternalCallFamily GetAdvertisingViewNatives()
{
    return MakeInternalCallFamily(kAdvertisingViewNatives);
}
