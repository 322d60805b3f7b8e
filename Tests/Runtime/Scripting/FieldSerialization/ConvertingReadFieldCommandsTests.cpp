/*
 * Round-trips script objects through three passes: one writes an object as streamed bytes, one
 * describes its layout as a type tree, and one reads those bytes into a second object by matching
 * the tree's names against that object's fields. Bytes and tree must come from the same object,
 * because the reader finds each stored value through the tree. The first two tests share an
 * old-layout object made by WriteVersionOne and a target filled with marker values, so a field
 * left alone can be told from one that was read. The last test does the same with a GUI style held
 * through a native pointer.
 */
#include "FieldSerializationTest.h"
#include "FieldSerializationTestClasses.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleFieldCommands.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/FieldSerialization/BinaryStreamFieldCommands.h"
#include "Runtime/Scripting/FieldSerialization/ConvertingReadFieldCommands.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandRunner.h"
#include "Runtime/Scripting/FieldSerialization/TypeTreeFieldCommands.h"
#include "Runtime/Serialization/TypeTrees/BasicTypeConversions.h"
#include "Runtime/Serialization/TypeTrees/FieldRenameRegistry.h"
#include "Tests/Support/ScriptFieldPass.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using FieldFixture::ConvertV1;
using FieldFixture::ConvertV2;
using kestrum::test::Bytes;

// The transfer kind is a template argument, so one wrapper serves for writing, describing and
// reading, and the kind picks which.
template<uint16_t kKind>
using FieldPass = kestrum::test::ScriptFieldPass<kKind>;

// Each test starts with the stream, type-tree and converting-read commands registered, one family
// for each kind of pass used below, plus the basic converters that the retyped fields need.
class ConvertingReadFieldCommandsTest : public FieldSerializationTest
{
protected:
    void SetUp() override
    {
        // The base step comes first because it loads the assemblies and installs the list builder.
        FieldSerializationTest::SetUp();
        RegisterBinaryStreamFieldCommands();
        RegisterTypeTreeFieldCommands();
        RegisterConvertingReadFieldCommands();
        RegisterBasicTypeConversions();
    }

    // The old layout's data and tree.
    void WriteVersionOne()
    {
        auto* old = static_cast<ConvertV1*>(ScriptingObjectNew(&ConvertV1::CorvaneStaticClass()));
        // The scalars all differ, so a value that lands in the wrong field shows up in the checks.
        old->count = 7;
        old->ratio = 2.5f;
        old->big = 5;
        old->small = 9;
        old->oldName = 11;
        old->formerScore = 13;
        old->label = 3;
        old->weights = corvane::Array<float>::New(2);
        (*old->weights)[0] = 0.5f;
        (*old->weights)[1] = 1.5f;
        // The elements are not assigned, as the test checks the two strings that come out of them
        // and not the numbers.
        old->codes = corvane::Array<int32_t>::New(2);
        old->fixed = corvane::Array<int32_t>::New(3);
        // Fills fixed with 4, 5, 6; both tests that use this data rely on these values.
        for (int i = 0; i < 3; ++i)
            (*old->fixed)[i] = 4 + i;
        auto* gone = static_cast<EngineApiFixture::Component*>(
            ScriptingObjectNew(&EngineApiFixture::Component::CorvaneStaticClass()));
        // The reading test expects this ID to lead to no object, so the reference comes back as
        // null.
        gone->m_InstanceID = 987654;
        old->target = gone;
        FieldPass<kTransferStreamedWriter> writing{old};
        m_Bytes = kestrum::test::WriteStreamed(writing);
        FieldPass<kTransferTypeTreeBuilder> describing{old};
        // The root takes the new class's name although the object is a ConvertV1, matching the
        // name given to the reader and to the rename registration.
        m_Tree = kestrum::test::BuildTypeTree(describing, "ConvertV2");
    }

    static ConvertV2* NewVersionTwo()
    {
        auto* fresh = static_cast<ConvertV2*>(ScriptingObjectNew(&ConvertV2::CorvaneStaticClass()));
        // Markers that differ from the stored 2.5, 5 and 11, so an unchanged field is proof that
        // nothing was written to it.
        fresh->ratio = -1;
        fresh->big = -1;
        fresh->newName = -2;
        // Starts as non-empty text, so a length of zero afterwards shows that the read replaced
        // it.
        fresh->label = corvane::String::New("kept?");
        // Starts non-null, so a null afterwards was put there by the read.
        fresh->target = static_cast<EngineApiFixture::Component*>(
            ScriptingObjectNew(&EngineApiFixture::Component::CorvaneStaticClass()));
        return fresh;
    }

