// Finding, reading and checking configuration documents, and the store they are kept in.
#include "flow/Configuration.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "flow/ConfigurationStore.h"
#include "platform/core/DataError.h"
#include "platform/resources/Resources.h"

namespace vt {
namespace {

// Turns the documents of the configuration folder into checked objects and keeps them in a store
// belonging to the engine context. Kinds are registered with a factory first; Load and CheckAll
// then read the type of a document, find its factory and pass both to LoadDocument, which fills
// the store. Access through ConfigurationStore::Get empties the store when the current Resources
// has changed, so pointers handed out earlier end there. The registry is a function-local static,
// so it exists as soon as the first kind registers, even during static initialisation.
std::map<std::string, Configuration::Factory, std::less<>>& Kinds() {
  static std::map<std::string, Configuration::Factory, std::less<>> kinds;
  return kinds;
}

std::string DocumentPath(const std::string& name) {
  return std::string(Configuration::kFolder) + "/" + name + ".json";
}

// The kind a configuration document declares; DataError when it declares none.
std::string KindOf(Resources& resources, const std::string& name) {
  std::string relative = DocumentPath(name);
  const nlohmann::json& doc = resources.LoadJson(relative);
  std::string file = resources.Path(relative);
  if (!doc.is_object()) throw DataError(file, "", "a configuration object {\"type\": \"<kind>\", ...}");
  auto type = doc.find("type");
  if (type == doc.end() || !type->is_string())
    throw DataError(file, "/type", "the name of a configuration kind, e.g. \"LevelsConfiguration\"");
  return type->get<std::string>();
}

// Returns the stored object when the document is loaded already, otherwise makes, fills and checks
// a new one. It enters the store only after the last check, so a document that throws leaves no
// half-read configuration behind.
Configuration* LoadDocument(Resources& resources, const std::string& name,
                            const Configuration::Factory& make) {
  ConfigurationStore& store = ConfigurationStore::Get();
  std::string relative = DocumentPath(name);
  if (auto it = store.configurations.find(relative); it != store.configurations.end())
    return it->second.get();

  std::string file = resources.Path(relative);
  std::unique_ptr<Configuration> config = make();
  // Set before ReadFields, so that File() already answers while the fields are read.
  ConfigurationStore::SetFile(*config, file);
  FieldReader fields(resources.LoadJson(relative), file, "", resources, nullptr);
  // Asking for the field counts as reading it; without this the loop below would refuse "type" as
  // unknown.
  fields.Has("type");
  config->ReadFields(fields);
  for (const std::string& unknown : fields.UnreadFields())
    fields.Fail(unknown, "a field of " + std::string(config->TypeName()) + " (this one is unknown)");
  // Reading may have loaded definitions, never this document again, so the slot is still free.
  Configuration* out = config.get();
  ConfigurationStore::Get().configurations.emplace(relative, std::move(config));
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The store

ConfigurationStore& ConfigurationStore::Get() {
  ConfigurationStore& store = Instance();
  // Configurations hold templates and materials of the Resources they were read through.
  uint64_t current = Resources::Exists() ? Resources::Current().Generation() : 0;
  // Clear works through Instance, not Get, so this does not call itself again.
  if (current != store.generation_) {
    Clear();
    store.generation_ = current;
  }
  return store;
}

ConfigurationStore& ConfigurationStore::Instance() {
  return EngineContext::Current().Part<ConfigurationStore>();
}

void ConfigurationStore::Clear() {
  ConfigurationStore& store = Instance();
  // Configurations refer to definitions, so they go first.
  store.configurations.clear();
  // Levels point at pieces, so they go before them.
  store.levels.clear();
  store.pieces.clear();
  store.themes.clear();
  store.brickModels.clear();
}

// ---------------------------------------------------------------------------------------------------
// Loading

void Configuration::RegisterKind(std::string_view typeName, Factory factory) {
  // Registering a name again replaces its factory.
  Kinds()[std::string(typeName)] = std::move(factory);
}

std::vector<std::string> Configuration::KindNames() {
  std::vector<std::string> names;
  for (auto& [name, factory] : Kinds()) names.push_back(name);
  return names;
}

Configuration* Configuration::Load(std::string_view typeName) {
  if (!Resources::Exists()) return nullptr;
  auto kind = Kinds().find(typeName);
  if (kind == Kinds().end()) return nullptr;
  Resources& resources = Resources::Current();
  Configuration* first = nullptr;
  ConfigurationStore& store = ConfigurationStore::Get();
  // The loop goes on after the first match, so a later broken document of this kind still throws.
  // KindOf also throws for a document of any kind that lacks a valid type.
  for (const std::string& name : resources.ListDocuments(kFolder)) {
    // A document loaded already tells its kind without being read again.
    auto loaded = store.configurations.find(DocumentPath(name));
    std::string kindOf = loaded != store.configurations.end() ? std::string(loaded->second->TypeName())
                                                              : KindOf(resources, name);
    if (kindOf != typeName) continue;
    Configuration* c = LoadDocument(resources, name, kind->second);
    if (!first) first = c;
  }
  return first;
}

std::string Configuration::LoadAsyncPath(std::string_view typeName) {
  std::string name(typeName);
  // 13 is the length of "Configuration": in "LevelsConfiguration" it is found at 6, and erasing it
  // leaves "Levels". A name without it stays whole.
  if (size_t at = name.find("Configuration"); at != std::string::npos) name.erase(at, 13);
  return std::string(kFolder) + "/" + name;
}

void Configuration::CheckAll() {
  if (!Resources::Exists()) return;
  Resources& resources = Resources::Current();
  std::map<std::string, int, std::less<>> found;
  for (const std::string& name : resources.ListDocuments(kFolder)) {
    std::string kind = KindOf(resources, name);
    auto it = Kinds().find(kind);
    if (it == Kinds().end()) {
      std::string known;
      for (const std::string& k : KindNames()) known += (known.empty() ? "" : ", ") + k;
      throw DataError(resources.Path(DocumentPath(name)), "/type",
                      "one of the configuration kinds: " + known);
    }
    LoadDocument(resources, name, it->second);
    // Only presence is tested afterwards, so two documents of one kind are accepted.
    ++found[kind];
  }
  for (const std::string& kind : KindNames())
    if (!found.contains(kind))
      throw DataError(resources.Path(kFolder), "",
                      "a document of the configuration kind " + kind + " (" + std::string(kFolder) + "/" +
                          kind + ".json)");
}

void Configuration::UnloadAll() { ConfigurationStore::Clear(); }

// The reference is not needed; the call is made for the generation check inside Get.
void Configuration::DropIfDataFolderChanged() { ConfigurationStore::Get(); }

}  // namespace vt
