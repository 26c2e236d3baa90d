// Scope camera cost per frame on a synthetic bifurcation held in a tissue cache: the spring alone, the spring
// with the wall safety on the open lumen, and with the tip pressed against the wall (push-out and ray tries); and
// the scope's brightness control, which casts its rays once per scope view.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "interaction/camera/ScopeCamera.h"
#include "interaction/camera/ScopeExposure.h"
#include "interaction/camera/TissueWallProbe.h"
#include "sim/SyntheticAirways.h"
#include "sim/tissue/TissueWorld.h"

using namespace zemora;

namespace {

using Clock = std::chrono::steady_clock;

VertexCacheSource wallSource(const TriangleMesh& mesh)
{
    VertexCacheSource s;
    s.material = "Airway/Wall";
    s.geometry.positions = mesh.positions;
    s.geometry.normals = mesh.normals;
    for (const auto& t : mesh.triangles)
        s.geometry.indices.insert(s.geometry.indices.end(), t.begin(), t.end());
    return s;
}

// Median microseconds per update over a walk down the parent pipe, the tip `offAxis` from its centre line.
double microsecondsPerUpdate(const WallProbe* walls, double offAxis)
{
    ScopeCamera camera;
    camera.setWalls(walls, 0.01);
    camera.reset({{offAxis, 0.0, 2.0}, Quatd{}});
    std::vector<double> times;
    const double dt = 1.0 / 60.0;
    for (int frame = 0; frame < 2000; ++frame) {
        // Down the pipe and back, wobbling sideways so the spring always has work.
        const double z = -5.0 - 20.0 * (0.5 - 0.5 * std::cos(frame * 0.01));
        const ScopeTip tip{true, {offAxis + 0.3 * std::sin(frame * 0.2), 0.0, z}, Quatd{}};
        const auto start = Clock::now();
        camera.update(dt, tip, nullptr);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Median microseconds per brightness measurement along the same walk down the parent pipe.
double microsecondsPerExposure(const WallProbe& walls)
{
    ScopeExposure exposure{ScopeLamp{}};  // the lamp changes the figures, not the work
    std::vector<double> times;
    for (int frame = 0; frame < 2000; ++frame) {
        const double z = -5.0 - 20.0 * (0.5 - 0.5 * std::cos(frame * 0.01));
        const Vec3d position{0.3 * std::sin(frame * 0.2), 0.0, z};
        const auto start = Clock::now();
        exposure.update(walls, position, {0.0, 0.0, -1.0}, 1.0, 1.0 / 60.0);
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main()
{
    TissueWorld world(2);
    std::vector<VertexCacheSource> sources;
    sources.push_back(wallSource(makeBifurcation(8.0, 40.0, 5.5, 30.0, 35.0, 10.0)));
    world.addEntity("Airway", "bifurcation.mesh", 0, std::move(sources));
    while (!world.isEntityReady(0))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const TissueWallProbe probe(world);

    std::printf("scope_camera_spring_us: %.3f us\n", microsecondsPerUpdate(nullptr, 0.0));
    std::printf("scope_camera_open_lumen_us: %.3f us\n", microsecondsPerUpdate(&probe, 0.0));
    std::printf("scope_camera_at_wall_us: %.3f us\n", microsecondsPerUpdate(&probe, 7.5));
    std::printf("scope_exposure_us: %.3f us\n", microsecondsPerExposure(probe));
    return 0;
}
