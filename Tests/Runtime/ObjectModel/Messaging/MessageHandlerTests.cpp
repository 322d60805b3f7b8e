/*
 * Tests how messages get their IDs and how a handler finds the callback for a class and a message.
 * A handler is used in a fixed order: AssignMessageIDs numbers the identifiers, specific and
 * generic handlers are registered per class ID, FinishRegistration checks them and passes them on
 * to derived classes, and then queries and HandleMessage work on the result. The callbacks append
 * to one shared string that shows which of them ran. The last test follows the process-wide
 * handler from creation to cleanup in a separate process.
 */
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using kestrum::test::ConsoleCapture;
using kestrum::test::EnsureObjectModelStarted;

// The tests rely on the class hierarchy behind these IDs: RectTransform derives from Transform and
// Camera from Behaviour, while MeshFilter isn't a Transform.
constexpr int32_t kTransformClassID = 4;
constexpr int32_t kRectTransformClassID = 224;
constexpr int32_t kBehaviourClassID = 8;
constexpr int32_t kCameraClassID = 20;
constexpr int32_t kLightClassID = 108;
constexpr int32_t kMeshFilterClassID = 33;

// The callbacks are plain functions, so their record is kept here; SetUp clears it for each test.
std::string g_HandledCalls;

// Records the ID and the integer argument, so message 59 sent with 5 leaves "specific:59:5;". The
// object isn't touched, which lets the tests pass null for it.
void TransformChanged(Object*, int32_t messageID, MessageData* data)
{
    g_HandledCalls += "specific:" + std::to_string(messageID) + ":" + std::to_string(data->value.integerValue) + ";";
}

// Leaves the data unread, so a test may send it with no value filled in.
void ScriptDispatch(Object*, int32_t messageID, MessageData*)
{
    g_HandledCalls += "generic:" + std::to_string(messageID) + ";";
}

// A rule that depends on the ID alone, so a test can work out the expected answer from the
// message's own ID.
bool HandlesOnlyEvenMessages(Object*, int32_t messageID)
{
    return messageID % 2 == 0;
}

// A handler of its own over the engine's identifier list, so that each test registers what it needs.
class MessageHandlerTest : public ::testing::Test
{
protected:
    // IDs have to be assigned before a test registers anything, because RegisterHandler refuses a
    // message without an ID. The assignment also writes the IDs into the static identifiers that
    // the tests read, such as kOnTransformChanged.messageID.
    void SetUp() override
    {
        EnsureObjectModelStarted();
        g_HandledCalls.clear();
        m_Handler.AssignMessageIDs(GetMessageIdentifierList());
    }

    MessageHandler m_Handler;
};

