// Which sound back end a run uses: OpenAL in a window (silent where the machine has no sound device),
// the software mix for --audio-out, the silent recording one otherwise.
#pragma once

#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace vt {

class Audio;

std::unique_ptr<Audio> OpenAudio(const Options& options);

// Writes what a software-mixing back end has mixed up to game time `time` as a WAV file; false when it
// cannot be written (or `audio` does not mix).
bool WriteMixedAudio(Audio& audio, double time, const std::string& path);

}  // namespace vt
