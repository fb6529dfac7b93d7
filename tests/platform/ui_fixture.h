// Test helpers for the interface tests: a runtime at a chosen screen size and quick rectangle builders.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/InputState.h"
#include "platform/math/Rect.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace vt::uitest {

// Gives the interface tests a live runtime, builders for canvases and rectangles, and pointer
// input. The canvas builder applies the layout at once, so a test need not step a frame first; the
// pointer helpers write the input state and then step one frame, in which the press or release is
// handled. The comparison helpers report both values when they differ by more than the tolerance.
constexpr double kFrame = 1.0 / 60;

struct UiTest : ::testing::Test {
  // Declared first, since scene refers into it and derived fixtures build objects in their member
  // initialisers.
  Runtime rt;
  Scene& scene = rt.GetScene();

  void SetScreen(int w, int h) {
    rt.Screen().width = w;
    rt.Screen().height = h;
    // Resets the safe area to the full screen, so a test with a notch must set its own after this
    // call.
    rt.Screen().safeArea = Rect(0, 0, float(w), float(h));
  }
  Canvas* MakeCanvas(const char* name, int sortingOrder = 0, Vec2 reference = {0, 0}, float match = 0) {
    GameObject* go = scene.CreateObject(name);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->referenceResolution = reference;
    canvas->matchWidthOrHeight = match;
    canvas->ApplyLayout();
    return canvas;
  }
  // A rectangle under parent with the given layout.
  RectTransform* MakeRect(const char* name, Component& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                          Vec2 anchoredPosition, Vec2 sizeDelta) {
    GameObject* go = scene.CreateObject(name, &parent.GetTransform());
    auto* r = go->AddComponent<RectTransform>();
    r->SetAnchorMin(anchorMin);
    r->SetAnchorMax(anchorMax);
    r->SetPivot(pivot);
    r->SetSizeDelta(sizeDelta);
    r->SetAnchoredPosition(anchoredPosition);
    return r;
  }
  // The position counts from the parent's centre: with {10, 10} on a 540 x 960 canvas at scale 1
  // the rectangle's centre is at (280, 490).
  RectTransform* MakeCentred(const char* name, Component& parent, Vec2 position, Vec2 size) {
    return MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Step(kFrame);
  }
  // Pointer input as a back end feeds it, each followed by one frame.
  void PointerDown(Vec2 at) {
    rt.Input().SetMousePosition(at);
    rt.Input().SetMouseButton(true);
    rt.Step(kFrame);
  }
  void PointerUp(Vec2 at) {
    rt.Input().SetMousePosition(at);
    rt.Input().SetMouseButton(false);
    rt.Step(kFrame);
  }
  // Takes two frames, one for the press and one for the release.
  void Tap(Vec2 at) {
    PointerDown(at);
    PointerUp(at);
  }
};

inline ::testing::AssertionResult NearRect(const Rect& a, const Rect& b, float tol = 1e-3f) {
  // The limits are inclusive, and a NaN in either rectangle fails because its comparisons are
  // false.
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.width - b.width) <= tol &&
      std::fabs(a.height - b.height) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << a.x << ", " << a.y << ", " << a.width << ", " << a.height << ") is not within " << tol
         << " of (" << b.x << ", " << b.y << ", " << b.width << ", " << b.height << ")";
}

inline ::testing::AssertionResult Near2(Vec2 a, Vec2 b, float tol = 1e-3f) {
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << a.x << ", " << a.y << ") is not within " << tol << " of (" << b.x << ", " << b.y << ")";
}

}  // namespace vt::uitest
