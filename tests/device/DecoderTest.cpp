// Decoding XY, lever, pressure and button reports into callbacks, checked against the handset's formulas.
#include "RecordingCallbacks.h"
#include "device/DeviceLog.h"
#include "device/HandsetDecoder.h"
#include "device/ReportCatalogue.h"
#include "device/SimulatedHandset.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zemora {
namespace {

using test::RecordingCallbacks;

// Feeds hand-built reports to one decoder and checks both the callbacks it raises and the
// DecodingState it builds up.
class DecoderTest : public ::testing::Test {
protected:
    // The calibration is set once here; a test can replace it with setCalibration before feeding
    // reports.
    DecoderTest() : decoder(state, callbacks, log) { decoder.setCalibration(cal); }

    // Builds an XY report, setting each field by its catalogue index, and decodes it at once;
    // quality defaults to 30 and the LED bits to none.
    void xy(int x, int y, int angle, int quality = 30, int leds = 0)
    {
        auto r = makeIntputReportReportFromID(report::kXy);
        r->set_cshort(117, static_cast<int16_t>(x));
        r->set_cshort(118, static_cast<int16_t>(y));
        r->set_cubyte(119, static_cast<uint8_t>(quality));
        r->set_cshort(120, static_cast<int16_t>(angle));
        r->set_cubyte(121, static_cast<uint8_t>(leds));
        decoder.onXy(*r);
    }
    void lever(int raw)
    {
        auto r = makeIntputReportReportFromID(report::kLever);
        r->set_cushort(131, static_cast<uint16_t>(raw));
        decoder.onLever(*r);
    }
    void pressure(int raw)
    {
        auto r = makeIntputReportReportFromID(report::kPressure);
        r->set_cushort(134, static_cast<uint16_t>(raw));
        decoder.onPressure(*r);
    }
    void buttons(int bits)
    {
        auto r = makeIntputReportReportFromID(report::kButtons);
        r->set_cubyte(135, static_cast<uint8_t>(bits));
        decoder.onButtons(*r);
    }

