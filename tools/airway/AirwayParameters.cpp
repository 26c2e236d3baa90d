/*
 * Turns the airway parameter text into an AirwayParameters record, one statement per line: set
 * stores a named number, and branch, cut, entry and sphere each append a spec. The helpers in the
 * anonymous namespace read each statement token by token from its own string stream and reject
 * numbers outside fixed limits. Branch names are collected as lines are read, so a parent, an
 * entry's branch or a sphere's branch must appear on an earlier line. Parsing stops at the first
 * bad line, and loadAirwayParameters only reads the file and puts its path before any message.
 */
#include "AirwayParameters.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace zemora::airway {

namespace {

// The whole whitespace-separated token must be a finite number: "3.5mm" leaves end at 'm' and
// fails, and "nan" or "inf" fail isfinite.
bool readNumber(std::istringstream& in, double& out)
{
    std::string word;
    if (!(in >> word))
        return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

bool readVector(std::istringstream& in, Eigen::Vector3d& out)
{
    return readNumber(in, out.x()) && readNumber(in, out.y()) && readNumber(in, out.z());
}

// The second token is either "@x,y,z", a root branch's start (mParent stays empty), or "Parent" or
// "Parent:0.4", a start along the parent; without a colon the fraction keeps its default 1.0.
bool readBranch(std::istringstream& in, BranchSpec& b)
{
    std::string parent;
    if (!(in >> b.mName >> parent))
        return false;
    if (parent.rfind("@", 0) == 0) {
        std::istringstream at(parent.substr(1));
        std::string x, y, z;
        // All three comma-separated parts are required: "@1,2" fails on the last getline.
        if (!std::getline(at, x, ',') || !std::getline(at, y, ',') || !std::getline(at, z))
            return false;
        std::istringstream xyz(x + " " + y + " " + z);
        if (!readVector(xyz, b.mStart))
            return false;
    } else {
        const auto colon = parent.find(':');
        b.mParent = parent.substr(0, colon);
        if (colon != std::string::npos) {
            std::istringstream fraction(parent.substr(colon + 1));
            if (!readNumber(fraction, b.mParentFraction) || b.mParentFraction < 0 || b.mParentFraction > 1)
                return false;
        }
    }
    if (!readNumber(in, b.mLength) || !readNumber(in, b.mStartDiameter) || !readNumber(in, b.mEndDiameter) ||
        !readVector(in, b.mDirection) || !(in >> b.mRegion >> b.mArea))
        return false;
    // "-" is the placeholder for a branch with no area, so the area column is never left out.
    if (b.mArea == "-")
        b.mArea.clear();
    std::string option;
    // Options run to the end of the line as key=value with a positive value; an unknown key
    // rejects the whole branch.
    while (in >> option) {
        double v = 0;
        std::istringstream number(option.substr(option.find('=') + 1));
        if (option.find('=') == std::string::npos || !readNumber(number, v) || v <= 0)
            return false;
        const std::string key = option.substr(0, option.find('='));
        if (key == "lateral")
            b.mLateralScale = v;
        else if (key == "other")
            b.mOtherScale = v;
        else if (key == "blend")
            b.mBlend = v;
        else
            return false;
    }
    // Limits far beyond any human airway keep a mistyped number from asking for an enormous grid.
    static const std::set<std::string> regions = {"upper", "trachea", "bronchus", "segment"};
    return b.mLength > 0 && b.mLength <= 500 && b.mStartDiameter > 0 && b.mStartDiameter <= 100 &&
           b.mEndDiameter > 0 && b.mEndDiameter <= 100 && b.mLateralScale <= 5 && b.mOtherScale <= 5 &&
           b.mBlend <= 20 && b.mStart.cwiseAbs().maxCoeff() <= 1000 && b.mDirection.norm() > 1e-6 &&
           regions.count(b.mRegion);
}

// The two axes must not be parallel (non-zero cross product), and every half size must exceed the
// rounding.
bool readCut(std::istringstream& in, CutSpec& c)
{
    return (in >> c.mName) && readVector(in, c.mCentre) && readVector(in, c.mAxisU) && readVector(in, c.mAxisV) &&
           readVector(in, c.mHalfSize) && readNumber(in, c.mRounding) && readNumber(in, c.mBlend) &&
           c.mAxisU.norm() > 1e-6 && c.mAxisV.norm() > 1e-6 && c.mAxisU.cross(c.mAxisV).norm() > 1e-6 &&
           c.mHalfSize.minCoeff() > c.mRounding && c.mHalfSize.maxCoeff() <= 100 && c.mRounding >= 0 &&
           c.mBlend > 0 && c.mBlend <= 20 && c.mCentre.cwiseAbs().maxCoeff() <= 1000;
}

}  // namespace

// A key that no set line gave returns the caller's fallback.
double AirwayParameters::value(const std::string& key, double fallback) const
{
    const auto it = mValues.find(key);
    return it == mValues.end() ? fallback : it->second;
}

bool parseAirwayParameters(const std::string& text, AirwayParameters& out, std::string& error)
{
    // The output is reset first, so a failed parse leaves only the statements before the bad line.
    out = AirwayParameters();
    std::istringstream lines(text);
    std::string line;
    std::set<std::string> names;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Everything from '#' on is dropped, and a line left blank is skipped but still counted
        // for the error message.
        line = line.substr(0, line.find('#'));
        std::istringstream in(line);
        std::string keyword;
        if (!(in >> keyword))
            continue;
        // A keyword other than the five handled leaves ok false and so fails the parse.
        bool ok = false;
        std::string extra;
        if (keyword == "set") {
            std::string key;
            double v = 0;
            ok = (in >> key) && readNumber(in, v) && !(in >> extra);
            if (ok)
                out.mValues[key] = v;
        } else if (keyword == "branch") {
            BranchSpec b;
            // A repeated branch name fails insert, and a parent named before its own line fails
            // the names lookup.
            ok = readBranch(in, b) && names.insert(b.mName).second &&
                 (b.mParent.empty() || names.count(b.mParent));
            if (ok) {
                b.mDirection.normalize();
                out.mBranches.push_back(b);
            }
        } else if (keyword == "cut") {
            CutSpec c;
            ok = readCut(in, c) && !(in >> extra);
            if (ok)
                out.mCuts.push_back(c);
        } else if (keyword == "entry") {
            EntrySpec e;
            ok = (in >> e.mName >> e.mBranch) && !(in >> extra);
            // The entry must name a root branch: any branch with that name and a parent turns ok
            // false.
            for (const BranchSpec& b : out.mBranches)
                ok = ok && (b.mName != e.mBranch || b.mParent.empty());
            ok = ok && names.count(e.mBranch);
            if (ok)
                out.mEntries.push_back(e);
        } else if (keyword == "sphere") {
            SphereSpec s;
            std::string anchor;
            ok = (in >> s.mArea >> anchor) && readNumber(in, s.mRadius) && s.mRadius > 0 && !(in >> extra);
            const auto colon = anchor.find(':');
            s.mBranch = anchor.substr(0, colon);
            // An anchor with no ":fraction" gives an empty stream, so readNumber fails and the
            // sphere is rejected.
            std::istringstream fraction(colon == std::string::npos ? "" : anchor.substr(colon + 1));
            ok = ok && names.count(s.mBranch) && readNumber(fraction, s.mFraction) && s.mFraction >= 0 &&
                 s.mFraction <= 1;
            if (ok)
                out.mSpheres.push_back(s);
        }
        if (!ok) {
            error = "line " + std::to_string(number) + ": malformed statement \"" + keyword + "\"";
            return false;
        }
    }
    // Lines alone can't require these, so a file with no branch or no entry fails only here at the
    // end.
    if (out.mBranches.empty() || out.mEntries.empty()) {
        error = "the file defines no branches or no entries";
        return false;
    }
    return true;
}

bool loadAirwayParameters(const std::string& path, AirwayParameters& out, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!parseAirwayParameters(text.str(), out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace zemora::airway
