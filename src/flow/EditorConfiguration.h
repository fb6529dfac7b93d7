// Debug switches: the debug win on the R key (the counter then stays), and themed lids.
#pragma once

#include "flow/Configuration.h"

namespace vt {

class EditorConfiguration : public Configuration {
  VT_CONFIGURATION(EditorConfiguration)
 public:
  bool DebugMode = false;
  bool ChangeLidMaterials = false;

  static EditorConfiguration* Instance() { return Cached(CacheOf<EditorConfiguration>()); }
  static void Instance(EditorConfiguration* value) {
    CacheOf<EditorConfiguration>() = Ref<EditorConfiguration>(value);
  }

  void ReadFields(FieldReader& fields) override {
    fields.Read("DebugMode", DebugMode);
    fields.Read("ChangeLidMaterials", ChangeLidMaterials);
  }
};

}  // namespace vt
