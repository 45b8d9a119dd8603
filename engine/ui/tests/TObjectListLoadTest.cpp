/*
 * Tests how a TObjectList is built from a settings node: which elements become objects, how type
 * groups, TObjects groups, Properties, defaults nodes, platform filters, copy_contents and nesting
 * limits are handled, and what is logged, reported as progress or thrown. Most tests go through
 * the base fixture's Load, which writes the elements under project/Screens/Test and calls
 * CreateFromNode. They then compare object ids, the journal entries the test objects write, or a
 * thrown message. The fixture registers the test types with the journal before any load, so
 * TTestObject has a factory in every test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TObjectLoader.h"
#include "engine/ui/TObjectProxy.h"
#include "engine/ui/TObjectRegistry.h"
#include "engine/ui/testing/FixedLowPerformanceSwitch.h"
#include "engine/ui/tests/TObjectListTestSupport.h"

namespace kol {
namespace {

using ::testing::HasSubstr;
using testing::IdsOf;
using testing::ThrownMessage;

// Adds nothing to the shared fixture; its own name keeps these tests apart from the runtime tests
// of the list.
class TObjectListLoadTest : public testing::TObjectListTest {};

// Children of a Properties element are never made into objects, so Hidden is missing. List order
// is document order, and Draw walks that order, so Back is drawn first and so lies behind the
// later objects.
TEST_F(TObjectListLoadTest, GroupsMakeTheirObjectsInDocumentOrderAndTheFirstIsDrawnFirst) {
    // Constructed before Load so that the log line written at the end of loading is captured.
    const testing::CapturingLogBackend log;
    const RefCounterPtr<TObjectList> list = Load(
        "<TTestObject><Back/><Middle/></TTestObject><Properties><TTestObject><Hidden/></TTestObject></"
        "Properties>"
        "<TTestObject><Front/></TTestObject>");
    EXPECT_EQ(IdsOf(list->GetObjects()), (std::vector<std::string>{"Back", "Middle", "Front"}));
    EXPECT_EQ(list->GetSettingsPath(), "project/Screens/Test");
    list->Draw();
    EXPECT_EQ(journal.GetEntries(), (std::vector<std::string>{"Draw:Back", "Draw:Middle", "Draw:Front"}));
    bool logged = false;
    // The load time varies from run to run, so only the fixed start and end of the message are
    // checked.
    for (const auto& entry : log.Entries()) {
        logged = logged || (entry.message.starts_with("project/Screens/Test loaded in ") &&
                            entry.message.ends_with(" seconds"));
    }
    EXPECT_TRUE(logged);
}

// Outside TObjects an element that is not a T-name is skipped with everything in it, so Ignored is
// never made. Inside TObjects every element is descended into, including Layer, Deeper and a
// nested TObjects, which gives A, B, C in document order.
TEST_F(TObjectListLoadTest, InsideTObjectsEveryElementIsWalked) {
    const RefCounterPtr<TObjectList> list = Load(
        "<Layer><TTestObject><Ignored/></TTestObject></Layer>"
        "<TObjects><Layer><TTestObject><A/></TTestObject><Deeper><TTestObject><B/></TTestObject></Deeper></"
        "Layer>"
        "<TObjects><TTestObject><C/></TTestObject></TObjects></TObjects>");
    EXPECT_EQ(IdsOf(list->GetObjects()), (std::vector<std::string>{"A", "B", "C"}));
}

// TMessage and TImages pass the T-name rule but have no factory in this fixture. Timage fails the
// rule because its second letter is lowercase. TTestobject passes the rule, but factory names are
// matched exactly, so it has no factory either. All four are skipped without an error, and only
// Kept is made.
TEST_F(TObjectListLoadTest, TypeNamesWithoutAFactoryAreSkippedAndOtherNamesIgnored) {
    const RefCounterPtr<TObjectList> list = Load(
        "<TMessage><Clip/></TMessage><TImages><X/></TImages><Timage><Y/></Timage><TTestobject><Z/></"
        "TTestobject>"
        "<TTestObject><Kept/></TTestObject>");
    EXPECT_EQ(IdsOf(list->GetObjects()), std::vector<std::string>{"Kept"});
}

// The framework settings give TTestObject framework-wide defaults. A TTestObject child inside a
// TTestObject group is that group's defaults node rather than an object. A gets 7,9 from the group
// defaults, which override the framework's 1,2. B's own Position wins. C centres on 7,9 using the
// framework Width 40, so x = 7 - 40/2 = -13; with no Height in any node, y stays at 9.
TEST_F(TObjectListLoadTest, TheDefaultsElementSuppliesKeysAndIsNoObject) {
    bed.GetEnvironment().GetData().WriteFrameworkSettings(
        "<TTestObject><Position>abs 1,abs 2</Position><Width>40</Width></TTestObject>");
    const RefCounterPtr<TObjectList> list = Load(
        "<TTestObject><TTestObject><Position>abs 7,abs 9</Position></TTestObject>"
        "<A/><B><Position>abs 3,abs 4</Position></B><C><Center>center</Center></C></TTestObject>");
    EXPECT_EQ(IdsOf(list->GetObjects()), (std::vector<std::string>{"A", "B", "C"}));
    const struct {
        const char* id;
        float x;
        float y;
    } cases[] = {{"A", 7.0f, 9.0f}, {"B", 3.0f, 4.0f}, {"C", -13.0f, 9.0f}};
    for (const auto& c : cases) {
        const FloatPoint topLeft = Find(*list, c.id)->GetTopLeft(true);
        EXPECT_FLOAT_EQ(topLeft.x, c.x) << c.id;
        EXPECT_FLOAT_EQ(topLeft.y, c.y) << c.id;
    }
}

// The cases show that the test platform counts as Windows with form factor PC. An empty list
// allows every platform, and when both lists are given both must match. Items are compared exactly
// and are not trimmed, so " Windows" after a comma and space fails, and so does "windows".
TEST_F(TObjectListLoadTest, OperatingSystemAndFormFactorListsFilterObjects) {
    const struct {
        const char* keys;
        bool created;
    } cases[] = {
        {"<OperatingSystem>Windows,MacOS</OperatingSystem>", true},
        {"<OperatingSystem>MacOS</OperatingSystem>", false},
        {"<OperatingSystem></OperatingSystem>", true},
        {"<OperatingSystem>MacOS, Windows</OperatingSystem>", false},
        {"<OperatingSystem>windows</OperatingSystem>", false},
        {"<FormFactor>PC</FormFactor>", true},
        {"<FormFactor>M1,M2</FormFactor>", false},
        {"<FormFactor>M2,PC</FormFactor><OperatingSystem>Android,Windows</OperatingSystem>", true},
        {"<FormFactor>PC</FormFactor><OperatingSystem>iOS</OperatingSystem>", false},
    };
    for (const auto& c : cases) {
        const RefCounterPtr<TObjectList> list =
            Load("<TTestObject><A>" + std::string(c.keys) + "</A></TTestObject>");
        // Each case loads a fresh list holding the single object A, so the count is 1 if A was
        // created and 0 if it was filtered out.
        EXPECT_EQ(list->GetObjects().size(), c.created ? 1u : 0u) << c.keys;
    }
}

// The switch is read when the list is built: an Optional object is left out of a load made while
// it is on.
TEST_F(TObjectListLoadTest, OptionalObjectsAreNotMadeUnderTheLowPerformanceSwitch) {
    const std::string elements = "<TTestObject><A><Optional>true</Optional></A><B/></TTestObject>";
    {
        // Scoped so that the switch is off again before the second load.
        const testing::FixedLowPerformanceSwitch lowPerformance(true);
        EXPECT_EQ(IdsOf(Load(elements)->GetObjects()), std::vector<std::string>{"B"});
    }
    const testing::FixedLowPerformanceSwitch lowPerformance(false);
    EXPECT_EQ(IdsOf(Load(elements)->GetObjects()), (std::vector<std::string>{"A", "B"}));
}

// CreateSingleFromPath treats one type node as a single group. Its children become objects, except
// the nested node of the same type, which supplies defaults. Sibling nodes of other types are not
// read at all.
TEST_F(TObjectListLoadTest, ASingleObjectNodeIsOneTypeGroup) {
    bed.WriteProjectSettings(
        "<Cursors><TTestObject><TTestObject/><Arrow/><Hand/></TTestObject><TMessage><Clip/></TMessage>"
        "<TUnknown><X/></TUnknown></Cursors>");
    ProgressInfo progress;
    const RefCounterPtr<TObjectList> list =
        TObjectList::CreateSingleFromPath("project/Cursors/TTestObject", bed.GetScreen(), progress);
    EXPECT_EQ(IdsOf(list->GetObjects()), (std::vector<std::string>{"Arrow", "Hand"}));
    // TMessage has no factory here either, so it fails with the same message as a name no factory
    // exists for; the message gives the type and the node path.
    for (const std::string type : {"TMessage", "TUnknown"}) {
        EXPECT_EQ(ThrownMessage([&] {
                      TObjectList::CreateSingle(bed.GetScreen(), GetSettings("project/Cursors/" + type),
                                                progress);
                  }),
                  "T-object type is not registered: " + type + " (project/Cursors/" + type + ").");
    }
    // A path that does not exist also throws, and its message names the missing node.
    EXPECT_THAT(ThrownMessage([&] {
                    TObjectList::CreateSingleFromPath("project/Cursors/TMissing", bed.GetScreen(), progress);
                }),
                HasSubstr("TMissing"));
}

// copy_contents on a type group takes the children of the target node as its objects, giving Left
// and Right. On an object element, the object takes the target's keys, and its id as well, so Own
// becomes One.
TEST_F(TObjectListLoadTest, CopiedContentsStandInForAGroupOrAnObject) {
    bed.WriteProjectSettings(
        "<Templates><Pair><Left/><Right><Position>abs 5,abs 6</Position></Right></Pair><Single><One>"
        "<Position>abs 8,abs 9</Position></One></Single></Templates>"
        "<Screens><Test><TTestObject copy_contents='project/Templates/Pair'/>"
        "<TTestObject><Own copy_contents='project/Templates/Single/One'/><Gone "
        "copy_contents='project/Nowhere'/>"
        "</TTestObject><TTestObject copy_contents='project/Nowhere'/></Test></Screens>");
    ProgressInfo progress;
    const RefCounterPtr<TObjectList> copied =
        TObjectList::CreateFromNode(bed.GetScreen(), GetSettings("project/Screens/Test"), nullptr, progress);
    // A copied object takes the id of the node it copies; a missing node is an empty one.
    EXPECT_EQ(IdsOf(copied->GetObjects()), (std::vector<std::string>{"Left", "Right", "One", ""}));
    // One's x of 8 and Right's y of 6 both come from the copied template keys.
    const FloatPoint one = Find(*copied, "One")->GetTopLeft(true);
    EXPECT_FLOAT_EQ(one.x, 8.0f);
    EXPECT_FLOAT_EQ(Find(*copied, "Right")->GetTopLeft(true).y, 6.0f);
}

// A copy whose target is the element itself or any node above it is refused. The message gives the
// copy_contents value and then, in brackets, the path of the element that carries the attribute.
TEST_F(TObjectListLoadTest, ACopyOfANodeThatHoldsItIsRefused) {
    const struct {
        const char* elements;
        const char* message;
    } cases[] = {
        {"<TTestObject copy_contents='project/Screens/Test'/>",
         "T-object settings copy a node that holds them: copy_contents = project/Screens/Test "
         "(project/Screens/Test/TTestObject)."},
        {"<TObjects><TTestObject><A copy_contents='project/Screens'/></TTestObject></TObjects>",
         "T-object settings copy a node that holds them: copy_contents = project/Screens "
         "(project/Screens/Test/TObjects/TTestObject/A)."},
        {"<TTestObject><A copy_contents='project/Screens/Test/TTestObject/A'/></TTestObject>",
         "T-object settings copy a node that holds them: copy_contents = project/Screens/Test/TTestObject/A "
         "(project/Screens/Test/TTestObject/A)."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ThrownMessage([&] { Load(c.elements); }), c.message) << c.elements;
    }
    // A sibling's contents are no copy of the node itself.
    EXPECT_EQ(
        IdsOf(
            Load("<Pair><A/></Pair><TTestObject copy_contents='project/Screens/Test/Pair'/>")->GetObjects()),
        std::vector<std::string>{"A"});
}

TEST_F(TObjectListLoadTest, GroupsNestedDeeperThanALayoutEverNeedsAreRefused) {
    // Wraps the object in depth TObjects elements; for example, nested(2) gives
    // <TObjects><TObjects><TTestObject><A/></TTestObject></TObjects></TObjects>.
    const auto nested = [](int depth) {
        std::string open;
        std::string close;
        for (int level = 0; level < depth; ++level) {
            open += "<TObjects>";
            close += "</TObjects>";
        }
        return open + "<TTestObject><A/></TTestObject>" + close;
    };
    // The screen's own node is the first level.
    EXPECT_EQ(Load(nested(impl::kMaxTObjectGroupDepth - 1))->GetObjects().size(), 1u);
    // One more level than the accepted load reaches the limit, and the message's path begins at
    // the outermost TObjects.
    EXPECT_THAT(ThrownMessage([&] { Load(nested(impl::kMaxTObjectGroupDepth)); }),
                HasSubstr("T-object groups are nested deeper than 64 levels (project/Screens/Test/TObjects"));
    // The refused load leaves nothing behind: the next one starts at the top again.
    EXPECT_EQ(Load(nested(3))->GetObjects().size(), 1u);
}

// An exception thrown inside a factory is not caught by the list; it leaves the load call.
TEST_F(TObjectListLoadTest, AFactorysExceptionPassesOut) {
    bed.WriteProjectSettings("<Screens><Test><TTestObject><A/></TTestObject></Test></Screens>");
    // Adds a TFailing type whose factory throws whenever its settings node has no Source key.
    TObjectRegistry::GetInstance()->AddFactory(std::make_unique<testing::FunctionTObjectFactory>(
        "TFailing",
        [](Screen&, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink*, ProgressInfo&) {
            settings->GetStringRequired("Source");
            return RefCounterPtr<TObjectBase>();
        }));
    // A loads first; the exception comes from B, which has no Source key, and ends the load.
    EXPECT_THAT(ThrownMessage([&] { Load("<TTestObject><A/></TTestObject><TFailing><B/></TFailing>"); }),
                HasSubstr("Source"));
}

// A T-name is T followed by at least one character that is not lowercase. A digit, an underscore
// or an uppercase non-ASCII letter passes, while a lowercase letter, including a non-ASCII one, or
// a bare T fails.
TEST_F(TObjectListLoadTest, TObjectNamesBeginWithTAndACapital) {
    const struct {
        const char* name;
        bool isName;
    } cases[] = {
        {"TImage", true},  {"TObjects", true}, {"T1", true},     {"T_", true},      {"TÄ", true},
        {"Timage", false}, {"T", false},       {"Image", false}, {"tImage", false}, {"Tä", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(impl::IsTObjectElementName(c.name), c.isName) << c.name;
    }
}

// Records every value the load reports.
class RecordingIndicator : public ProgressIndicator {
public:
    // Appends every value in the order it is reported, so the test can check both order and
    // bounds.
    void SetProgress(float value) override { values.push_back(value); }

    std::vector<float> values;
};

// Progress counts the elements as they are read, including the Properties children and the keys
// nested in a Layer. Each reported value must be no smaller than the one before it and no larger
// than 1, and the last must be exactly 1.
TEST_F(TObjectListLoadTest, ProgressGrowsWithTheElementsAndEndsAtExactlyOne) {
    bed.WriteProjectSettings(
        "<Screens><Test><TTestObject><A><Width>1</Width><Height>1</Height></A><B/></TTestObject>"
        "<Properties><X/><Y/></Properties>"
        "<TObjects><Layer><TTestObject><C><Width>2</Width></C></TTestObject></Layer></TObjects>"
        "<TTestObject><D><Position>1</Position><Center>0</Center><Width>3</Width></D></TTestObject>"
        "</Test></Screens>");
    const auto indicator = MakeRef<RecordingIndicator>();
    {
        // The ProgressInfo is scoped so that it ends before the values are read, which means
        // anything it reports when it ends is included.
        ProgressInfo progress("load", indicator);
        TObjectList::CreateFromNode(bed.GetScreen(), GetSettings("project/Screens/Test"), nullptr, progress);
    }
    ASSERT_FALSE(indicator->values.empty());
    // Compared exactly, not with a tolerance, so the last report has to land exactly on 1.
    EXPECT_EQ(indicator->values.back(), 1.0f);
    for (size_t i = 1; i < indicator->values.size(); ++i) {
        EXPECT_LE(indicator->values[i - 1], indicator->values[i]) << i;
        EXPECT_LE(indicator->values[i], 1.0f) << i;
    }
    // More than eight reports shows that progress is reported while the elements are read, not
    // only at the start and the end.
    EXPECT_GT(indicator->values.size(), 8u);
}

// The message gives the searched name and the fully qualified C++ type, including the kol
// namespace.
TEST_F(TObjectListLoadTest, AMissingRequiredObjectNamesItsNameAndType) {
    EXPECT_EQ(ThrownMessage([] { RaiseTObjectNotFound<TObject>("Play"); }),
              "T-object was not found: check the object name and type. ObjectName = Play (kol::TObject).");
    EXPECT_EQ(ThrownMessage([] { RaiseTObjectNotFound<testing::TestTObject>("Back"); }),
              "T-object was not found: check the object name and type. ObjectName = Back "
              "(kol::testing::TestTObject).");
}

}  // namespace
}  // namespace kol