    Bytes m_Bytes;
    TypeTree m_Tree;
};

// Data of the old layout, in this machine's byte order and in the other one, read into the new
// layout: fields found by name, converted where a converter exists, left alone where none does.
TEST_F(ConvertingReadFieldCommandsTest, AnOldLayoutIsReadByNameAndConverted)
{
    // Must precede the read. oldName gets no such entry, which makes newName the counterexample.
    RegisterRenamedField("ConvertV2", "formerScore", "score");
    WriteVersionOne();
    Bytes swapped = m_Bytes;
    // Works in place on the copy, walking the tree from its root to learn each value's width;
    // m_Bytes stays as it was for the first round.
    StreamByteSwapper(swapped).Swap(TypeTreeIterator(&m_Tree, 0), 0);
    // Each buffer is paired with the option that describes it; swapped bytes read without
    // kSwapByteOrder would give wrong numbers.
    const struct
    {
        const char* name;
        const Bytes* bytes;
        uint32_t options;
    } orders[] = {{"this byte order", &m_Bytes, kNoTransferOptions},
                  {"the other byte order", &swapped, kSwapByteOrder}};
    for (const auto& order : orders)
    {
        SCOPED_TRACE(order.name);
        // A new target for each round, so the second cannot pass on values left by the first.
        ConvertV2* fresh = NewVersionTwo();
        FieldPass<kTransferTypeTreeConvertingReader> reading{fresh};
        kestrum::test::ReadConverting(reading, m_Tree, *order.bytes, "ConvertV2", order.options);
        EXPECT_EQ(fresh->count, 7.0f) << "int to float converts";
        // A conversion would have given 2 from the stored 2.5.
        EXPECT_EQ(fresh->ratio, -1) << "float to int has no converter";
        EXPECT_EQ(fresh->big, -1) << "SInt64 to int has no converter";
        EXPECT_EQ(fresh->small, 9) << "int to long converts";
        EXPECT_EQ(fresh->newName, -2) << "a rename without a former name keeps the value";
        EXPECT_EQ(fresh->score, 13) << "a registered former name is found";
        // The fatal form of the check stops the test before the next line follows a null pointer.
        ASSERT_NE(fresh->label, nullptr);
        EXPECT_EQ(fresh->label->GetLength(), 0) << "a string read from an int node is empty";
        ASSERT_NE(fresh->weights, nullptr);
        ASSERT_EQ(fresh->weights->GetLength(), 2u);
        // 1.5 is exact in both float and double, so plain equality holds.
        EXPECT_EQ((*fresh->weights)[1], 1.5) << "float elements convert to double";
        ASSERT_NE(fresh->codes, nullptr);
        ASSERT_EQ(fresh->codes->GetLength(), 2u);
        ASSERT_NE((*fresh->codes)[0], nullptr);
        EXPECT_EQ((*fresh->codes)[0]->GetLength(), 0) << "int elements give empty strings";
        EXPECT_EQ(fresh->target, nullptr) << "a reference to a missing object reads as null";
        ASSERT_NE(fresh->fixed, nullptr);
        ASSERT_EQ(fresh->fixed->GetLength(), 3u);
        // The last element was stored as 4 + 2.
        EXPECT_EQ((*fresh->fixed)[2], 6);
        EXPECT_NE(fresh->linked, nullptr) << "a null nested class gets an instance";
    }
}

// Element positions come from the stored tree: an element size that points past the object is
// refused by the block reader instead of read.
TEST_F(ConvertingReadFieldCommandsTest, AStoredElementSizeCannotReachOutsideTheObject)
{
    WriteVersionOne();
    for (size_t i = 0; i < m_Tree.GetNodeCount(); ++i)
    {
        TypeTreeIterator node(&m_Tree, i);
        // Nodes are stored depth first: with fixed at i, Array is i + 1, size is i + 2 and data is
        // i + 3. Just the tree changes; the bytes stay intact.
        if (strcmp(node.Name(), "fixed") == 0)
        {
            // fixed > Array > size, data: the element grows to a megabyte.
            m_Tree.GetNode(i + 3).byteSize = 1 << 20;
        }
    }
    ConvertV2* fresh = NewVersionTwo();
    FieldPass<kTransferTypeTreeConvertingReader> reading{fresh};
    kestrum::test::ReadConverting(reading, m_Tree, m_Bytes, "ConvertV2");
    ASSERT_NE(fresh->fixed, nullptr);
    // Element 0 starts at offset 0 whatever the element size, so the stored 4 may appear. Element
    // 1 would now start 1048576 bytes in, and 5 is what its true position holds.
    for (size_t i = 0; i < fresh->fixed->GetLength(); ++i)
        EXPECT_NE((*fresh->fixed)[i], 5) << "nothing is read from beyond the first element";
}
}

