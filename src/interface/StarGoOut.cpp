// Plays the star slot's pop when its star goes out or comes back.
#include "interface/StarGoOut.h"

#include <nlohmann/json.hpp>

#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

namespace vt {

// Watches whether the star object is active and plays an effect on each change. OnEnable records
// the starting state, Update compares it with the current one every frame, and a difference starts
// PlayOut on the ghost image or PlayIn on the star itself.
void StarGoOut::ReadFields(FieldReader& fields) {
  fields.Read("star", star);
  fields.Read("ghost", ghost);
  fields.Read("time", time);
  fields.Read("grow", grow);
  if (!(time > 0)) fields.Fail("time", "a number of seconds above 0");
}

void StarGoOut::DumpFields(nlohmann::json&) const {}

void StarGoOut::OnEnable() {
  // Taking the present state as the starting point keeps a star that is already out from popping
  // when the slot is enabled.
  wasLit_ = star && star->ActiveSelf();
  if (ghost) ghost->Owner().SetActive(false);
}

void StarGoOut::Update() {
  bool lit = star && star->ActiveSelf();
  if (wasLit_ && !lit) PlayOut();
  if (!wasLit_ && lit) PlayIn();
  wasLit_ = lit;
}

void StarGoOut::PlayOut() {
  Image* image = ghost.get();
  if (!image) return;
  GameObject& go = image->Owner();
  tween::Kill(go);
  tween::Kill(*image);
  go.SetActive(true);
  // The last run left the ghost enlarged and transparent, so scale and alpha are put back before
  // the new one starts.
  go.GetTransform().SetLocalScale({1, 1, 1});
  Vec4 color = image->Color();
  color.w = 1;
  image->SetColor(color);
  // A quick swell, then the slow fade while it keeps growing.
  tween::Scale(go.GetTransform(), grow, time).SetEase(Ease::OutBack);
  Ref<Image> keep(image);
  // The eased fade starts slowly: with time at 0.45, alpha is still 0.75 after 0.225 seconds.
  tween::Value(*image, 1, 0, time,
               [keep](float a) {
                 if (Image* g = keep.get()) g->SetColor({g->Color().x, g->Color().y, g->Color().z, a});
               })
      .SetEase(Ease::InQuad)
      .OnComplete([keep] {
        if (Image* g = keep.get()) g->Owner().SetActive(false);
      });
}

void StarGoOut::PlayIn() {
  if (!star) return;
  Transform& t = star->GetTransform();
  tween::Kill(*star);
  t.SetLocalScale({0.4f, 0.4f, 0.4f});
  tween::Scale(t, 1.0f, 0.3f).SetEase(Ease::OutBack);
}

}  // namespace vt
