/*
 * Builds a DemoCoverage from the staged demo airway. It copies the scene's area spheres into
 * WorldAreas, derives the centre lines from the path segments and computes the targets in the
 * standard segment order. Each airway sub-mesh becomes a wall source of a TissueWorld; the code
 * waits for that world to be ready, then stacks a TissueWallProbe and a WallSightLine on it. On
 * any failure, error is set and the partly filled result is returned.
 */
#include "DemoCoverage.h"

#include "DemoAirway.h"

#include <chrono>
#include <thread>

namespace zemora {

std::unique_ptr<DemoCoverage> loadDemoCoverage(const std::string& stage)
{
    auto c = std::make_unique<DemoCoverage>();
    DemoAirway airway = loadDemoAirway(stage);
    if (!airway.error.empty()) {
        c->error = airway.error;
        return c;
    }
    for (const auto& [name, area] : airway.scene.areas) {
        WorldArea world{name, {}};
        for (const Sphere& s : area.spheres)
            world.spheres.push_back({s.centre, s.radius});
        c->areas.set(world);
    }
    c->lines = CentreLines::fromPath(airway.scene.segments);
    // The targets need both areas and lines, so this step must come after both are filled.
    c->targets = coverageTargets(standardSegmentOrder(), c->areas, c->lines);

    std::vector<VertexCacheSource> sources;
    for (std::size_t i = 0; i < airway.subMeshes.size(); ++i) {
        VertexCacheSource source;
        source.material = "Airway/Wall";
        source.subMeshIndex = int(i);
        source.geometry = std::move(airway.subMeshes[i]);
        sources.push_back(std::move(source));
    }
    c->walls = std::make_unique<TissueWorld>(2);
    if (c->walls->addEntity("Airway", "airway_collision.mesh", 0, std::move(sources)) != 0) {
        c->error = "the airway walls could not become tissue caches";
        return c;
    }
    // Polls at most 6000 times at 10 ms, which is about one minute.
    for (int i = 0; i < 6000 && !c->walls->isEntityReady(0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!c->walls->isEntityReady(0)) {
        c->error = "the airway wall caches never became ready";
        return c;
    }
    // The probe is built on the walls and the sight line on the probe.
    c->probe = std::make_unique<TissueWallProbe>(*c->walls);
    c->sight = std::make_unique<WallSightLine>(*c->probe);
    return c;
}

} // namespace zemora
