/*
 * Loads and resets the purchasing and analytics choices stored with the build. The outer Transfer
 * hands each settings block to that block's own Transfer, and the order of the calls is the stored
 * layout.
 */
#include "Runtime/Scripting/KestrumConnectSettings.h"

#include "Runtime/Serialization/Transfer/TransferSlots.h"

void KestrumConnectSettings::KestrumAnalyticsSettings::ResetFlags()
{
    m_Enabled = false;
    m_InitializeOnStartup = true;
    m_TestMode = false;
}

template<class TransferFunction>
void KestrumConnectSettings::KestrumAnalyticsSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Transfer(m_InitializeOnStartup, "m_InitializeOnStartup");
    transfer.Transfer(m_TestMode, "m_TestMode");
    // The three flags are padded to four bytes so that the first string starts aligned; the two
    // strings account for the other eight of kMinimumStreamedSize.
    transfer.Align();
    transfer.Transfer(m_TestEventUrl, "m_TestEventUrl");
    transfer.Align();
    transfer.Transfer(m_TestConfigUrl, "m_TestConfigUrl");
    transfer.Align();
}

// Both blocks just store the owner pointer here, so passing this before construction ends is
// harmless.
KestrumConnectSettings::KestrumConnectSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_PurchasingSettings(this),
      m_AnalyticsSettings(this)
{
}

KestrumConnectSettings::~KestrumConnectSettings() = default;

void KestrumConnectSettings::Reset()
{
    Super::Reset();
    m_AnalyticsSettings.ResetFlags();
}

int32_t KestrumConnectSettings::GetDynamicClassID() const
{
    return kClassID;
}

template<class TransferFunction>
void KestrumConnectSettings::Transfer(TransferFunction& transfer)
{
    // Neither block can contain references, so a remapping pass has nothing to visit.
    if constexpr (!TransferFunction::kIsRemapper)
    {
        transfer.Transfer(m_PurchasingSettings, "KestrumPurchasingSettings");
        transfer.Transfer(m_AnalyticsSettings, "KestrumAnalyticsSettings");
        transfer.Align();
    }
}

IMPLEMENT_OBJECT_TRANSFER(KestrumConnectSettings)
