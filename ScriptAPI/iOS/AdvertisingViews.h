#pragma once

#include "Platform/Corvane/System/Delegate.h"

namespace KestrumEngine::iOS
{
// A parameterless notification of an advertisement.
class AdvertisingEventHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(AdvertisingEventHandler, System::MulticastDelegate)
};

// The script end of the platform's banner advertisement.
class ADBannerView : public corvane::Object
{
    CORVANE_CLASS(ADBannerView, corvane::Object)
    void* m_BannerView = nullptr;

    static void Native_DestroyBanner(void* view);
    void Finalize() override;

    // The engine calls these when the platform reports the event; each calls its subscribers in
    // subscription order, or does nothing without one.
    static void FireBannerWasLoaded();
    static void FireBannerWasClicked();
    static void FireBannerFailedToLoad();

    static AdvertisingEventHandler* bannerFailedToLoad;
    static AdvertisingEventHandler* bannerWasClicked;
    static AdvertisingEventHandler* bannerWasLoaded;
};

// The script end of the platform's full-screen advertisement.
class ADInterstitialAd : public corvane::Object
{
    CORVANE_CLASS(ADInterstitialAd, corvane::Object)
    void* m_InterstitialAd = nullptr;

    static void Native_DestroyInterstitial(void* ad);
    void Finalize() override;

    static void FireInterstitialWasLoaded();
    static void FireInterstitialWasViewed();

    static AdvertisingEventHandler* interstitialWasLoaded;
    static AdvertisingEventHandler* interstitialWasViewed;
};
}
