// The game's data folder: JSON documents (cached), templates, materials and scene documents by name.
//
// Scene document data/scenes/<name>.json:
//   {"name": "Main", "objects": [ <object entries, as in templates (Template.h), instances included> ]}
// References {"object": "Root/Child"} in a scene are paths from the top level: the first name is one
// of the document's root objects.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources/Material.h"
#include "platform/resources/Template.h"

namespace vt {

class GameObject;
class Scene;

class Resources {
 public:
  explicit Resources(std::string dataFolder);
  ~Resources();
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  // The data folder of the current engine context (EngineSetup::dataFolder).
  static Resources& Current();
  static bool Exists();

  const std::string& Folder() const { return folder_; }
  // Unique to this instance (never 0, never reused): what a cache of things read through a Resources
  // compares, since a new instance may take the address of one that is gone.
  uint64_t Generation() const { return generation_; }
  // The full path of a document of the data folder ("templates/bricks/Red.json").
  std::string Path(std::string_view relative) const;
  bool HasDocument(std::string_view relative) const;

  // Parsed once and kept. A missing file or broken JSON is a DataError naming the file and, for broken
  // JSON, "line L, column C".
  const nlohmann::json& LoadJson(const std::string& relativePath);

  // A digest of the folder's content: the name and the bytes of every file in it. None when a file
  // cannot be read.
  std::optional<uint64_t> DigestFolder() const;
  // Whether this folder's content passed every start-up check in an earlier run (its digest is on
  // record): documents are then read when the game first asks for them (the level list's levels too)
  // instead of all at start.
  bool CheckedBefore() const { return checkedBefore_; }
  void SetCheckedBefore(bool checked) { checkedBefore_ = checked; }

  // Lets go of the parsed documents once their contents live on in the game's own objects: all but the
  // documents of loaded templates (which they point into) and those below the folders named (e.g.
  // "meshes", read later on demand). A document asked for again is read afresh.
  void ReleaseDocuments(const std::vector<std::string>& keepFolders);
  // The same for one document whose contents live on elsewhere (never a template's).
  void ReleaseDocument(std::string_view relativePath);

  // By name: templates/<name>.json and materials/<name>.json, checked at first use and kept. An unknown
  // name is a DataError naming the requester's file and place when given (else the missing document).
  const Template& GetTemplate(const std::string& name, const std::string& requesterFile = {},
                              const std::string& requesterPlace = {});
  const Material& GetMaterial(const std::string& name, const std::string& requesterFile = {},
                              const std::string& requesterPlace = {});

  // Names of the documents below folder ("templates" -> "bricks/Red", ...): without ".json", sorted, with
  // sub-folders; empty when the folder does not exist.
  std::vector<std::string> ListDocuments(const std::string& folder) const;

  // Creates every root object of scenes/<name>.json in scene, dormant; reads every field; then awakens
  // the roots in order, so every object is created and enabled before any runs its first frame.
  // Returns the roots. A bad document throws DataError and leaves nothing behind.
  std::vector<GameObject*> LoadScene(const std::string& name, Scene& scene);

  // Start-up checks: every document of the folder is built into a scratch scene that is never awakened
  // (no component hook runs), so every field and reference is checked. The first fault is thrown.
  void CheckAllMaterials();
  void CheckAllTemplates();
  void CheckAllScenes();
  void CheckAll();

 private:
  std::vector<GameObject*> BuildScene(const std::string& name, Scene& scene, bool awaken);
  [[noreturn]] void Missing(const std::string& what, const std::string& relative,
                            const std::string& requesterFile, const std::string& requesterPlace) const;

  std::string folder_;
  uint64_t generation_;
  std::map<std::string, nlohmann::json, std::less<>> documents_;
  bool checkedBefore_ = false;
  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
  std::map<std::string, Material, std::less<>> materials_;
};

// The same as resources.LoadScene(name, scene).
inline std::vector<GameObject*> LoadScene(Resources& resources, const std::string& name, Scene& scene) {
  return resources.LoadScene(name, scene);
}

}  // namespace vt
