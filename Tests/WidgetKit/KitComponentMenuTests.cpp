// The kit's components name their place in the component menu, where a designer looks for them.

#include "Platform/Corvane/CustomAttributes.h"
#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "Tests/Support/ComponentMenuPaths.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Interaction/KitButtonMessage.h"
#include "WidgetKit/Interaction/KitButtonMotion.h"
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/Tools/KitDebug.h"
#include "WidgetKit/Tweens/KitTweenAlpha.h"
#include "WidgetKit/Tweens/KitTweenCamera.h"
#include "WidgetKit/Tweens/KitTweenColor.h"
#include "WidgetKit/Tweens/KitTweenPosition.h"
#include "WidgetKit/Tweens/KitTweenRotation.h"
#include "WidgetKit/Tweens/KitTweenScale.h"
#include "WidgetKit/Tweens/KitTweenSize.h"
#include "WidgetKit/Tweens/KitTweenTransform.h"
#include "WidgetKit/Tweens/KitTweenVolume.h"
#include "WidgetKit/Widgets/Kit2DSprite.h"
#include "WidgetKit/Widgets/KitActiveAnimation.h"
#include "WidgetKit/Widgets/KitAnchor.h"
#include "WidgetKit/Widgets/KitButton.h"
#include "WidgetKit/Widgets/KitButtonColor.h"
#include "WidgetKit/Widgets/KitCenterOnChild.h"

#include <gtest/gtest.h>

namespace
{
TEST(KitComponentMenu, EveryKitComponentNamesItsMenuPath)
{
    const struct
    {
        const corvane::Class& klass;
        const char* path;
    } rows[] = {
        {corvane::ClassOf<KitActiveAnimation>(), "Zindle/Internal/Active Animation"},
        {corvane::ClassOf<KitDebug>(), "Zindle/Internal/Debug"},
        {corvane::ClassOf<UICamera>(), "Zindle/UI/Zindle Event System (UICamera)"},
        {corvane::ClassOf<KitCenterOnChild>(), "Zindle/Interaction/Center Scroll View on Child"},
        {corvane::ClassOf<KitCenterOnClick>(), "Zindle/Interaction/Center Scroll View on Click"},
        {corvane::ClassOf<KitAtlas>(), "Zindle/UI/Atlas"},
        {corvane::ClassOf<KitButtonColor>(), "Zindle/Interaction/Button Color"},
        {corvane::ClassOf<KitButton>(), "Zindle/Interaction/Button"},
        {corvane::ClassOf<KitButtonActivate>(), "Zindle/Interaction/Button Activate"},
        {corvane::ClassOf<KitButtonKeys>(), "Zindle/Interaction/Button Keys (Legacy)"},
        {corvane::ClassOf<KitButtonMessage>(), "Zindle/Interaction/Button Message (Legacy)"},
        {corvane::ClassOf<KitButtonOffset>(), "Zindle/Interaction/Button Offset"},
        {corvane::ClassOf<KitButtonRotation>(), "Zindle/Interaction/Button Rotation"},
        {corvane::ClassOf<KitButtonScale>(), "Zindle/Interaction/Button Scale"},
        {corvane::ClassOf<KitTweenAlpha>(), "Zindle/Tween/Tween Alpha"},
        {corvane::ClassOf<KitTweenColor>(), "Zindle/Tween/Tween Color"},
        {corvane::ClassOf<KitTweenFOV>(), "Zindle/Tween/Tween Field of View"},
        {corvane::ClassOf<KitTweenHeight>(), "Zindle/Tween/Tween Height"},
        {corvane::ClassOf<KitTweenOrthoSize>(), "Zindle/Tween/Tween Orthographic Size"},
        {corvane::ClassOf<KitTweenPosition>(), "Zindle/Tween/Tween Position"},
        {corvane::ClassOf<KitTweenRotation>(), "Zindle/Tween/Tween Rotation"},
        {corvane::ClassOf<KitTweenScale>(), "Zindle/Tween/Tween Scale"},
        {corvane::ClassOf<KitTweenTransform>(), "Zindle/Tween/Tween Transform"},
        {corvane::ClassOf<KitTweenVolume>(), "Zindle/Tween/Tween Volume"},
        {corvane::ClassOf<Kit2DSprite>(), "Zindle/UI/Zindle Kestrum2D Sprite"},
        {corvane::ClassOf<KitAnchor>(), "Zindle/UI/Anchor"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.klass.GetName());
        const auto* path = kestrum::test::MenuPathOf(row.klass);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->menuPath->ToUtf8(), row.path);
    }
}
}
