// The main of every test program: the game's types registered once, and a fresh engine context for each test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "flow/GameComponents.h"
#include "support/TestEngine.h"

namespace {

// Each test starts from a clean engine (no data folder, recording services, default random seed) that no
// other test saw, made before its fixture and torn down after it.
class FreshEngine : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    engine_ = std::make_unique<vt::test::TestEngine>();
  }
  void OnTestEnd(const ::testing::TestInfo&) override { engine_.reset(); }

  std::unique_ptr<vt::test::TestEngine> engine_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  vt::RegisterGameComponents();
  // Suite-wide fixtures (SetUpTestSuite) run in this one.
  vt::test::TestEngine program;
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshEngine);
  return RUN_ALL_TESTS();
}
