/*
 * Sets up a scripted social client, opens the profile screen, starts the login and then reports
 * what can be seen of both. The script must be in place before SocialLogin::Init runs, which is
 * why it is set in Awake and the rest waits for Start. Update builds the whole status line every
 * frame and leaves it to LogChange to drop the repeats.
 */
#include "Samples/Scripts/ProfileProbe.h"

#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Screens/Social/SocialProfileScreen.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/SocialClientStandIn.h"
#include "Samples/Scripts/ProbeLog.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Text/Text.h"

#include <string>

namespace Showcase
{
namespace
{
const char* ProbeFlag(bool value)
{
    return value ? "1" : "0";
}
}

void ProfileProbe::Awake()
{
    services::SocialClientStandIn::Script script;
    // The token and the "me" reply below carry the same user id, so both speak of one user.
    script.restored = services::SocialClientStandIn::Token{"sample-token", probe_log::TextOf(userId), {"profile"}};
    // With userId 7 and userName Ann the reply reads {"id":"7","name":"Ann"}.
    script.graphReplies["me"] =
        R"({"id":")" + probe_log::TextOf(userId) + R"(","name":")" + probe_log::TextOf(userName) + R"("})";
    script.latency = 2;
    services::SocialClientStandIn::Get().SetScript(script);
}

void ProfileProbe::Start()
{
    SocialProfileScreen::Open(nullptr);
    SocialLogin::Init();
}

void ProfileProbe::Update()
{
    auto* screen =
        dynamic_cast<SocialProfileScreen*>(ScreenLoader::GetScreen(SocialProfileScreen::get_StaticSceneName()));
    // A screen that exists need not be open, so both are asked.
    const bool open = KestrumEngine::Object::op_Implicit(screen) && ScreenLoader::IsOpen(screen);
    // False for everything while the screen is not open, and for an object that is missing or
    // inactive.
    auto shown = [open](KestrumEngine::GameObject* object) {
        return open && KestrumEngine::Object::op_Implicit(object) && object->get_activeInHierarchy();
    };
    // The screen's members are read only after open has been tested, since screen may be null and
    // && stops at the first false.
    const std::string line = std::string("screen open ") + ProbeFlag(open) + ", logged in " +
                             ProbeFlag(SocialLogin::IsLoggedIn()) + ", greeting " +
                             ProbeFlag(open && KestrumEngine::Object::op_Implicit(screen->greeting) &&
                                       shown(screen->greeting->get_gameObject())) +
                             ", frame " + ProbeFlag(open && shown(screen->avatarFrame));
    probe_log::LogChange("ProfileProbe", line, lastLine);
}
}

CORVANE_DEFINE_CLASS(Showcase::ProfileProbe, SamplesAssembly, "Showcase", "ProfileProbe", corvane::kClassPublic,
                     CORVANE_FIELD(userId, corvane::kFieldPublic), CORVANE_FIELD(userName, corvane::kFieldPublic),
                     CORVANE_FIELD(lastLine, corvane::kFieldPrivate), CORVANE_METHOD(Awake), CORVANE_METHOD(Start),
                     CORVANE_METHOD(Update))
