// The scratch folder and the registration of the resources tests' components.
#include "resources_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/DataError.h"
#include "platform/resources/AuthoredCalls.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"

namespace vt::restest {
namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "vantrel-test-XXXXXX").string();
  // mkdtemp overwrites the six X characters in place, so it needs a writable buffer that ends in a
  // null.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  path_ = ::mkdtemp(name.data());
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // Gives the owner full rights back first, since a folder without write permission would keep its
  // content from being removed. The error_code forms let the destructor finish without throwing.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

void TempFolder::Write(const std::string& relative, const std::string& text) const {
  fs::path p = fs::path(path_) / relative;
  fs::create_directories(p.parent_path());
  // The temporary stream closes at the end of the statement, so the text can be read back at once.
  // Binary mode keeps line endings as given.
  std::ofstream(p, std::ios::binary) << text;
}

std::string TempFolder::Read(const std::string& relative) const {
  std::ifstream in(fs::path(path_) / relative, std::ios::binary);
  std::stringstream s;
  // A file that cannot be opened yields an empty string, not an error.
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> TempFolder::Files() const {
  std::vector<std::string> out;
  for (auto& e : fs::recursive_directory_iterator(path_))
    if (e.is_regular_file()) out.push_back(fs::relative(e.path(), path_).generic_string());
  // Directory iteration has no fixed order, so sorting makes lists comparable.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string>& ResProbe::Journal() {
  // Shared by every probe and kept between tests, so a test has to clear it before comparing.
  static std::vector<std::string> journal;
  return journal;
}

void ResDump::DumpFields(nlohmann::json& out) const {
  out["index"] = index;
  out["tag"] = "dumped";
}

void ExpectComponentsRefused(const TempFolder& data, Resources& res,
                             const std::vector<RefusedComponents>& cases) {
  int i = 0;
  for (const RefusedComponents& c : cases) {
    // Numbering restarts at 0 with each call, so a second call on the same folder overwrites
    // bad0.json onwards.
    std::string name = "bad" + std::to_string(i++);
    data.Write("templates/" + name + ".json",
               std::string(R"({"name": "Bad", "components": )") + c.components + "}");
    try {
      // Loading and instancing share the try block, so a refusal at either stage counts.
      Instantiate(res.GetTemplate(name));
      ADD_FAILURE() << c.components << " was accepted";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.place), std::string::npos) << e.what();
    }
  }
}

}  // namespace vt::restest

using vt::restest::ResDump;
using vt::restest::ResFields;
using vt::restest::ResLinks;
using vt::restest::ResProbe;
// The test's own components, registered as the program starts.
[[maybe_unused]] const bool registered = [] {
  // Templates refer to components by type name, and an unregistered name is refused, so a new test
  // component needs a line here.
  vt::ComponentRegistry::Instance().Register<ResProbe>();
  vt::ComponentRegistry::Instance().Register<ResLinks>();
  vt::ComponentRegistry::Instance().Register<ResFields>();
  vt::ComponentRegistry::Instance().Register<ResDump>();
  return true;
}();
