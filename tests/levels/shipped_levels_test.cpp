// Every shipped level through the level tool's own check: sound, solvable within its ThreeStars, and
// the list as a whole rising from a single 1x1 piece to 3x3 boxes that need turns and overwrites.
#include <gtest/gtest.h>

#include <set>

#include "flow/LevelSO.h"
#include "levels/BrickLooks.h"
#include "levels/LevelAudit.h"
#include "platform/resources/Resources.h"

namespace vt::model {
namespace {

class ShippedLevels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    audit_ = new LevelAudit(VANTREL_DATA_DIR);
    audit_->CheckAll(false);
  }
  static void TearDownTestSuite() {
    delete audit_;
    audit_ = nullptr;
  }
  // The listed levels, in play order.
  static std::vector<const LevelResult*> Played() {
    std::vector<const LevelResult*> out;
    for (const LevelResult& l : audit_->Levels())
      if (l.playIndex >= 0) out.push_back(&l);
    return out;
  }
  static inline LevelAudit* audit_ = nullptr;
};

TEST_F(ShippedLevels, EveryDocumentIsSound) {
  for (const Finding& f : audit_->Findings())
    EXPECT_NE(f.severity, Finding::Severity::Error) << f.where << ": " << f.text;
  EXPECT_TRUE(audit_->Sound());
  EXPECT_EQ(Played().size(), audit_->Levels().size()) << "every level document is in the list";
}

// With the symbols on, a level can be played from its symbols alone.
TEST_F(ShippedLevels, TheModelsOfEachLevelCarryDistinctSymbols) {
  Resources shipped(VANTREL_DATA_DIR);  // the audit's folder, read here for the materials
  for (const LevelResult& l : audit_->Levels()) {
    ASSERT_NE(l.definition, nullptr) << l.name;
    std::set<std::string> symbols;
    std::vector<const Template*> bricks = BricksOf(*l.definition);
    for (const Template* brick : bricks) {
      BrickLook look = LookOf(*brick, shipped);
      EXPECT_FALSE(look.symbol.empty()) << l.name << ": " << look.brick << " carries no symbol";
      symbols.insert(look.symbol);
    }
    EXPECT_EQ(symbols.size(), bricks.size()) << l.name << ": two of its models share a symbol";
  }
}

TEST_F(ShippedLevels, EachIsSolvableWithinItsThreeStarsWithRoomForMistakes) {
  auto played = Played();
  ASSERT_GE(played.size(), 60u);
  for (const LevelResult* l : played) {
    ASSERT_NE(l->definition, nullptr) << l->name;
    ASSERT_TRUE(l->solution) << l->name;
    const int shortest = static_cast<int>(l->solution->size());
    EXPECT_GE(shortest, 1) << l->name;
    EXPECT_LE(shortest, l->definition->ThreeStars) << l->name;
    EXPECT_GE(l->definition->TwoStars, l->definition->ThreeStars + 1) << l->name;
    Board b = l->model.start;  // the solution really makes the box match
    for (const Placement& p : *l->solution) b = Apply(b, l->model.pieces[p.piece], p);
    EXPECT_TRUE(Solved(b, l->model.target)) << l->name;
  }
}

TEST_F(ShippedLevels, TheListRisesFromOnePieceToFullBoxesWithTurnsAndOverwrites) {
  auto played = Played();
  ASSERT_GE(played.size(), 60u);
  const LevelResult& first = *played.front();
  EXPECT_EQ(first.model.target.Size(), 1);
  EXPECT_EQ(first.model.pieces.size(), 1u);
  EXPECT_EQ(played[2]->turns, 1) << "the third level teaches the tap that turns";

  // The last third: 3x3 boxes, most needing turns and covering bricks again, and longer than the start.
  size_t third = played.size() / 3, withTurns = 0, withOverwrites = 0, longest = 0;
  for (size_t k = played.size() - third; k < played.size(); ++k) {
    const LevelResult& l = *played[k];
    EXPECT_EQ(l.model.target.Size(), 9) << l.name;
    withTurns += l.turns > 0;
    withOverwrites += l.overwrites > 0;
    longest = std::max(longest, l.solution->size());
  }
  EXPECT_GE(withTurns * 4, third * 3);
  EXPECT_GE(withOverwrites * 4, third * 3);
  EXPECT_GE(longest, 5u);
  // The mean length of the last third is well above that of the first third.
  auto mean = [&](size_t from, size_t to) {
    double sum = 0;
    for (size_t k = from; k < to; ++k) sum += static_cast<double>(played[k]->solution->size());
    return sum / static_cast<double>(to - from);
  };
  EXPECT_GT(mean(played.size() - third, played.size()), mean(0, third) + 1.5);
}

TEST_F(ShippedLevels, TheLaterHalfRepeatsAndEveryBrickModelShows) {
  const int n = static_cast<int>(Played().size());
  EXPECT_GE(audit_->RepeatStart(), n / 3);
  EXPECT_LE(audit_->RepeatStart(), n / 2);
  std::set<int> models;
  for (const LevelResult* l : Played())
    for (int k = 0; k < l->model.target.Size(); ++k) models.insert(l->model.target.cells[k]);
  EXPECT_EQ(models.size(), 42u) << "the levels show every chocolate and candy";
}

}  // namespace
}  // namespace vt::model
