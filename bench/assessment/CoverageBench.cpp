// Per-frame cost of the segment inspection metrics on the staged demo airway: the coverage fed with a scope
// camera stopping at ten places down every bronchus of the tree, looking down it (orifices come into view, so the
// sight lines are ray-tested against the real walls), and the four segment metrics updated by their manager.
#include "CoverageBench.h"
#include "DemoCoverage.h"

#include "assessment/MetricFactory.h"
#include "assessment/MetricsManager.h"
#include "assessment/VectorMath.h"
#include "support/Median.h"

#include <chrono>
#include <cstdio>

namespace zemora {

bool printCoverageFigures()
{
    const std::unique_ptr<DemoCoverage> demo = loadDemoCoverage(ZEMORA_STAGE_DIR);
    if (!demo->error.empty()) {
        std::fprintf(stderr, "bench_assessment: %s\n", demo->error.c_str());
        return false;
    }
    // Ten camera poses along each bronchus below the trachea, looking down it.
    std::vector<CoverageFrame> poses;
    const int trachea = demo->lines.find("Trachea");
    for (const CentreLineBranch& b : demo->lines.branches()) {
        if (b.parent < 0 || demo->lines.find(b.name) == trachea)
            continue;
        const Vector3 view = normalised(b.end - b.start);
        for (int k = 0; k < 10; ++k) {
            const Vector3 eye = b.start + (b.end - b.start) * (0.1f * float(k));
            poses.push_back({0.0, true, eye, eye, view});
        }
    }
    CoverageDefinition definition;
    definition.viewDistance = 15.0f;
    definition.viewAngle = 25.0f;
    definition.intoAngle = 45.0f;
    SegmentCoverage coverage;
    coverage.configure(definition, demo->targets, demo->lines, 90.0f, demo->sight.get());
    MetricsManager metrics;
    for (const std::string& name : coverageMetricNames())
        metrics.addMetric(true, true, name);
    metrics.inputs().coverage = &coverage;

    constexpr double kFrame = 1.0 / 60.0;
    constexpr int kBatches = 11;
    constexpr size_t kHold = 40;  // frames at each pose: long enough to look into what is in view
    double now = 0.0;
    size_t next = 0;
    int orificesInView = 0;
    auto frame = [&] {
        now += kFrame;
        CoverageFrame f = poses[(next++ / kHold) % poses.size()];
        f.now = now;
        coverage.frame(f);
        metrics.inputs().now = now;
        metrics.updateMetrics();
    };
    const size_t tour = poses.size() * kHold;
    for (size_t i = 0; i < tour; ++i) {
        frame();
        for (int t = 0; t < coverage.segmentCount(); ++t)
            orificesInView += coverage.inView(t) ? 1 : 0;
    }
    const int seenOnTour = coverage.seenCount();
    std::vector<double> perFrame;
    for (int batch = 0; batch < kBatches; ++batch) {
        const auto start = std::chrono::steady_clock::now();
        for (size_t i = 0; i < tour; ++i)
            frame();
        const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
        perFrame.push_back(elapsed.count() / double(tour));
    }
    std::printf("coverage_frame_us: %.2f us\n", bench::median(perFrame));
    std::printf("coverage_orifices_in_view_per_frame: %.2f count\n", orificesInView / double(tour));
    std::printf("coverage_segments_seen_on_the_tour: %d count\n", seenOnTour);
    return true;
}

} // namespace zemora