// A message's ID is its position in the sorted list of names, from 0 to 69. A shorter name comes
// before a longer one that starts with it, so "OnTriggerEnter" is 62 and "OnTriggerEnter2D" is 63.
// Adding or removing a message shifts the IDs after it, and the list and the numbers checked below
// have to change with it.
TEST_F(MessageHandlerTest, MessagesGetIDsInByteWiseNameOrder)
{
    const std::vector<std::string> expected = {"ForceRecreateCollider",
                                               "OnAnimatorIK",
                                               "OnAnimatorMove",
                                               "OnAnimatorMoveBuiltin",
                                               "OnApplicationFocus",
                                               "OnApplicationPause",
                                               "OnApplicationQuit",
                                               "OnBecameInvisible",
                                               "OnBecameVisible",
                                               "OnBeforeTransformParentChanged",
                                               "OnCanvasGroupChanged",
                                               "OnCanvasHierarchyChanged",
                                               "OnChangeAudioMixerBypassGroupEffects",
                                               "OnChangeAudioMixerBypassSingleEffect",
                                               "OnChangeAudioMixerFloat",
                                               "OnChangeAudioMixerMute",
                                               "OnChangeAudioMixerSolo",
                                               "OnCollisionEnter",
                                               "OnCollisionEnter2D",
                                               "OnCollisionExit",
                                               "OnCollisionExit2D",
                                               "OnCollisionStay",
                                               "OnCollisionStay2D",
                                               "OnConnectedToServer",
                                               "OnControllerColliderHit",
                                               "OnDidAddComponent",
                                               "OnDidDeleteBillboard",
                                               "OnDidDeleteMotion",
                                               "OnDidModifyAnimatorController",
                                               "OnDidModifyAudioMixer",
                                               "OnDidModifyAvatar",
                                               "OnDidModifyBillboardBounds",
                                               "OnDidModifyMesh",
                                               "OnDidModifyMeshBounds",
                                               "OnDidModifyMeshDelete",
                                               "OnDidModifyMeshValidity",
                                               "OnDidModifyMotion",
                                               "OnDidRemoveComponent",
                                               "OnDidVelocityChange",
                                               "OnDisconnectedFromMasterServer",
                                               "OnDisconnectedFromServer",
                                               "OnFailedToConnect",
                                               "OnFailedToConnectToMasterServer",
                                               "OnJointBreak",
                                               "OnJointBreak2D",
                                               "OnLayersChanged",
                                               "OnLevelWasLoaded",
                                               "OnMasterServerEvent",
                                               "OnMovieEvent",
                                               "OnParticleCollision",
                                               "OnPlayerConnected",
                                               "OnPlayerDisconnected",
                                               "OnPostRender",
                                               "OnPreCull",
                                               "OnPreRender",
                                               "OnRectTransformDimensionsChange",
                                               "OnRectTransformRemoved",
                                               "OnServerInitialized",
                                               "OnTerrainChanged",
                                               "OnTransformChanged",
                                               "OnTransformChildrenChanged",
                                               "OnTransformParentChanged",
                                               "OnTriggerEnter",
                                               "OnTriggerEnter2D",
                                               "OnTriggerExit",
                                               "OnTriggerExit2D",
                                               "OnTriggerStay",
                                               "OnTriggerStay2D",
                                               "OnUpdateCollider2D",
                                               "OnWillRenderObject"};
    // Fatal on a mismatch, because the loop would otherwise compare IDs against the wrong names.
    ASSERT_EQ(m_Handler.GetMessageCount(), static_cast<int32_t>(expected.size()));
    // Checks both directions, since the lookup from ID to name and the one from name to ID could
    // disagree.
    for (size_t id = 0; id < expected.size(); ++id)
    {
        EXPECT_EQ(m_Handler.MessageName(static_cast<int32_t>(id)), expected[id]);
        EXPECT_EQ(m_Handler.MessageNameToID(expected[id].c_str()), static_cast<int32_t>(id));
    }
    // The static identifiers carry their IDs too; the one kept out of the table has none.
    EXPECT_EQ(kForceRecreateCollider.messageID, 0);
    EXPECT_EQ(kOnWillRenderObject.messageID, 69);
    EXPECT_EQ(kOnTransformChanged.messageID, 59);
    EXPECT_EQ(kOnDestroyedComponent.messageID, -1);
    EXPECT_EQ(m_Handler.MessageNameToID("OnDestroyedComponent"), -1);

    const MessageIdentifier playerConnected = m_Handler.MessageByID(kOnPlayerConnected.messageID);
    EXPECT_STREQ(playerConnected.name, "OnPlayerConnected");
    EXPECT_STREQ(playerConnected.parameterClassName, "NetworkPlayer");
    EXPECT_EQ(playerConnected.parameterType, kIntegerMessageParameter);
    EXPECT_EQ(m_Handler.MessageParameterType(kOnTriggerEnter.messageID), 56);
    // With 70 messages, 70 is the first ID past the end. It gives an empty name instead of null,
    // and an unknown ID gives an identifier whose own ID is -1.
    EXPECT_STREQ(m_Handler.MessageName(70), "");
    EXPECT_EQ(m_Handler.MessageByID(-1).messageID, -1);
}

