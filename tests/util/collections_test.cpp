// Random picks, shuffles and fills over the seeded global generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <set>

#include "platform/core/Random.h"
#include "util/CollectionsExtensions.h"

namespace vt {
namespace {

// Tries the random helpers on small containers, seeding the global generator before the first pick
// so that a run can be repeated. Picks share that generator, so adding or moving one changes those
// after it. Results gathered in a set show range and coverage at once.
TEST(CollectionsExtensions, RandomPicksStayInRange) {
  Random::Seed(7);
  std::vector<int> table = {10, 20, 30, 40, 50};
  std::set<int> seen, limited;
  for (int i = 0; i < 500; ++i) {
    seen.insert(CollectionsExtensions::RandomElement(table));
    limited.insert(CollectionsExtensions::RandomElementLimited(table, 2));
  }
  EXPECT_EQ(seen, (std::set<int>{10, 20, 30, 40, 50}));
  EXPECT_EQ(limited, (std::set<int>{10, 20}));
  std::list<char> letters = {'a', 'b', 'c'};
  std::set<char> picked;
  for (int i = 0; i < 200; ++i) picked.insert(CollectionsExtensions::RandomElementOf(letters));
  EXPECT_EQ(picked, (std::set<char>{'a', 'b', 'c'}));
}

TEST(CollectionsExtensions, RandomOtherElementNeverRepeatsTheExcludedOne) {
  Random::Seed(11);
  std::vector<int> two = {5, 6};
  for (int i = 0; i < 20; ++i) {
    // An index, passed in and out: 0 rules out the 5, and the call leaves the index of the 6 it
    // picked. It is reset on each pass.
    int excluded = 0;
    EXPECT_EQ(CollectionsExtensions::RandomOtherElement(two, excluded), 6);
    EXPECT_EQ(excluded, 1);
  }
  std::vector<int> one = {9};
  int excluded = 0;
  // With a single element there is no other to pick, so the excluded one comes back.
  EXPECT_EQ(CollectionsExtensions::RandomOtherElement(one, excluded), 9);
  EXPECT_EQ(excluded, 0);
  std::vector<int> many = {0, 1, 2, 3};
  int last = 2;
  for (int i = 0; i < 100; ++i) {
    int before = last;
    int got = CollectionsExtensions::RandomOtherElement(many, last);
    EXPECT_NE(got, before);
    // The values equal their indices here, so the result can be compared with the updated index.
    EXPECT_EQ(got, last);
  }
}

TEST(CollectionsExtensions, ShuffleIsAPermutationAndFollowsTheSeed) {
  std::vector<int> a(20), b;
  for (int i = 0; i < 20; ++i) a[i] = i;
  b = a;
  Random::Seed(3);
  std::vector<int>& same = CollectionsExtensions::Shuffle(a);
  EXPECT_EQ(&same, &a);
  // Seeding again replays the same numbers; b still has the starting order, so it must end up like
  // a.
  Random::Seed(3);
  CollectionsExtensions::Shuffle(b);
  EXPECT_EQ(a, b);
  std::vector<int> sorted = a;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 20; ++i) EXPECT_EQ(sorted[i], i);
  std::vector<int> empty;
  EXPECT_TRUE(CollectionsExtensions::Shuffle(empty).empty());
  std::vector<int> filled(4, 1);
  CollectionsExtensions::FillWith(filled, 7);
  EXPECT_EQ(filled, (std::vector<int>(4, 7)));
}

}  // namespace
}  // namespace vt
