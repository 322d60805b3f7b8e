#pragma once

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Managers/GameManager.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"

#include <cstddef>

// The online-service choices made when the game was built (manager slot 22, read from the global
// managers file and kept for the process). No engine code reads them after loading.
class KestrumConnectSettings : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = 310;
    static constexpr char kClassName[] = "KestrumConnectSettings";
    typedef GlobalGameManager Super;

    struct KestrumPurchasingSettings
    {
        explicit KestrumPurchasingSettings(KestrumConnectSettings* owner) : owner(owner) {}

        // Not stored.
        KestrumConnectSettings* owner;
        bool m_Enabled = false;
        bool m_TestMode = false;

        static const char* GetTypeString() { return "KestrumPurchasingSettings"; }
        static constexpr size_t kMinimumStreamedSize = 4;
        static constexpr bool kMightContainReferences = false;
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(m_Enabled, "m_Enabled");
            transfer.Transfer(m_TestMode, "m_TestMode");
            transfer.Align();
        }
    };

    struct KestrumAnalyticsSettings
    {
        explicit KestrumAnalyticsSettings(KestrumConnectSettings* owner) : owner(owner) {}
        // The flags' defaults; the URLs stay.
        void ResetFlags();

        // Not stored.
        KestrumConnectSettings* owner;
        bool m_Enabled = false;
        bool m_InitializeOnStartup = true;
        bool m_TestMode = false;
        // The analytics service's test endpoints for events and for configuration.
        CoreString m_TestEventUrl;
        CoreString m_TestConfigUrl;

        static const char* GetTypeString() { return "KestrumAnalyticsSettings"; }
        static constexpr size_t kMinimumStreamedSize = 12;
        static constexpr bool kMightContainReferences = false;
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    KestrumConnectSettings(MemoryLabel label, ObjectCreationMode mode);
    ~KestrumConnectSettings() override;

    // Restores the analytics flags only: the URLs and the purchasing settings stay as loaded.
    void Reset() override;
    int32_t GetDynamicClassID() const override;

    DECLARE_OBJECT_TRANSFER()

    KestrumPurchasingSettings m_PurchasingSettings;
    KestrumAnalyticsSettings m_AnalyticsSettings;
};
