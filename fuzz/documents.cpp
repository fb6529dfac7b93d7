// Fuzzes the document loader: one input read as a template and as a scene of a copy of the shipped data
// folder, built dormant with every field and reference checked, as the start-up checks do.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzEngine.h"
#include "platform/core/DataError.h"
#include "platform/resources/Assembly.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"

namespace {

namespace fs = std::filesystem;

std::string g_folder;

void Write(const std::string& relative, const uint8_t* data, size_t size) {
  std::ofstream out(g_folder + "/" + relative, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

// The shipped data without its scenes, so that checking the scenes checks only the input; its templates
// and materials stay for the input to name.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vt::StartFuzzEngine();
  char folder[] = "/tmp/vantrel-fuzz-documents-XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  g_folder = folder;
  fs::copy(VANTREL_DATA_DIR, g_folder, fs::copy_options::recursive);
  fs::remove_all(g_folder + "/scenes");
  fs::create_directories(g_folder + "/scenes");
  fs::create_directories(g_folder + "/templates/fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vt;
  Write("templates/fuzz/Input.json", data, size);
  Write("scenes/Input.json", data, size);
  EngineSetup setup;
  setup.dataFolder = g_folder;  // a fresh context, so nothing of the last input is cached
  EngineContext engine(std::move(setup));
  EngineContext::Scope current(engine);
  Resources& resources = *engine.GetResources();
  try {
    Scene scratch;
    Assembly assembly(scratch, resources);
    assembly.BuildTemplate(resources.GetTemplate("fuzz/Input"), nullptr);
    assembly.ReadAllFields();
  } catch (const DataError&) {
  }
  try {
    resources.CheckAllScenes();
  } catch (const DataError&) {
  }
  return 0;
}
