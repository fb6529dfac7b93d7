// Test helpers for the resources and storage tests: a scratch folder of documents, and test components.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/math/AnimationCurve.h"
#include "platform/resources/FieldReader.h"
#include "platform/resources/FieldReaderTemplates.h"
#include "platform/resources/Material.h"
#include "platform/scene/Component.h"

namespace vt {
class Resources;
}

namespace vt::restest {

// A fresh folder under the system's temporary folder, removed with its content at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }
  // Writes text to relative (folders made as needed).
  void Write(const std::string& relative, const std::string& text) const;
  std::string Read(const std::string& relative) const;
  std::vector<std::string> Files() const;  // relative names of every file, sorted

 private:
  std::string path_;
};

// Lifecycle notes go to Journal() as "<label>.<step>"; "fields" when its fields are read.
class ResProbe : public Component {
  VT_COMPONENT(ResProbe)
 public:
  static std::vector<std::string>& Journal();
  std::string label;
  void ReadFields(FieldReader& f) override {
    f.Read("label", label);
    Journal().push_back(label + ".fields");
  }
  void OnCreate() override { Journal().push_back(label + ".create"); }
  void OnEnable() override { Journal().push_back(label + ".enable"); }
  void OnStart() override { Journal().push_back(label + ".start"); }
};

// References to objects and components of the same document.
class ResLinks : public Component {
  VT_COMPONENT(ResLinks)
 public:
  Ref<GameObject> target;
  Ref<ResProbe> probe;
  std::vector<Ref<GameObject>> many;
  TemplateRef spawn;
  bool targetSetAtCreate = false;
  void ReadFields(FieldReader& f) override {
    f.Read("target", target);
    f.Read("probe", probe);
    f.Read("many", many);
    f.Read("spawn", spawn);
  }
  void OnCreate() override { targetSetAtCreate = static_cast<bool>(target); }
};

enum class Flavour { Plain, Mint, Cocoa };
NLOHMANN_JSON_SERIALIZE_ENUM(Flavour,
                             {{Flavour::Plain, "Plain"}, {Flavour::Mint, "Mint"}, {Flavour::Cocoa, "Cocoa"}})

// One field of every kind the reader knows.
class ResFields : public Component {
  VT_COMPONENT(ResFields)
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string text;
  Vec2 size;
  Vec3 offset;
  Vec4 tint;
  Vec4 color{1, 1, 1, 1};
  Quat turn;
  AnimationCurve curve;
  Flavour flavour = Flavour::Plain;
  std::vector<int> counts;
  const Material* material = nullptr;
  std::vector<const Material*> materials;
  int needed = 0;
  void ReadFields(FieldReader& f) override {
    f.Read("flag", flag);
    f.Read("count", count);
    f.Read("speed", speed);
    f.Read("text", text);
    f.Read("size", size);
    f.Read("offset", offset);
    f.Read("tint", tint);
    f.ReadColor("color", color);
    f.Read("turn", turn);
    f.Read("curve", curve);
    f.Read("flavour", flavour);
    f.Read("counts", counts);
    f.Read("material", material);
    f.Read("materials", materials);
    f.Require("needed", needed);
  }
};

// Adds members of its own to the scene dump ("tag" collides with the entry's own).
class ResDump : public Component {
  VT_COMPONENT(ResDump)
 public:
  int index = 0;
  void ReadFields(FieldReader& f) override { f.Read("index", index); }
  void DumpFields(nlohmann::json& out) const override;
};

// A component list that a template must refuse, and the JSON place its message must name.
struct RefusedComponents {
  const char* components;
  const char* place;
};
// Writes one template per case into data and checks that instantiating it throws a DataError naming
// the case's place.
void ExpectComponentsRefused(const TempFolder& data, Resources& res,
                             const std::vector<RefusedComponents>& cases);

}  // namespace vt::restest