namespace
{
// A style is described in its own layout and read back by name from that description.
TEST_F(ConvertingReadFieldCommandsTest, AStyleIsDescribedAndReadBackByName)
{
    using FieldFixture::StyleBox;
    using FieldFixture::StyleHolder;
    // Installed before the passes run, so that StyleBox is known as the style class, and removed
    // again when the test's scope ends.
    FieldFixture::StyleModuleScope styleModule;
    RegisterGUIStyleFieldCommands();
    auto* holder = static_cast<StyleHolder*>(ScriptingObjectNew(&StyleHolder::CorvaneStaticClass()));
    holder->style = static_cast<StyleBox*>(ScriptingObjectNew(&StyleBox::CorvaneStaticClass()));
    // Creates the native GUIStyle and stores its address in m_Ptr, which the next line
    // dereferences.
    ScriptingObjectInvokeDefaultConstructor(holder->style);
    GUIStyle& style = *static_cast<GUIStyle*>(holder->style->m_Ptr);
    // Sets one value of several forms: a string, a member of a nested struct, a reference, a bool
    // and a float.
    style.m_Name = "button";
    style.m_Margin.top = 4;
    style.m_Font = 8;
    style.m_WordWrap = true;
    style.m_FixedHeight = 20.0f;
    FieldPass<kTransferStreamedWriter> writing{holder};
    const Bytes bytes = kestrum::test::WriteStreamed(writing);
    FieldPass<kTransferTypeTreeBuilder> describing{holder};
    const TypeTree tree = kestrum::test::BuildTypeTree(describing, "StyleHolder");

    std::vector<std::string> described;
    for (size_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        // The root has depth 0 and the holder's style field depth 1, so depth 2 gives the style's
        // own fields. m_Background sits one level lower, inside each state, and is picked by name.
        if (node.GetNode().depth == 2 || strcmp(node.Name(), "m_Background") == 0)
            described.push_back(std::string(node.Name()) + " " + node.Type());
    }
    // The whole list is compared, so a missing, extra or reordered field fails. Each of the eight
    // states is followed by its background.
    const std::vector<std::string> expected = {
        "m_Name string",
        "m_Normal GUIStyleState",
        "m_Background PPtr<Texture2D>",
        "m_Hover GUIStyleState",
        "m_Background PPtr<Texture2D>",
        "m_Active GUIStyleState",
        "m_Background PPtr<Texture2D>",
        "m_Focused GUIStyleState",
        "m_Background PPtr<Texture2D>",
        "m_OnNormal GUIStyleState",
        "m_Background PPtr<Texture2D>",
        "m_OnHover GUIStyleState",
        "m_Background PPtr<Texture2D>",
        "m_OnActive GUIStyleState",
        "m_Background PPtr<Texture2D>",
        "m_OnFocused GUIStyleState",
        "m_Background PPtr<Texture2D>",
        "m_Border RectOffset",
        "m_Margin RectOffset",
        "m_Padding RectOffset",
        "m_Overflow RectOffset",
        "m_Font PPtr<Font>",
        "m_FontSize int",
        "m_FontStyle int",
        "m_Alignment int",
        "m_WordWrap bool",
        "m_RichText bool",
        "m_TextClipping int",
        "m_ImagePosition int",
        "m_ContentOffset Vector2f",
        "m_FixedWidth float",
        "m_FixedHeight float",
        "m_StretchWidth bool",
        "m_StretchHeight bool",
    };
    EXPECT_EQ(described, expected);

    // Its style is left unset, so the non-null check below shows that the reader made the wrapper
    // itself.
    auto* read = static_cast<StyleHolder*>(ScriptingObjectNew(&StyleHolder::CorvaneStaticClass()));
    FieldPass<kTransferTypeTreeConvertingReader> reading{read};
    kestrum::test::ReadConverting(reading, tree, bytes, "StyleHolder");
    ASSERT_NE(read->style, nullptr);
    const GUIStyle& loaded = *static_cast<GUIStyle*>(read->style->m_Ptr);
    EXPECT_EQ(loaded.m_Name, "button");
    EXPECT_EQ(loaded.m_Margin.top, 4);
    EXPECT_EQ(loaded.m_Font, 8);
    EXPECT_TRUE(loaded.m_WordWrap);
    EXPECT_EQ(loaded.m_FixedHeight, 20.0f);
    // One read must run the style's after-deserialize method exactly once.
    EXPECT_EQ(read->style->calls, 1);
}
}
