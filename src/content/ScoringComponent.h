// One scoring component of a lesson: which metric value is scored, between which bounds, with what weight.
#pragma once

#include <string>

#include "content/Version.h"

namespace zemora {

struct ScoringComponent {
    std::string name;  // `id_name`, translated
    std::string metric;
    std::string value;
    // NaN in worst, best or average means "use the metric's own default" ("METRIC_DEFAULT").
    float worst = 0.0f;
    float best = 0.0f;
    float average = 0.0f;
    float weight = 0.0f;
    bool hideIfZero = false;
    bool singleStar = false;
    Version maxReleaseVersion;
    Version minReleaseVersion;
};

}  // namespace zemora
