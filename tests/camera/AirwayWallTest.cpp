// The scope camera over scripted runs through the generated demo airway, with the real wall probe over a tissue
// cache of the airway wall. Whether the camera ends inside the lumen is judged independently of the camera's
// own ray casts: the segment from the camera to the tip (which rides the centre line) must cross the wall an
// even number of times, counted by brute force over every wall triangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AirwayGenerator.h"
#include "AirwayParameters.h"
#include "interaction/camera/ScopeCamera.h"
#include "interaction/camera/TissueWallProbe.h"
#include "sim/tissue/TissueWorld.h"

#include "../sim/WallCrossings.h"

namespace zemora {
namespace {

using airway::AirwayTree;
using airway::Branch;

Vec3d toVec(const Eigen::Vector3d& v) { return {v.x(), v.y(), v.z()}; }
Vec3d toVec(const Eigen::Vector3f& v) { return {v.x(), v.y(), v.z()}; }

struct Airway {
    AirwayTree tree;
    test::WallCrossings wall;
    std::unique_ptr<TissueWorld> world;
    std::unique_ptr<TissueWallProbe> probe;
    bool ok = false;
};

const Airway& demoAirway()
{
    static std::unique_ptr<Airway> airway;
    if (airway)
        return *airway;
    airway = std::make_unique<Airway>();
    airway::AirwayParameters parameters;
    std::string error;
    airway::GeneratorResult result;
    if (!airway::loadAirwayParameters(std::string(ZEMORA_SOURCE_DIR) + "/content/airway/adult.txt", parameters,
                                      error) ||
        !airway::buildAirway(parameters, 1, result, error)) {
        ADD_FAILURE() << error;
        return *airway;
    }
    airway->tree = result.mTree;

    const airway::SurfaceMesh& mesh = result.mVisual;
    MeshGeometry geometry;
    for (std::size_t v = 0; v < mesh.mPositions.size(); ++v) {
        geometry.positions.push_back(toVec(mesh.mPositions[v]));
        geometry.normals.push_back(toVec(mesh.mNormals[v]));
    }
    for (std::uint32_t index : mesh.mIndices)
        geometry.indices.push_back(static_cast<int>(index));
    for (std::size_t i = 0; i + 2 < geometry.indices.size(); i += 3)
        airway->wall.add(geometry.positions[geometry.indices[i]], geometry.positions[geometry.indices[i + 1]],
                         geometry.positions[geometry.indices[i + 2]]);

    VertexCacheSource source;
    source.material = "Airway/Bronchi";
    source.geometry = std::move(geometry);
    airway->world = std::make_unique<TissueWorld>(2);
    std::vector<VertexCacheSource> sources;
    sources.push_back(std::move(source));
    if (airway->world->addEntity("Airway", "airway.mesh", 0, std::move(sources)) != 0) {
        ADD_FAILURE() << "the airway wall could not become a tissue cache";
        return *airway;
    }
    // The cache's second stage runs on a worker; the camera's push-out waits for it.
    for (int i = 0; i < 6000 && !airway->world->isEntityReady(0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!airway->world->isEntityReady(0)) {
        ADD_FAILURE() << "the airway wall's cache never became ready";
        return *airway;
    }
    airway->probe = std::make_unique<TissueWallProbe>(*airway->world);
    airway->ok = true;
    return *airway;
}

// The centre line from the start of the trachea to near the end of `target`, as a polyline with the radius
// of the branch each point lies on.
struct PathPoint {
    Vec3d position;
    double radius;
};

std::vector<PathPoint> centreLine(const AirwayTree& tree, const std::string& target)
{
    const Branch* last = tree.find(target);
    if (!last)
        return {};
    std::vector<int> ids = tree.pathTo(last->mId);
    const auto trachea = std::find_if(ids.begin(), ids.end(), [&](int id) {
        return tree.mBranches[id].mName == "Trachea";
    });
    ids.erase(ids.begin(), trachea);
    std::vector<PathPoint> out;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const Branch& b = tree.mBranches[ids[i]];
        // The next branch starts on this one's axis; the last one ends short of its end cap.
        const double radius = std::min(b.mStartRadius, b.mEndRadius) * std::min(b.mLateralScale, b.mOtherScale);
        out.push_back({toVec(b.mStart), radius});
        if (i + 1 == ids.size())
            out.push_back({toVec(b.pointAt(0.8)), radius});
    }
    return out;
}

// Position along the polyline at arc length s, with the local direction and radius.
PathPoint along(const std::vector<PathPoint>& path, double s, Vec3d& direction)
{
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const Vec3d d = path[i + 1].position - path[i].position;
        const double len = length(d);
        if (s <= len || i + 2 == path.size()) {
            direction = normalised(d);
            const double t = std::clamp(s / len, 0.0, 1.0);
            return {lerp(path[i].position, path[i + 1].position, t), std::min(path[i].radius, path[i + 1].radius)};
        }
        s -= len;
    }
    direction = {0.0, 0.0, -1.0};
    return path.front();
}

double pathLength(const std::vector<PathPoint>& path)
{
    double total = 0.0;
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        total += length(path[i + 1].position - path[i].position);
    return total;
}

Vec3d anyPerpendicular(const Vec3d& d)
{
    const Vec3d helper = std::abs(d.y) < 0.9 ? Vec3d{0.0, 1.0, 0.0} : Vec3d{1.0, 0.0, 0.0};
    return normalised(cross(d, helper));
}

TEST(ScopeCameraInAirway, CrossingCountTellsLumenFromWall)
{
    const Airway& airway = demoAirway();
    ASSERT_TRUE(airway.ok);
    const auto path = centreLine(airway.tree, "RB10");
    ASSERT_GE(path.size(), 3u);
    Vec3d direction;
    const PathPoint p = along(path, 30.0, direction);
    const Vec3d side = anyPerpendicular(direction);
    // A point a little off the centre line is on the tip's side; one beyond the wall is not.
    EXPECT_EQ(airway.wall.count(p.position + side * (0.3 * p.radius), p.position) % 2, 0);
    EXPECT_EQ(airway.wall.count(p.position + side * (p.radius * 2.5 + 2.0), p.position) % 2, 1);
}

struct ScriptedRun {
    const char* target;
    double speed;        // mm/s along the centre line
    double sideShare;    // lateral wander as a share of the radius
    double bendDegrees;  // tip bend wobble
    int jumpEvery;       // frames between sudden jumps of the tip along the path
    double jump;         // mm
};

struct FlickRun {
    const char* segment;
    double pressShare;  // how far off the axis the tip is pressed, as a share of the radius
};

struct RunResult {
    int frames = 0;
    int tipOutside = 0;    // frames where the script put the tip itself outside the lumen (a broken script)
    int outside = 0;       // frames that ended with the camera inside or beyond the wall
    int firstOutside = -1;
};

// Drives the scope camera along the run's centre line. The tip wanders about the centre line, shuffles back
// and forth, jumps ahead every few seconds and bends and twists; frame times vary, with stalls.
RunResult drive(const Airway& airway, const ScriptedRun& run, const WallProbe* walls)
{
    RunResult out;
    const auto path = centreLine(airway.tree, run.target);
    if (path.size() < 2)
        return out;
    const double total = pathLength(path);

    ScopeCamera camera;
    camera.setWalls(walls, 0.01);
    Vec3d direction;
    const PathPoint first = along(path, 0.0, direction);
    camera.reset({first.position - direction * 1.0, Quatd{}});

    double time = 0.0, s = 0.0;
    for (int frame = 0; s < total; ++frame) {
        const double dt = frame % 97 == 50 ? 0.25 : 1.0 / (20.0 + (frame * 37 % 100));
        time += dt;
        if (frame % run.jumpEvery == run.jumpEvery - 1)
            time += run.jump / run.speed;
        s = std::min(run.speed * time + 4.0 * std::sin(M_PI * time) - 4.0, total);
        const PathPoint p = along(path, std::max(s, 0.0), direction);
        const Vec3d side = anyPerpendicular(direction);
        const Vec3d up = cross(direction, side);
        const Vec3d tip =
            p.position + (side * std::sin(1.3 * time) + up * std::cos(0.9 * time)) * (run.sideShare * p.radius);
        const Quatd onPath = Quatd::fromAxes(side, up, -direction);
        const Quatd bend =
            Quatd::fromAxisAngle({0.0, 1.0, 0.0}, run.bendDegrees * M_PI / 180.0 * std::sin(0.7 * time));
        const Quatd twist = Quatd::fromAxisAngle({0.0, 0.0, 1.0}, 0.4 * time);
        const ScopeTip scopeTip{true, tip, normalised(onPath * twist * bend)};

        if (!camera.update(dt, scopeTip, nullptr)) {
            ADD_FAILURE() << "frame " << frame << " was skipped";
            return out;
        }
        const Vec3d c = camera.pose().position;
        if (!(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z))) {
            ADD_FAILURE() << "non-finite camera at frame " << frame;
            return out;
        }
        // The tip must be inside the lumen (on the centre line's side of the wall), and the camera on its side.
        if (airway.wall.count(tip, p.position) % 2 != 0)
            ++out.tipOutside;
        else if (airway.wall.count(c, tip) % 2 != 0 && out.outside++ == 0)
            out.firstOutside = frame;
        out.frames = frame + 1;
    }
    return out;
}