// Five definitions of one name are compared with the first in the list. A different parameter type
// or class name counts as a conflict of definitions, and different options as a milder conflict
// with its own message; all five still end up as one message.
TEST_F(MessageHandlerTest, ConflictingDefinitionsAreLoggedAndTheFirstIsKept)
{
    // Two separate arrays with equal text have different addresses, which string literals wouldn't
    // guarantee. The handler reports otherClass as a conflict although its text matches, so class
    // names are compared by address, and definitions of one message must share the same array.
    static const char kClassName[] = "NetworkPlayer";
    static const char kSameTextElsewhere[] = "NetworkPlayer";
    MessageIdentifier first("OnPing", kIntegerMessageParameter, kSendToScripts, kClassName,
                            MessageIdentifier::kKeepOutOfList);
    MessageIdentifier otherType("OnPing", kFloatMessageParameter, kSendToScripts, kClassName,
                                MessageIdentifier::kKeepOutOfList);
    MessageIdentifier otherClass("OnPing", kIntegerMessageParameter, kSendToScripts, kSameTextElsewhere,
                                 MessageIdentifier::kKeepOutOfList);
    MessageIdentifier otherOptions("OnPing", kIntegerMessageParameter, 0, kClassName,
                                   MessageIdentifier::kKeepOutOfList);
    MessageIdentifier same("OnPing", kIntegerMessageParameter, kSendToScripts, kClassName,
                           MessageIdentifier::kKeepOutOfList);
    // Comes after the OnPing definitions in the list but before them by name, so its ID 0 shows
    // that sorting decides and not the order of the list.
    MessageIdentifier earlier("OnAlpha", kNoMessageParameter, 0, nullptr, MessageIdentifier::kKeepOutOfList);
    MessageIdentifier hidden("OnHidden", kNoMessageParameter, kDontSendToScripts, nullptr,
                             MessageIdentifier::kKeepOutOfList);
    // The list holds pointers, which is how the assigned IDs reach the local identifiers checked
    // at the end. Its order matters where names are equal: the first entry supplies the type and
    // options that are kept.
    MessageIdentifierList identifiers(MemoryLabel::Default);
    for (MessageIdentifier* identifier : {&first, &otherType, &otherClass, &otherOptions, &same, &earlier, &hidden})
        identifiers.push_back(identifier);

    ConsoleCapture console;
    MessageHandler handler;
    handler.AssignMessageIDs(identifiers);
    // The two reports come from otherType and otherClass; otherOptions is counted separately
    // below, and an identical definition reports nothing.
    EXPECT_EQ(console.Count("There are conflicting definitions of the message: OnPing. The parameter of one message "
                            "has to be the same across all definitions of that message."),
              2);
    EXPECT_EQ(console.Count("There are conflicting options of the message: OnPing"), 1);

    // Seven identifiers shrink to two messages: the five OnPing entries share one, and the one
    // marked kDontSendToScripts gets none and keeps ID -1.
    ASSERT_EQ(handler.GetMessageCount(), 2);
    EXPECT_STREQ(handler.MessageName(0), "OnAlpha");
    EXPECT_STREQ(handler.MessageName(1), "OnPing");
    EXPECT_EQ(handler.MessageParameterType(1), kIntegerMessageParameter);
    // The options of the first definition stay; the 0 from otherOptions is neither taken over nor
    // merged in.
    EXPECT_EQ(handler.MessageByID(1).options, kSendToScripts);
    // Every definition of the name shares its ID.
    for (const MessageIdentifier* identifier : {&first, &otherType, &otherClass, &otherOptions, &same})
        EXPECT_EQ(identifier->messageID, 1);
    EXPECT_EQ(earlier.messageID, 0);
    EXPECT_EQ(hidden.messageID, -1);
}

// Registers for Transform alone and expects RectTransform to answer as well. MeshFilter has no
// such base and stays without a handler, and another message on RectTransform is unaffected.
TEST_F(MessageHandlerTest, DerivedClassesInheritHandlers)
{
    m_Handler.RegisterHandler(kTransformClassID, kOnTransformChanged, &TransformChanged, kIntegerMessageParameter);
    // Has to run after the last registration and before the queries, because this step carries
    // handlers over to derived classes.
    m_Handler.FinishRegistration();

    const int32_t message = kOnTransformChanged.messageID;
    EXPECT_TRUE(m_Handler.HasMessageCallback(kTransformClassID, message));
    EXPECT_TRUE(m_Handler.HasMessageCallback(kRectTransformClassID, message));
    EXPECT_FALSE(m_Handler.HasMessageCallback(kMeshFilterClassID, message));
    EXPECT_FALSE(m_Handler.HasMessageCallback(kRectTransformClassID, kOnDidModifyMesh.messageID));

    MessageData data;
    data.parameterType = kIntegerMessageParameter;
    data.value.integerValue = 5;
    m_Handler.HandleMessage(kRectTransformClassID, nullptr, message, data);
    EXPECT_EQ(g_HandledCalls, "specific:59:5;");
    // No can-handle callback was registered for this class, so the answer is the same as that of
    // HasMessageCallback.
    EXPECT_TRUE(m_Handler.WillHandle(nullptr, kRectTransformClassID, message));
}

