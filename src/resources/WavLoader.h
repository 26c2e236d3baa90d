#pragma once
// Reads 16-bit PCM WAV files of one fixed layout: "RIFF", "WAVE", the "fmt " chunk at byte 12 and the "data"
// chunk right after it. Anything else, or a chunk whose size runs past the end of the file, gives an empty sound
// and one log line. Stereo files load (both channels) with a warning, because the mixer plays them silently.
#include "resources/LoadedSound.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace zemora {

// `label` names the source in log lines.
LoadedSound decodeWav(const std::uint8_t* data, std::size_t size, const std::string& label);
LoadedSound loadWavFile(const std::string& path);

} // namespace zemora
