#pragma once

#include <cstdint>
#include <functional>

// Platform events that arrive when script code must not run (inside a platform callback, while the
// application resigns) only raise a flag; once per frame the player loop serves every raised flag
// as its script event, in the order below, at most once per frame however often it was raised.
enum class PlatformEvent : int32_t
{
    kDisplaysChanged,       // "FireDisplaysUpdated" of Display
    kBannerWasClicked,      // "FireBannerWasClicked" of ADBannerView
    kBannerWasLoaded,       // "FireBannerWasLoaded" of ADBannerView
    kBannerFailedToLoad,    // "FireBannerFailedToLoad" of ADBannerView
    kInterstitialWasLoaded, // "FireInterstitialWasLoaded" of ADInterstitialAd
    kInterstitialWasViewed, // "FireInterstitialWasViewed" of ADInterstitialAd
    kPendingPause,          // "OnApplicationPause"(true) to every active game object
    kPendingResume,         // "OnApplicationPause"(false) to every active game object
    kCount,
};

void MarkDisplaysChanged();
void MarkBannerWasClicked();
void MarkBannerWasLoaded();
void MarkBannerFailedToLoad();
void MarkInterstitialWasLoaded();
void MarkInterstitialWasViewed();
void MarkPendingPauseEvent();
void MarkPendingResumeEvent();

bool IsPlatformEventRaised(PlatformEvent event);

// Serves the raised flags in order through the function, clearing each after its delivery (so a
// flag raised again by its own handler is cleared with it); a handler that throws is logged and the
// remaining flags are still served.
void ServePlatformEventFlags(const std::function<void(PlatformEvent)>& deliver);

// The per-frame step of the player loop: the static script methods through the core class table
// (exceptions logged by the invocation), the pause and resume messages to every active game object.
void ProcessPlatformEventFlags();
