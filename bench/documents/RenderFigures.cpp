// Rendering the test documents as the GUI renders them: a two-page lesson notes document with two pictures of the
// airway, 1024 pixels wide, and a session results document with ten scoring components, 800 pixels wide. The
// renderer is started once, as the menus start it; every rendering reads its pictures again.
#include "BenchFigure.h"
#include "ui/document/DocumentRenderer.h"
#include "ui/document/DocumentText.h"

#include <cstdio>
#include <cstdlib>

namespace zemora::bench {
namespace {

const std::string kDocuments = ZEMORA_SOURCE_DIR "/tests/ui/document/documents/";
const std::string kMedia = ZEMORA_STAGE_DIR "/media/";

DocumentRenderer& renderer()
{
    static UntranslatedDocumentText text;
    static DocumentRenderer instance(text, {kMedia + "gui/NotoSansCJKsc-Regular.otf",
                                            kMedia + "gui/NotoSansCJKsc-Bold.otf"});
    return instance;
}

double renderMilliseconds(const std::string& document, int width, const std::string& baseUrl)
{
    return medianMilliseconds(15, [&] {
        if (!renderer().render(document, width, 2048, baseUrl, true)) {
            std::fprintf(stderr, "%s cannot be rendered\n", document.c_str());
            std::exit(1);
        }
    });
}

const bool notes = registerBenchFigure("render_notes_ms", "ms", [] {
    return renderMilliseconds(kDocuments + "notes_en.rml", 1024, ZEMORA_SOURCE_DIR "/docs/pictures/");
});
const bool results = registerBenchFigure("render_results_ms", "ms", [] {
    return renderMilliseconds(kDocuments + "results_en.rml", 800, kMedia);
});

} // namespace
} // namespace zemora::bench
