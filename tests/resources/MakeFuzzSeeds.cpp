// Writes the seed corpora of the WAV and pack fuzz targets into two folders: sound files of each accepted
// layout and a pack holding stored, deflated and folder entries.
#include "PackWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Writes a 44-byte canonical PCM header followed by 16-bit, 22050 Hz samples. The seed matches one
// accepted layout for the given channel count.
void writeWav(const fs::path& path, int channels, int frames)
{
    std::ofstream out(path, std::ios::binary);
    // Writes v least significant byte first, as WAV fields require.
    const auto put = [&](unsigned v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    // Two bytes per sample per channel. For example, stereo with 32 frames gives 128 data bytes
    // and a RIFF size of 36 + 128 = 164.
    const unsigned dataSize = static_cast<unsigned>(2 * channels * frames);
    out.write("RIFF", 4);
    put(36 + dataSize, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);
    put(static_cast<unsigned>(channels), 2);
    put(22050, 4);
    // Byte rate is the sample rate times the block alignment, where block alignment is 2 ×
    // channels.
    put(22050u * 2 * static_cast<unsigned>(channels), 4);
    put(2 * static_cast<unsigned>(channels), 2);
    put(16, 2);
    out.write("data", 4);
    put(dataSize, 4);
    // Multiplying the index by 37 and masking to 16 bits gives varying, mostly non-zero samples
    // rather than silence.
    for (int i = 0; i < channels * frames; ++i)
        put(static_cast<unsigned>(i * 37) & 0xffff, 2);
}

} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 means bad usage; 1 means the pack could not be written.
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_fuzz_seeds WAV_FOLDER PACK_FOLDER\n");
        return 2;
    }
    const fs::path wavs = argv[1];
    const fs::path packs = argv[2];
    fs::create_directories(wavs);
    fs::create_directories(packs);
    writeWav(wavs / "mono.wav", 1, 64);
    writeWav(wavs / "stereo.wav", 2, 32);

    // The pack's source tree sits beside the pack folder and is removed first, so leftovers from
    // an earlier run never end up in the seed.
    const fs::path source = packs.parent_path() / "pack-source";
    fs::remove_all(source);
    fs::create_directories(source / "folder/inner");
    std::ofstream(source / "small.txt") << "abc";
    // 3000 identical bytes compress well, so this member is stored deflated. "small.txt" gives a
    // tiny member, and the nested folders give folder entries.
    std::ofstream(source / "folder/inner/repeat.txt") << std::string(3000, 'z');
    writeWav(source / "folder/sound.wav", 1, 200);
    // writePack reports success with an empty string. Any other text is the problem, printed
    // before exiting with 1.
    const std::string problem = zemora::writePack(source.string(), (packs / "seed.oa").string());
    if (!problem.empty()) {
        std::fprintf(stderr, "make_fuzz_seeds: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}
