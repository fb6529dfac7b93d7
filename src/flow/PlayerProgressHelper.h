// Reading and writing the player's record in the save file "VantrelData" of the persistent data folder.
#pragma once

#include <string>

#include "flow/PlayerProgress.h"

namespace vt {

class PlayerProgressHelper {
 public:
  static constexpr const char* kFileName = "VantrelData";

  // The save file's full path: the persistent data folder followed by "/VantrelData".
  static std::string SaveFilePath();

  // The record in the save file. With no file, an empty one, or one that cannot be read as a record, a
  // new default record is saved at once and returned; a file that held something unreadable is first
  // kept beside it as "VantrelData.damaged-<UTC date-time>" so no progress is destroyed, and that is
  // said as an error (file and why). Temporary files an interrupted save left are removed first.
  static PlayerProgress ReadPlayerProgress();
  // Writes the whole record (Base64 of its JSON) so that the file holds the old or the new record, never
  // a part; traces the JSON. Does nothing for none. A failed save is said once as an error (file and
  // why), again only after a save has worked or for another reason; the record stays in memory.
  static void SavePlayerProgress(const PlayerProgress* record);
};

}  // namespace vt
