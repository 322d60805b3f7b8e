/*
 * Wraps one platform advertisement at a time and replaces it by dropping the old object and making
 * a new one. Delegate calls drive the cycle: load and view events become per-frame flags, while
 * failure, unload and a finished action lead to replacement. show registers the listener that
 * pauses the player, and the listener removes itself when the engine's view returns.
 */
#include "Classes/UI/KestrumInterstitialAd.h"

#include "Classes/Kestrum/PlayerEntryPoints.h"
#include "Classes/PlatformEventFlags.h"
#include "Platform/Shell/HeadlessHost.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <cstdio>

KestrumInterstitialAd::KestrumInterstitialAd(shell::ViewController& presentController, bool autoReload,
                                             IPlayerEntryPoints& player)
    : m_Player(player),
      m_PresentController(presentController),
      m_AutoReload(autoReload)
{
    // The engine's view goes away under the advertisement and comes back after it.
    m_Listener.viewDidDisappear = [this](const shell::Notification&) { m_Player.PlayerSetPaused(true); };
    m_Listener.viewWillAppear = [this](const shell::Notification&) {
        m_Player.PlayerSetPaused(false);
        // Each show registers the listener again, so it is dropped here and later appearances
        // unrelated to an advertisement do not unpause the player.
        RemoveViewControllerListener(m_Listener);
    };
    loadAD();
}

KestrumInterstitialAd::~KestrumInterstitialAd()
{
    // The listener's callbacks capture this object, so it must be unregistered before the object
    // goes.
    RemoveViewControllerListener(m_Listener);
    unloadAD();
}

void KestrumInterstitialAd::loadAD()
{
    m_Interstitial = std::make_unique<services::InterstitialAd>();
    m_Interstitial->SetDelegate(this);
}

void KestrumInterstitialAd::unloadAD()
{
    if (m_Interstitial == nullptr)
        return;
    // Detached first, so that the advertisement cannot call back into this object while being
    // destroyed.
    m_Interstitial->SetDelegate(nullptr);
    m_Interstitial.reset();
}

void KestrumInterstitialAd::handleReloadAD()
{
    unloadAD();
    if (m_AutoReload)
        loadAD();
}

void KestrumInterstitialAd::reloadAD()
{
    unloadAD();
    loadAD();
}

void KestrumInterstitialAd::show()
{
    // Registered before presenting, so the disappearance that presenting causes is not missed.
    AddViewControllerListener(m_Listener);
    m_DidShowAd = true;
    if (m_Interstitial != nullptr)
        m_Interstitial->PresentFromViewController(m_PresentController);
}

void KestrumInterstitialAd::InterstitialAdDidLoad(services::InterstitialAd&)
{
    MarkInterstitialWasLoaded();
}

void KestrumInterstitialAd::InterstitialAdDidFail(services::InterstitialAd&, const std::string& description)
{
    std::printf("ADInterstitialAd error: %s\n", description.c_str());
    reloadAD();
}

void KestrumInterstitialAd::InterstitialAdDidUnload(services::InterstitialAd&)
{
    handleReloadAD();
}

bool KestrumInterstitialAd::InterstitialAdActionShouldBegin(services::InterstitialAd&, bool)
{
    MarkInterstitialWasViewed();
    return true;
}

void KestrumInterstitialAd::InterstitialAdActionDidFinish(services::InterstitialAd&)
{
    // Only the first finish after a show replaces the advertisement; the flag is cleared below, so
    // a repeated finish does nothing.
    if (!m_DidShowAd)
        return;
    m_DidShowAd = false;
    // The advertisement is still finishing its own call: it is replaced once that has returned.
    shell::HeadlessHost* host = shell::HeadlessHost::Get();
    if (host == nullptr)
    {
        handleReloadAD();
        return;
    }
    // If the wrapper is destroyed before the queue runs, the lock yields null and the captured
    // pointer is left untouched.
    host->GetMainQueue().Post([this, alive = std::weak_ptr<bool>(m_Alive)] {
        if (alive.lock() != nullptr)
            handleReloadAD();
    });
}

void ReleaseInterstitialAdHandle(KestrumInterstitialAd* interstitial)
{
    if (interstitial != nullptr)
        KS_DELETE(interstitial, MemoryLabel::Default);
}
