// Level design by random construction and the solver's verdict.
#include "LevelDesigner.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "flow/BrickSO.h"
#include "flow/CellGrid.h"
#include "flow/LevelSO.h"
#include "levels/LevelAudit.h"
#include "model/LevelModel.h"
#include "platform/resources/Resources.h"

namespace vt::levelgen {
namespace {

// Finds levels by trial: Make draws a box, pieces and lying bricks, plays random placements on the
// model board and takes the final board as the winning pattern. Accept then lets the solver judge
// the result against the tier, and a refused design is dropped for a new attempt. ModelOf builds
// authored level data and converts it with FromLevel, so designs are judged as that conversion
// reads them. It looks up brick templates in the current Resources, so an engine context with the
// data folder must be current. Draws share one generator, so adding or reordering one changes the
// levels that follow.
CellGrid GridOf(const std::vector<std::vector<int>>& rows, int width, int height) {
  CellGrid grid(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (int m = rows[y][x]; m >= 0) {
        std::string name = "bricks/" + nlohmann::json(static_cast<BrickModel>(m)).get<std::string>();
        grid.SetCell(x, y, TemplateRef{&Resources::Current().GetTemplate(name)}, static_cast<BrickModel>(m));
      }
  return grid;
}

// Covers just what defines the level, not the solver's figures. Pieces enter in their order, so
// the same pieces listed differently give another key.
std::string KeyOf(const Design& d) {
  nlohmann::json j = {d.pattern, d.placed};
  for (const Design::Piece& p : d.pieces) j.push_back({p.rows, p.rotary});
  return j.dump();
}

}  // namespace

model::Level ModelOf(const Design& design) {
  // Sized up front because level.Shapes keeps pointers into it: growing it later would leave them
  // dangling. It must also live until FromLevel has run.
  std::vector<BrickSO> pieces(design.pieces.size());
  LevelSO level;
  for (size_t p = 0; p < design.pieces.size(); ++p) {
    pieces[p].Rotary = design.pieces[p].rotary;
    pieces[p].Shape = GridOf(design.pieces[p].rows, design.pieces[p].width, design.pieces[p].height);
    level.Shapes.push_back(&pieces[p]);
  }
  level.WinningPattern = GridOf(design.pattern, design.width, design.height);
  level.PlacedBricks = GridOf(design.placed, design.width, design.height);
  return model::FromLevel(level);
}

int LevelDesigner::Range(int lo, int hi) {
  // Both ends are included: Range(2, 4) adds a remainder of 0 to 2 to 2. hi must not be below lo,
  // since hi = lo - 1 would divide by zero.
  return lo + static_cast<int>(random_() % static_cast<uint32_t>(hi - lo + 1));
}

// A connected shape grown cell by cell inside 3 x 3, cut to its bounding box.
Design::Piece LevelDesigner::RandomPiece(const Tier& tier, const std::vector<int>& colours) {
  int cells = Range(tier.minCells, tier.maxCells);
  std::vector<std::pair<int, int>> shape{{Range(0, 2), Range(0, 2)}};
  // Steps that leave the 3 x 3 area or hit a taken cell are simply drawn again. The loop ends only
  // if cells is at most 9, the size of that area.
  while (static_cast<int>(shape.size()) < cells) {
    auto [x, y] = shape[Range(0, static_cast<int>(shape.size()) - 1)];
    static constexpr int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
    int d = Range(0, 3);
    std::pair<int, int> next{x + dx[d], y + dy[d]};
    if (next.first < 0 || next.first > 2 || next.second < 0 || next.second > 2) continue;
    if (std::find(shape.begin(), shape.end(), next) == shape.end()) shape.push_back(next);
  }
  // The limits start reversed, so the first cell replaces them.
  int minX = 3, minY = 3, maxX = 0, maxY = 0;
  for (auto [x, y] : shape)
    minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
  Design::Piece piece;
  // Cells (1,0), (1,1), (2,1) give a width and height of 2 and the rows {main, -1}, {main, main}.
  piece.width = maxX - minX + 1;
  piece.height = maxY - minY + 1;
  piece.rows.assign(piece.height, std::vector<int>(piece.width, -1));
  int main = colours[Range(0, static_cast<int>(colours.size()) - 1)];
  int second = colours[Range(0, static_cast<int>(colours.size()) - 1)];
  // Two equal draws leave the piece in one colour. The coin is tossed only when the other
  // conditions hold, so it uses up a random number only then.
  bool mixed = tier.mixedPieces && cells > 1 && second != main && Range(0, 1) == 1;
  for (size_t k = 0; k < shape.size(); ++k)
    piece.rows[shape[k].second - minY][shape[k].first - minX] = mixed && k % 2 == 1 ? second : main;
  return piece;
}

// Fills in the design's figures as it goes, so a refused design is left partly filled and must be
// thrown away.
bool LevelDesigner::Accept(const Tier& tier, Design& design, const model::Level& level) {
  auto solution = model::Solve(level, &design.boards);
  if (!solution || design.boards > tier.maxBoards) return false;
  design.shortest = static_cast<int>(solution->size());
  if (design.shortest < tier.minShortest || design.shortest > tier.maxShortest) return false;
  model::Measure(level, *solution, design.turns, design.overwrites);
  for (size_t p = 0; p < level.pieces.size(); ++p)  // no piece is a decoy
    if (std::none_of(solution->begin(), solution->end(),
                     [&](const model::Placement& m) { return m.piece == static_cast<int>(p); }))
      return false;
  if (tier.needOverwrite && design.overwrites == 0) return false;
  if (tier.needTurn) {
    if (design.turns == 0) return false;
    // The level is solved again with turning switched off. With a shortest solution of 3, an
    // unturned one of 3 refuses the level, while one of 4 or none at all lets it pass.
    model::Level fixed = level;
    for (model::PieceShape& p : fixed.pieces) p.rotary = false;
    auto unturned = model::Solve(fixed);
    if (unturned && unturned->size() <= solution->size()) return false;
  } else if (tier.maxRotary == 0 && design.turns > 0) {
    return false;
  }
  // Comes last so that only designs that passed the rest are remembered. insert reports false for
  // a repeat, which refuses it.
  return made_.insert(KeyOf(design)).second;
}

Design LevelDesigner::Make(const Tier& tier, const std::vector<BrickModel>& palette) {
  std::vector<int> colours;
  for (int c = 0; c < tier.colours && c < static_cast<int>(palette.size()); ++c)
    colours.push_back(static_cast<int>(palette[c]));
  for (int attempt = 0; attempt < 200000; ++attempt) {
    Design d;
    auto [w, h] = tier.sizes[Range(0, static_cast<int>(tier.sizes.size()) - 1)];
    d.width = w, d.height = h;
    int pieceCount = Range(tier.minPieces, tier.maxPieces);
    int rotary = std::min(pieceCount, Range(tier.minRotary, tier.maxRotary));
    for (int p = 0; p < pieceCount; ++p) {
      Design::Piece piece = RandomPiece(tier, colours);
      // Compared with the longer side, as a piece may be turned: 3 wide passes for a 2 x 3 box but
      // not for 2 x 2. Breaking leaves too few pieces, which the count below turns into a new
      // attempt.
      if (piece.width > std::max(w, h) || piece.height > std::max(w, h)) break;
      d.pieces.push_back(piece);
    }
    if (static_cast<int>(d.pieces.size()) != pieceCount) continue;
    // Turning a single brick changes nothing, so larger pieces turn first.
    std::stable_sort(d.pieces.begin(), d.pieces.end(), [](const Design::Piece& a, const Design::Piece& b) {
      return a.width * a.height > b.width * b.height;
    });
    // Pieces of one cell are never marked, so fewer may turn than were drawn.
    for (int p = 0; p < rotary; ++p) d.pieces[p].rotary = d.pieces[p].width * d.pieces[p].height > 1;
    std::shuffle(d.pieces.begin(), d.pieces.end(), random_);

    d.placed.assign(h, std::vector<int>(w, -1));
    // At most w * h - 1 bricks, so at least one cell stays empty. The same cell can be drawn
    // twice, which leaves fewer bricks than n.
    for (int n = Range(tier.minPlaced, std::min(tier.maxPlaced, w * h - 1)); n > 0; --n)
      d.placed[Range(0, h - 1)][Range(0, w - 1)] = colours[Range(0, static_cast<int>(colours.size()) - 1)];
    d.pattern = d.placed;
    model::Level level = ModelOf(d);

    // A random play of a few placements gives the pattern; the solver then says how short it can be.
    model::Board board = level.start;
    // One placement more than the longest allowed solution, since the solver may find a shorter
    // way to the same board.
    int steps = Range(tier.minShortest, tier.maxShortest + 1);
    for (int s = 0; s < steps; ++s) {
      int p = Range(0, pieceCount - 1);
      auto legal = model::LegalPlacements(board, level.pieces[p], p);
      if (legal.empty()) break;
      board = model::Apply(board, level.pieces[p], legal[Range(0, static_cast<int>(legal.size()) - 1)]);
    }
    bool full = true;
    for (int k = 0; k < board.Size(); ++k) full &= board.cells[k] != model::kEmpty;
    if (!full) continue;
    // The board counts rows from the bottom and the authored grid from the top: with h = 3, j = 0
    // goes to row 2.
    for (int i = 0; i < w; ++i)
      for (int j = 0; j < h; ++j) d.pattern[h - 1 - j][i] = board.At(i, j);
    level = ModelOf(d);
    // Guards that flip: if it and FromLevel ever disagree on the row order, designing stops here
    // rather than yielding wrong patterns.
    if (!(level.target == board))
      throw std::logic_error("the pattern does not read back as the board it was made from");
    if (Accept(tier, d, level)) return d;
  }
  throw std::runtime_error("no level found for a tier; loosen it");
}

}  // namespace vt::levelgen
