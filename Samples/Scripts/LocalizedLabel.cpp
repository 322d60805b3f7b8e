/*
 * Start looks the key up once and writes the result into the text component beside it.
 */
#include "Samples/Scripts/LocalizedLabel.h"

#include "Game/Model/Presentation/Localization.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "UISystem/Text/Text.h"

namespace Showcase
{
void LocalizedLabel::Start()
{
    auto* text = GetComponent<::Text>();
    // Without a text component or a key, the text stays as it was.
    if (text == nullptr || key == nullptr)
        return;
    text->set_text(Localization::Get(key));
}
}

CORVANE_DEFINE_CLASS(Showcase::LocalizedLabel, SamplesAssembly, "Showcase", "LocalizedLabel", corvane::kClassPublic,
                     CORVANE_FIELD(key, corvane::kFieldPublic), CORVANE_METHOD(Start))
