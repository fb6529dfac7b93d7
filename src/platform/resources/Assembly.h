// Builds object entries into a scene dormant, then reads every component's fields: the shared core of
// instancing a template and loading a scene document.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources/ObjectEntry.h"
#include "platform/scene/Object.h"

namespace vt {

class Component;
class GameObject;
class Resources;
class Scene;
class Template;
class Transform;

class Assembly {
 public:
  // Instances of templates that hold instances, and so on, at most this deep.
  static constexpr size_t kMaxTemplateNesting = 32;

  using Resolver = std::function<GameObject*(std::string_view path)>;

  Assembly(Scene& scene, Resources& resources) : scene_(scene), resources_(resources) {}
  // Destroys what was built unless Release was called (a failed build leaves nothing behind).
  ~Assembly();
  Assembly(const Assembly&) = delete;
  Assembly& operator=(const Assembly&) = delete;

  // Builds a template's hierarchy under parent; references resolve from its root.
  GameObject* BuildTemplate(const Template& tmpl, Transform* parent);
  // Builds one entry of file under parent; its references resolve through resolver.
  GameObject* BuildEntry(const ObjectEntry& entry, const std::string& file, Transform* parent,
                         std::shared_ptr<Resolver> resolver);
  // Reads the fields of every component built, in the order they were created.
  void ReadAllFields();
  // Keeps what was built.
  void Release() { released_ = true; }

  // The object at path below root ("" or "." is root itself), or nullptr.
  static GameObject* FindBelow(GameObject& root, std::string_view path);

 private:
  struct FieldsRead {
    Ref<Component> component;
    const nlohmann::json* fields;
    std::string file, place;
    std::shared_ptr<Resolver> resolver;
    bool isOverride;
  };

  GameObject* BuildInstance(const ObjectEntry& entry, const std::string& file, Transform* parent,
                            std::shared_ptr<Resolver> resolver);

  Scene& scene_;
  Resources& resources_;
  std::vector<Ref<GameObject>> built_;  // every object built, in creation order
  std::vector<FieldsRead> reads_;
  std::vector<std::string> building_;  // templates being built, outermost first (to refuse cycles)
  bool released_ = false;
};

}  // namespace vt
