// Base of the configuration kinds: one document of each kind in the data folder "_Configuration",
// loaded by kind on first use, checked at load, and kept until the data folder changes.
//
// Document data/_Configuration/<Kind>.json: {"type": "<Kind>", <the kind's fields by their names>}.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/resources/FieldReader.h"
#include "platform/runtime/EngineContext.h"
#include "platform/scene/Object.h"

namespace vt {

// Declares the kind's name (the "type" of its documents).
#define VT_CONFIGURATION(Type)                         \
 public:                                               \
  static constexpr std::string_view kTypeName = #Type; \
  std::string_view TypeName() const override { return kTypeName; }

class Configuration : public Object {
 public:
  static constexpr const char* kFolder = "_Configuration";

  ~Configuration() override = default;
  virtual std::string_view TypeName() const = 0;
  // Reads the kind's fields and checks the rules the game relies on; throws DataError (fields.Fail).
  virtual void ReadFields(FieldReader& fields) = 0;
  // The document's path, for messages.
  const std::string& File() const { return file_; }

  // Loads every document of kind T in "_Configuration" (each checked; a broken one throws DataError)
  // and returns the first by name, or none when there is none or no data folder is set. The result
  // lives until the data folder changes or UnloadAll.
  template <class T>
  static T* Load() {
    return static_cast<T*>(Load(T::kTypeName));
  }
  // The same for a kind named at run time; none as well for a name that is no configuration kind.
  static Configuration* Load(std::string_view typeName);
  // The path the engine's asynchronous loader would be asked for: "_Configuration/Levels" for
  // LevelsConfiguration (the game never uses it).
  static std::string LoadAsyncPath(std::string_view typeName);

  // Start-up check: every document of "_Configuration" is of a known kind and loads, and every kind
  // has a document. Throws the first DataError.
  static void CheckAll();
  // Forgets every loaded configuration and definition (the next reads load them again).
  static void UnloadAll();

  using Factory = std::function<std::unique_ptr<Configuration>()>;
  static void RegisterKind(std::string_view typeName, Factory factory);
  template <class T>
  static void RegisterKind() {
    RegisterKind(T::kTypeName, [] { return std::make_unique<T>(); });
  }
  static std::vector<std::string> KindNames();

  // For the kinds' accessors: the cache, refilled with Load when empty. A broken document is written
  // to the log and gives none (the start-up check has stopped the game before that can happen).
  // The kind's cache in the current engine context (each context reads its own data folder).
  template <class T>
  static Ref<T>& CacheOf() {
    return EngineContext::Current().Part<CacheSlot<T>>().instance;
  }
  template <class T>
  static T* Cached(Ref<T>& cache) {
    DropIfDataFolderChanged();
    if (!cache) {
      try {
        cache = Ref<T>(Load<T>());
      } catch (const DataError& e) {
        Log::Error(e.what());
      }
    }
    return cache.get();
  }

 private:
  template <class T>
  struct CacheSlot {
    Ref<T> instance;
  };
  static void DropIfDataFolderChanged();
  std::string file_;
  friend class ConfigurationStore;
};

}  // namespace vt
