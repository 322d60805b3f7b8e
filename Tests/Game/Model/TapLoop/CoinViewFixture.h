#pragma once

#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/SceneFlow/CoinTypes.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <memory>
#include <string>

namespace kestrum::test
{
// The running game's coins for a view of them: coin types worth 1, 10^3 and 10^6 base coins in the
// game's table, and an inactive host (a rect transform with a canvas renderer) for the view.
class CoinViewFixture : public ScreenFixture
{
protected:
    // The game running on a new player's progress, its coin table installed; with icons, each type
    // has a sprite of its own.
    void InstallCoinTypes(bool withIcons)
    {
        // Refresh listeners earlier tests left until the collector finalizes them are not this test's.
        Currency::Refreshed = nullptr;
        ForgetLocalization();
        m_Installed = std::make_unique<InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        InstalledGameData::Run(m_Progress);
        m_Coins = m_Progress->get_Wallet()->get_Coins();
        m_Table = KestrumEngine::ScriptableObject::CreateInstance<CoinTypeTable>();
        m_Table->types = corvane::Array<CoinType*>::New(3);
        for (int32_t i = 0; i < 3; ++i)
        {
            auto* type = static_cast<CoinType*>(corvane::NewObject(corvane::ClassOf<CoinType>()));
            type->exponent = 3 * i;
            if (withIcons)
            {
                type->icon = KestrumEngine::Sprite::Create(KestrumEngine::Texture2D::New(4 + i, 4),
                                                           KestrumEngine::Rect(0, 0, 4.0f + i, 4),
                                                           KestrumEngine::Vector2(0.5f, 0.5f));
            }
            (*m_Table->types)[static_cast<size_t>(i)] = type;
        }
        CoinTypes::table = m_Table;
    }
    // The host, destroyed at tear-down, inactive for the view's components to be wired first.
    KestrumEngine::GameObject* NewInactiveCoinHost()
    {
        KestrumEngine::GameObject* host =
            DestroyedAtTearDown(KestrumEngine::GameObject::New(corvane::String::New("Coins")));
        host->AddComponent<KestrumEngine::RectTransform>();
        host->AddComponent<KestrumEngine::CanvasRenderer>();
        host->SetActive(false);
        return host;
    }
    // Stops the game and forgets its coin table, before ScreenFixture::TearDown.
    void RemoveCoinTypes()
    {
        // The tap model and the hero roster listen to class-level events that outlive the test.
        m_Progress->get_TapModel()->Release();
        m_Progress->get_Heroes()->Release();
        CoinTypes::table = nullptr;
        ForgetLocalization();
        InstalledGameData::Run(nullptr);
        m_Installed.reset();
    }

    std::string FormattedAs(int32_t type, double x) { return (*m_Table->types)[type]->Format(true, x)->ToUtf8(); }

    std::unique_ptr<InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    Currency* m_Coins = nullptr;
    CoinTypeTable* m_Table = nullptr;
};
}
