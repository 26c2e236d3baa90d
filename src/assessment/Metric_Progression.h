// Structured progression: the moves between segments that follow the lesson's systematic order (one point for a
// move to the next segment in order, none for a move back or aside), out of the lesson's segment count.
#pragma once

#include "assessment/Metric.h"

namespace zemora {

class Metric_Progression : public Metric {
public:
    Metric_Progression();

    // "points/segments" for the progression; the base percentage otherwise.
    std::string formatScore(int valueId, float worst, float average, float best,
                            std::optional<double> time) const override;
    float defaultWorst(int valueId) const override;
    float defaultBest(int valueId) const override;
    void start() override;
    void update(float windowSeconds, bool fullWindow) override;
    float value(int valueId) const override;

private:
    float mProgression = 0.0f;
    float mMoves = 0.0f;
    float mSegments = 0.0f;
};

}  // namespace zemora
