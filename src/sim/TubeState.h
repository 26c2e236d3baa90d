// One copy of the scope tube's state: the chain of points from the entry to the distal end with a frame per
// point, the anchor, entry and tip poses, the inputs it was solved for and the contact measures. The scope model
// keeps three: the solver's (physics thread only), the published one and the displayed one.
//
// The chain parameter u is a fractional point index (arc length from the entry / spacing). Sampling outside
// the chain never reads out of bounds: before the entry it continues along the entry axis, beyond the distal end
// along the last segment.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim/CollisionWorld.h"
#include "sim/GraphDeriv.h"
#include "sim/Quatd.h"
#include "sim/SolverClock.h"
#include "sim/TubeContacts.h"
#include "sim/TubeParameters.h"
#include "sim/Vec3d.h"

namespace zemora {

class TubeState;

struct TubePose {
    Vec3d position;
    Quatd orientation;
};

struct TubeInputs {
    float insertion = 0.0f;
    float bend = 0.0f;      // degrees
    float rotation = 0.0f;  // degrees
};

// What the solver state talks to: the model's inputs and the publication of its results.
class TubeLink {
public:
    virtual ~TubeLink() = default;
    virtual TubeInputs inputs() const = 0;
    virtual void publish(const TubeState& solverState) = 0;
};

// Counters the benchmarks read; the solver only appends to them.
struct SolverStats {
    bool recordIterations = false;
    std::vector<double> iterationSeconds;
    std::vector<int> iterationsPerPass;
    std::vector<double> passOverrunSeconds;
    int optimisations = 0;
    int optimisationBudgetStops = 0;
    int optimisationsSkipped = 0;
    int lbfgsFailures = 0;
    int evaluations = 0;
    // Where an iteration's time goes (seconds, summed while recordIterations is set).
    double extendSeconds = 0.0;
    double contactSeconds = 0.0;
    double straightenSeconds = 0.0;
    double optimiseSeconds = 0.0;
    double lineSearchSeconds = 0.0;
};

class TubeState {
public:
    explicit TubeState(const TubeParameters& params);
    TubeState(TubeState&&) = default;
    ~TubeState();

    // Wiring of the solver's state; other states leave these unset.
    void attachSolver(CollisionWorld* world, TubeLink* link, SolverClock* clock, const SolverBudget& budget);

    void reset(const Vec3d& position, const Quatd& orientation, bool allocateContacts);
    void applyInputs(const TubeInputs& inputs);
    void setInsertion(float insertion);
    void computeRestCurvature();
    Vec3d restPoint(int i) const;
    void updateFrames();
    void updateTipPose();

    int pointCount() const { return static_cast<int>(mPoints.size()); }
    Vec3d positionAt(double u) const;
    void samplePose(double u, Vec3d& position, Quatd& orientation) const;
    void sampleSmooth(double u, Vec3d& position, Quatd& orientation) const;
    void resampleFrom(const TubeState& source, int count, double blend);
    // Poses, inputs, lengths, spacing, measures and contact data; not the target pose, the chain or the frames.
    void copyScalarsFrom(const TubeState& other);
    // Everything but the target pose.
    void copyFrom(const TubeState& other);

    // Solver (physics thread, solver state only).
    bool solve();
    void extend();
    void updateContacts();
    void straighten();
    void optimise();
    bool lineSearch(const std::vector<Vec3d>& from, double fromLength, std::vector<Vec3d> to, double toLength);
    void computeMeasures();
    // Plain energy of the last `count` points of `points` at inserted length `w`.
    double plainEnergy(const std::vector<Vec3d>& points, double w, int count) const;
    // How many inserted segments (from the entry to the tip at inserted length `w`) from point `first` on cross
    // a wall triangle gathered near their ends and reach deeper behind it than the wall gives there.
    int segmentsThroughTheWall(const std::vector<Vec3d>& points, double w, int first) const;
    // Collision energy of point i (index into `points`) at length w, with its gradient with respect to points
    // i - 1 and i and to w; returns a negative value when the point lies outside the entry (f <= 0).
    double pointCollision(const std::vector<Vec3d>& points, int i, double w, Vec3d& gradPrevious,
                          Vec3d& gradPoint, double& gradLength) const;
    // Builds the optimisation's energy graph for the current chain and iteration; returns the variable count,
    // or 0 when there is nothing to optimise (fewer than 4 points, or the graph would exceed its capacity).
    int prepareOptimisation();
    // Energy and gradient of the prepared optimisation at variables x: the graph plus the collision term.
    double evaluateOptimisation(const double* x, double* gradient, int count);
    // Rest value of the bending term at joint h for inserted length w.
    double restCurvatureAt(int h, double w) const;

    const TubeParameters* mParams;

    Vec3d mPosition;
    Quatd mOrientation;
    Vec3d mTargetPosition;
    Quatd mTargetOrientation;
    Vec3d mTipPosition;
    Quatd mTipOrientation;
    Vec3d mEntryPosition;
    Quatd mEntryOrientation;
    std::vector<Vec3d> mPoints;
    std::vector<Vec3d> mTangents, mNormals, mBinormals;
    float mInsertion = 0.0f;
    float mBend = 0.0f;
    float mRotation = 0.0f;
    double mLength = 0.0;
    float mTargetLength = 0.0f;
    double mSpacing = 1.0;
    int mActiveCount = 0;
    float mWallPressure = 0.0f;
    float mTipImpactAngle = 0.0f;
    float mTipPressure = 0.0f;

    std::vector<std::vector<float>> mSelfContacts;
    std::vector<TriangleContact> mTriangleContacts;
    std::vector<PlaneContact> mPlaneContacts;
    // Per chain point (and the point beyond the distal end), the wall triangles within reach of its segments.
    std::vector<std::vector<NearTriangle>> mNearTriangles;
    int mIteration = 0;
    std::unique_ptr<GraphDeriv> mGraph;
    std::vector<GraphVec3> mPointNodes;
    GraphNode mLengthNode;
    double mDeadline = 0.0;
    double mPassDeadline = 0.0;
    double mRestCurvature = 0.0;
    std::vector<CollisionHit> mQueryResults;
    std::vector<Vec3d> mContactCache;

    SolverStats mStats;

private:
    friend struct TubeOptimiserCallbacks;

    void appendExtrapolated(int count);
    void rebuildSelfContacts();
    void gatherContacts(double u);
    void refreshTriangleContacts();
    void refreshPlaneContacts(bool rereadVertices);
    void sortContacts();
    double nearestParameter(const Vec3d& point, double from) const;
    void limitDisplacement(std::vector<Vec3d>& points) const;
    void publish();
    double now() const;

    bool mIsSolver = false;
    CollisionWorld* mWorld = nullptr;
    TubeLink* mLink = nullptr;
    SolverClock* mClock = nullptr;
    SolverBudget mBudget;
    std::size_t mSortedTriangles = 0;
    std::size_t mSortedPlanes = 0;
    int mOptimisationStart = 0;
    std::vector<GraphNode> mVariables;
    std::vector<Vec3d> mEvaluationChain;
};

// The text the debugger output receives when L-BFGS fails; empty for a status that is not a failure.
std::string lbfgsFailureText(int status);

} // namespace zemora
