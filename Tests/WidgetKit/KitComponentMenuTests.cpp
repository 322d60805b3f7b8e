// The kit's components name their place in the component menu, where a designer looks for them.

#include "Platform/Corvane/CustomAttributes.h"
#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "Tests/Support/ComponentMenuPaths.h"
#include "WidgetKit/Input/KitEventListener.h"
#include "WidgetKit/Input/KitEventTrigger.h"
#include "WidgetKit/Input/KitForwardEvents.h"
#include "WidgetKit/Input/KitKeyNavigation.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Interaction/KitButtonMessage.h"
#include "WidgetKit/Interaction/KitButtonMotion.h"
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/Kernel/KitOrthoCamera.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Kernel/KitRoot.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/Kernel/UIDrawCall.h"
#include "WidgetKit/Text/UILabel.h"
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
#include "WidgetKit/Widgets/KitGrid.h"
#include "WidgetKit/Widgets/KitImageButton.h"
#include "WidgetKit/Widgets/KitKeyBinding.h"
#include "WidgetKit/Widgets/KitSavedOption.h"
#include "WidgetKit/Widgets/KitScrollBar.h"
#include "WidgetKit/Widgets/KitScrollView.h"
#include "WidgetKit/Widgets/KitSlider.h"
#include "WidgetKit/Widgets/KitSprite.h"
#include "WidgetKit/Widgets/KitSpriteAnimation.h"
#include "WidgetKit/Widgets/KitStretch.h"
#include "WidgetKit/Widgets/KitTable.h"
#include "WidgetKit/Widgets/KitTextList.h"
#include "WidgetKit/Widgets/KitTexture.h"
#include "WidgetKit/Widgets/KitToggle.h"
#include "WidgetKit/Widgets/KitViewportCamera.h"
#include "WidgetKit/Widgets/KitWrapContent.h"
#include "WidgetKit/Widgets/UIInput.h"
#include "WidgetKit/Widgets/UITooltip.h"

#include <gtest/gtest.h>

namespace
{
// Reads the menu path attached to each listed class through its metadata and compares it with the
// text written here. The table is kept by hand: a component is checked only if it has a row, and a
// changed path has to be changed here as well. No component is created, so the test needs neither
// a scene nor a frame loop.
TEST(KitComponentMenu, EveryKitComponentNamesItsMenuPath)
{
    // Rows are independent of each other, so their order has no effect on the result. Several
    // classes, such as KitCenterOnClick, KitButtonActivate, KitTweenFOV and KitSoundVolume, have
    // no include under their own name; they come in through one of the headers above, and removing
    // an include that looks unused can break their rows.
    const struct
    {
        // A reference, so a row points at the class's own metadata and copies nothing. The path
        // beside it cannot be worked out from the class name: KitTweenFOV is listed as "Tween
        // Field of View", and KitButtonKeys, KitButtonMessage and KitForwardEvents carry a
        // "(Legacy)" ending. That is why each path is spelled out in full.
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
        {corvane::ClassOf<KitEventTrigger>(), "Zindle/Interaction/Event Trigger"},
        {corvane::ClassOf<KitForwardEvents>(), "Zindle/Interaction/Forward Events (Legacy)"},
        {corvane::ClassOf<KitKeyNavigation>(), "Zindle/Interaction/Key Navigation"},
        {corvane::ClassOf<UIDrawCall>(), "Zindle/Internal/Draw Call"},
        {corvane::ClassOf<KitOrthoCamera>(), "Zindle/UI/Orthographic Camera"},
        {corvane::ClassOf<KitPanel>(), "Zindle/UI/Zindle Panel"},
        {corvane::ClassOf<KitGrid>(), "Zindle/Interaction/Grid"},
        {corvane::ClassOf<KitKeyBinding>(), "Zindle/Interaction/Key Binding"},
        {corvane::ClassOf<KitSavedOption>(), "Zindle/Interaction/Saved Option"},
        {corvane::ClassOf<KitSoundVolume>(), "Zindle/Interaction/Sound Volume"},
        {corvane::ClassOf<KitScrollView>(), "Zindle/Interaction/Scroll View"},
        {corvane::ClassOf<KitTable>(), "Zindle/Interaction/Table"},
        {corvane::ClassOf<KitToggle>(), "Zindle/Interaction/Toggle"},
        {corvane::ClassOf<KitToggledComponents>(), "Zindle/Interaction/Toggled Components"},
        {corvane::ClassOf<KitToggledObjects>(), "Zindle/Interaction/Toggled Objects"},
        {corvane::ClassOf<KitWrapContent>(), "Zindle/Interaction/Wrap Content"},
        {corvane::ClassOf<KitScrollBar>(), "Zindle/Interaction/Zindle Scroll Bar"},
        {corvane::ClassOf<KitSlider>(), "Zindle/Interaction/Zindle Slider"},
        {corvane::ClassOf<KitEventListener>(), "Zindle/Internal/Event Listener"},
        {corvane::ClassOf<KitImageButton>(), "Zindle/UI/Image Button"},
        {corvane::ClassOf<UIInput>(), "Zindle/UI/Input Field"},
        {corvane::ClassOf<KitRoot>(), "Zindle/UI/Root"},
        {corvane::ClassOf<KitSpriteAnimation>(), "Zindle/UI/Sprite Animation"},
        {corvane::ClassOf<KitStretch>(), "Zindle/UI/Stretch"},
        {corvane::ClassOf<KitTextList>(), "Zindle/UI/Text List"},
        {corvane::ClassOf<UITooltip>(), "Zindle/UI/Tooltip"},
        {corvane::ClassOf<KitViewportCamera>(), "Zindle/UI/Viewport Camera"},
        {corvane::ClassOf<UILabel>(), "Zindle/UI/Zindle Label"},
        {corvane::ClassOf<KitSprite>(), "Zindle/UI/Zindle Sprite"},
        {corvane::ClassOf<KitTexture>(), "Zindle/UI/Zindle Texture"},
        {corvane::ClassOf<KitWidget>(), "Zindle/UI/Zindle Widget"},
    };
    // The row type has no name, so the loop variable has to be deduced with auto.
    for (const auto& row : rows)
    {
        // Adds the class name to any failure inside this pass. Without it a missing path would be
        // reported only as an unexpected null pointer, with nothing to tell which of the rows it
        // came from.
        SCOPED_TRACE(row.klass.GetName());
        // The result is the attribute object that holds the path, not the path itself, and a null
        // pointer stands for a class that has none.
        const auto* path = kestrum::test::MenuPathOf(row.klass);
        // Has to be an ASSERT because the next line reads through the pointer. It ends the whole
        // test, so the rows after a class without a path are not checked in that run.
        ASSERT_NE(path, nullptr);
        // An EXPECT, so one run reports every path that differs up to the end of the table. ToUtf8
        // gives a std::string, which makes this a comparison of characters rather than of
        // addresses. Case, spaces and slashes all count: UILabel has to give exactly
        // "Zindle/UI/Zindle Label".
        EXPECT_EQ(path->menuPath->ToUtf8(), row.path);
    }
}
}
