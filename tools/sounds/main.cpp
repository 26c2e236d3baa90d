// zemora-sounds FOLDER: writes the simulator's sounds as 16-bit mono PCM WAV files (44.1 kHz), the only layout
// the sound mixer plays: the oximeter beep and alarm and the goal sounds. Exit status 0 on success, 1 when a
// file cannot be written, 2 on usage.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;

struct Tone {
    double mFrequency;  // Hz; 0 is a pause
    double mSeconds;
};

// Tones one after another, each with a short raised-cosine attack and release so nothing clicks.
std::vector<std::int16_t> render(const std::vector<Tone>& tones, double amplitude)
{
    std::vector<std::int16_t> samples;
    for (const Tone& tone : tones) {
        const int count = static_cast<int>(tone.mSeconds * kRate);
        const int ramp = std::min(count / 2, kRate / 200);
        for (int i = 0; i < count; ++i) {
            double envelope = 1.0;
            if (i < ramp)
                envelope = 0.5 - 0.5 * std::cos(M_PI * i / ramp);
            else if (i >= count - ramp)
                envelope = 0.5 - 0.5 * std::cos(M_PI * (count - i) / ramp);
            // A little of the octave makes the tone audible on small speakers.
            const double t = static_cast<double>(i) / kRate;
            const double wave = tone.mFrequency > 0 ? std::sin(2 * M_PI * tone.mFrequency * t) * 0.8 +
                                                          std::sin(4 * M_PI * tone.mFrequency * t) * 0.2
                                                    : 0.0;
            samples.push_back(static_cast<std::int16_t>(std::lround(wave * envelope * amplitude * 32767.0)));
        }
    }
    return samples;
}

void put(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool writeWave(const std::string& path, const std::vector<std::int16_t>& samples)
{
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string file = "RIFF";
    put(file, 36 + dataBytes, 4);
    file += "WAVEfmt ";
    put(file, 16, 4);          // format chunk size
    put(file, 1, 2);           // PCM
    put(file, 1, 2);           // mono
    put(file, kRate, 4);
    put(file, kRate * 2, 4);   // bytes per second
    put(file, 2, 2);           // block alignment
    put(file, 16, 2);          // bits per sample
    file += "data";
    put(file, dataBytes, 4);
    for (std::int16_t s : samples)
        put(file, static_cast<std::uint16_t>(s), 2);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zemora-sounds FOLDER\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const struct {
        const char* mName;
        std::vector<Tone> mTones;
        double mAmplitude;
    } sounds[] = {
        // The pulse oximeter's beep; the mixer raises its pitch with the saturation.
        {"OximeterBeep", {{880, 0.09}}, 0.5},
        // Low-saturation alarm: two falling tones, twice.
        {"OximeterAlarm", {{988, 0.18}, {0, 0.05}, {740, 0.18}, {0, 0.12}, {988, 0.18}, {0, 0.05}, {740, 0.18}}, 0.6},
        {"GoalAnnounce", {{660, 0.08}, {0, 0.03}, {660, 0.08}}, 0.45},
        {"GoalReached", {{523, 0.09}, {659, 0.09}, {784, 0.16}}, 0.5},
        {"GoalFailed", {{392, 0.14}, {330, 0.22}}, 0.5},
        {"QuestionCorrect", {{784, 0.08}, {1047, 0.16}}, 0.5},
        {"QuestionWrong", {{220, 0.3}}, 0.5},
    };
    int status = 0;
    for (const auto& sound : sounds) {
        const std::string path = folder + sound.mName + ".wav";
        if (!writeWave(path, render(sound.mTones, sound.mAmplitude))) {
            std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
            status = 1;
        }
    }
    return status;
}
