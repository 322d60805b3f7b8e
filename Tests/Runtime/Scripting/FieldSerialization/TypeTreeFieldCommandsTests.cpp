/*
 * Checks that running a script class's field commands against a TypeTreeBuilder yields a tree that
 * describes the fields as they lie in the stream. SetUp registers the commands for that builder;
 * each test then opens a root node, runs the commands, closes the root and examines the finished
 * tree. One test compares every node as a line of text, while the other swaps a class with a very
 * long name into one command and looks for that name in the tree.
 */
#include "FieldSerializationTest.h"
#include "FieldSerializationTestClasses.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandRunner.h"
#include "Runtime/Scripting/FieldSerialization/TypeTreeFieldCommands.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeBuilder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
using FieldFixture::TreeSubject;

class TypeTreeFieldCommandsTest : public FieldSerializationTest
{
protected:
    void SetUp() override
    {
        FieldSerializationTest::SetUp();
        // Comes before either test body, since both run field commands for the type tree builder.
        RegisterTypeTreeFieldCommands();
    }
};

// One line per node: indented by depth, then name, type, size, flags and version.
std::vector<std::string> IndentedDump(const TypeTree& tree)
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        const TypeTreeNode& stored = node.GetNode();
        char text[256];
        // An empty string printed with a width gives only padding, so a node at depth 2 starts
        // with four spaces. Flags are printed in hex to keep the single bits readable.
        snprintf(text, sizeof(text), "%*s%s %s %d 0x%x v%u", static_cast<int>(stored.depth) * 2, "", node.Name(),
                 node.Type(), stored.byteSize, stored.metaFlags, stored.version);
        lines.push_back(text);
    }
    return lines;
}

TEST_F(TypeTreeFieldCommandsTest, ScriptFieldsAreDescribedInTheirStreamLayout)
{
    auto* subject = static_cast<TreeSubject*>(ScriptingObjectNew(&TreeSubject::CorvaneStaticClass()));
    TypeTree tree;
    TypeTreeBuilder builder(tree);
    // The root is opened and closed by hand because the field commands add only the nodes beneath
    // it.
    builder.BeginTransfer("Base", "CorvaneBehaviour", nullptr, 0);
    TransferScriptObjectFields(kTransferTypeTreeBuilder, &builder, subject, &TreeSubject::CorvaneStaticClass(),
                               nullptr);
    builder.EndTransfer();
    // The order counts: each parent comes directly before its children. A size of -1 marks nodes
    // without a fixed size, such as strings and arrays, while fixed sizes add up from the
    // children: the script reference has 4 + 8 = 12 bytes.
    std::vector<std::string> expected = {
        "Base CorvaneBehaviour -1 0x8000 v1",
        "  a int 4 0x800 v1",
        "  b UInt8 1 0x4900 v1",
        "  text string -1 0x8800 v1",
        "    Array Array -1 0x4801 v1",
        "      size int 4 0x801 v1",
        "      data char 1 0x801 v1",
        "  bytes vector -1 0xc800 v1",
        "    Array Array -1 0x4800 v1",
        "      size int 4 0x800 v1",
        "      data UInt8 1 0x800 v1",
        "  sbytes vector -1 0x4800 v1",
        "    Array Array -1 0x800 v1",
        "      size int 4 0x800 v1",
        "      data SInt8 1 0x800 v1",
        "  tint ColorRGBA 4 0x800 v2",
        "    rgba unsigned int 4 0x801 v1",
        "  matrix Matrix4x4f 64 0x800 v1",
    };
    // The matrix row by row.
    for (int row = 0; row < 4; ++row)
    {
        // Gives e00, e01 and so on up to e33: sixteen floats of 4 bytes, which make up the 64
        // bytes of the matrix node.
        for (int column = 0; column < 4; ++column)
            expected.push_back("    e" + std::to_string(row) + std::to_string(column) + " float 4 0x800 v1");
    }
    expected.insert(expected.end(), {
                                        "  script PPtr<$MyScript> 12 0x800 v1",
                                        "    m_FileID int 4 0x801 v1",
                                        "    m_PathID SInt64 8 0x801 v1",
                                        "  items Item -1 0x800 v1",
                                        "    Array Array -1 0x800 v1",
                                        "      size int 4 0x800 v1",
                                        "      data Generic Corvane 4 0x800 v1",
                                        "        weight int 4 0x800 v1",
                                    });
    EXPECT_EQ(IndentedDump(tree), expected);
}
}

namespace
{
// Reference type names are not cut short, however long the class name.
TEST_F(TypeTreeFieldCommandsTest, ALongReferencedClassNameIsKeptWhole)
{
    ScriptFieldCommandList list = Build(&TreeSubject::CorvaneStaticClass(), kTransferTypeTreeBuilder);
    // With the six characters in front and the closing bracket, the expected type name has 6 + 150
    // + 1 = 157 characters.
    const std::string longName(150, 'N');
    const corvane::Class longClass("Fields", longName.c_str(), &FieldFixture::MyScript::CorvaneStaticClass(), nullptr,
                                   0);
    // The list hands out its commands as const, hence the cast. The class is swapped after Build
    // has chosen the commands, so the field is still handled as a reference and only the class it
    // names is different.
    for (size_t i = 0; i < list.Size(); ++i)
    {
        if (std::string(list[i].description.name) == "script")
            const_cast<ScriptFieldCommand&>(list[i]).description.elementClass = &longClass;
    }
    TypeTree tree;
    TypeTreeBuilder builder(tree);
    builder.BeginTransfer("Base", "CorvaneBehaviour", nullptr, 0);
    RunScriptFieldCommands(list, &builder, {1, nullptr, &TreeSubject::CorvaneStaticClass()});
    builder.EndTransfer();
    bool found = false;
    // Compares whole strings, so a name that lost even one character or its closing bracket would
    // not be found.
    for (size_t i = 0; i < tree.GetNodeCount(); ++i)
        found = found || std::string(TypeTreeIterator(&tree, i).Type()) == "PPtr<$" + longName + ">";
    EXPECT_TRUE(found);
}
}
