// Writing documents in the data folder's layout.
#include "levels/DocumentLayout.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

namespace vt::model {
namespace {

// Writes a JSON value as text by recursion: DocumentLayout starts at column zero, and FormatInto
// hands each nested value an indent two deeper. A value's first line carries no padding, because
// its caller has already written the pad and the key.
void FormatInto(const nlohmann::ordered_json& j, int indent, std::ostringstream& out) {
  std::string pad(indent + 2, ' ');
  if (j.is_object()) {
    out << "{\n";
    size_t n = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++n) {
      // Dumping the key as a JSON string escapes quotes and control characters in it.
      out << pad << nlohmann::ordered_json(it.key()).dump() << ": ";
      FormatInto(it.value(), indent + 2, out);
      out << (n + 1 < j.size() ? ",\n" : "\n");
    }
    out << std::string(indent, ' ') << "}";
  } else if (j.is_array() &&
             (j.dump().size() > 100 || std::any_of(j.begin(), j.end(), [](const nlohmann::ordered_json& e) {
                return e.is_structured();
              }))) {
    // One structured element is enough to break the array; [1,2,3] dumps to 7 characters and stays
    // on one line.
    out << "[\n";
    for (size_t n = 0; n < j.size(); ++n) {
      out << pad;
      FormatInto(j[n], indent + 2, out);
      out << (n + 1 < j.size() ? ",\n" : "\n");
    }
    out << std::string(indent, ' ') << "]";
  } else if (j.is_array()) {
    out << "[";
    for (size_t n = 0; n < j.size(); ++n) out << (n ? ", " : "") << j[n].dump();
    out << "]";
  } else {
    out << j.dump();
  }
}

}  // namespace

std::string DocumentLayout(const nlohmann::ordered_json& document) {
  std::ostringstream out;
  FormatInto(document, 0, out);
  out << '\n';
  return out.str();
}

}  // namespace vt::model
