// Parsing documents: the tree ParseDocument gives is nlohmann's own, kind of number and all, for every
// shape of text a document may hold, and text nlohmann refuses is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/DataError.h"
#include "platform/resources/DocumentFile.h"

namespace vt {
namespace {
using nlohmann::json;

// Equal trees, also in the kind of every number (nlohmann's == takes 1, 1u and 1.0 as equal) and in
// every bit of every double.
::testing::AssertionResult SameTree(const json& a, const json& b, const std::string& at = "") {
  // Kinds are compared before anything else, so every later branch need only ask what a is.
  // Signed, unsigned and floating numbers are separate kinds in nlohmann, which is why 1 read as
  // signed and 1 read as unsigned fail here although == would take them as equal.
  if (a.type() != b.type())
    return ::testing::AssertionFailure() << "at '" << at << "': " << a.type_name() << " " << a.dump()
                                         << " vs " << b.type_name() << " " << b.dump();
  if (a.is_object()) {
    // The loop below steps both iterators but tests ia alone against its end, so unequal sizes
    // have to be caught first or ib could run past its own end.
    if (a.size() != b.size())
      return ::testing::AssertionFailure() << "at '" << at << "': member counts differ";
    // nlohmann's plain json keeps members sorted by key, so walking both in step pairs equal keys
    // whatever their order in the text. Member order is therefore not part of the comparison.
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
      if (ia.key() != ib.key()) return ::testing::AssertionFailure() << "at '" << at << "': keys differ";
      // The path grows by one part per level, so {"a": [1]} against {"a": [2]} is reported at
      // '/a/0'. The first difference found is handed up unchanged and ends the walk.
      if (auto r = SameTree(*ia, *ib, at + "/" + ia.key()); !r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << "at '" << at << "': lengths differ";
    // Indexing a const json array past its end is undefined, so this relies on the length check
    // above.
    for (size_t i = 0; i < a.size(); ++i)
      if (auto r = SameTree(a[i], b[i], at + "/" + std::to_string(i)); !r) return r;
    return ::testing::AssertionSuccess();
  }
  if (a.is_number_float()) {
    double x = a.get<double>(), y = b.get<double>();
    // The bytes are compared because == takes 0.0 and -0.0 as equal, and a parser that lost the
    // sign would go unnoticed.
    if (std::memcmp(&x, &y, sizeof x) != 0)
      return ::testing::AssertionFailure() << "at '" << at << "': " << a.dump() << " vs " << b.dump();
    return ::testing::AssertionSuccess();
  }
  // Text, booleans, null and whole numbers are left. Their kinds already match, so nlohmann's ==
  // cannot convert between kinds here and compares plain values.
  if (a != b) return ::testing::AssertionFailure() << "at '" << at << "': " << a.dump() << " vs " << b.dump();
  return ::testing::AssertionSuccess();
}

// The title becomes the test's name in googletest, so it must be unique within its suite and hold
// only letters, digits and underscores.
struct TextCase {
  const char* title;
  std::string text;
};

class WellFormedText : public ::testing::TestWithParam<TextCase> {};

TEST_P(WellFormedText, ParsesToNlohmannsTree) {
  const std::string& text = GetParam().text;
  // The expected tree is computed by nlohmann on the spot, so a new case needs just its text. If
  // ParseDocument refuses the text, its exception fails the test.
  EXPECT_TRUE(SameTree(ParseDocument(text, "t.json"), json::parse(text)));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, WellFormedText, ::testing::Values(
    TextCase{"object_of_every_kind", R"({"a": 1, "b": -2, "c": 1.5, "d": "x", "e": true, "f": false, "g": null,
             "h": [], "i": {}, "j": [1, [2, {"k": [3]}]]})"},
    TextCase{"spaces_everywhere", " \t\r\n{ \"a\" :\n[ 1 ,\t2 ] , \"b\":{ } }\n "},
    TextCase{"compact", R"({"a":[1,2,{"b":null}],"c":"d"})"},
    TextCase{"a_bare_value", "42"},
    TextCase{"a_bare_text", R"("text")"},
    TextCase{"repeated_key_keeps_the_last", R"({"a": 1, "b": 2, "a": [3]})"},
    TextCase{"zeros", "[0, -0, 0.0, -0.0, 0e0, 0E+1]"},
    TextCase{"whole_numbers_at_the_edges",
             "[18446744073709551615, 9223372036854775807, -9223372036854775808, -1, 4294967296]"},
    TextCase{"past_64_bits_and_below_a_double", "[18446744073709551616, -9223372036854775809, 1e-400, 1" +
             std::string(300, '0') + "]"},
    TextCase{"fractions_and_exponents", "[0.1, 0.2, 0.30000000000000004, 1e5, 1E-3, 2.5e+10, -7.25e-3, "
             "123456789012345678901234567890.5, 1e308, 4.9e-324, 2.2250738585072014e-308]"},
    TextCase{"escapes", R"(["a\"b", "c\\d", "e\/f", "\b\f\n\r\t", "\u0041\u00e9\u20ac", "\ud83d\ude00",
             "\u0000", "\uFFFF"])"},
    TextCase{"utf8_of_every_length", "[\"\xc3\xa9\", \"\xe2\x82\xac\", \"\xf0\x9f\x98\x80\", \"\xed\x9f\xbf\", "
             "\"\xf4\x8f\xbf\xbf\", \"\xee\x80\x80\"]"},
    TextCase{"byte_order_mark", "\xef\xbb\xbf{\"a\": 1}"},
    TextCase{"nesting_at_the_limit", std::string(kMaxDocumentDepth, '[') + std::string(kMaxDocumentDepth, ']')}),
    [](const auto& test) { return std::string(test.param.title); });
// clang-format on

class BrokenText : public ::testing::TestWithParam<TextCase> {};

TEST_P(BrokenText, IsRefusedAsNlohmannRefusesIt) {
  const std::string& text = GetParam().text;
  // This checks the case itself. Should nlohmann take the text, the test stops here, and
  // ParseDocument is not blamed for a case that belongs in the other suite. accept reports by its
  // result and throws nothing for bad text.
  ASSERT_FALSE(json::accept(text));
  // The type matters as well as the refusal: an nlohmann parse_error getting out of ParseDocument
  // would fail this.
  EXPECT_THROW(ParseDocument(text, "t.json"), DataError);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, BrokenText, ::testing::Values(
    TextCase{"empty", ""},
    TextCase{"only_spaces", " \n "},
    TextCase{"trailing_comma_in_a_list", "[1,]"},
    TextCase{"trailing_comma_in_an_object", R"({"a": 1,})"},
    TextCase{"key_without_a_value", R"({"a"})"},
    TextCase{"number_as_key", "{1: 2}"},
    TextCase{"two_values", "[1] 2"},
    TextCase{"unclosed_list", "[1, 2"},
    TextCase{"unclosed_text", R"(["abc)"},
    TextCase{"leading_zero", "01"},
    TextCase{"leading_plus", "+1"},
    TextCase{"point_without_digits", "[1.]"},
    TextCase{"digits_after_point_only", "[.5]"},
    TextCase{"exponent_without_digits", "[1e+]"},
    TextCase{"minus_alone", "[-]"},
    TextCase{"number_beyond_a_double", "[1e999]"},
    TextCase{"cut_literal", "[tru]"},
    TextCase{"unknown_escape", R"(["\x"])"},
    TextCase{"short_unicode_escape", R"(["\u12"])"},
    TextCase{"low_surrogate_alone", R"(["\udc00"])"},
    TextCase{"high_surrogate_alone", R"(["\ud800x"])"},
    TextCase{"high_surrogate_then_no_low", R"(["\ud800\u0041"])"},
    TextCase{"control_character", "[\"a\x01" "b\"]"},
    TextCase{"overlong_utf8", "[\"\xc0\xaf\"]"},
    TextCase{"utf8_surrogate", "[\"\xed\xa0\x80\"]"},
    TextCase{"utf8_beyond_unicode", "[\"\xf4\x90\x80\x80\"]"},
    TextCase{"cut_utf8", "[\"\xe2\x82\"]"},
    TextCase{"stray_continuation_byte", "[\"\x80\"]"}),
    [](const auto& test) { return std::string(test.param.title); });
// clang-format on

// Every document the game ships.
TEST(ShippedDocuments, ParseToNlohmannsTree) {
  // Without a count, a folder holding no documents would let the loop pass having compared
  // nothing.
  int count = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(VANTREL_DATA_DIR)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    // Binary mode hands both parsers the bytes as they are on disk, with no translation of line
    // ends.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    // A file that is empty or cannot be opened leaves the text empty. Both parsers refuse empty
    // text, so such a file fails the test by an exception instead of being passed over.
    text << in.rdbuf();
    EXPECT_TRUE(SameTree(ParseDocument(text.str(), entry.path().string()), json::parse(text.str())))
        << entry.path();
    ++count;
  }
  // The bound is a floor and not the exact number, so adding documents needs no change here, while
  // 100 or fewer fails.
  EXPECT_GT(count, 100);
}

}  // namespace
}  // namespace vt
