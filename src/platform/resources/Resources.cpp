// Loading and caching the documents of the data folder, and the start-up checks over all of them.
#include "platform/resources/Resources.h"

#include <sys/stat.h>

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/core/DataError.h"
#include "platform/resources/Assembly.h"
#include "platform/resources/DocumentFile.h"
#include "platform/resources/FieldReader.h"
#include "platform/runtime/EngineContext.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Storage.h"

namespace vt {
namespace fs = std::filesystem;
namespace {
// Serves the documents of one data folder: JSON is loaded on first request and cached by relative
// path, and templates and materials built from it are cached by name. Templates and parsed scene
// entries keep pointers into that JSON, which limits when a document may be released. Scenes are
// not cached as objects; BuildScene parses, builds and reads them anew each time. The check
// functions send the folder's documents through these same paths, so a fault surfaces as the same
// DataError.
uint64_t g_generations = 0;  // instances made so far
}  // namespace

Resources::Resources(std::string dataFolder) : folder_(std::move(dataFolder)), generation_(++g_generations) {
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
}

Resources::~Resources() {
  // A folder that is gone is no longer read (a Using restores the one before it when it ends).
  if (EngineContext::Exists() && EngineContext::Current().resources_ == this)
    EngineContext::Current().resources_ = nullptr;
}

Resources& Resources::Current() {
  Resources* resources = EngineContext::Current().resources_;
  assert(resources && "no data folder: the engine context is made without one");
  return *resources;
}
// The context is tested first, so its Current is reached only when there is one.
bool Resources::Exists() { return EngineContext::Exists() && EngineContext::Current().resources_ != nullptr; }

std::string Resources::Path(std::string_view relative) const { return folder_ + "/" + std::string(relative); }

bool Resources::HasDocument(std::string_view relative) const {
  // Asked for every template, material and definition named: a plain stat, without a path object.
  struct stat info {};
  // A folder of that name does not count, and a failure of stat reads as absent.
  return ::stat(Path(relative).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

const nlohmann::json& Resources::LoadJson(const std::string& relativePath) {
  if (auto it = documents_.find(relativePath); it != documents_.end()) return it->second;
  std::string path = Path(relativePath);
  // Loading comes before the insertion, so a document that throws leaves no entry behind and is
  // tried again on the next request.
  return documents_.emplace(relativePath, LoadDocument(path)).first->second;
}

// Combines each file's relative path, size and content into one number. The paths leave out the
// folder, so its location has no effect. std::hash is dependable only within one run of the
// program, so digests should not be stored and compared with those of another run.
std::optional<uint64_t> Resources::DigestFolder() const {
  std::vector<std::string> files;
  std::error_code ec;
  const size_t from = folder_.size() + 1;
  for (auto it = fs::recursive_directory_iterator(folder_, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path().native().substr(from));
  if (ec) return std::nullopt;
  // Directory order is unspecified and mix depends on order, so without sorting the same files
  // could give different digests.
  std::sort(files.begin(), files.end());

  std::hash<std::string_view> hash;
  // Starts from the file count, so an empty folder yields 0, which is distinct from the nullopt of
  // a failure.
  uint64_t digest = files.size();
  auto mix = [&digest](uint64_t value) {
    digest ^= value + 0x9e3779b97f4a7c15ull + (digest << 6) + (digest >> 2);
  };
  for (const std::string& relative : files) {
    std::optional<std::string> bytes = Storage::ReadFileAt(Path(relative));
    if (!bytes) return std::nullopt;
    mix(hash(relative));
    mix(bytes->size());
    mix(hash(*bytes));
  }
  return digest;
}

// References from LoadJson to the dropped documents end here. keepFolders are given without a
// trailing '/': "scenes" keeps "scenes/Main.json" but not "scenes2/Main.json". Materials need no
// such care, since they hold copies of their values.
void Resources::ReleaseDocuments(const std::vector<std::string>& keepFolders) {
  for (auto it = documents_.begin(); it != documents_.end();) {
    std::string_view relative = it->first;
    bool keep = std::any_of(keepFolders.begin(), keepFolders.end(), [&](const std::string& folder) {
      return relative.size() > folder.size() && relative.starts_with(folder) &&
             relative[folder.size()] == '/';
    });
    // templates/<name>.json of a loaded template: its entries point into the document.
    constexpr std::string_view kTemplates = "templates/", kJson = ".json";
    // Cuts the path back to the cache key: "templates/bricks/Red.json" is looked up as
    // "bricks/Red".
    if (!keep && relative.starts_with(kTemplates) && relative.ends_with(kJson))
      keep = templates_.contains(
          relative.substr(kTemplates.size(), relative.size() - kTemplates.size() - kJson.size()));
    it = keep ? std::next(it) : documents_.erase(it);
  }
}

// Does not look for a loaded template as ReleaseDocuments does, so the caller must be sure nothing
// still points into the document. An unknown path is ignored.
void Resources::ReleaseDocument(std::string_view relativePath) {
  if (auto it = documents_.find(relativePath); it != documents_.end()) documents_.erase(it);
}

// Throws on both paths, and callers rely on it by going straight on to load. The fault is placed
// at the reference that named the document, or at the absent file when no requester is given.
void Resources::Missing(const std::string& what, const std::string& relative,
                        const std::string& requesterFile, const std::string& requesterPlace) const {
  std::string expected = "the name of " + what + " (there is no " + relative + ")";
  if (requesterFile.empty()) throw DataError(Path(relative), "", expected);
  throw DataError(requesterFile, requesterPlace, expected);
}

const Template& Resources::GetTemplate(const std::string& name, const std::string& requesterFile,
                                       const std::string& requesterPlace) {
  if (auto it = templates_.find(name); it != templates_.end()) return *it->second;
  std::string relative = "templates/" + name + ".json";
  if (name.empty() || !HasDocument(relative)) Missing("a template", relative, requesterFile, requesterPlace);
  // The template is complete before it enters the cache, so a constructor that throws leaves
  // nothing there. Being held by unique_ptr, it keeps its address when the cache grows, which
  // TemplateRef depends on.
  auto tmpl = std::make_unique<Template>(name, Path(relative), LoadJson(relative), *this);
  return *templates_.emplace(name, std::move(tmpl)).first->second;
}

const Material& Resources::GetMaterial(const std::string& name, const std::string& requesterFile,
                                       const std::string& requesterPlace) {
  if (auto it = materials_.find(name); it != materials_.end()) return it->second;
  std::string relative = "materials/" + name + ".json";
  if (name.empty() || !HasDocument(relative)) Missing("a material", relative, requesterFile, requesterPlace);
  // Read may come back to GetMaterial for a base. That base is cached first and stays so even if
  // this material then fails.
  Material m = Material::Read(LoadJson(relative), name, Path(relative), *this);
  return materials_.emplace(name, std::move(m)).first->second;
}

std::vector<std::string> Resources::ListDocuments(const std::string& folder) const {
  std::vector<std::string> names;
  fs::path root = Path(folder);
  std::error_code ec;
  // A folder that does not exist gives an empty list, so the checks pass for data without, say,
  // any scenes.
  if (!fs::is_directory(root, ec)) return names;
  // For root "data/templates" from is 15, so "data/templates/bricks/Red.json" yields the 10
  // characters "bricks/Red". A root that already ends in '/' needs no extra step.
  const size_t from = root.native().size() + (root.native().ends_with('/') ? 0 : 1);
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // The iterator's paths start with the root as given (and a '/' after it), so the name below it is
    // a matter of the text alone (fs::relative would resolve every folder on the way through the file
    // system, twice; even lexically_relative and replace_extension parse the whole path again).
    constexpr std::string_view kJson = ".json";
    const std::string& path = it->path().native();
    if (!path.ends_with(kJson) || path.size() < from + kJson.size() + 1 ||
        path[path.size() - kJson.size() - 1] == '/' || !it->is_regular_file(ec))
      continue;  // not NAME.json (".json" alone has no extension)
    names.emplace_back(path, from, path.size() - kJson.size() - from);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<GameObject*> Resources::LoadScene(const std::string& name, Scene& scene) {
  return BuildScene(name, scene, true);
}

std::vector<GameObject*> Resources::BuildScene(const std::string& name, Scene& scene, bool awaken) {
  std::string relative = "scenes/" + name + ".json";
  if (name.empty() || !HasDocument(relative)) Missing("a scene", relative, {}, {});
  const nlohmann::json& doc = LoadJson(relative);
  std::string file = Path(relative);
  if (!doc.is_object()) throw DataError(file, "", "a scene: {\"name\": ..., \"objects\": [...]}");
  FieldReader top(doc, file, "", *this, nullptr);
  std::string sceneName;
  top.Read("name", sceneName);
  if (!top.Has("objects") || !doc["objects"].is_array()) top.Fail("objects", "a list of object entries");
  for (const std::string& unknown : top.UnreadFields())
    top.Fail(unknown, "a member of a scene (name, objects)");

  // All entries are parsed before an object is built, so a malformed entry is reported with the
  // scene still untouched.
  std::vector<ObjectEntry> entries;
  const nlohmann::json& objects = doc["objects"];
  for (size_t i = 0; i < objects.size(); ++i)
    entries.push_back(ObjectEntry::Parse(objects[i], file, "/objects/" + std::to_string(i), *this));

  // The vector is shared because the resolver is made while it is still empty; the roots added
  // below become visible to it.
  auto roots = std::make_shared<std::vector<Ref<GameObject>>>();
  auto resolver = std::make_shared<Assembly::Resolver>([roots](std::string_view path) -> GameObject* {
    // "Board/Grid/Cell" splits into "Board" and "Grid/Cell"; "Board" alone leaves rest empty and
    // asks for "." instead. Among roots of the same name the first one is searched, with no
    // fallback to the next.
    std::string_view first = path.substr(0, path.find('/'));
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
    for (auto& root : *roots)
      if (root && root->Name() == first) return Assembly::FindBelow(*root, rest.empty() ? "." : rest);
    return nullptr;
  });
  Assembly assembly(scene, *this);
  for (const ObjectEntry& entry : entries)
    roots->emplace_back(assembly.BuildEntry(entry, file, nullptr, resolver));
  // Runs after the loop over the entries, so a field may refer to an object that comes later in
  // the document. An exception here leaves the assembly unreleased, and its objects go with it.
  assembly.ReadAllFields();
  assembly.Release();

  std::vector<GameObject*> out;
  for (auto& root : *roots)
    if (root) out.push_back(root.get());
  // Waits until the fields of the whole scene are read, so no object awakens beside one that is
  // half set up.
  if (awaken)
    for (auto& root : *roots)
      if (root) scene.Awaken(*root);
  return out;
}

// Loading is the check: the first bad document throws and ends the run, and good ones stay cached.
void Resources::CheckAllMaterials() {
  for (const std::string& name : ListDocuments("materials")) GetMaterial(name);
}

void Resources::CheckAllTemplates() {
  Scene scratch;
  for (const std::string& name : ListDocuments("templates")) {
    Assembly assembly(scratch, *this);  // not released: the scratch objects go when it ends
    assembly.BuildTemplate(GetTemplate(name), nullptr);
    // Needed on top of building, because parsing an entry checks component types but not their
    // fields.
    assembly.ReadAllFields();
  }
}

void Resources::CheckAllScenes() {
  for (const std::string& name : ListDocuments("scenes")) {
    Scene scratch;
    // Passes false so that the objects are built and their fields read without being awakened.
    // Each document gets its own scene, which keeps them apart.
    BuildScene(name, scratch, false);
  }
}

void Resources::CheckAll() {
  CheckAllMaterials();
  CheckAllTemplates();
  CheckAllScenes();
}

}  // namespace vt
