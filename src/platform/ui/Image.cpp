// The image's fields.
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/resources/FieldReaderTemplates.h"

namespace vt {

// Sets, reads and dumps what an image shows. The setters return early on an equal value and
// otherwise report through CountChange, while reading relies on ReadGraphicFields to bump the
// version. A fill amount set from code is clamped, so 1.2 becomes 1, but one read from a document
// outside 0 to 1 is reported as a failure.
void Image::SetFillAmount(float amount) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount == fillAmount_) return;
  fillAmount_ = amount;
  CountChange(Seen());
}

void Image::SetSprite(std::string sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  CountChange(Seen());
}

void Image::ReadFields(FieldReader& fields) {
  ReadGraphicFields(fields);
  fields.Read("sprite", sprite_);
  fields.Read("imageType", type);
  fields.Read("fillMethod", fillMethod);
  fields.Read("fillOrigin", fillOrigin);
  fields.Read("fillClockwise", fillClockwise);
  fields.Read("preserveAspect", preserveAspect);
  float amount = fillAmount_;
  fields.Read("fillAmount", amount);
  if (amount < 0 || amount > 1) fields.Fail("fillAmount", "a share from 0 to 1");
  fillAmount_ = amount;
  // Depends on fillMethod having been read above: Radial360 accepts origins 0 to 3, while the
  // straight methods have two ends, so 2 fails for Horizontal.
  int origins = fillMethod == FillMethod::Radial360 ? 4 : 2;
  if (fillOrigin < 0 || fillOrigin >= origins)
    fields.Fail("fillOrigin", fillMethod == FillMethod::Radial360
                                  ? "0 (bottom), 1 (right), 2 (top) or 3 (left)"
                                  : "0 or 1");
}

void Image::DumpFields(nlohmann::json& out) const {
  DumpGraphicFields(out);
  out["sprite"] = sprite_;
  out["imageType"] = type;
  if (type == ImageType::Filled) out["fillAmount"] = fillAmount_;
}

}  // namespace vt