// The message carries an integer and the handler is declared for a bool, so calling it would read
// the wrong member of the value. The handler is dropped, and the class then counts as having none
// for this message.
TEST_F(MessageHandlerTest, AMismatchedParameterTypeIsLoggedAndLeavesTheBitClear)
{
    m_Handler.RegisterHandler(kTransformClassID, kOnTransformChanged, &TransformChanged, kBoolMessageParameter);
    m_Handler.RegisterHandler(kMeshFilterClassID, kOnDidModifyMesh, &TransformChanged, kNoMessageParameter);
    // The capture starts after both registrations, so the report has to come from
    // FinishRegistration and not from RegisterHandler.
    ConsoleCapture console;
    m_Handler.FinishRegistration();
    EXPECT_EQ(console.Count("The message: OnTransformChanged in the class with classID: 4 uses a parameter type that "
                            "is different from the message's parameter type: 100001 != 100000."),
              1);
    EXPECT_FALSE(m_Handler.HasMessageCallback(kTransformClassID, kOnTransformChanged.messageID));
    // A handler declared without a parameter type is accepted.
    EXPECT_TRUE(m_Handler.HasMessageCallback(kMeshFilterClassID, kOnDidModifyMesh.messageID));
}

// A generic handler receives a message only if bit 0 of the message's options is set. Options 5
// are binary 101 and qualify; options 4 are binary 100 and don't.
TEST_F(MessageHandlerTest, AGenericHandlerServesOnlyMessagesForScripts)
{
    m_Handler.RegisterGenericHandler(kCameraClassID, &ScriptDispatch, &HandlesOnlyEvenMessages);
    m_Handler.RegisterGenericHandler(kLightClassID, &ScriptDispatch, nullptr);
    m_Handler.FinishRegistration();

    const struct
    {
        const MessageIdentifier* message;
        bool expected;
    } rows[] = {
        {&kOnTriggerEnter, true},       // option bit 0
        {&kOnWillRenderObject, true},   // options 5
        {&kOnDidModifyMesh, false},     // options 0
        {&kOnTransformChanged, false},  // options 0
        {&kOnDidVelocityChange, false}, // options 4
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.message->name);
        // HasMessageCallback reads the table only and doesn't ask the can-handle callback, so
        // Camera gives true for OnWillRenderObject although its ID 69 is odd. Light has no such
        // callback, so WillHandle follows the table there.
        EXPECT_EQ(m_Handler.HasMessageCallback(kCameraClassID, row.message->messageID), row.expected);
        EXPECT_EQ(m_Handler.WillHandle(nullptr, kLightClassID, row.message->messageID), row.expected);
    }
    // The can-handle callback has the last word for the class that gave one.
    EXPECT_EQ(m_Handler.WillHandle(nullptr, kCameraClassID, kOnTriggerEnter.messageID),
              kOnTriggerEnter.messageID % 2 == 0);
    EXPECT_EQ(m_Handler.WillHandle(nullptr, kCameraClassID, kOnTriggerExit.messageID),
              kOnTriggerExit.messageID % 2 == 0);
    // Handlers pass to derived classes only, never to a base.
    EXPECT_FALSE(m_Handler.HasMessageCallback(kBehaviourClassID, kOnTriggerEnter.messageID));

    MessageData data;
    m_Handler.HandleMessage(kCameraClassID, nullptr, kOnTriggerEnter.messageID, data);
    EXPECT_EQ(g_HandledCalls, "generic:" + std::to_string(kOnTriggerEnter.messageID) + ";");
}

// Transform has both kinds of handler. Message 59 goes to the specific one and leaves
// "specific:59:1;" with no generic entry beside it. RectTransform inherits the generic handler as
// well, which takes message 62, for which no specific handler exists.
TEST_F(MessageHandlerTest, ASpecificHandlerWinsOverTheGenericOne)
{
    m_Handler.RegisterGenericHandler(kTransformClassID, &ScriptDispatch, nullptr);
    m_Handler.RegisterHandler(kTransformClassID, kOnTransformChanged, &TransformChanged, kIntegerMessageParameter);
    m_Handler.FinishRegistration();
    MessageData data;
    data.value.integerValue = 1;
    m_Handler.HandleMessage(kTransformClassID, nullptr, kOnTransformChanged.messageID, data);
    m_Handler.HandleMessage(kRectTransformClassID, nullptr, kOnTriggerEnter.messageID, data);
    EXPECT_EQ(g_HandledCalls, "specific:59:1;generic:" + std::to_string(kOnTriggerEnter.messageID) + ";");
}

