// Particle bursts: what lives when, determinism by seed, stopping the emission, and mesh renderer data.
#include <gtest/gtest.h>

#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/resources/Material.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/runtime/Runtime.h"
#include "resources_fixture.h"

namespace vt {
namespace {

// Runs particle systems inside a real Runtime at a fixed 60 frames per second and compares the
// live particles with values worked out from count, rate, lifetime, speed and gravity. The fixture
// sets a system up on an inactive object and then activates it, which starts it playing; after
// that the tests only advance time and look. The last test loads a mesh renderer from JSON files
// in a temporary folder and swaps its materials.
constexpr double kFrame = 1.0 / 60;

struct ParticleTest : ::testing::Test {
  Runtime rt;
  // Needs rt, so it has to be declared after it: members are initialised in the order of
  // declaration.
  GameObject* go = rt.GetScene().CreateObject("Effect");
  ParticleSystem* ps = nullptr;
  void Make(void (*setup)(ParticleSystem&)) {
    // Kept inactive while the component is added and set up; otherwise it could start playing
    // before its count and seed are in place.
    go->SetActive(false);
    ps = go->AddComponent<ParticleSystem>();
    setup(*ps);
    go->SetActive(true);  // plays on enable
  }
  void Seconds(double s) {
    // Whole frames only. The 0.5 rounds to the nearest count: 0.25 s gives 15 frames even if the
    // division lands just under 15.
    for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) rt.Step(kFrame);
  }
};

TEST_F(ParticleTest, ABurstLivesItsLifetimeFallsAndFades) {
  go->GetTransform().SetPosition({2, 1, 0});
  Make([](ParticleSystem& p) {
    p.count = 12;
    p.lifetime = 0.5f;
    p.speed = 0;
    p.gravity = 10;
    p.seed = 7;
  });
  ASSERT_TRUE(ps->IsPlaying());
  EXPECT_EQ(ps->Particles().size(), 12u);
  Seconds(0.25);
  auto mid = ps->Particles();
  ASSERT_EQ(mid.size(), 12u);
  // Halfway through the 0.5 s lifetime: the fall is 0.5 * 10 * 0.25² = 0.3125, so y goes from 1 to
  // 0.6875, and alpha has dropped from 1 to 0.5.
  for (const auto& p : mid) {
    EXPECT_NEAR(p.position.y, 1 - 0.5f * 10 * 0.25f * 0.25f, 1e-3f);  // no speed: a straight fall
    EXPECT_NEAR(p.color.w, 0.5f, 1e-3f);
  }
  EXPECT_TRUE(ps->IsAlive());
  // Brings the age to the full 0.5 s, at which the particles are already gone.
  Seconds(0.25);
  EXPECT_TRUE(ps->Particles().empty());
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticlesAndAnotherSeedOthers) {
  Make([](ParticleSystem& p) {
    p.count = 5;
    p.speed = 2;
    p.radius = 0.3f;
    p.seed = 42;
  });
  Seconds(0.2);
  auto a = ps->Particles();
  // Play starts over from the same seed, so after the same 0.2 s the positions must be exactly
  // equal, not just near.
  ps->Play();
  Seconds(0.2);
  auto b = ps->Particles();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
  // Directions differ between particles, and every particle keeps its speed.
  EXPECT_NE(a[0].position, a[1].position);
  // The farthest a particle can be: start radius 0.3 plus 2 units per second for 0.2 s, 0.7 in
  // total with a small tolerance.
  for (const auto& p : a) EXPECT_LE(Distance(p.position, {0, 0, 0}), 0.3f + 2 * 0.2f + 1e-3f);
  // A new seed takes effect with the next Play.
  ps->seed = 43;
  ps->Play();
  Seconds(0.2);
  EXPECT_NE(ps->Particles()[0].position, a[0].position);
}

TEST_F(ParticleTest, StoppingEndsTheEmissionButEmittedParticlesLiveOn) {
  Make([](ParticleSystem& p) {
    // No burst, so the particles come from the rate alone.
    p.count = 0;
    p.rateOverTime = 10;
    p.lifetime = 1;
    p.seed = 3;
  });
  // 0.55 s at 10 per second is 5.5, of which 5 whole particles are out. Ending between two
  // emissions keeps the count clear of rounding.
  Seconds(0.55);
  EXPECT_EQ(ps->Particles().size(), 5u);
  Seconds(1.0);  // a steady state: those of the last second
  EXPECT_EQ(ps->Particles().size(), 10u);
  EXPECT_TRUE(ps->IsAlive());
  ps->Stop();
  EXPECT_FALSE(ps->IsEmitting());
  // Emission stopped at 1.55 s. Now, at 2.05 s, only particles born after 1.05 s are younger than
  // their 1 s lifetime: those of 1.1 to 1.5 s, five in number.
  Seconds(0.5);
  EXPECT_EQ(ps->Particles().size(), 5u);
  EXPECT_TRUE(ps->IsAlive());
  // At 2.65 s even the one born at 1.5 s has expired, and with no emission the system is no longer
  // alive.
  Seconds(0.6);
  EXPECT_TRUE(ps->Particles().empty());
  EXPECT_FALSE(ps->IsAlive());
  ps->Play();
  EXPECT_TRUE(ps->IsEmitting());
}

TEST(MeshRendererTest, ReadsItsMeshAndMaterialsAndSwapsThem) {
  // Declared first, so the folder outlives the Resources that read from it.
  restest::TempFolder data;
  Runtime rt;
  Resources res(data.Path());
  data.Write("materials/red.json", R"({"kind": "paper", "color": [1, 0, 0]})");
  data.Write("materials/blue.json", R"({"kind": "paper", "color": [0, 0, 1]})");
  data.Write("templates/tile.json", R"({"name": "Tile", "components": [{"type": "MeshRenderer",
    "mesh": "tile", "materials": ["red", "blue"]}]})");
  GameObject* go = Instantiate(res.GetTemplate("tile"));
  auto* mr = go->GetComponent<MeshRenderer>();
  ASSERT_NE(mr, nullptr);
  EXPECT_EQ(mr->mesh, "tile");
  ASSERT_EQ(mr->Materials().size(), 2u);
  // GetMaterial gives the first of the list, here red out of red and blue.
  EXPECT_EQ(mr->GetMaterial()->name, "red");
  mr->SetMaterials({&res.GetMaterial("blue")});
  // Compares addresses: asking for "blue" again must return the same object and not a second copy.
  EXPECT_EQ(mr->GetMaterial(), &res.GetMaterial("blue"));
  EXPECT_TRUE(mr->Visible());
  mr->SetEnabled(false);
  EXPECT_FALSE(mr->Visible());
}

}  // namespace
}  // namespace vt
