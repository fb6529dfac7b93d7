// The record's JSON form: written in a fixed key order, read leniently key by key.
#include "flow/PlayerProgress.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace vt {
namespace {

// A number outside the 32-bit range counts as unreadable and leaves value at its default, never
// wrapped or clamped: 2147483648 changes nothing.
void ReadInt(const nlohmann::json& j, const char* key, int32_t& value) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return;
  // The parser stores non-negative integers as unsigned. They need their own comparison because
  // 18446744073709551615 fetched as int64_t would become -1 and pass the signed range check below.
  if (it->is_number_unsigned()) {
    if (it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
      value = it->get<int32_t>();
    return;
  }
  int64_t v = it->get<int64_t>();
  if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
    value = static_cast<int32_t>(v);
}

void ReadBool(const nlohmann::json& j, const char* key, bool& value) {
  auto it = j.find(key);
  if (it != j.end() && it->is_boolean()) value = it->get<bool>();
}

void ReadDouble(const nlohmann::json& j, const char* key, double& value) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return;
  double v = it->get<double>();
  if (std::isfinite(v)) value = v;
}

}  // namespace

// FromJson does not call this, so after a load appQuitDateTime holds its default until the caller
// runs FillData.
void PlayerProgress::FillData() { appQuitDateTime = DateTime::FromMinutes(appQuitTime); }

std::string PlayerProgress::ToJson() const {
  // The ordered variant keeps insertion order; the plain json type would sort the keys by name.
  nlohmann::ordered_json j;
  j["Level"] = Level;
  j["tutorialDone"] = tutorialDone;
  j["ActualTheme"] = ActualTheme;
  j["musicOn"] = musicOn;
  j["sfxOn"] = sfxOn;
  j["hapticOn"] = hapticOn;
  // JSON has no infinity or NaN, and the library would write null for them.
  j["appQuitTime"] =
      std::isfinite(appQuitTime) ? appQuitTime : 0.0;  // the shortest text that reads back exactly
  j["finishedTutorials"] = finishedTutorials;
  j["symbolsOn"] = symbolsOn;
  return j.dump();
}

bool PlayerProgress::FromJson(const std::string& text, PlayerProgress& out) {
  // Resetting first keeps values of a reused record from surviving a failed parse or a missing
  // key.
  out = PlayerProgress();
  // The false argument turns parse exceptions off, so malformed text comes back as a discarded
  // value.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  ReadInt(j, "Level", out.Level);
  ReadBool(j, "tutorialDone", out.tutorialDone);
  ReadInt(j, "ActualTheme", out.ActualTheme);
  ReadBool(j, "musicOn", out.musicOn);
  ReadBool(j, "sfxOn", out.sfxOn);
  ReadBool(j, "hapticOn", out.hapticOn);
  ReadDouble(j, "appQuitTime", out.appQuitTime);
  ReadInt(j, "finishedTutorials", out.finishedTutorials);
  ReadBool(j, "symbolsOn", out.symbolsOn);
  if (out.Level < 0) out.Level = 0;
  return true;
}

}  // namespace vt
