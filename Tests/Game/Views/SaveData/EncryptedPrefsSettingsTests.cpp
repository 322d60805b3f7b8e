/*
 * Checks that a settings component passes its three values to the static EncryptedPrefs and then
 * removes itself while its game object stays. Each case fills the fields before any frame runs, so
 * the component finds them when it starts. As the values are static they outlive the component,
 * and the teardown has to put them back.
 */
#include "Game/Base/SaveData/EncryptedPrefs.h"
#include "Game/Views/SaveData/EncryptedPrefsSettings.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

namespace
{
class EncryptedPrefsSettingsTest : public kestrum::test::GameFixture
{
protected:
    void TearDown() override
    {
        // The last case leaves both switches off, which later tests in the process would otherwise
        // inherit.
        EncryptedPrefs::ResetCaches();
        EncryptedPrefs::SetEncryptValues(true);
        EncryptedPrefs::SetScrambleValues(true);
        GameFixture::TearDown();
    }
};

TEST_F(EncryptedPrefsSettingsTest, StartHandsOverItsValuesAndRemovesOnlyItself)
{
    EncryptedPrefs::ResetCaches();
    // Read before any settings component has run, as this is the base the first case expects to
    // find unchanged.
    const int32_t installBase = EncryptedPrefs::GetSaltBase();
    // A salt base of 0 sets none and leaves the install's own in force; other values are taken as
    // they are, the negative -7 included. The 0 case comes first, before another base has been
    // set.
    const struct
    {
        int32_t saltBase;
        bool encrypt;
        bool scramble;
        int32_t expectedBase;
    } cases[] = {
        {0, false, true, installBase},
        {4242, true, false, 4242},
        {-7, false, false, -7},
    };
    for (const auto& c : cases)
    {
        auto* host = KestrumEngine::GameObject::New(corvane::String::New("Settings"));
        auto* settings = host->AddComponent<EncryptedPrefsSettings>();
        settings->saltBase = c.saltBase;
        settings->encryptValues = c.encrypt;
        settings->scrambleValues = c.scramble;
        m_Loop->RunFrames(2);
        EXPECT_EQ(EncryptedPrefs::GetSaltBase(), c.expectedBase);
        EXPECT_EQ(EncryptedPrefs::GetEncryptValues(), c.encrypt);
        EXPECT_EQ(EncryptedPrefs::GetScrambleValues(), c.scramble);
        // The conversion is the engine's test for a live object: it turns false once the component
        // is destroyed, though the pointer itself is not null.
        EXPECT_FALSE(KestrumEngine::Object::op_Implicit(settings)) << "the settings remove themselves";
        EXPECT_TRUE(KestrumEngine::Object::op_Implicit(host)) << "their object stays";
    }
}
}
