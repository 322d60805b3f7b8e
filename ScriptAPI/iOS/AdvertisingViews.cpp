#include "ScriptAPI/iOS/AdvertisingViews.h"

#include "ScriptAPI/Bindings/FinalizerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine::iOS
{
namespace
{
// The event is read once, so a subscriber that unsubscribes while it runs changes nothing now.
void Fire(AdvertisingEventHandler* const& event)
{
    if (AdvertisingEventHandler* handler = event)
        handler->Invoke(nullptr);
}
}

AdvertisingEventHandler* ADBannerView::bannerFailedToLoad = nullptr;
AdvertisingEventHandler* ADBannerView::bannerWasClicked = nullptr;
AdvertisingEventHandler* ADBannerView::bannerWasLoaded = nullptr;
AdvertisingEventHandler* ADInterstitialAd::interstitialWasLoaded = nullptr;
AdvertisingEventHandler* ADInterstitialAd::interstitialWasViewed = nullptr;

void ADBannerView::Native_DestroyBanner(void* view)
{
    KS_INTERNAL_CALL("KestrumEngine.iOS.ADBannerView::Native_DestroyBanner(System.IntPtr)", void(void*))(view);
}

void ADBannerView::Finalize()
{
    FinalizeThenBase(*this, [this] { Native_DestroyBanner(m_BannerView); });
}

void ADBannerView::FireBannerWasLoaded()
{
    Fire(bannerWasLoaded);
}

void ADBannerView::FireBannerWasClicked()
{
    Fire(bannerWasClicked);
}

void ADBannerView::FireBannerFailedToLoad()
{
    Fire(bannerFailedToLoad);
}

void ADInterstitialAd::Native_DestroyInterstitial(void* ad)
{
    KS_INTERNAL_CALL("KestrumEngine.iOS.ADInterstitialAd::Native_DestroyInterstitial(System.IntPtr)", void(void*))(ad);
}

void ADInterstitialAd::Finalize()
{
    FinalizeThenBase(*this, [this] { Native_DestroyInterstitial(m_InterstitialAd); });
}

void ADInterstitialAd::FireInterstitialWasLoaded()
{
    Fire(interstitialWasLoaded);
}

void ADInterstitialAd::FireInterstitialWasViewed()
{
    Fire(interstitialWasViewed);
}
}

using KestrumEngine::iOS::ADBannerView;
using KestrumEngine::iOS::ADInterstitialAd;

CORVANE_DEFINE_CLASS(KestrumEngine::iOS::AdvertisingEventHandler, KestrumEngine::KestrumEngineAssembly,
                     "KestrumEngine.iOS", "AdvertisingEventHandler", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void()>("Invoke"))
CORVANE_DEFINE_CLASS(KestrumEngine::iOS::ADBannerView, KestrumEngine::KestrumEngineAssembly, "KestrumEngine.iOS",
                     "ADBannerView", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(m_BannerView, corvane::kFieldPrivate), corvane::WithFinalizer(),
                     CORVANE_STATIC_FIELD(bannerFailedToLoad, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(bannerWasClicked, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(bannerWasLoaded, corvane::kFieldPrivate), CORVANE_METHOD(FireBannerWasLoaded),
                     CORVANE_METHOD(FireBannerWasClicked), CORVANE_METHOD(FireBannerFailedToLoad))
CORVANE_DEFINE_CLASS(KestrumEngine::iOS::ADInterstitialAd, KestrumEngine::KestrumEngineAssembly, "KestrumEngine.iOS",
                     "ADInterstitialAd", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(m_InterstitialAd, corvane::kFieldPrivate), corvane::WithFinalizer(),
                     CORVANE_STATIC_FIELD(interstitialWasLoaded, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(interstitialWasViewed, corvane::kFieldPrivate),
                     CORVANE_METHOD(FireInterstitialWasLoaded), CORVANE_METHOD(FireInterstitialWasViewed))
