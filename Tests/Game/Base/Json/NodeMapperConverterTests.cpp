/*
 * Exercises the three ways a type can shape its own JSON in NodeMapper: a value converter marked
 * on a field, a node converter marked on a class, and an object that writes its own document. The
 * fixture classes are plain script classes, and the registrations further down tie them to their
 * converters and tell the mapper which fields, constructors and interfaces they have. The first
 * test sends one object through all three routes to text and back. The second checks the error
 * raised when a marker names a type that is no converter.
 */
#include "Game/Base/Json/JsonConverters.h"
#include "Game/Base/Json/JsonDocument.h"
#include "Game/Base/Json/NodeMapper.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Base/Json/JsonTreeTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace MapperConverterFixtures
{
CORVANE_ASSEMBLY(MapperConverterTestsAssembly, "GameMapperConverterTests.dll")

// Tenths of a degree in memory, degrees in JSON.
class TenthsConverter : public corvane::Object
{
    CORVANE_CLASS(TenthsConverter, corvane::Object)
    void Construct() {}
    corvane::Object* ToStorage(corvane::Object* value)
    {
        // Dividing by 10.0 and not 10 keeps the fraction: 215 becomes 21.5, where an integer
        // division would give 21.
        double degrees = *static_cast<int32_t*>(corvane::Unbox(value)) / 10.0;
        // The box must hold a double, because the marker on m_Temperature names double as the
        // storage type and FromStorage unboxes it as one.
        return corvane::Box(corvane::ClassOf<double>(), &degrees);
    }
    corvane::Object* FromStorage(corvane::Object* value)
    {
        // The cast drops the fraction, so 0.5 is added first to round to the nearest tenth: 21.5 *
        // 10.0 + 0.5 is 215.5, which becomes 215. Without it, a product that lands just under 215
        // would read as 214.
        auto tenths = static_cast<int32_t>(*static_cast<double*>(corvane::Unbox(value)) * 10.0 + 0.5);
        return corvane::Box(corvane::ClassOf<int32_t>(), &tenths);
    }
};

// A grid cell written as one text "x:y".
class Cell : public corvane::Object
{
    CORVANE_CLASS(Cell, corvane::Object)
    void Construct() {}
    int32_t m_X = 0;
    int32_t m_Y = 0;
};

// Named by the marker on Cell itself, so a field of type Cell needs no marker of its own to be
// written this way. Both casts to Cell are unchecked and rely on the mapper pairing this converter
// with Cell values only.
class CellConverter : public corvane::Object
{
    CORVANE_CLASS(CellConverter, corvane::Object)
    void Construct() {}
    JsonTreeNode* ToNode(corvane::Object* value)
    {
        auto* cell = static_cast<Cell*>(value);
        const std::string text = std::to_string(cell->m_X) + ":" + std::to_string(cell->m_Y);
        return JsonTreeValue::New(corvane::String::New(text.c_str()));
    }
    corvane::Object* FromNode(JsonTreeNode* node)
    {
        const std::string text = node->GetText()->ToUtf8();
        auto* cell = static_cast<Cell*>(NodeMapper::CreateInstance(corvane::ClassOf<Cell>()));
        // The first colon parts the two numbers: for "3:-4" it sits at index 1, so this line
        // parses "3" and the next parses "-4", sign included. std::stoi throws a C++ exception
        // when a part does not start with a number.
        cell->m_X = std::stoi(text.substr(0, text.find(':')));
        cell->m_Y = std::stoi(text.substr(text.find(':') + 1));
        return cell;
    }
};

// Writes itself as its code alone.
class Ticket : public corvane::Object
{
    CORVANE_CLASS(Ticket, corvane::Object)
    void Construct() {}
    // The returned document stands in for the whole object, so a field not set here never reaches
    // the JSON, even one that is registered and public.
    corvane::Object* ToJsonDocument()
    {
        JsonDocument* document = JsonDocument::New();
        document->SetString(corvane::String::New("code"), m_Code);
        return document;
    }
    corvane::String* m_Code = nullptr;
    // Registered like m_Code but left out by ToJsonDocument. Its absence from the expected text
    // shows that the object's own document was used and not its field list.
    int32_t m_Internal = 0;
};

// Each field takes a different route: m_Temperature has a converter marked on the field, m_Cell
// gets one from its class, and m_Ticket writes itself through IJsonWritable.
class Reading : public corvane::Object
{
    CORVANE_CLASS(Reading, corvane::Object)
    void Construct() {}
    int32_t m_Temperature = 0;
    Cell* m_Cell = nullptr;
    Ticket* m_Ticket = nullptr;
};

// A marker whose converter type is no converter.
class Broken : public corvane::Object
{
    CORVANE_CLASS(Broken, corvane::Object)
    void Construct() {}
    // The marker registered for this field names Cell as the converter, and Cell implements no
    // converter interface.
    int32_t m_Value = 0;
};
}

using namespace MapperConverterFixtures;

// The Implements entry is what makes this class acceptable as a value converter; the error test
// relies on Cell lacking one. A converter also needs its constructor and both conversion methods
// registered here.
CORVANE_DEFINE_CLASS(MapperConverterFixtures::TenthsConverter, MapperConverterTestsAssembly, "Tests", "TenthsConverter",
                     corvane::kClassPublic, corvane::Implements<IJsonValueConverter>(),
                     CORVANE_METHOD_NAMED(".ctor", &Self::Construct), CORVANE_METHOD(ToStorage),
                     CORVANE_METHOD(FromStorage))
