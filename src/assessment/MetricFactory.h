// Creates a metric from its name in the fixed vocabulary ("TIME_TOTAL", "COL_SEV_NOBACK_SA", ...).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "assessment/Metric.h"

namespace zemora {

// Null for a name outside the vocabulary.
std::unique_ptr<Metric> createMetric(const std::string& name);

// Every name the factory knows, in table order.
const std::vector<std::string>& metricNames();

// The metrics of the segment inspection (they read the session's `SegmentCoverage`).
const std::vector<std::string>& coverageMetricNames();

}  // namespace zemora