// Class IDs and message IDs outside the tables are answered with false, and handling a message for
// such a class calls nothing. The IDs tried are -1 and 5000 for classes and 70, one past the last,
// for messages.
TEST_F(MessageHandlerTest, QueriesOutsideTheTablesAreFalse)
{
    m_Handler.FinishRegistration();
    EXPECT_FALSE(m_Handler.HasMessageCallback(-1, 0));
    EXPECT_FALSE(m_Handler.HasMessageCallback(kTransformClassID, 70));
    EXPECT_FALSE(m_Handler.HasMessageCallback(5000, 0));
    EXPECT_FALSE(m_Handler.WillHandle(nullptr, 5000, 0));
    MessageData data;
    m_Handler.HandleMessage(5000, nullptr, 0, data);
    EXPECT_EQ(g_HandledCalls, "");

    ConsoleCapture console;
    // This message has ID -1, which can't serve as a table index, so the registration has to be
    // refused with a log entry.
    m_Handler.RegisterHandler(kTransformClassID, kOnDestroyedComponent, &TransformChanged, 0);
    EXPECT_EQ(console.Count("The message OnDestroyedComponent has no message ID"), 1);
}

// Walks through the whole life in order: no handler, Initialize, registration, finish, queries,
// Cleanup. A failed ASSERT returns from this function only, so the caller still goes on to report
// the result.
void CheckTheProcessWideHandlerLife()
{
    ASSERT_EQ(MessageHandler::Get(), nullptr);
    // Made before a handler exists, this call must simply return. The same registration is
    // repeated after Initialize, so the queries below don't depend on it.
    RegisterMessageHandler(kTransformClassID, kOnTransformChanged, &TransformChanged, kIntegerMessageParameter);
    MessageHandler::Initialize();
    ASSERT_NE(MessageHandler::Get(), nullptr);
    RegisterMessageHandler(kTransformClassID, kOnTransformChanged, &TransformChanged, kIntegerMessageParameter);
    RegisterGenericMessageHandler(kCameraClassID, &ScriptDispatch, nullptr);
    FinishMessageRegistration();
    EXPECT_TRUE(MessageHandler::Get()->HasMessageCallback(kRectTransformClassID, kOnTransformChanged.messageID));
    // The generic handler answers for OnApplicationPause without naming it, which requires that
    // message to have the option bit for scripts.
    EXPECT_TRUE(MessageHandler::Get()->HasMessageCallback(kCameraClassID, kOnApplicationPause.messageID));
    // Cleanup must also reset the pointer, so that Get returns null again and not a destroyed
    // handler.
    MessageHandler::Cleanup();
    EXPECT_EQ(MessageHandler::Get(), nullptr);
}

// Ends a process that ran checks of its own: status 0 when they all held, else 1 with the failures
// on stderr, where the death test that started the process shows them.
[[noreturn]] void ExitWithTheChecksResult()
{
    // Failures are recorded in the memory of the process that ran the checks, where the parent
    // can't see them, so they have to be turned into an exit status and text.
    const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
    // The parts of a result may include successes, so only the failed ones are printed.
    for (int i = 0; i < result->total_part_count(); ++i)
        if (result->GetTestPartResult(i).failed())
            std::fprintf(stderr, "%s\n", result->GetTestPartResult(i).message());
    std::exit(result->Failed() ? 1 : 0);
}

// SetUp runs in the new process as well, so starting the object model there must not create the
// process-wide handler, or the first check would fail.
TEST_F(MessageHandlerTest, TheProcessWideHandlerTakesRegistrationsUntilItIsFinished)
{
    // Other tests of this program start the process-wide handler and keep it: its life from the
    // start is checked in a process of its own, started afresh with this test alone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child process only and never returns, because ExitWithTheChecksResult
    // ends that process. The parent waits for it and passes on status 0.
    EXPECT_EXIT(
        {
            CheckTheProcessWideHandlerLife();
            ExitWithTheChecksResult();
        },
        testing::ExitedWithCode(0), "");
}
}
