#pragma once

#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Runtime/ObjectModel/Managers/TagManager.h"
#include "Tests/ScriptAPI/EngineManagerScope.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BattleHeroView;
class HeroDefinition;
class HeroState;
class PlayerProgress;
namespace corvane
{
struct Method;
}
namespace KestrumEngine
{
class GameObject;
}

namespace hero_view_tests
{
// A running progress with three heroes, "Aldric" and "Brenna" of the first kind and "Corwin" of
// the second, each with two stages whose prefabs
// load from the paths "Stage0" and "Stage1": inactive objects of those names with a recording
// animator and a sprite renderer of own sorting order 2. The resource load answers the prefab of
// a path, null for any other. The tag manager knows the hero model layer as layer 12.
class HeroViewFixture : public kestrum::test::GameFixture
{
public:
    // The prefabs the resource load answers, by path.
    static inline std::map<std::string, KestrumEngine::GameObject*> s_Prefabs;

protected:
    void SetUp() override;
    void TearDown() override;

    // Owned hero `index` at the level.
    HeroState* Owned(int32_t index, int32_t level);
    // Destroyed after the test.
    KestrumEngine::GameObject* Track(KestrumEngine::GameObject* object);
    // Adds a static handler of a test class to the event.
    template<class Event>
    static void Listen(Event*& event, const corvane::Method* method)
    {
        event = static_cast<Event*>(System::MulticastDelegate::Combine(
            event, System::MulticastDelegate::New(corvane::ClassOf<Event>(), nullptr, *method)));
    }

    // Installs a fixed screen of 320 x 480 until the test ends (battle positions place figures by
    // it) and clears the battle positions' class-wide events then.
    void UseFixedScreen();
    // The first kind's battle position with a body renderer, showing the roster's selection as the
    // battle line-up asks it to; needs the fixed screen.
    BattleHeroView* NewPosition();

    static constexpr int32_t kModelLayer = 12;

    std::optional<kestrum::test::EngineManagerScope<TagManager>> m_Tags;
    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    HeroDefinition* m_Heroes[3] = {};
    PlayerProgress* m_Progress = nullptr;
    corvane::RootedVector<KestrumEngine::GameObject*> m_Objects;
    std::optional<kestrum::test::FixedScreen> m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
};
}