CORVANE_DEFINE_CLASS(MapperConverterFixtures::Cell, MapperConverterTestsAssembly, "Tests", "Cell",
                     corvane::kClassPublic,
                     corvane::ClassAttributes(corvane::Attribute<JsonNodeConverterAttribute>(
                         corvane::TypeArgument<MapperConverterFixtures::CellConverter>())),
                     CORVANE_FIELD(m_X, corvane::kFieldPublic), CORVANE_FIELD(m_Y, corvane::kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", &Self::Construct))
CORVANE_DEFINE_CLASS(MapperConverterFixtures::CellConverter, MapperConverterTestsAssembly, "Tests", "CellConverter",
                     corvane::kClassPublic, corvane::Implements<IJsonNodeConverter>(),
                     CORVANE_METHOD_NAMED(".ctor", &Self::Construct), CORVANE_METHOD(ToNode), CORVANE_METHOD(FromNode))
CORVANE_DEFINE_CLASS(MapperConverterFixtures::Ticket, MapperConverterTestsAssembly, "Tests", "Ticket",
                     corvane::kClassPublic, corvane::Implements<IJsonWritable>(),
                     CORVANE_FIELD(m_Code, corvane::kFieldPublic), CORVANE_FIELD(m_Internal, corvane::kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", &Self::Construct), CORVANE_METHOD(ToJsonDocument))
CORVANE_DEFINE_CLASS(MapperConverterFixtures::Reading, MapperConverterTestsAssembly, "Tests", "Reading",
                     corvane::kClassPublic,
                     CORVANE_FIELD(m_Temperature, corvane::kFieldPublic)
                         .With(corvane::Attribute<JsonValueConverterAttribute>(
                             corvane::TypeArgument<MapperConverterFixtures::TenthsConverter>(),
                             corvane::TypeArgument<double>())),
                     CORVANE_FIELD(m_Cell, corvane::kFieldPublic), CORVANE_FIELD(m_Ticket, corvane::kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", &Self::Construct))
CORVANE_DEFINE_CLASS(MapperConverterFixtures::Broken, MapperConverterTestsAssembly, "Tests", "Broken",
                     corvane::kClassPublic,
                     CORVANE_FIELD(m_Value, corvane::kFieldPublic)
                         .With(corvane::Attribute<JsonValueConverterAttribute>(
                             corvane::TypeArgument<MapperConverterFixtures::Cell>(), corvane::TypeArgument<double>())),
                     CORVANE_METHOD_NAMED(".ctor", &Self::Construct))

namespace
{
using JsonTreeTesting::Text;
using kestrum::test::RaisedExceptionText;

class NodeMapperConverterTest : public kestrum::test::ScriptMathTest
{
};

TEST_F(NodeMapperConverterTest, ConvertersAndSelfWritersShapeTheJson)
{
    auto* reading = static_cast<Reading*>(NodeMapper::CreateInstance(corvane::ClassOf<Reading>()));
    // 215 tenths are 21.5 degrees. The converter yields a double, which the mapper then writes as
    // quoted text like its other numbers.
    reading->m_Temperature = 215;
    reading->m_Cell = static_cast<Cell*>(NodeMapper::CreateInstance(corvane::ClassOf<Cell>()));
    reading->m_Cell->m_X = 3;
    reading->m_Cell->m_Y = -4;
    reading->m_Ticket = static_cast<Ticket*>(NodeMapper::CreateInstance(corvane::ClassOf<Ticket>()));
    reading->m_Ticket->m_Code = Text("T-9");
    reading->m_Ticket->m_Internal = 8;
    // The members follow the order in which Reading registers its fields, and the comparison is on
    // the exact text, so reordering the registrations breaks it.
    const char* text = R"({"m_Temperature":"21.5","m_Cell":"3:-4","m_Ticket":{"code":"T-9"}})";
    EXPECT_EQ(NodeMapper::ToNode(reading)->ToText()->ToUtf8(), text);

    auto* back = static_cast<Reading*>(NodeMapper::FromText(Text(text), corvane::ClassOf<Reading>()));
    EXPECT_EQ(back->m_Temperature, 215);
    ASSERT_NE(back->m_Cell, nullptr);
    EXPECT_EQ(back->m_Cell->m_X, 3);
    EXPECT_EQ(back->m_Cell->m_Y, -4);
    // A self-writer is read back field by field from what it wrote.
    ASSERT_NE(back->m_Ticket, nullptr);
    // The text holds the key "code", but reading looks for the field's own name, m_Code, finds
    // nothing and leaves the pointer null.
    EXPECT_EQ(back->m_Ticket->m_Code, nullptr);
    EXPECT_EQ(NodeMapper::StorageType(corvane::ClassOf<Reading>()).GetName(), std::string("Reading"));
    corvane::String* same = Text("same");
    // These compare pointers, not contents: with a null converter, or a plain string in the
    // converter's place, the very same object must come back.
    EXPECT_EQ(NodeMapper::ConvertForRead(nullptr, same), same);
    EXPECT_EQ(NodeMapper::ConvertForWrite(Text("no converter"), same), same);
}

TEST_F(NodeMapperConverterTest, AMarkerWhoseConverterIsNoConverterRaises)
{
    auto* broken = static_cast<Broken*>(NodeMapper::CreateInstance(corvane::ClassOf<Broken>()));
    // Creating the object succeeds; the bad marker only comes to light when the field is written.
    // The message ends with the full name of the type that was wrongly named as converter.
    EXPECT_EQ(RaisedExceptionText([&] { NodeMapper::ToNode(broken); }),
              "NodeMapError: The converter type does not implement the converter interface it must: Tests.Cell");
}
}
