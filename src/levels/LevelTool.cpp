// The level tool's commands: arguments, the audit of the data folder, and what each command prints.
#include "levels/LevelTool.h"

#include <filesystem>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "flow/LevelSO.h"
#include "levels/LevelAudit.h"

namespace vt::model {
namespace fs = std::filesystem;

// Turns command-line arguments into one audit of a data folder and the audit's outcome into text
// and an exit status. RunLevelTool picks Check, Solve or Report; each builds its own LevelAudit,
// runs it, prints the findings to err and its own lines to out, and returns Status. Bad arguments
// travel up as a thrown Usage, which RunLevelTool answers with this usage text and status 2.
const char* LevelToolUsage() {
  return "usage: vantrel-levels check DIR [--fix] | solve FILE|DIR | report DIR\n"
         "  check DIR [--fix]  check every configuration, level, piece and theme document of the data "
         "folder\n"
         "                     DIR; --fix writes a level with more than three pieces back with its first "
         "three\n"
         "  solve FILE|DIR     each level's shortest solution (FILE: a document in DIR/levels/)\n"
         "  report DIR         one line per level in play order\n"
         "exit status: 0 all sound, 1 a document is refused or a level is unsolvable or breaks a rule, 2 bad "
         "usage\n";
}

namespace {

// Not derived from std::exception, so the handler for other failures cannot catch it by accident.
struct Usage {
  std::string message;
};

const char* SeverityName(Finding::Severity s) {
  switch (s) {
    case Finding::Severity::Error:
      return "error";
    case Finding::Severity::Warning:
      return "warning";
    case Finding::Severity::Note:
      return "note";
  }
  // Reached for a value outside the enum, as each named severity returns above.
  return "error";
}

void PrintFindings(const LevelAudit& audit, std::ostream& err) {
  for (const Finding& f : audit.Findings()) {
    err << SeverityName(f.severity) << ": ";
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test:
    // a text that already opens with its file does not get the name twice.
    if (f.text.rfind(f.where, 0) != 0) err << f.where << ": ";
    err << f.text << '\n';
  }
}

// Appends a plain "s", so the word must form its plural that way; 0 gives "0 levels".
std::string Plural(size_t n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// "levels/L001" and its data folder for a level document path; Usage when it lies in no levels folder.
std::pair<std::string, std::string> LevelOfFile(const fs::path& file) {
  // Made absolute first, so that a bare "L001.json" given from inside the levels folder still has
  // parents to climb.
  fs::path absolute = fs::absolute(file).lexically_normal();
  // Climbs from the file towards the root, and the nearest folder called "levels" wins.
  // /data/levels/a/L001.json gives the folder /data and the name "levels/a/L001". The root has no
  // relative path, which ends the loop.
  for (fs::path folder = absolute.parent_path(); folder.has_relative_path(); folder = folder.parent_path()) {
    if (folder.filename() != "levels") continue;
    fs::path relative = absolute.lexically_relative(folder);
    // The audit appends ".json" itself, so the name must come without its extension.
    relative.replace_extension();
    return {folder.parent_path().string(), "levels/" + relative.generic_string()};
  }
  throw Usage{file.string() + " is no level document of a data folder (DIR/levels/NAME.json)"};
}

std::string DataFolder(const std::string& dir) {
  // With an error code, a path that cannot be examined counts as no folder and ends as bad usage
  // instead of a filesystem exception.
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) throw Usage{dir + " is no data folder"};
  return dir;
}

// Warnings and notes leave the status at 0.
int Status(const LevelAudit& audit) { return audit.Sound() ? 0 : 1; }

int Check(const std::string& dir, bool fix, std::ostream& out, std::ostream& err) {
  LevelAudit audit(DataFolder(dir));
  audit.CheckAll(fix);
  PrintFindings(audit, err);
  size_t solved = 0;
  // A refused level has no solution, so it counts among the checked levels but not the solvable
  // ones.
  for (const LevelResult& l : audit.Levels()) solved += l.solution.has_value();
  out << "checked " << Plural(audit.Levels().size(), "level") << " (" << solved << " solvable) in " << dir
      << ": " << (audit.Sound() ? "all sound" : Plural(audit.ErrorCount(), "error")) << '\n';
  return Status(audit);
}

void PrintSolution(const LevelResult& level, std::ostream& out) {
  // A refused level has already been told among the findings.
  if (!level.definition) return;
  if (!level.solution) {
    out << level.name << ": unsolvable\n";
    return;
  }
  out << level.name << ": " << Plural(level.solution->size(), "placement") << '\n';
  // Turns are quarter turns: 3 prints as 270.
  for (const Placement& p : *level.solution)
    out << "  piece " << p.piece << "  turn " << std::setw(3) << p.turns * 90 << "  place [" << p.i << ", "
        << p.j << "]\n";
}

int Solve(const std::string& target, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  if (fs::is_directory(target, ec)) {
    LevelAudit audit(target);
    // Solving a folder leaves its documents as they are.
    audit.CheckAll(false);
    PrintFindings(audit, err);
    for (const LevelResult& l : audit.Levels()) PrintSolution(l, out);
    return Status(audit);
  }
  if (!fs::is_regular_file(target, ec)) throw Usage{"no level document or data folder " + target};
  auto [folder, name] = LevelOfFile(target);
  LevelAudit audit(folder);
  audit.CheckLevel(name);
  PrintFindings(audit, err);
  for (const LevelResult& l : audit.Levels()) PrintSolution(l, out);
  return Status(audit);
}

int Report(const std::string& dir, std::ostream& out, std::ostream& err) {
  LevelAudit audit(DataFolder(dir));
  audit.CheckAll(false);
  PrintFindings(audit, err);
  // Left alignment stays set on the stream and so holds for the rows too, but a width lasts for
  // one item; the rows must repeat these widths to stay under their headings.
  out << std::left << std::setw(4) << "#" << std::setw(14) << "level" << std::setw(6) << "size"
      << std::setw(7) << "pieces" << std::setw(7) << "rotary" << std::setw(7) << "placed" << std::setw(9)
      << "shortest" << std::setw(6) << "turns" << std::setw(11) << "overwrites" << std::setw(11)
      << "ThreeStars"
      << "TwoStars\n";
  for (const LevelResult& l : audit.Levels()) {
    out << std::setw(4) << (l.playIndex >= 0 ? std::to_string(l.playIndex) : "-") << std::setw(14) << l.name;
    if (!l.definition) {
      // No model was built for this level, so the remaining columns are left out.
      out << "refused\n";
      continue;
    }
    const LevelSO& so = *l.definition;
    int rotary = 0;
    for (const PieceShape& p : l.model.pieces) rotary += p.rotary;
    int placed = 0;
    for (int k = 0; k < l.model.start.Size(); ++k) placed += l.model.start.cells[k] != kEmpty;
    std::string size = std::to_string(l.model.target.width) + "x" + std::to_string(l.model.target.height);
    // An unsolvable level shows "none" as its shortest, with turns and overwrites at 0.
    out << std::setw(6) << size << std::setw(7) << l.model.pieces.size() << std::setw(7) << rotary
        << std::setw(7) << placed << std::setw(9)
        << (l.solution ? std::to_string(l.solution->size()) : "none") << std::setw(6) << l.turns
        << std::setw(11) << l.overwrites << std::setw(11) << so.ThreeStars << so.TwoStars << '\n';
  }
  if (audit.RepeatStart() >= 0)
    out << "after the last level the list repeats from level " << audit.RepeatStart() << '\n';
  return Status(audit);
}

}  // namespace

int RunLevelTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
      out << LevelToolUsage();
      return 0;
    }
    if (args.empty()) throw Usage{"a command is needed"};
    const std::string& command = args[0];
    std::vector<std::string> rest(args.begin() + 1, args.end());
    bool fix = false;
    // The flag may stand before or after the folder. For other commands it stays in rest and fails
    // the argument test below.
    if (command == "check" && !rest.empty() && rest.back() == "--fix") fix = true, rest.pop_back();
    if (command == "check" && !rest.empty() && rest.front() == "--fix") fix = true, rest.erase(rest.begin());
    // An argument with a leading dash is taken for an option; a folder named "-x" can be given as
    // "./-x". An unknown command is named first, ahead of any complaint about its arguments.
    if (rest.size() != 1 || rest[0].empty() || rest[0][0] == '-') {
      if (command != "check" && command != "solve" && command != "report")
        throw Usage{"unknown command " + command};
      throw Usage{command + " takes " +
                  (command == "solve" ? "one level document or data folder" : "one data folder")};
    }
    if (command == "check") return Check(rest[0], fix, out, err);
    if (command == "solve") return Solve(rest[0], out, err);
    if (command == "report") return Report(rest[0], out, err);
    // Reached by an unknown command with one well-formed argument, which passes the test above.
    throw Usage{"unknown command " + command};
  } catch (const Usage& u) {
    err << "vantrel-levels: " << u.message << '\n' << LevelToolUsage();
    return 2;
  } catch (const std::exception& e) {  // a folder that cannot be read or written, not a rule of the game
    err << "vantrel-levels: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace vt::model
