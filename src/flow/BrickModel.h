// The colour or model of a brick: two bricks match when their models are equal.
#pragma once

#include <algorithm>
#include <cstdint>
#include <nlohmann/detail/macro_scope.hpp>  // NLOHMANN_JSON_SERIALIZE_ENUM without the whole library
#include <nlohmann/json_fwd.hpp>

namespace vt {

// Numbers the brick models without gaps from 0 to 41 and ties each to the name that stands for it
// in JSON. The conversion works by name, so an entry needs both its enumerator and its row in the
// table below. A value-initialised BrickModel is Red, which is why an empty CellGrid cell also
// carries Red and has to be told apart by its missing template.
enum class BrickModel : int32_t {
  Red = 0,
  Green = 1,
  Blue = 2,
  Purple = 3,
  Yellow = 4,
  Black = 5,
  Choco01 = 6,
  Choco02 = 7,
  Choco03 = 8,
  Choco04 = 9,
  Choco05 = 10,
  Choco06 = 11,
  Brick01 = 12,
  Brick02 = 13,
  Brick03 = 14,
  Brick04 = 15,
  Brick05 = 16,
  Brick06 = 17,
  Brick07 = 18,
  Brick08 = 19,
  Brick09 = 20,
  Brick10 = 21,
  Brick11 = 22,
  Brick12 = 23,
  Brick13 = 24,
  Brick14 = 25,
  Brick15 = 26,
  Brick16 = 27,
  Brick17 = 28,
  Brick18 = 29,
  Brick19 = 30,
  Brick20 = 31,
  Brick21 = 32,
  Brick22 = 33,
  Brick23 = 34,
  Brick24 = 35,
  Brick25 = 36,
  Brick26 = 37,
  Brick27 = 38,
  Brick28 = 39,
  Brick29 = 40,
  Brick30 = 41,
};

// One more than the highest value, Brick30 = 41. Nothing derives it from the enum, so it has to be
// raised by hand along with a new entry.
inline constexpr int kBrickModelCount = 42;

// The first row doubles as the fallback: the library turns a name it does not find into Red
// without an error. Definitions::ModelOfTemplate therefore converts the result back and compares
// it with the text it read.
NLOHMANN_JSON_SERIALIZE_ENUM(
    BrickModel,
    {
        {BrickModel::Red, "Red"},         {BrickModel::Green, "Green"},     {BrickModel::Blue, "Blue"},
        {BrickModel::Purple, "Purple"},   {BrickModel::Yellow, "Yellow"},   {BrickModel::Black, "Black"},
        {BrickModel::Choco01, "Choco01"}, {BrickModel::Choco02, "Choco02"}, {BrickModel::Choco03, "Choco03"},
        {BrickModel::Choco04, "Choco04"}, {BrickModel::Choco05, "Choco05"}, {BrickModel::Choco06, "Choco06"},
        {BrickModel::Brick01, "Brick01"}, {BrickModel::Brick02, "Brick02"}, {BrickModel::Brick03, "Brick03"},
        {BrickModel::Brick04, "Brick04"}, {BrickModel::Brick05, "Brick05"}, {BrickModel::Brick06, "Brick06"},
        {BrickModel::Brick07, "Brick07"}, {BrickModel::Brick08, "Brick08"}, {BrickModel::Brick09, "Brick09"},
        {BrickModel::Brick10, "Brick10"}, {BrickModel::Brick11, "Brick11"}, {BrickModel::Brick12, "Brick12"},
        {BrickModel::Brick13, "Brick13"}, {BrickModel::Brick14, "Brick14"}, {BrickModel::Brick15, "Brick15"},
        {BrickModel::Brick16, "Brick16"}, {BrickModel::Brick17, "Brick17"}, {BrickModel::Brick18, "Brick18"},
        {BrickModel::Brick19, "Brick19"}, {BrickModel::Brick20, "Brick20"}, {BrickModel::Brick21, "Brick21"},
        {BrickModel::Brick22, "Brick22"}, {BrickModel::Brick23, "Brick23"}, {BrickModel::Brick24, "Brick24"},
        {BrickModel::Brick25, "Brick25"}, {BrickModel::Brick26, "Brick26"}, {BrickModel::Brick27, "Brick27"},
        {BrickModel::Brick28, "Brick28"}, {BrickModel::Brick29, "Brick29"}, {BrickModel::Brick30, "Brick30"},
    })

}  // namespace vt
