// Feeds arbitrary bytes through the signature check, the parser, the layering and every definition reader.
#include <tinyxml.h>

#include <cstdint>
#include <string>

#include "content/DefinitionLoader.h"
#include "content/GlobalConfig.h"
#include "content/LessonDefinition.h"
#include "content/ScopeDefinition.h"
#include "content/Signature.h"
#include "platform/Log.h"

namespace {

int fixedDraw() { return 12345; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (zemora::setDebugOutputEnabled(false), true);
    (void)quiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    std::string line, body;
    if (zemora::splitSignedFile(bytes, line, body))
        zemora::verifySignedText(body, zemora::signatureTextOfLine(line));

    TiXmlDocument document;
    if (!zemora::parseDefinitionBytes(document, bytes) || !document.RootElement())
        return 0;
    TiXmlElement* root = document.RootElement();
    // `defaults` entries resolve into a folder that does not exist: the merge and removal of the element's own
    // content still run, and every entry takes the error path.
    zemora::expandDefaults(root, "/nonexistent-zemora-fuzz", "input.dat");

    const std::string folder = "/nonexistent-zemora-fuzz/";
    zemora::LessonDefinition lesson;
    zemora::readLessonDefinition(lesson, root, {folder, folder}, {});
    zemora::ScopeDefinition scope;
    zemora::readScopeDefinition(scope, root, lesson.scopeView, fixedDraw);
    zemora::GlobalConfig config;
    zemora::readGlobalConfig(config, root);
    zemora::SceneDefinition scene;
    scene.models.emplace_back();
    zemora::readModelDefinition(scene, 0, root, lesson.channels, folder);
    return 0;
}
