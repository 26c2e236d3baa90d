// Parsing time of a large lesson (200 goals) and a large model definition (2,000 areas), each signed and read
// through the full loader: file read, signature check, parse, layering and the definition reader.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/LessonDefinition.h"
#include "content/SceneDefinition.h"
#include "content/Signature.h"
#include "platform/Log.h"

namespace {

using Clock = std::chrono::steady_clock;
// The number of timed loads per figure, after one untimed warm-up load.
constexpr int kRuns = 20;

// A signing failure is only reported on stderr; the file is written anyway with whatever
// signedText then holds.
void writeSigned(const std::string& path, const std::string& text, const std::string& key)
{
    std::string signedText, error;
    if (!zemora::signDefinitionBytes(text, key, signedText, error))
        std::fprintf(stderr, "signing failed: %s\n", error.c_str());
    std::ofstream(path, std::ios::binary) << signedText;
}

// Writes 200 goals whose areas cycle A0 to A19, each used ten times. Every tenth goal, 20 in all,
// carries a three-answer multichoice, and the scoring holds ten components C0 to C9.
std::string lessonText()
{
    std::string text = "<tutorial><scope value=\"adult.scope\"/><scene><model file=\"small.model\"/></scene><goals>";
    for (int i = 1; i <= 200; ++i) {
        text += "<goal id=\"" + std::to_string(i) + "\" name=\"Goal " + std::to_string(i) +
                "\" description=\"Reach the segment\" area=\"A" + std::to_string(i % 20) +
                "\" score=\"5\" color=\"#00FF00\" show=\"WHEN_ACTIVE\">";
        if (i % 10 == 0)
            text += "<multichoice question=\"Which?\"><answer id=\"1\" text=\"One\" correct=\"true\"/>"
                    "<answer id=\"2\" text=\"Two\"/><answer id=\"3\" text=\"Three\"/></multichoice>";
        text += "</goal>";
    }
    text += "</goals><scoring>";
    for (int i = 0; i < 10; ++i)
        text += "<component id_name=\"C" + std::to_string(i) + "\" metric=\"M\" value=\"V\" worst=\"10\" best=\"0\"/>";
    return text + "</scoring><lighting/></tutorial>";
}

// Each area gets two spheres whose x equals the area's index, so 2000 areas write 4000 spheres.
std::string modelText(int areas)
{
    std::string text = "<model name=\"Big\"><areas>";
    for (int i = 0; i < areas; ++i) {
        const std::string n = std::to_string(i);
        text += "<area id_name=\"Area" + n + "\"><sphere x=\"" + n + "\" y=\"1.5\" z=\"-2\" radius=\"3\"/>"
                "<sphere x=\"" + n + "\" y=\"2.5\" z=\"-1\" radius=\"2\"/></area>";
    }
    return text + "</areas></model>";
}

// One untimed run, then kRuns timed runs; the result is the mean wall-clock milliseconds per run.
template <typename F>
double averageMs(F run)
{
    run();  // warm the file cache
    const auto start = Clock::now();
    for (int i = 0; i < kRuns; ++i)
        run();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kRuns;
}

}  // namespace

int main()
{
    // Turns off the debug log output while the loaders run.
    zemora::setDebugOutputEnabled(false);
    std::string key, error;
    if (!zemora::readKeyFile(ZEMORA_SIGNING_KEY_FILE, key, error)) {
        std::fprintf(stderr, "%s: %s\n", ZEMORA_SIGNING_KEY_FILE, error.c_str());
        return 1;
    }
    // mkdtemp rewrites the XXXXXX in the string's own buffer and returns null when no folder could
    // be made.
    std::string folder = (std::filesystem::temp_directory_path() / "zemora-bench-XXXXXX").string();
    if (!mkdtemp(folder.data()))
        return 1;
    std::filesystem::create_directories(folder + "/lesson");
    std::filesystem::create_directories(folder + "/models");
    writeSigned(folder + "/lesson/tutorial.dat", lessonText(), key);
    // small.model is the model the lesson's scene names; big.model is only loaded by the model
    // figure.
    writeSigned(folder + "/models/small.model", modelText(20), key);
    writeSigned(folder + "/models/big.model", modelText(2000), key);

    const zemora::LessonPaths paths{folder + "/lesson", folder + "/models"};
    size_t goals = 0;
    // The lambdas store their counts so that the loaded results can be checked after the timing.
    const double lessonMs = averageMs([&] {
        zemora::LessonDefinition lesson;
        zemora::loadLessonDefinition(lesson, paths, {});
        goals = lesson.goalsById.size();
    });
    size_t areas = 0;
    const double modelMs = averageMs([&] {
        zemora::SceneDefinition scene;
        // A scene holding one model entry, loaded as index 0 from the model folder.
        scene.models.emplace_back();
        scene.models[0].file = "big.model";
        zemora::loadModelDefinition(scene, 0, zemora::defaultChannels(), paths.modelFolder);
        areas = scene.areas.size();
    });
    // The temporary folder is removed before the count check, so a failed check leaves no files
    // behind. goalsById is expected to hold one entry more than the 200 goals written.
    std::filesystem::remove_all(folder);
    if (goals != 201 || areas != 2000) {
        std::fprintf(stderr, "unexpected result: %zu goals, %zu areas\n", goals, areas);
        return 1;
    }
    std::printf("lesson_200_goals_ms: %.3f ms\n", lessonMs);
    std::printf("model_2000_areas_ms: %.3f ms\n", modelMs);
    return 0;
}
