// Solver timings at 25, 125 and 253 chain points, in the staged demo airway's collision mesh (the standard scope
// steered through the mouth down the centre line into the right lower lobe, as a trainee would) and in a
// synthetic curved pipe (a straight lead-in, then a torus arc of radius 150). Prints "name: value unit" lines:
// "airway_n<points>_..." and "pipe_n<points>_..."; the unprefixed names are the airway's at full insertion
// (253 points, or as deep as the airway's centre line goes: the end of the lobe's bronchus).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "DemoAirway.h"
#include "SteeringDriver.h"
#include "app/session/ScopeSetup.h"
#include "platform/Log.h"
#include "sim/MeshCollisionWorld.h"
#include "sim/PhysicsThread.h"
#include "sim/ScopeModel.h"
#include "sim/SyntheticAirways.h"

using namespace zemora;

namespace {

struct BenchLink : TubeLink {
    TubeInputs in;
    SolverClock* clock = nullptr;
    std::vector<double> times;
    std::vector<Vec3d> tips;
    TubeInputs inputs() const override { return in; }
    void publish(const TubeState& s) override
    {
        times.push_back(clock->now());
        tips.push_back(s.mTipPosition);
    }
};

double percentile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * (v.size() - 1) + 0.5))];
}

// Where a run starts and what its figures are called.
struct Setting {
    const char* prefix;
    Vec3d entryPosition;
    Quatd entryOrientation;
    bool reportsFull;  // also prints the unprefixed names at 253 points
    CentreLine line;   // steered along when not empty; otherwise the tube is pushed straight in
    SteeringSettings steering;
};

const Setting* gSetting = nullptr;

// Full insertion in the demo airway: down the centre line to the end of the right lower lobe's bronchus.
const char* const kTargetSegment = "RightLowerLobeBronchus";

void print(const char* name, int points, double value, const char* unit, bool full)
{
    std::printf("%s_n%d_%s: %.3f %s\n", gSetting->prefix, points, name, value, unit);
    if (full && gSetting->reportsFull)
        std::printf("%s: %.3f %s\n", name, value, unit);
}

struct Reached {
    double progress = 0.0;  // along the centre line
    int frames = 0;
    int drawBacks = 0;
};

// Advances the tube to `length`, one solver pass per frame: steered along the setting's centre line, or pushed
// straight in a millimetre per pass. Stops at the length, at the end of the line, or when the tube no longer
// advances; the figures are then taken at the length reached.
Reached insert(TubeState& solver, BenchLink& link, float length)
{
    Reached reached;
    if (gSetting->line.empty()) {
        double deepest = 0.0;
        int stalled = 0;
        float requested = 0.0f;
        for (int pass = 0; pass < 6000 && solver.mLength < length - 0.5 && stalled < 300; ++pass) {
            requested = std::min(length, requested + 1.0f);
            link.in.insertion = requested;
            solver.solve();
            if (solver.mLength > deepest + 0.5) {
                deepest = solver.mLength;
                stalled = 0;
            } else {
                ++stalled;
            }
        }
    } else {
        SteeringDriver driver(gSetting->line, gSetting->steering);
        ScopeRequest request;
        const int limit = 8000;
        for (; reached.frames < limit && solver.mLength < length - 0.5 && !driver.arrived(); ++reached.frames) {
            request = driver.next(solver.mTipPosition, solver.mTipOrientation, request);
            request.insertion = std::min(request.insertion, static_cast<double>(length));
            link.in = {static_cast<float>(request.insertion), static_cast<float>(request.bend),
                       static_cast<float>(request.twist)};
            solver.solve();
        }
        reached.progress = driver.progress();
        reached.drawBacks = driver.drawBacks();
    }
    link.in.insertion = std::min(length, static_cast<float>(solver.mLength) + 1.0f);
    return reached;
}

