// The text label's fields.
#include "platform/ui/Text.h"

#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/resources/FieldReaderTemplates.h"

namespace vt {

// Places a label by its alignment and handles its fields. The enum's values run in rows of three
// from the top, so MiddleRight, 5, gives x = (5 % 3) * 0.5 = 1 and, by integer division, y = 1 -
// (5 / 3) * 0.5 = 0.5. Reordering the enum would break this.
Vec2 AlignmentPoint(TextAnchor alignment) {
  int i = static_cast<int>(alignment);
  return {(i % 3) * 0.5f, 1 - (i / 3) * 0.5f};
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  CountChange(Seen());
}

void Text::ReadFields(FieldReader& fields) {
  ReadGraphicFields(fields);
  fields.Read("text", text_);
  fields.Read("fontSize", fontSize);
  fields.Read("alignment", alignment);
  fields.Read("bold", bold);
  if (fontSize <= 0) fields.Fail("fontSize", "a font size above 0");
}

void Text::DumpFields(nlohmann::json& out) const {
  DumpGraphicFields(out);
  out["text"] = text_;
}

}  // namespace vt
