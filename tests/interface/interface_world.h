// Test world for the interface: the real engine stepped in 1/60 s frames, a scratch data folder holding
// an interface configuration and screen templates written by the test, and recorders for "LockInput",
// the trace and the log.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "flow/Configuration.h"
#include "flow/Message.h"
#include "interface/GUIManager.h"
#include "interface/GUIScreen.h"
#include "platform/core/Log.h"
#include "platform/events/EventBus.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/Trace.h"
#include "platform/ui/CanvasGroup.h"
#include "support/Uses.h"

namespace vt::uitest {

// A fresh folder under the system's temporary folder, removed with its content at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("vantrel-ui-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string Path() const { return path_.string(); }
  void Write(const std::string& relative, const nlohmann::json& doc) const {
    std::filesystem::path p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << doc.dump(2);
  }

 private:
  std::filesystem::path path_;
};

// A minimal screen template: a root canvas with a fade group and a GUIScreen of `kind`; extra GUIScreen
// fields and extra root components may be given.
inline nlohmann::json ScreenTemplate(const std::string& name, const std::string& kind,
                                     nlohmann::json screenFields = nlohmann::json::object(),
                                     nlohmann::json extraComponents = nlohmann::json::array(),
                                     nlohmann::json children = nlohmann::json::array()) {
  nlohmann::json screen = {{"type", "GUIScreen"}, {"GUIScreenType", kind}};
  screen.update(screenFields);
  nlohmann::json components = {
      {{"type", "RectTransform"}}, {{"type", "Canvas"}}, {{"type", "CanvasGroup"}}, screen};
  for (auto& c : extraComponents) components.push_back(c);
  nlohmann::json doc = {{"name", name}, {"components", components}};
  if (!children.empty()) doc["children"] = children;
  return doc;
}

class InterfaceWorld {
 public:
  // Writes each template as templates/screens/<name>.json and a configuration listing them in order.
  explicit InterfaceWorld(const std::vector<std::pair<std::string, nlohmann::json>>& screens) {
    nlohmann::json list = nlohmann::json::array();
    for (auto& [name, doc] : screens) {
      folder.Write("templates/screens/" + name + ".json", doc);
      list.push_back({{"template", "screens/" + name}});
    }
    folder.Write("_Configuration/GUIConfiguration.json",
                 {{"type", "GUIConfiguration"}, {"AllGUIScreens", list}});
    Start();
  }
  ~InterfaceWorld() {
    EventBus::Global().RemoveListener<bool>(Message::LockInput, this, "record");
    Trace::DisconnectEventsAndLog(EventBus::Global());
    rt.reset();
    Configuration::UnloadAll();
    uses.Data(nullptr);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) rt->Step(1.0 / 60);
  }
  // Frames of 1/60 s until `s` seconds of real time have passed.
  void Seconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }

  GUIManager& Manager() { return *GUIManager::Instance(); }
  static float Opacity(GUIScreen* s) { return s->Owner().GetComponent<CanvasGroup>()->Alpha(); }
  static bool Interactable(GUIScreen* s) { return s->Owner().GetComponent<CanvasGroup>()->interactable; }
  static bool Blocking(GUIScreen* s) { return s->Owner().GetComponent<CanvasGroup>()->blocksRaycasts; }
  // Screens alive in the scene of that kind.
  int LiveScreens(GUIScreenType kind) {
    int n = 0;
    for (GameObject* go : rt->GetScene().AllObjects())
      if (auto* s = go->GetComponent<GUIScreen>(); s && s->GUIScreenType == kind && !go->Destroying()) ++n;
    return n;
  }
  // The "screen" trace records as "action type" strings, in order.
  std::vector<std::string> ScreenRecords() const {
    std::vector<std::string> out;
    for (auto& r : trace.OfKind("screen"))
      out.push_back(r["action"].get<std::string>() + " " + r["type"].get<std::string>());
    return out;
  }
  // Screen records and "LockInput" broadcasts in one ordered list ("lock true", "open Gameplay", ...).
  std::vector<std::string> Timeline() const {
    std::vector<std::string> out;
    for (auto& r : trace.Records()) {
      if (r["kind"] == "screen")
        out.push_back(r["action"].get<std::string>() + " " + r["type"].get<std::string>());
      if (r["kind"] == "event" && r["name"] == "LockInput")
        out.push_back(std::string("lock ") + (r["args"][0].get<bool>() ? "true" : "false"));
    }
    return out;
  }

  ScratchFolder folder;
  std::unique_ptr<Resources> resources;
  std::unique_ptr<Runtime> rt;
  Trace::Capture trace;
  LogCapture log;
  std::vector<bool> locks;  // every "LockInput" payload, in order
  vt::test::Uses uses;

 private:
  void Start() {
    resources = std::make_unique<Resources>(folder.Path());
    Configuration::UnloadAll();
    uses.Data(resources.get());
    rt = std::make_unique<Runtime>();
    Trace::ConnectEventsAndLog(EventBus::Global());
    EventBus::Global().AddListener<bool>(Message::LockInput, this, "record",
                                         [this](bool v) { locks.push_back(v); });
    rt->GetScene().CreateObject("GUIManager")->AddComponent<GUIManager>();
  }
};

}  // namespace vt::uitest
