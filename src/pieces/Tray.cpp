// The tray and its slot groups.
#include "pieces/Tray.h"

#include "pieces/OneTray.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"

namespace vt {

void Tray::ReadFields(FieldReader& fields) {
  fields.Read("One", One);
  fields.Read("Two", Two);
  fields.Read("Three", Three);
}

}  // namespace vt
