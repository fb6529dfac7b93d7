// The theme the board is painted in now: the entry ActualTheme of the theme list.
#pragma once

namespace vt {

struct MaterialsPairSO;

// Logs and returns none when the configuration has no theme to give.
const MaterialsPairSO* CurrentTheme();

}  // namespace vt
