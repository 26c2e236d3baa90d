#pragma once
// Sound volume levels 0 (muted) to 3 and the toolbar icon that cycles 3, 2, 1, 0, 3.

namespace zemora {

int clampVolume(int level);
float volumeFactor(int level);
// The level after a click on the icon whose image name ends in `lastCharacter`.
int nextVolumeFromIcon(char lastCharacter);

} // namespace zemora
