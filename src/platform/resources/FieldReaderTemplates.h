// FieldReader's readers of enumeration and list fields, apart because they need the whole JSON library.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/DataError.h"
#include "platform/resources/FieldReader.h"

namespace vt {

template <class E>
requires std::is_enum_v<E>
void FieldReader::ReadValue(const nlohmann::json& j, const std::string& place, E& v) const {
  if (!j.is_string() && !j.is_number_integer())
    throw DataError(file_, place, "the name of a member of the enumeration");
  E parsed = j.get<E>();
  // nlohmann maps unknown names to the first member; refuse them instead.
  if (j.is_string() && nlohmann::json(parsed) != j)
    throw DataError(file_, place, "a known member name, not \"" + j.get<std::string>() + "\"");
  v = parsed;
}

template <class T>
void FieldReader::ReadValue(const nlohmann::json& j, const std::string& place, std::vector<T>& v) const {
  if (!j.is_array()) throw DataError(file_, place, "a list");
  std::vector<T> out(j.size());
  for (size_t i = 0; i < j.size(); ++i) ReadValue(j[i], place + "/" + std::to_string(i), out[i]);
  v = std::move(out);
}

}  // namespace vt
