// Refusing bad documents: each fault is a DataError naming the right file, the place and what was expected.
#include <gtest/gtest.h>

#include <map>

#include "platform/core/DataError.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "resources_fixture.h"

namespace vt::restest {
namespace {

// One row of the fault table: the documents to write, then the three parts of the error they must
// cause. The title names the generated test and appears in failure messages.
struct BadCase {
  const char* title;
  // Paths include their "templates/" or "materials/" folder and the extension, since they are
  // written as given. A row with several documents puts the fault in just one of them, or in the
  // link between them.
  std::map<std::string, std::string> files;  // relative path -> text; the template "t" is instanced
  // May differ from the template being checked: a bad gloss reached through "t" is expected in
  // materials/shiny.json, while a missing velvet.json is reported in the document that asked for
  // it.
  std::string file;                          // expected, relative to the data folder
  // A slash-separated path with list indices from 0, so "/children/0/name" is the name of the
  // first child. Empty means the document as a whole.
  std::string place;
  // An empty text matches every message, so the curve key row checks the file and the place alone.
  std::string expected;  // a part of what was expected
};

// A "t.json" whose root carries the given component entry.
std::string WithComponent(const std::string& entry) {
  // The entry becomes the sole item of the list, so places inside it start with "/components/0".
  // An entry with a bad "speed" is expected at "/components/0/speed".
  return R"({"name": "T", "components": [)" + entry + "]}";
}

// clang-format off
const BadCase kCases[] = {
    {"unknown member of an object", {{"templates/t.json", R"({"name": "T", "postion": [0, 0, 0]})"}},
     "templates/t.json", "/postion", "a member of an object entry"},
    {"child without a name", {{"templates/t.json", R"({"name": "T", "children": [{"tag": "x"}]})"}},
     "templates/t.json", "/children/0/name", "the object's name"},
    {"name with a slash", {{"templates/t.json", R"({"name": "T", "children": [{"name": "a/b"}]})"}},
     "templates/t.json", "/children/0/name", "no '/'"},
    {"position of two numbers", {{"templates/t.json", R"({"name": "T", "position": [1, 2]})"}},
     "templates/t.json", "/position", "3 numbers"},
    {"active as text", {{"templates/t.json", R"({"name": "T", "active": "yes"})"}}, "templates/t.json",
     "/active", "true or false"},
    {"layer as fraction", {{"templates/t.json", R"({"name": "T", "layer": 1.5})"}}, "templates/t.json", "/layer",
     "a whole number"},
    {"children not a list", {{"templates/t.json", R"({"name": "T", "children": {"name": "C"}})"}},
     "templates/t.json", "/children", "a list of object entries"},
    {"unknown component type", {{"templates/t.json", WithComponent(R"({"type": "Nonesuch"})")}},
     "templates/t.json", "/components/0/type", "a registered component type"},
    {"component without type", {{"templates/t.json", WithComponent(R"({"count": 1})")}}, "templates/t.json",
     "/components/0/type", "type name"},
    {"field of the wrong kind", {{"templates/t.json", WithComponent(R"({"type": "ResFields", "needed": 1, "speed": "fast"})")}},
     "templates/t.json", "/components/0/speed", "a number"},
    {"fraction for a whole number", {{"templates/t.json", WithComponent(R"({"type": "ResFields", "needed": 1, "count": 2.5})")}},
     "templates/t.json", "/components/0/count", "a whole number"},
    {"whole number too large", {{"templates/t.json", WithComponent(R"({"type": "ResFields", "needed": 1, "count": 3000000000})")}},
     "templates/t.json", "/components/0/count", "range of int"},
    {"unknown field (a typo)", {{"templates/t.json", WithComponent(R"({"type": "ResFields", "needed": 1, "sped": 2})")}},
     "templates/t.json", "/components/0/sped", "a field of ResFields"},
    {"required field missing", {{"templates/t.json", WithComponent(R"({"type": "ResFields"})")}},
     "templates/t.json", "/components/0/needed", "required"},
    {"list element of the wrong kind", {{"templates/t.json", WithComponent(R"({"type": "ResFields", "needed": 1, "counts": [1, "2"]})")}},
     "templates/t.json", "/components/0/counts/1", "a whole number"},
    {"unknown enumeration member", {{"templates/t.json", WithComponent(R"({"type": "ResFields", "needed": 1, "flavour": "Lemon"})")}},
     "templates/t.json", "/components/0/flavour", "a known member name"},
    {"colour channel above 1", {{"templates/t.json", WithComponent(R"({"type": "ResFields", "needed": 1, "color": [1, 2, 0]})")}},
     "templates/t.json", "/components/0/color/1", "from 0 to 1"},
    {"vector element not a number", {{"templates/t.json", WithComponent(R"({"type": "ResFields", "needed": 1, "size": [1, true]})")}},
     "templates/t.json", "/components/0/size/1", "a number"},
    {"curve key without time", {{"templates/t.json", WithComponent(R"({"type": "ResFields", "needed": 1, "curve": {"keys": [{"value": 1}]}})")}},
     "templates/t.json", "/components/0/curve/keys/0/time", ""},
    {"reference to nothing", {{"templates/t.json", WithComponent(R"({"type": "ResLinks", "target": {"object": "Ghost"}})")}},
     "templates/t.json", "/components/0/target/object", "nothing at \"Ghost\""},
    {"reference in the wrong form", {{"templates/t.json", WithComponent(R"({"type": "ResLinks", "target": "Child"})")}},
     "templates/t.json", "/components/0/target", "{\"object\""},
    {"referenced object lacks the component", {{"templates/t.json", WithComponent(R"({"type": "ResLinks", "probe": {"object": "."}})")}},
     "templates/t.json", "/components/0/probe", "a ResProbe component"},
    {"unknown template field", {{"templates/t.json", WithComponent(R"({"type": "ResLinks", "spawn": {"template": "gone"}})")}},
     "templates/t.json", "/components/0/spawn/template", "there is no templates/gone.json"},
    {"unknown material", {{"templates/t.json", WithComponent(R"({"type": "ResFields", "needed": 1, "material": "velvet"})")}},
     "templates/t.json", "/components/0/material", "there is no materials/velvet.json"},
    {"broken material document",
     {{"templates/t.json", WithComponent(R"({"type": "ResFields", "needed": 1, "materials": ["ok", "shiny"]})")},
      {"materials/ok.json", R"({"kind": "paper", "color": [1, 1, 1]})"},
      {"materials/shiny.json", R"({"kind": "candy", "color": [1, 0, 0], "gloss": 1.5})"}},
     "materials/shiny.json", "/gloss", "from 0 to 1"},
    {"material without colour", {{"templates/t.json", WithComponent(R"({"type": "ResFields", "needed": 1, "material": "m"})")},
                                 {"materials/m.json", R"({"kind": "paper"})"}},
     "materials/m.json", "/color", "required"},
    {"tone of an unknown material", {{"templates/t.json", WithComponent(R"({"type": "ResFields", "needed": 1, "material": "m"})")},
                                     {"materials/m.json", R"({"base": "velvet", "lightness": -10})"}},
     "materials/m.json", "/base", "there is no materials/velvet.json"},
    {"tones that loop", {{"templates/t.json", WithComponent(R"({"type": "ResFields", "needed": 1, "material": "m"})")},
                         {"materials/m.json", R"({"base": "n"})"},
                         {"materials/n.json", R"({"base": "m"})"}},
     "materials/m.json", "/base", "does not loop"},
    {"lightness beyond L*", {{"templates/t.json", WithComponent(R"({"type": "ResFields", "needed": 1, "material": "m"})")},
                             {"materials/ok.json", R"({"kind": "paper", "color": [1, 1, 1]})"},
                             {"materials/m.json", R"({"base": "ok", "lightness": 140})"}},
     "materials/m.json", "/lightness", "from -100 to 100"},
    {"unknown member of a material", {{"templates/t.json", WithComponent(R"({"type": "ResFields", "needed": 1, "material": "m"})")},
                                      {"materials/m.json", R"({"kind": "paper", "color": [1, 1, 1], "glos": 1})"}},
     "materials/m.json", "/glos", "a member of a material"},
    {"unknown child template", {{"templates/t.json", R"({"name": "T", "children": [{"template": "bricks/Blue"}]})"}},
     "templates/t.json", "/children/0/template", "there is no templates/bricks/Blue.json"},
    {"children on an instance", {{"templates/t.json", R"({"name": "T", "children": [{"template": "u", "children": []}]})"},
                                 {"templates/u.json", R"({"name": "U"})"}},
     "templates/t.json", "/children/0/children", "a member of a template instance"},
    {"fault inside the nested template",
     {{"templates/t.json", R"({"name": "T", "children": [{"template": "u"}]})"},
      {"templates/u.json", WithComponent(R"({"type": "ResFields", "needed": "one"})")}},
     "templates/u.json", "/components/0/needed", "a whole number"},
    {"override of a component the root lacks",
     {{"templates/t.json", R"({"name": "T", "children": [{"template": "u", "components": [{"type": "ResLinks"}]}]})"},
      {"templates/u.json", R"({"name": "U"})"}},
     "templates/t.json", "/children/0/components/0/type", "it has no ResLinks"},
    {"one override too many",
     {{"templates/t.json",
       R"({"name": "T", "children": [{"template": "u", "components": [{"type": "ResFields"}, {"type": "ResFields"}]}]})"},
      {"templates/u.json", WithComponent(R"({"type": "ResFields", "needed": 1})")}},
     "templates/t.json", "/children/0/components/1/type", "it has 1 ResFields"},
    {"fault in an override",
     {{"templates/t.json",
       R"({"name": "T", "children": [{"template": "u", "components": [{"type": "ResFields", "speed": [1]}]}]})"},
      {"templates/u.json", WithComponent(R"({"type": "ResFields", "needed": 1})")}},
     "templates/t.json", "/children/0/components/0/speed", "a number"},
    {"instance at a template's root", {{"templates/t.json", R"({"name": "T", "template": "u"})"},
                                       {"templates/u.json", R"({"name": "U"})"}},
     "templates/t.json", "/template", "no instance"},
    {"document not an object", {{"templates/t.json", R"([1, 2])"}}, "templates/t.json", "", "an object entry"},
};

// Adds nothing to the gtest base. It gives the table its own suite, and each row runs as a
// separate test with its own folder and Resources.
class BadDocument : public ::testing::TestWithParam<BadCase> {};

// Writes the row's documents, checks every template in the folder and compares the parts of the
// DataError. An exception of another type is not caught here and fails the test through gtest.
TEST_P(BadDocument, IsRefusedWithFileAndPlace) {
  const BadCase& c = GetParam();
  TempFolder data;
  for (auto& [path, text] : c.files) data.Write(path, text);
  Resources res(data.Path());
  try {
    // This one call has to bring out faults of every kind in the table, from misspelt members to
    // references, materials and nested templates, without the test instancing anything itself.
    res.CheckAllTemplates();
    // FAIL records the failure and returns from the test body, so the handler below is not entered
    // for an accepted document.
    FAIL() << "accepted: " << c.title;
  } catch (const DataError& e) {
    EXPECT_EQ(e.File(), data / c.file) << c.title;
    // Compared in full, unlike the expectation text below, so a fault reported one level too high
    // fails: "/components/0/counts" would not do for "/components/0/counts/1".
    EXPECT_EQ(e.Place(), c.place) << c.title << ": " << e.what();
    EXPECT_NE(e.Expected().find(c.expected), std::string::npos) << c.title << ": " << e.what();
  }
}

// gtest takes only letters, digits and underscores in test names, so everything else becomes an
// underscore: "lightness beyond L*" turns into "lightness_beyond_L_". Titles must still differ
// from each other after that change, because names within a suite have to be unique.
INSTANTIATE_TEST_SUITE_P(Cases, BadDocument, ::testing::ValuesIn(kCases), [](const auto& test) {
  std::string name;
  // The cast matters because std::isalnum is undefined for negative values, which a plain char can
  // hold for bytes above 127.
  for (const char* p = test.param.title; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

// nlohmann places a fault at the last character it read: the end of the offending token.
// nlohmann places a fault at the last character it read: the end of the offending token.
struct ParseCase {
  // Written to the template file byte for byte, so line breaks and spaces in it count towards the
  // expected place.
  std::string text;
  std::string place;
};

class BrokenJson : public ::testing::TestWithParam<ParseCase> {};

// Text that does not parse has no path inside a document yet, so the place is a line and column
// instead. Asking for the template is enough to raise the fault; no check or instancing is needed.
TEST_P(BrokenJson, NamesLineAndColumn) {
  TempFolder data;
  data.Write("templates/t.json", GetParam().text);
  Resources res(data.Path());
  try {
    res.GetTemplate("t");
    FAIL() << "accepted";
  } catch (const DataError& e) {
    EXPECT_EQ(e.File(), data / "templates/t.json");
    EXPECT_EQ(e.Place(), GetParam().place) << e.what();
    EXPECT_NE(e.Expected().find("well-formed JSON"), std::string::npos) << e.what();
    // The library begins its own messages with a "json.exception" tag. The error must carry the
    // reworded expectation without that prefix.
    EXPECT_EQ(e.Expected().find("json.exception"), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenJson,
                         ::testing::Values(ParseCase{"{\n  \"name\": \"T\",\n  \"tag\": @\n}", "line 3, column 10"},
                                           ParseCase{"{\"name\": \"T\"\n  \"tag\": \"x\"}", "line 2, column 7"},
                                           ParseCase{"@", "line 1, column 1"},
                                           ParseCase{"{\"name\": \"T\",\n", "line 2, column 1"}));

// Text no loader should walk: nesting beyond the limit (once a stack overflow in the object-entry parser)
// and numbers beyond a double, refused where they stand before any code recurses into them.
std::string Nested(int depth, const std::string& open, const std::string& close) {
  // All openers come first and then all closers, so depth 2 with "[" and "]" gives "[[]]". Each
  // closer must undo its opener's brackets in reverse: an opener ending in "[{" with an open
  // object needs "}]". A depth of 0 gives an empty text.
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

// The title is used as the test name unchanged, so it has to keep to letters, digits and
// underscores.
struct RefusedCase {
  const char* title;
  // The place is a line and column where the text itself is refused, and a path where the JSON is
  // acceptable but its entries go too deep.
  std::string text, place, expected;
};

class RefusedText : public ::testing::TestWithParam<RefusedCase> {};

// The expected columns follow from counting. In the compact case a level is 24 characters with
// brackets at its first and last, so 64 levels hold 128 brackets and the 129th opens level 65, at
// 64 * 24 + 1 = 1537. In the list case 26 characters come before the first "[", and the outer
// object is bracket 1, so the 129th is at 26 + 128 = 154.
TEST_P(RefusedText, NamesTheFileLineAndColumn) {
  const RefusedCase& c = GetParam();
  TempFolder data;
  data.Write("templates/t.json", c.text);
  Resources res(data.Path());
  try {
    // The deepest rows hold tens of thousands of brackets, so a loader that recursed into them
    // before refusing could exhaust the stack and end the whole test program rather than fail one
    // case.
    res.CheckAllTemplates();
    FAIL() << "accepted: " << c.title;
  } catch (const DataError& e) {
    EXPECT_EQ(e.File(), data / "templates/t.json");
    EXPECT_EQ(e.Place(), c.place) << e.what();
    EXPECT_NE(e.Expected().find(c.expected), std::string::npos) << e.what();
  }
}

// The place of too deep a nesting is its 129th opening bracket.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedText,
    ::testing::Values(
        RefusedCase{"entries_20000_deep",
                    "{\"name\": \"T\"" + Nested(20000, ", \"children\": [{\"name\": \"a\"", "}]") + "}",
                    "line 1, column 1729", "nesting no deeper than 128"},
        RefusedCase{"entries_20000_deep_compact", Nested(20000, "{\"name\":\"a\",\"children\":[", "]}"),
                    "line 1, column 1537", "nesting no deeper than 128"},
        RefusedCase{"lists_20000_deep", "{\"name\": \"T\", \"position\": " + Nested(20000, "[", "]") + "}",
                    "line 1, column 154", "nesting no deeper than 128"},
        RefusedCase{"brackets_in_texts_do_not_count", "{\"name\": \"" + std::string(300, '[') + "\", \"tag\": [}",
                    "line 1, column 322", "well-formed JSON"},
        RefusedCase{"number_beyond_double", "{\"name\": \"T\",\n \"layer\": 1e999}", "line 2, column 15",
                    "a number within the range of a double (not 1e999)"},
        RefusedCase{"whole_number_beyond_double", "{\"name\": \"T\", \"layer\": 1" + std::string(400, '0') + "}",
                    "line 1, column 424", "range of a double"},
        // Within the nesting limit but deeper than object entries may go: the root and 32 levels below.
        RefusedCase{"entries_34_deep", Nested(34, "{\"name\":\"a\",\"children\":[", "]}"), [] {
                      // The 34 entries open 68 brackets, well under 128, so the text limit does
                      // not step in. The entry 32 levels down is still allowed, and the fault lies
                      // on its "children" list, which would hold level 33. Hence 32 steps of
                      // "/children/0" and a final "/children".
                      std::string place;
                      for (int i = 0; i < 32; ++i) place += "/children/0";
                      return place + "/children";
                    }(), "object entries nested at most 32 deep"}),
    [](const auto& test) { return std::string(test.param.title); });

// Templates that instance templates that instance templates ..., each document small and shallow.
TEST(Resources, TemplatesNestedTooDeepAreRefused) {
  // Writes c100 to c140, each with one child that instances the next number. No single document is
  // deep, so the limit on nesting within a text or an entry cannot catch this chain.
  TempFolder data;
  for (int i = 0; i <= 40; ++i)
    data.Write("templates/c" + std::to_string(100 + i) + ".json",
               "{\"name\": \"C\", \"children\": [{\"template\": \"c" + std::to_string(101 + i) + "\"}]}");
  // Ends the chain with a document that exists, so the refusal can come from the depth and not
  // from a missing template.
  data.Write("templates/c141.json", R"({"name": "Last"})");
  Resources res(data.Path());
  try {
    res.CheckAllTemplates();
    FAIL() << "accepted";
  } catch (const DataError& e) {
    // Counting from c100 as the first, c131 is the 32nd template, and its child c132 would be the
    // 33rd. The fault is placed at the entry that asks for one too many. A chain begun at c101
    // would be refused in c132 instead, so the expected file also relies on c100 being checked
    // first.
    EXPECT_EQ(e.File(), data / "templates/c131.json") << e.what();
    EXPECT_EQ(e.Place(), "/children/0/template");
    EXPECT_NE(e.Expected().find("templates nested at most 32 deep"), std::string::npos) << e.what();
  }
}

// With no document asking for the name, the error has no place to point to in a requester and
// names the absent file itself. In the fault table above, the same kind of gap is reported in the
// template or material that holds the name.
TEST(Resources, UnknownNamesWithoutARequesterNameTheMissingDocument) {
  TempFolder data;
  Resources res(data.Path());
  // The first item spells out its pair type so that the loop can deduce the list's element type;
  // the others are then built from plain braces. The name "x/y" shows that a slash in a template
  // name leads into a subfolder.
  for (auto [call, path] : {std::pair<std::function<void()>, std::string>{[&] { res.GetTemplate("x/y"); }, "templates/x/y.json"},
                            {[&] { res.GetMaterial("m"); }, "materials/m.json"},
                            {[&] { Scene s; res.LoadScene("Main", s); }, "scenes/Main.json"},
                            {[&] { res.LoadJson("input/InputActions.json"); }, "input/InputActions.json"}}) {
    try {
      call();
      // ADD_FAILURE, unlike FAIL, does not leave the function, so the remaining calls are still
      // tried after one unexpected success.
      ADD_FAILURE() << path << " was found";
    } catch (const DataError& e) {
      EXPECT_EQ(e.File(), data / path);
    }
  }
}

}  // namespace
}  // namespace vt::restest
