// zemora-document DOCUMENT OUT.png [--width W] [--height H] [--base URL]: renders a document of the RML dialect
// (lesson notes, results) as the GUI shows it, untranslated, into a PNG; for previewing notes while writing them.
// The document fonts are found as the simulator finds them, so run it from the installation's bin/linux folder.
// Exit status 0 on success, 1 when the document cannot be rendered or the picture not written, 2 on usage.
#include "ui/document/DocumentFonts.h"
#include "ui/document/DocumentRenderer.h"
#include "ui/document/DocumentText.h"

#include <FreeImage.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: zemora-document DOCUMENT OUT.png [--width W] [--height H] [--base URL]\n");
    return 2;
}

bool writePng(const zemora::DocumentCanvas& canvas, const char* path)
{
    FIBITMAP* image = FreeImage_Allocate(canvas.width, canvas.height, 24);
    if (!image)
        return false;
    for (int y = 0; y < canvas.height; ++y) {
        BYTE* row = FreeImage_GetScanLine(image, canvas.height - 1 - y);
        for (int x = 0; x < canvas.width; ++x) {
            const uint8_t* p = canvas.pixel(x, y);
            row[x * 3 + FI_RGBA_RED] = p[0];
            row[x * 3 + FI_RGBA_GREEN] = p[1];
            row[x * 3 + FI_RGBA_BLUE] = p[2];
        }
    }
    const bool saved = FreeImage_Save(FIF_PNG, image, path, PNG_DEFAULT);
    FreeImage_Unload(image);
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    int width = 1024, height = 2048;
    std::string base;
    for (int i = 3; i < argc; ++i) {
        if (i + 1 >= argc)
            return usage();
        if (std::strcmp(argv[i], "--width") == 0)
            width = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--height") == 0)
            height = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--base") == 0)
            base = argv[++i];
        else
            return usage();
    }
    zemora::UntranslatedDocumentText text;
    zemora::DocumentRenderer renderer(text, {zemora::kDocumentFontRegular, zemora::kDocumentFontBold});
    const std::optional<zemora::DocumentCanvas> canvas = renderer.render(argv[1], width, height, base, false);
    if (!canvas)
        return 1;
    if (!writePng(*canvas, argv[2])) {
        std::fprintf(stderr, "zemora-document: %s cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
