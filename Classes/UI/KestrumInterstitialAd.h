#pragma once

#include "Classes/Kestrum/LifeCycleListeners.h"
#include "Platform/Services/AdStandIn.h"

#include <memory>

class IPlayerEntryPoints;

// A full-screen advertisement presented from a view controller. It loads when made; after it was
// shown and its action finished, or after the platform unloaded it, it loads again when
// auto-reload is on; a load error always loads again. The player is paused while the engine's view
// is hidden under the advertisement.
class KestrumInterstitialAd : public services::InterstitialAdDelegate
{
public:
    KestrumInterstitialAd(shell::ViewController& presentController, bool autoReload, IPlayerEntryPoints& player);
    ~KestrumInterstitialAd() override;
    KestrumInterstitialAd(const KestrumInterstitialAd&) = delete;
    KestrumInterstitialAd& operator=(const KestrumInterstitialAd&) = delete;

    // Null between an unload and the next load.
    services::InterstitialAd* interstitial() const { return m_Interstitial.get(); }
    void reloadAD();
    void show();

    void InterstitialAdDidLoad(services::InterstitialAd& ad) override;
    void InterstitialAdDidFail(services::InterstitialAd& ad, const std::string& description) override;
    void InterstitialAdDidUnload(services::InterstitialAd& ad) override;
    bool InterstitialAdActionShouldBegin(services::InterstitialAd& ad, bool willLeaveApplication) override;
    void InterstitialAdActionDidFinish(services::InterstitialAd& ad) override;

private:
    void loadAD();
    void unloadAD();
    void handleReloadAD();

    IPlayerEntryPoints& m_Player;
    shell::ViewController& m_PresentController;
    KestrumViewControllerListener m_Listener;
    std::unique_ptr<services::InterstitialAd> m_Interstitial;
    // Work queued for the main thread holds it weakly and finds the wrapper gone once it is.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    bool m_AutoReload = false;
    bool m_DidShowAd = false;
};

// Releases an interstitial made with KS_NEW(KestrumInterstitialAd, MemoryLabel::Default); a null
// handle is ignored.
void ReleaseInterstitialAdHandle(KestrumInterstitialAd* interstitial);
