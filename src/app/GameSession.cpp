// Setting up a run: data folder, save folder, trace, log, the scene; stepping and the app's pause and quit.
#include "app/GameSession.h"

#include <stb_image.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/AudioOutput.h"
#include "app/CheckRecord.h"
#include "flow/GameComponents.h"
#include "flow/GameManager.h"
#include "pieces/BricksParent.h"
#include "pieces/BricksSpawner.h"
#include "pieces/InputActions.h"
#include "platform/audio/Audio.h"
#include "platform/core/DataError.h"
#include "platform/core/Log.h"
#include "platform/core/PrintableText.h"
#include "platform/core/Random.h"
#include "platform/events/EventBus.h"
#include "platform/resources/Resources.h"
#include "platform/resources/SceneDump.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/Trace.h"
#include "platform/storage/Storage.h"
#include "render/MeshDescriptor.h"
#include "render/SpriteShapes.h"

namespace vt {
namespace {

// The documents only the renderer or the input reads, checked at load like every other, so that a bad
// one stops every mode at once (headless too) instead of leaving an unplayable or half-drawn game.
void CheckInputAndPictures(Resources& resources) {
  const std::string input = "input/InputActions.json";
  InputActions check(resources.LoadJson(input), resources.Path(input));
  for (const std::string& name : resources.ListDocuments("meshes")) {
    const std::string file = "meshes/" + name + ".json";
    CheckMeshDescriptor(resources.LoadJson(file), resources.Path(file));
  }
  for (const std::string& name : resources.ListDocuments("sprites")) {
    const std::string file = "sprites/" + name + ".json";
    CheckSpriteShape(resources.LoadJson(file), resources.Path(file));
  }
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(resources.Path("sprites"), ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (it->path().extension() != ".png") continue;
    std::string why;
    std::optional<std::string> bytes = Storage::ReadFileAt(it->path().string(), &why);
    if (!bytes) throw DataError(it->path().string(), "", "a readable PNG picture (" + why + ")");
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                               static_cast<int>(bytes->size()), &w, &h, &channels))
      throw DataError(it->path().string(), "",
                      std::string("a readable PNG picture (") + stbi_failure_reason() + ")");
  }
}

}  // namespace

// The data installed with the program: beside it (data/) or under its install prefix
// (bin/../share/vantrel/data). Only a program still in its build folder falls back to the source
// tree's data, so an installed one never reads a checkout; when nothing is found the installed
// path is named, for the message that it is missing.
std::string DefaultDataDir(const char* argv0) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Started through PATH or a menu entry, argv[0] is a bare name: the kernel knows the real file.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = fs::canonical(fs::path(argv0 ? argv0 : ""), ec);
  if (ec) return VANTREL_DATA_DIR;
  const fs::path dir = exe.parent_path();
  const fs::path installed = (dir / ".." / "share" / "vantrel" / "data").lexically_normal();
  for (const fs::path& candidate : {dir / "data", installed})
    if (fs::is_directory(candidate / "_Configuration", ec)) return candidate.string();
#ifdef VANTREL_BUILD_DIR
  if (fs::equivalent(dir, VANTREL_BUILD_DIR, ec)) return VANTREL_DATA_DIR;
  return installed.string();
#else
  return VANTREL_DATA_DIR;
#endif
}

std::string DefaultSaveDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/vantrel";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/vantrel";
  return ".vantrel";
}

std::string CacheDir() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && xdg[0] == '/')
    return std::string(xdg) + "/vantrel";
  if (const char* home = std::getenv("HOME"); home && *home && home[0] == '/')
    return std::string(home) + "/.cache/vantrel";
  return {};
}

std::string ShaderCacheDir() {
  std::string cache = CacheDir();
  return cache.empty() ? cache : cache + "/shaders";
}

GameSession::GameSession(const Options& options, Shown shown, Haptics* haptics) {
  RegisterGameComponents();
  EngineSetup setup;
  setup.dataFolder = options.dataDir.empty() ? DefaultDataDir(options.programPath.c_str()) : options.dataDir;
  setup.persistentDataPath = options.saveDir.empty() ? DefaultSaveDir() : options.saveDir;
  setup.seed = options.seed;
  // Reading the audio configuration (as the scene loads) reads every sound into it.
  setup.audio = OpenAudio(options);
  setup.haptics = haptics;
  setup.runtime = true;
  setup.width = options.width;
  setup.height = options.height;
  setup.safeArea = options.safeArea;
  context_ = std::make_unique<EngineContext>(std::move(setup));
  Load(options);
  if (shown == Shown::Now) Show();
}

void GameSession::Load(const Options& options) {
  EngineContext::Scope loading(*context_);

  // Errors of the game's data reach the person running it; warnings only the trace.
  if (!options.traceFile.empty() && !Trace::OpenFile(options.traceFile))
    throw UsageError{"cannot write the trace to " + options.traceFile};
  Log::AddSink([](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) std::cerr << "vantrel: " << PrintableText(text) << '\n';
  });
  Trace::ConnectEventsAndLog(EventBus::Global());

  Resources& resources = *context_->GetResources();
  // The same program over the same bytes finds the same faults: contents that passed every check are
  // not checked again, and each document is read when the game first asks for it.
  CheckRecord record(options.checkRecordFile);
  std::optional<uint64_t> digest;
  if (record.Usable()) digest = resources.DigestFolder();
  const bool checkedBefore = digest && record.Holds(*digest);
  resources.SetCheckedBefore(checkedBefore);
  if (!checkedBefore) {
    resources.CheckAllMaterials();
    resources.CheckAllTemplates();
    CheckInputAndPictures(resources);
  }
  LoadScene(resources, "Main", context_->GetRuntime()->GetScene());
  if (digest && !checkedBefore) record.Add(*digest);
  // What the documents read so far say lives on in the game's objects: only the renderer's are read again.
  resources.ReleaseDocuments({"meshes", "sprites"});
#ifdef __GLIBC__
  malloc_trim(0);  // the loading's scratch memory goes back to the system, not only to the heap
#endif
}

GameSession::~GameSession() {
  {
    EngineContext::Scope ending(*context_);
    Quit();
  }
  shown_.reset();
  context_.reset();  // the scene goes first, while the trace and the log still hear it
}

void GameSession::Show() {
  if (!shown_) shown_.emplace(*context_);
}

void GameSession::Step() { context_->GetRuntime()->Step(kFrameTime); }

long long GameSession::Frame() const { return context_->GetRuntime()->Time().FrameCount(); }
double GameSession::Time() const { return context_->GetRuntime()->Time().Time(); }

void GameSession::Pause(bool paused) {
  context_->GetAudio().SetPaused(paused);
  if (auto* gm = GameManager::CachedInstance()) gm->OnApplicationPause(paused);
}

// Runs once: the back ends call it at the end of a run and the destructor calls it again.
void GameSession::Quit() {
  if (quit_) return;
  quit_ = true;
  if (auto* gm = GameManager::CachedInstance()) gm->OnApplicationQuit();
}

nlohmann::json GameSession::Dump() const {
  Runtime& runtime = *context_->GetRuntime();
  return DumpScene(runtime.GetScene(), runtime.Time().FrameCount(), runtime.Time().Time());
}

// Static, so it can be handed over as a plain function; an empty slot or a missing spawner gives
// nullopt.
std::optional<Vec3> GameSession::SlotPosition(int slot) {
  auto* spawner = BricksSpawner::CachedInstance();
  if (!spawner) return std::nullopt;
  BricksParent* piece = spawner->PieceInSlot(slot);
  if (!piece) return std::nullopt;
  return piece->GetTransform().Position();
}

}  // namespace vt