// The tip flicks between the two subsegmental stubs of `segment` (pulled back and pushed into the other one
// within a frame or two), pressed into the soft wall on the side of the other stub: the camera trails across
// the fork between them.
RunResult flick(const Airway& airway, const FlickRun& run, const WallProbe* walls)
{
    RunResult out;
    const Branch* a = airway.tree.find(run.segment + std::string("a"));
    const Branch* b = airway.tree.find(run.segment + std::string("b"));
    if (!a || !b)
        return out;
    ScopeCamera camera;
    camera.setWalls(walls, 0.01);
    camera.reset({toVec(a->mStart), Quatd{}});
    for (int frame = 0; frame < 400; ++frame) {
        const bool inA = (frame / (2 + frame % 5)) % 2 == 0;
        const Branch& here = inA ? *a : *b;
        const Branch& other = inA ? *b : *a;
        const double t = 0.3 + 0.4 * (0.5 + 0.5 * std::sin(frame * 0.37));
        const Vec3d axis = toVec(here.pointAt(t));
        const Vec3d direction = toVec(here.direction());
        const Vec3d towardOther = normalised(reject(toVec(other.pointAt(t)) - axis, direction));
        const double radius = here.radiusAt(t) * std::min(here.mLateralScale, here.mOtherScale);
        const Vec3d tip = axis + towardOther * (run.pressShare * radius);
        const Vec3d side = anyPerpendicular(direction);
        const ScopeTip scopeTip{true, tip, Quatd::fromAxes(side, cross(direction, side), -direction)};
        const double dt = 1.0 / (30.0 + frame % 40);
        if (!camera.update(dt, scopeTip, nullptr)) {
            ADD_FAILURE() << "frame " << frame << " was skipped";
            return out;
        }
        const Vec3d c = camera.pose().position;
        if (airway.wall.count(tip, axis) % 2 != 0)
            ++out.tipOutside;
        else if (airway.wall.count(c, tip) % 2 != 0 && out.outside++ == 0)
            out.firstOutside = frame;
        out.frames = frame + 1;
    }
    return out;
}

