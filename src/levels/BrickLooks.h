// What tells a level's brick models apart: their material's base colour, as seen in each colour vision,
// and the symbol on their top face. The level audit reports the models of a level that look alike.
#pragma once

#include <string>
#include <vector>

#include "platform/math/ColorVision.h"
#include "platform/math/Vector.h"

namespace vt {
class Resources;
class Template;
struct LevelSO;
}  // namespace vt

namespace vt::model {

// Two colours are told apart at a glance from this CIEDE2000 difference up.
inline constexpr float kClearDifference = 10;

struct BrickLook {
  std::string brick;   // the template ("bricks/Red")
  Vec3 color;          // the base colour of its material (sRGB)
  std::string symbol;  // "star", ...; empty when the brick carries none
};

// The look of a brick template: its first material's colour and the symbol of its child "Symbol" (the
// "symbol" of that child's mesh document). Throws DataError when a document it names is broken.
BrickLook LookOf(const Template& brick, Resources& resources);

// Every brick template a level uses (pattern, bricks laid in advance, pieces), each once, by name.
std::vector<const Template*> BricksOf(const LevelSO& level);

struct LookAlike {
  BrickLook a, b;
  std::vector<Vision> visions;  // those in which their colours differ by less than kClearDifference
  bool SameSymbol() const { return a.symbol == b.symbol; }
};

// The pairs of looks that are too close in some vision or carry the same symbol (or both none).
std::vector<LookAlike> LookAlikes(const std::vector<BrickLook>& looks);

}  // namespace vt::model
