// The layout of the data folder's hand-edited documents: one field a line, short lists of names or
// numbers (a grid row, a level's pieces) on one line, so that a grid reads as it looks.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace vt::model {

// The document's text in that layout, fields in their order, with a final newline.
std::string DocumentLayout(const nlohmann::ordered_json& document);

}  // namespace vt::model