TEST(ScopeCameraInAirway, NeverEndsInsideAWallOverScriptedRuns)
{
    const Airway& airway = demoAirway();
    ASSERT_TRUE(airway.ok);
    const ScriptedRun runs[] = {
        {"RB10", 15.0, 0.8, 50.0, 300, 8.0},
        {"LB1+2", 20.0, 0.75, 70.0, 45, 10.0},
        {"RB4", 12.0, 0.8, 80.0, 60, 6.0},
        {"LB6", 40.0, 0.7, 60.0, 30, 12.0},
        {"RB1", 18.0, 0.8, 90.0, 20, 5.0},
        {"RB7", 30.0, 0.8, 90.0, 25, 9.0},
        {"LB4", 30.0, 0.8, 90.0, 25, 9.0},
    };
    int outsideWithoutSafety = 0;
    for (const ScriptedRun& run : runs) {
        SCOPED_TRACE(run.target);
        const RunResult safe = drive(airway, run, airway.probe.get());
        EXPECT_GT(safe.frames, 100);
        EXPECT_EQ(safe.tipOutside, 0);
        EXPECT_EQ(safe.outside, 0) << "first at frame " << safe.firstOutside;
        // The same run without the wall safety, for comparison.
        const RunResult bare = drive(airway, run, nullptr);
        outsideWithoutSafety += bare.outside;
        std::printf("%s: %d frames, %d outside with the wall safety, %d without (tip outside %d)\n", run.target,
                    safe.frames, safe.outside, bare.outside, safe.tipOutside);
    }
    const FlickRun flicks[] = {{"RB1", 0.8}, {"RB2", 0.8}, {"RB6", 0.85}, {"RB10", 0.8}, {"LB1+2", 0.8},
                               {"LB3", 0.85}, {"LB6", 0.8}, {"LB9", 0.8}};
    for (const FlickRun& run : flicks) {
        const char* segment = run.segment;
        SCOPED_TRACE(segment);
        const RunResult safe = flick(airway, run, airway.probe.get());
        EXPECT_EQ(safe.frames, 400);
        EXPECT_EQ(safe.tipOutside, 0);
        EXPECT_EQ(safe.outside, 0) << "first at frame " << safe.firstOutside;
        const RunResult bare = flick(airway, run, nullptr);
        outsideWithoutSafety += bare.outside;
        std::printf("%s stubs: %d frames, %d outside with the wall safety, %d without (tip outside %d)\n", segment,
                    safe.frames, safe.outside, bare.outside, safe.tipOutside);
    }
    // Without the wall safety the spring alone does leave the lumen in these runs, so they do test the safety.
    EXPECT_GT(outsideWithoutSafety, 0);
}

} // namespace
} // namespace zemora