void runSize(const TubeParameters& params, MeshCollisionWorld& world, int points)
{
    const bool full = points == 253;
    float insertion = static_cast<float>((points - 3) * params.radius);
    SteadySolverClock clock;
    BenchLink link;
    link.clock = &clock;
    TubeState solver(params);
    solver.attachSolver(&world, &link, &clock, SolverBudget{});
    solver.reset(gSetting->entryPosition, gSetting->entryOrientation, true);

    // Insert to the size under test, then measure passes at rest with a slowly moving lever.
    const Reached reached = insert(solver, link, insertion);
    const float twist = link.in.rotation, bend = link.in.bend;
    insertion = link.in.insertion;
    solver.mStats = SolverStats{};
    solver.mStats.recordIterations = true;
    for (int pass = 0; pass < 60; ++pass) {
        link.in.bend = bend + static_cast<float>(20.0 * std::sin(pass * 0.1));
        solver.solve();
    }
    const SolverStats& st = solver.mStats;
    std::vector<double> ms;
    for (double s : st.iterationSeconds)
        ms.push_back(s * 1000.0);
    std::vector<double> overrun;
    for (double s : st.passOverrunSeconds)
        overrun.push_back(s * 1000.0);
    std::vector<double> perPass(st.iterationsPerPass.begin(), st.iterationsPerPass.end());
    print("chain_points", points, solver.pointCount(), "points", full);
    print("inserted_length", points, solver.mLength, "mm", full);
    if (!gSetting->line.empty()) {
        print("centre_line_progress", points, reached.progress, "mm", full);
        print("centre_line_length", points, gSetting->line.length(), "mm", full);
        print("steering_frames", points, reached.frames, "frames", full);
        print("steering_draw_backs", points, reached.drawBacks, "times", full);
    }
    print("iteration_median_ms", points, percentile(ms, 0.5), "ms", full);
    print("iteration_p99_ms", points, percentile(ms, 0.99), "ms", full);
    print("iteration_max_ms", points, percentile(ms, 1.0), "ms", full);
    print("iterations_per_pass_median", points, percentile(perPass, 0.5), "iterations", full);
    print("pass_overrun_p99_ms", points, percentile(overrun, 0.99), "ms", full);
    print("optimisation_budget_stops_percent", points,
          st.optimisations ? 100.0 * st.optimisationBudgetStops / st.optimisations : 0.0, "%", full);
    const double total = st.extendSeconds + st.contactSeconds + st.straightenSeconds + st.optimiseSeconds +
                         st.lineSearchSeconds + 1e-12;
    print("time_extension_percent", points, 100.0 * st.extendSeconds / total, "%", full);
    print("time_contact_update_percent", points, 100.0 * st.contactSeconds / total, "%", full);
    print("time_straightening_percent", points, 100.0 * st.straightenSeconds / total, "%", full);
    print("time_optimisation_percent", points, 100.0 * st.optimiseSeconds / total, "%", full);
    print("time_line_search_percent", points, 100.0 * st.lineSearchSeconds / total, "%", full);
    // The same split as milliseconds of an average iteration.
    const double perIteration = 1000.0 / std::max<std::size_t>(st.iterationSeconds.size(), 1);
    print("time_extension_ms_per_iteration", points, st.extendSeconds * perIteration, "ms", full);
    print("time_contact_update_ms_per_iteration", points, st.contactSeconds * perIteration, "ms", full);
    print("time_straightening_ms_per_iteration", points, st.straightenSeconds * perIteration, "ms", full);
    print("time_optimisation_ms_per_iteration", points, st.optimiseSeconds * perIteration, "ms", full);
    print("time_line_search_ms_per_iteration", points, st.lineSearchSeconds * perIteration, "ms", full);
    print("evaluations_per_optimisation", points,
          st.optimisations ? static_cast<double>(st.evaluations) / st.optimisations : 0.0, "evaluations", full);
    print("lbfgs_failures_percent", points, st.optimisations ? 100.0 * st.lbfgsFailures / st.optimisations : 0.0,
          "%", full);

    // Settle: a 10-unit insertion step back, until the published tip moves less than 0.01 per iteration.
    link.in.bend = bend;
    link.in.rotation = twist;
    for (int pass = 0; pass < 20; ++pass)
        solver.solve();
    link.in.insertion = insertion - 10.0f;
    for (int pass = 0; pass < 40; ++pass)
        solver.solve();
    link.times.clear();
    link.tips.clear();
    link.in.insertion = insertion;
    const double start = clock.now();
    double settled = -1.0;
    for (int pass = 0; pass < 200 && settled < 0.0; ++pass) {
        solver.solve();
        // Two publications per iteration: compare the ends of consecutive iterations.
        for (std::size_t k = 3; k < link.tips.size(); k += 2)
            if (length(link.tips[k] - link.tips[k - 2]) < 0.01 && solver.mLength > insertion - 0.6) {
                settled = link.times[k] - start;
                break;
            }
    }
    print("settle_ms", points, settled * 1000.0, "ms", full);
}

