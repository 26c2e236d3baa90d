// zemora-lungmap PARAMETERS OUT_DIR [--seed N] [--views FILE] [--map FILE]: draws the reference book's pictures of
// the airway that zemora-airway generates from the same parameters and seed: "ReferenceLungMap601.png" (the
// drawing), "ReferenceLungMapNames601.png" (its names overlay), "RefLungMapMarker.png" (the view points' marker)
// and the in-session map's three panels "LungMapPanel*.png" in OUT_DIR. With --views, FILE gets one line per view
// point, "NUMBER EX,EY,EZ,TX,TY,TZ", the eye and the point looked at of its reference picture in the airway
// model's millimetres; with --map, the lessons' `map` element that shows the panels from the media's gui folder.
// Exit status 0 on success, 1 when the parameters cannot be read or a file cannot be written, 2 on usage.
#include "AirwayParameters.h"
#include "AirwayTree.h"
#include "LungMapLayout.h"
#include "LungMapPainter.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

constexpr int kDrawingWidth = 601;
constexpr int kMarkerSize = 16;

int fail(const std::string& reason)
{
    std::fprintf(stderr, "zemora-lungmap: %s\n", reason.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace zemora;
    std::string parametersPath, outputDir, viewsPath, mapPath;
    unsigned seed = 1;
    bool usage = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seed" && i + 1 < argc)
            seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--views" && i + 1 < argc)
            viewsPath = argv[++i];
        else if (arg == "--map" && i + 1 < argc)
            mapPath = argv[++i];
        else if (parametersPath.empty())
            parametersPath = arg;
        else if (outputDir.empty())
            outputDir = arg;
        else
            usage = true;
    }
    if (usage || parametersPath.empty() || outputDir.empty()) {
        std::fprintf(stderr, "usage: zemora-lungmap PARAMETERS OUT_DIR [--seed N] [--views FILE] [--map FILE]\n");
        return 2;
    }
    airway::AirwayParameters parameters;
    std::string error;
    if (!airway::loadAirwayParameters(parametersPath, parameters, error))
        return fail(error);
    lungmap::LungMapLayout layout;
    if (!lungmap::layOutLungMap(airway::buildAirwayTree(parameters, seed), layout, error))
        return fail(error);
    const std::string width = std::to_string(kDrawingWidth);
    if (!lungmap::writePng(lungmap::paintDrawing(layout, kDrawingWidth),
                           outputDir + "/ReferenceLungMap" + width + ".png", error) ||
        !lungmap::writePng(lungmap::paintNames(layout, kDrawingWidth),
                           outputDir + "/ReferenceLungMapNames" + width + ".png", error) ||
        !lungmap::writePng(lungmap::paintMarker(kMarkerSize), outputDir + "/RefLungMapMarker.png", error))
        return fail(error);
    for (const lungmap::MapPanelPart& part : lungmap::mapPanelParts())
        if (!lungmap::writePng(lungmap::paintDrawingPart(layout, part.frameLeft, part.frameTop, part.frameWidth,
                                                         part.width, part.height),
                               outputDir + "/" + part.file, error))
            return fail(error);
    if (!mapPath.empty()) {
        std::ofstream map(mapPath);
        map << lungmap::mapElement(layout, "../../media/gui");
        if (!map.flush())
            return fail("cannot write " + mapPath);
    }
    if (!viewsPath.empty()) {
        std::ostringstream views;
        for (std::size_t i = 0; i < layout.cameras.size(); ++i) {
            const lungmap::CameraPose& c = layout.cameras[i];
            views << book::viewPoints()[i].number << ' ' << c.eye.x() << ',' << c.eye.y() << ',' << c.eye.z() << ','
                  << c.target.x() << ',' << c.target.y() << ',' << c.target.z() << '\n';
        }
        // Left alone when unchanged: the reference pictures it drives take minutes to render again.
        std::ifstream old(viewsPath);
        const std::string before((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
        if (before != views.str()) {
            std::ofstream file(viewsPath);
            file << views.str();
            if (!file.flush())
                return fail("cannot write " + viewsPath);
        }
    }
    return 0;
}
