/*
 * Checks that the applier writes its value into the alpha of a widget and a panel on the same
 * object, and copes when either or both are missing. Each case gives the targets an alpha of 0,
 * adds the applier while the host is inactive, then activates it and runs one frame before reading
 * the result.
 */
#include "Game/Views/Analytics/SiblingValueApplier.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Kernel/KitWidget.h"

#include <gtest/gtest.h>

namespace sibling_value_applier_tests
{
class SiblingValueApplierTest : public kestrum::test::KitSceneTest
{
};

TEST_F(SiblingValueApplierTest, TheValueReachesWhicheverOfTheWidgetAndPanelAreThereAsTheirAlpha)
{
    const struct
    {
        const char* label;
        bool widget;
        bool panel;
        bool valueSet;
        float widgetAlpha;
        float panelAlpha;
    } cases[] = {
        {"neither", false, false, true, 0.0f, 0.0f},
        {"only the panel", false, true, true, 0.0f, 0.25f},
        {"only the widget", true, false, true, 0.25f, 0.0f},
        {"both, the value left at its default", true, true, false, 1.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        KestrumEngine::GameObject* host = NewHost("Faded");
        KitWidget* widget = c.widget ? host->AddComponent<KitWidget>() : nullptr;
        KitPanel* panel = c.panel ? host->AddComponent<KitPanel>() : nullptr;
        if (widget != nullptr)
            widget->set_color({1.0f, 0.5f, 0.0f, 0.0f});
        if (panel != nullptr)
            panel->set_panelAlpha(0.0f);
        // Inactive while the applier is added, so that its value can be changed before it first
        // takes effect.
        host->SetActive(false);
        auto* applier = host->AddComponent<SiblingValueApplier>();
        // The default is fully opaque; the last case leaves it alone and expects both alphas to go
        // from 0 to 1.
        EXPECT_EQ(applier->value, 1.0f);
        if (c.valueSet)
            applier->value = 0.25f;
        host->SetActive(true);
        m_Loop->RunFrame();
        if (widget != nullptr)
        {
            // Exact comparison is fine here, since 0.25 and 1 have exact float values.
            EXPECT_EQ(widget->get_color().a, c.widgetAlpha);
            EXPECT_EQ(widget->get_color().g, 0.5f) << "only the alpha changes";
        }
        if (panel != nullptr)
        {
            EXPECT_EQ(panel->get_panelAlpha(), c.panelAlpha);
        }
        EXPECT_EQ(ErrorsContaining(""), 0);
    }
}
}