// The frame thread's wait for the tube lock while the physics thread runs at full insertion.
void runLockWait(const TubeParameters& params, MeshCollisionWorld& world)
{
    ScopeModel model(params, gSetting->entryPosition, gSetting->entryOrientation, &world);
    std::vector<double> waits;
    {
        PhysicsThread physics(model);
        for (int frame = 0; frame < 400; ++frame) {
            const auto t0 = std::chrono::steady_clock::now();
            {
                std::lock_guard<std::recursive_mutex> lock(model.tubeMutex());
            }
            waits.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            model.updateFrame(1.0f / 60.0f, 500.0f, 0.0f, 0.0f, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    }
    std::printf("%s_lock_wait_p99_ms: %.3f ms\n", gSetting->prefix, percentile(waits, 0.99));
    std::printf("%s_lock_wait_max_ms: %.3f ms\n", gSetting->prefix, percentile(waits, 1.0));
}

void runSetting(const Setting& setting, const TubeParameters& params, MeshCollisionWorld& world)
{
    gSetting = &setting;
    for (int points : {25, 125, 253})
        runSize(params, world, points);
    runLockWait(params, world);
}

} // namespace

int main()
{
    setDebugOutputEnabled(false);
    const DemoAirway airway = loadDemoAirway(ZEMORA_STAGE_DIR);
    if (!airway.error.empty()) {
        std::fprintf(stderr, "bench_tube: the demo airway is missing (%s); build the stage first\n",
                     airway.error.c_str());
        return 1;
    }
    // The demo lessons' standard adult scope, 5 mm across.
    const TubeParameters standard = tubeParametersOf(airway.scope, {});
    MeshCollisionWorld airwayWorld;
    airwayWorld.addMesh(toTriangleMesh(airway.subMeshes));
    const int lobe = findSegment(airway.scene, kTargetSegment);
    if (lobe < 0) {
        std::fprintf(stderr, "bench_tube: the demo airway's centre line has no segment \"%s\"\n", kTargetSegment);
        return 1;
    }
    Setting inAirway{"airway", airway.entryPosition, airway.entryOrientation, true, {}, {}};
    inAirway.line = centreLineTo(airway.scene, lobe, airway.entryPosition,
                                 [](const Vector3& v) { return Vec3d{v.x, v.y, v.z}; });
    inAirway.steering.upBend = airway.scope.maxBendUp;
    inAirway.steering.downBend = airway.scope.maxBendDown;
    runSetting(inAirway, standard, airwayWorld);

    TubeParameters params;
    MeshCollisionWorld pipe;
    pipe.addMesh(makeTorusPipe(150.0, 4.0, 300.0, 60.0));
    runSetting({"pipe", {0, 0, 0}, Quatd{}, false, {}, {}}, params, pipe);
    return 0;
}
