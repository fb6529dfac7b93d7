// The screen's setup, open and close sequences, with the trace records of each step.
#include "interface/GUIScreen.h"

#include <nlohmann/json.hpp>

#include "flow/Message.h"
#include "platform/events/EventBus.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/resources/FieldReaderTemplates.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/Trace.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTweens.h"

namespace vt {

namespace {

void TraceScreen(const char* action, GUIScreenType type) {
  // The test spares building the record when tracing is off.
  if (Trace::Enabled()) Trace::Emit("screen", {{"action", action}, {"type", ToString(type)}});
}

}  // namespace

void GUIScreen::ReadFields(FieldReader& fields) {
  fields.Read("GUIScreenType", GUIScreenType);
  fields.Read("SortOrder", SortOrder);
  fields.Read("ShowAnimTime", ShowAnimTime);
  fields.Read("CloseAnimTime", CloseAnimTime);
  fields.Read("LockInputWhileOpen", LockInputWhileOpen);
  fields.Read("ScreenIsInteractable", ScreenIsInteractable);
  PreOpenEvent.Read(fields, "PreOpenEvent");
  PostOpenEvent.Read(fields, "PostOpenEvent");
  PreCloseEvent.Read(fields, "PreCloseEvent");
  PostCloseEvent.Read(fields, "PostCloseEvent");
  // The list repeats the names read above, so a field added there has to be added here as well.
  ScreenHook::RefuseUnknownFields(
      fields, {"GUIScreenType", "SortOrder", "ShowAnimTime", "CloseAnimTime", "LockInputWhileOpen",
               "ScreenIsInteractable", "PreOpenEvent", "PostOpenEvent", "PreCloseEvent", "PostCloseEvent"});
}

void GUIScreen::DumpFields(nlohmann::json& out) const {
  out["kind"] = GUIScreenType;
  // Before SetupPopup has run viewCG is empty, so the group is looked up on the object. A screen
  // without a group is reported as fully opaque and interactable.
  const CanvasGroup* group = viewCG ? viewCG.get() : Owner().GetComponent<CanvasGroup>();
  out["opacity"] = group ? group->Alpha() : 1.0f;
  out["interactable"] = group ? group->interactable : true;
}

// The canvas may sit on a child, but the group is taken from the screen's own object. With a
// group, the screen is left transparent and deaf to input until OpenPopup.
void GUIScreen::SetupPopup() {
  canvas = Ref<Canvas>(Owner().GetComponentInChildren<Canvas>());
  if (Canvas* c = canvas.get()) c->sortingOrder = SortOrder;
  viewCG = Ref<CanvasGroup>(Owner().GetComponent<CanvasGroup>());
  if (CanvasGroup* g = viewCG.get()) {
    g->SetAlpha(0);
    g->interactable = false;
    g->blocksRaycasts = false;
  }
}

void GUIScreen::OpenPopup() {
  OnPreShow();
  CanvasGroup* g = viewCG.get();
  if (!g) return;  // not set up: there is nothing to fade
  // Input is enabled before the fade starts, so buttons already respond while the screen is
  // appearing.
  if (ScreenIsInteractable) {
    g->interactable = true;
    g->blocksRaycasts = true;
  }
  // The fade can outlive the screen. The callback holds a Ref and tests it, where a captured this
  // could dangle.
  Ref<GUIScreen> self(this);
  tween::Fade(*g, 1, ShowAnimTime).OnComplete([self] {
    if (GUIScreen* s = self.get()) s->OnPostShow();
  });
}

void GUIScreen::ClosePopup() {
  OnPreClose();
  CanvasGroup* g = viewCG.get();
  if (!g) return;
  // Input goes off at once, so a second tap on the fading screen cannot start another close.
  g->interactable = false;
  g->blocksRaycasts = false;
  Ref<GUIScreen> self(this);
  // The object has to live until the fade ends; OnPostClose then destroys it.
  tween::Fade(*g, 0, CloseAnimTime).OnComplete([self] {
    if (GUIScreen* s = self.get()) s->OnPostClose();
  });
}

// A delay of zero or less closes within this call, so the pre-close hooks have run when it
// returns. With 1.5 nothing happens until the timer fires.
void GUIScreen::ClosePopup(float delay) {
  if (delay <= 0) {
    ClosePopup();
    return;
  }
  Ref<GUIScreen> self(this);
  tween::DelayedCall(
      delay,
      [self] {
        // The screen may have been destroyed during the wait, in which case the call does nothing.
        if (GUIScreen* s = self.get()) s->ClosePopup();
      },
      true);
}

void GUIScreen::ForceVisibility(bool guiVisible) {
  // Only the opacity changes, at once and without hooks; a screen hidden this way keeps its input
  // settings.
  if (CanvasGroup* g = viewCG.get()) g->SetAlpha(guiVisible ? 1.0f : 0.0f);
}

// Leaves the opacity alone. In this class only OpenPopup turns input back on, and only with
// ScreenIsInteractable set.
void GUIScreen::LockInteractable() {
  if (CanvasGroup* g = viewCG.get()) {
    g->interactable = false;
    g->blocksRaycasts = false;
  }
}

void GUIScreen::OnPreShow() {
  TraceScreen("open", GUIScreenType);
  PreOpenEvent.Invoke();
  // The lock follows PreOpenEvent, so it has the last word over handlers that broadcast LockInput
  // themselves. OnPostClose sends the matching unlock, which means play input stays locked through
  // the closing fade.
  if (LockInputWhileOpen) EventBus::Global().Broadcast(Message::LockInput, true);
}

void GUIScreen::OnPostShow() { PostOpenEvent.Invoke(); }

void GUIScreen::OnPreClose() {
  TraceScreen("close", GUIScreenType);
  PreCloseEvent.Invoke();
}

void GUIScreen::OnPostClose() {
  PostCloseEvent.Invoke();
  if (LockInputWhileOpen) EventBus::Global().Broadcast(Message::LockInput, false);
  TraceScreen("destroy", GUIScreenType);
  // Destruction comes last because the steps above still use the screen's fields and its events.
  Owner().GetScene().Destroy(&Owner());
}

}  // namespace vt
