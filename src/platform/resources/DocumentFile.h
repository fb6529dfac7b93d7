// Reading and parsing one JSON document with every fault a DataError: the one door documents come in by.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace vt {

// Deeper nesting is refused before anything walks the document: the loaders and nlohmann's own copy,
// compare and dump recurse once per level. The shipped documents nest about 15 levels deep.
inline constexpr int kMaxDocumentDepth = 128;

// Parses JSON text. Broken JSON, nesting deeper than kMaxDocumentDepth and numbers beyond the range of
// a double are DataErrors naming file and "line L, column C" (of the offending token's end; of the
// opening bracket for nesting).
nlohmann::json ParseDocument(std::string_view text, const std::string& file);

// The text of a document file: a regular file of at most Storage::kMaxFileBytes (a FIFO, a device or a
// folder is refused without waiting on it); otherwise a DataError naming the file and why.
std::string ReadDocumentText(const std::string& path);

// Both: the parsed document at path.
nlohmann::json LoadDocument(const std::string& path);

}  // namespace vt
