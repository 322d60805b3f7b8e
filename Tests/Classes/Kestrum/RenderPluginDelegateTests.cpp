// A rendering plug-in's delegate, attached by a controller subclass as the graphics start: what it
// hears of the main display and of the life cycle, alone and through an array delegate.

#include "Classes/Kestrum/KestrumAppController.h"
#include "Classes/Kestrum/RenderPluginDelegate.h"
#include "Classes/Kestrum/RenderingAPISelection.h"
#include "Classes/Kestrum/ShellState.h"
#include "Platform/Shell/HeadlessHost.h"
#include "Tests/Classes/Kestrum/RecordingPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// GLES contexts succeed and Metal devices fail, which leaves GLES as the API that can start and
// matches the GLES surface the delegates are handed.
class PluginProbe : public IRenderingAPIProbe
{
public:
    bool CreateGLESContext(int32_t) override { return true; }
    bool CreateMetalDevice() override { return false; }
};

// Records every operation it hears under its name.
class HeardDelegate : public RenderPluginDelegate
{
public:
    // The list is held by reference, so several delegates can write into the same one and their
    // order among each other shows. It has to outlive any call to them.
    explicit HeardDelegate(std::string name, std::vector<std::string>& heard) : m_Name(std::move(name)), m_Heard(heard)
    {
    }
    void mainDisplayInited(KestrumDisplaySurfaceGLES* surface) override
    {
        // The base class has to see the surface as well, because the array test later asks a
        // delegate for mainDisplaySurface().
        RenderPluginDelegate::mainDisplayInited(surface);
        Hear("inited");
    }
    void onFrameResolved() override { Hear("resolved"); }
    void didBecomeActive(const shell::Notification&) override { Hear("active"); }
    void willResignActive(const shell::Notification&) override { Hear("resign"); }
    void didEnterBackground(const shell::Notification&) override { Hear("background"); }
    void willEnterForeground(const shell::Notification&) override { Hear("foreground"); }
    void willTerminate(const shell::Notification&) override { Hear("terminate"); }

private:
    void Hear(const char* what) { m_Heard.push_back(m_Name + ":" + what); }
    std::string m_Name;
    std::vector<std::string>& m_Heard;
};

// A controller subclass that attaches its plug-in's delegate at the hook the graphics start calls.
class PluginController : public KestrumAppController
{
public:
    using KestrumAppController::KestrumAppController;
    // The member is read when the hook runs, so a test has to fill it before the first activation.
    void shouldAttachRenderDelegate() override { setRenderDelegate(attached); }
    std::shared_ptr<RenderPluginDelegate> attached;
};

class RenderPluginDelegateTest : public testing::Test
{
protected:
    // The controller takes references to the host, the player and the probe, which is why those
    // members are declared before it.
    RenderPluginDelegateTest() : m_Controller(m_Host, m_Player, m_Probe, "/bundle")
    {
        OSVersionFlags = OSVersionFlagsFromVersion("10.0");
        m_Host.SetDelegate(&m_Controller);
    }
    // The controller is destroyed before the host, so the host must let go of its pointer to it
    // first.
    ~RenderPluginDelegateTest() override { m_Host.SetDelegate(nullptr); }

    // Takes event names separated by spaces and runs each one to its end before the next is
    // injected, so "launch activate" is two complete steps. An unknown word fails the test and
    // skips the rest of the events.
    void Run(const std::string& events)
    {
        std::istringstream words(events);
        std::string word;
        while (words >> word)
        {
            shell::HostEvent event;
            ASSERT_TRUE(shell::ParseHostEvent(word, event)) << word;
            m_Host.Inject(event);
            m_Host.RunInjected();
        }
    }

    shell::HeadlessHost m_Host;
    kestrum::test::RecordingPlayer m_Player;
    PluginProbe m_Probe;
    PluginController m_Controller;
    std::vector<std::string> m_Heard;
};

TEST_F(RenderPluginDelegateTest, TheAttachedDelegateHearsTheMainDisplayAndThenTheLifeCycleButNotTheLaunch)
{
    m_Controller.attached = std::make_shared<HeardDelegate>("plugin", m_Heard);
    Run("launch");
    // The launch alone does not start the graphics, so the attach hook has not run and nobody is
    // listening yet.
    EXPECT_TRUE(m_Heard.empty());
    Run("activate");
    // The delegate becomes a listener inside the first activation's graphics start, after the
    // activation was posted.
    EXPECT_EQ(m_Heard, (std::vector<std::string>{"plugin:inited"}));
    // Emptied so that the next comparison covers only the events after the activation.
    m_Heard.clear();
    Run("resign background foreground activate terminate");
    EXPECT_EQ(m_Heard, (std::vector<std::string>{"plugin:resign", "plugin:background", "plugin:foreground",
                                                 "plugin:active", "plugin:terminate"}));
}

TEST_F(RenderPluginDelegateTest, AnArrayDelegateHandsEveryOperationToItsDelegatesInOrderOnceEach)
{
    auto array = std::make_shared<RenderPluginArrayDelegate>();
    array->setDelegateArray(
        {std::make_shared<HeardDelegate>("first", m_Heard), std::make_shared<HeardDelegate>("second", m_Heard)});
    m_Controller.attached = array;
    Run("launch activate");
    EXPECT_EQ(m_Heard, (std::vector<std::string>{"first:inited", "second:inited"}));
    // The array passes on the very surface it was given, so both hold the same pointer.
    EXPECT_EQ(array->delegateArray()[1]->mainDisplaySurface(), array->mainDisplaySurface());
    m_Heard.clear();

    Run("resign");
    // No host event stands for a resolved frame, so the test calls the array directly; the array
    // must still reach both delegates in order.
    array->onFrameResolved();
    EXPECT_EQ(m_Heard,
              (std::vector<std::string>{"first:resign", "second:resign", "first:resolved", "second:resolved"}));

    // A delegate that is gone no longer hears anything.
    m_Controller.attached.reset();
    // The test, the controller's attached member and the attached delegate itself can each keep
    // the array alive. All of them are dropped before the next activation, which would otherwise
    // still be heard.
    m_Controller.setRenderDelegate(nullptr);
    array.reset();
    m_Heard.clear();
    Run("activate");
    EXPECT_TRUE(m_Heard.empty());
}
}