    // Declared before decoder, like state, callbacks and log, so all of them exist when the
    // decoder is constructed from them.
    CalibrationRecord cal = SimulatedHandsetConfig::defaultCalibration();
    DecodingState state;
    RecordingCallbacks callbacks;
    DeviceLog log; // no path: rows go nowhere
    HandsetDecoder decoder;
};

// The rotation by the sensor's mounting angle written out directly, as the second form of the formula.
void expectedSteps(int x, int y, const CalibrationRecord& cal, double& insertion, double& rotation)
{
    // Degrees to radians.
    const double a = cal.angle * M_PI / 180.0;
    const double rot = x * std::cos(a) + y * std::sin(a);
    const double ins = x * std::sin(a) - y * std::cos(a);
    // Zero counts as positive, so a zero component is scaled by in or left; a negative insertion
    // uses out and a negative rotation uses right.
    insertion = ins * (ins < 0 ? cal.out : cal.in);
    rotation = rot * (rot < 0 ? cal.right : cal.left);
}

TEST_F(DecoderTest, MotionStepsFollowTheCalibratedRotation)
{
    // Covers each axis in both directions, mixed signs, a one-count move and a large one.
    const int raw[][2] = {{100, 0}, {0, 100}, {-100, 0}, {0, -100}, {37, -81}, {-250, 190}, {1, 1}, {-3000, -2000}};
    for (const auto& r : raw) {
        float insertion, rotation;
        HandsetDecoder::calibratedSteps(r[0], r[1], cal, insertion, rotation);
        double ei, er;
        expectedSteps(r[0], r[1], cal, ei, er);
        // The tolerance is relative, with a floor of 1e-3, because the decoder works in float and
        // the reference in double.
        EXPECT_NEAR(insertion, ei, 1e-3 * (1 + std::fabs(ei))) << r[0] << "," << r[1];
        EXPECT_NEAR(rotation, er, 1e-3 * (1 + std::fabs(er))) << r[0] << "," << r[1];
    }
}

TEST_F(DecoderTest, FirstInsertedReportSignalsAndStartsTotals)
{
    // The first XY report with a tube angle marks the tube inserted and raises signal 2; the
    // motion carries the reported angle.
    xy(40, -30, 90);
    double ei, er;
    expectedSteps(40, -30, cal, ei, er);
    EXPECT_EQ(callbacks.mSignals, std::vector<int>{2});
    EXPECT_EQ(callbacks.mInserted, std::vector<bool>{true});
    ASSERT_EQ(callbacks.mMotions.size(), 1u);
    EXPECT_NEAR(callbacks.mMotions[0].insertion, ei, 1e-4);
    EXPECT_NEAR(callbacks.mMotions[0].rotation, er, 1e-4);
    EXPECT_FLOAT_EQ(callbacks.mMotions[0].angle, 90.0f);
    EXPECT_NEAR(state.insertionTotal, ei, 1e-4);

    // The same move again doubles the running total and raises no further signal.
    xy(40, -30, 91);
    EXPECT_NEAR(state.insertionTotal, 2 * ei, 1e-4);
    EXPECT_EQ(callbacks.mSignals.size(), 1u);
}

TEST_F(DecoderTest, ZeroMotionUpdatesOnlyTheTubeState)
{
    // LED mask 0x45 sets bits 0, 2 and 6; each set bit shows as its digit and each clear bit as an
    // underscore, giving "0_2___6".
    xy(0, 0, 10, 30, 0x45);
    EXPECT_TRUE(callbacks.mMotions.empty());
    EXPECT_EQ(callbacks.mInserted, std::vector<bool>{true});
    EXPECT_EQ(state.insertionTotal, 0.0f);
    EXPECT_EQ(state.leds, "0_2___6");
    // kAngleNoTube sets the inserted state to false, and a move reported while the tube is out
    // yields no motion.
    xy(0, 0, kAngleNoTube);
    EXPECT_EQ(callbacks.mInserted, (std::vector<bool>{true, false}));
    xy(50, 50, kAngleNoTube);
    EXPECT_TRUE(callbacks.mMotions.empty()) << "no motion while the tube is out";
}

TEST_F(DecoderTest, SignalStateRaisesSignalOneOnce)
{
    // The repeated signal angle raises signal 1 only once; going from that state to no tube raises
    // signal 2.
    xy(0, 0, kAngleSignal);
    xy(0, 0, kAngleSignal);
    EXPECT_EQ(callbacks.mSignals, std::vector<int>{1});
    xy(0, 0, kAngleNoTube);
    EXPECT_EQ(callbacks.mSignals, (std::vector<int>{1, 2}));
}

TEST_F(DecoderTest, UnusableCalibrationDecodesNoMotionOrLever)
{
    CalibrationRecord broken = cal;
    // A NaN scale makes the calibration unusable: the tube state is still decoded, but no motion
    // or lever value is produced, and the NaN never reaches the running total.
    broken.in = std::nanf("");
    decoder.setCalibration(broken);
    xy(30, 40, 5);
    lever(800);
    EXPECT_EQ(callbacks.mInserted, std::vector<bool>{true});
    EXPECT_TRUE(callbacks.mMotions.empty());
    EXPECT_TRUE(callbacks.mLevers.empty());
    EXPECT_FALSE(std::isnan(state.insertionTotal));
}

TEST_F(DecoderTest, LeverMapsTheCalibratedRangeWithDeadband)
{
    const struct {
        int raw;
        float value;
    } cases[] = {{cal.bottom, -1.0f}, {cal.center, 0.0f}, {cal.top, 1.0f}, {cal.top + 50, 1.0f},
                 {cal.bottom - 50, -1.0f}, {(cal.center + cal.top) / 2, 0.5f}, {316, -0.5f}};
    for (const auto& c : cases)
        EXPECT_NEAR(HandsetDecoder::leverValue(c.raw, cal), c.value, 1e-3) << c.raw;

    // The deadband swallows a change of 2 raw counts after 500; 505 is reported.
    lever(500);
    lever(502);
    EXPECT_EQ(callbacks.mLevers.size(), 1u);
    lever(505);
    EXPECT_EQ(callbacks.mLevers.size(), 2u);
}

TEST_F(DecoderTest, PressureIgnoresSmallChanges)
{
    // Pressure is the raw value divided by 1023, so 1023 gives 1.0.
    pressure(1023);
    ASSERT_EQ(callbacks.mPressures.size(), 1u);
    EXPECT_NEAR(callbacks.mPressures[0], 1.0f, 1e-6);
    // 104 is within the threshold of 100 and is dropped; 109 is reported.
    pressure(100);
    pressure(104);
    EXPECT_EQ(callbacks.mPressures.size(), 2u);
    pressure(109);
    EXPECT_EQ(callbacks.mPressures.size(), 3u);
}

TEST_F(DecoderTest, ButtonBitsMapToButtonNumbersInBitOrder)
{
    // Mask changes are reported in bit order, with bit 0 as button 3, bit 1 as 2, bit 2 as 4 and
    // bit 3 as 1; a press is positive and a release negative.
    buttons(0x9); // bits 0 and 3
    EXPECT_EQ(callbacks.mButtons, (std::vector<int>{3, 1}));
    // Going from 0x9 to 0x6 releases bit 0 (-3), presses bits 1 and 2 (2, 4) and releases bit 3
    // (-1).
    buttons(0x6); // bits 1 and 2 down, 0 and 3 up
    EXPECT_EQ(callbacks.mButtons, (std::vector<int>{3, 1, -3, 2, 4, -1}));
    // The same mask again changes nothing and raises no callback.
    buttons(0x6);
    EXPECT_EQ(callbacks.mButtons.size(), 6u);
}

} // namespace
} // namespace zemora
