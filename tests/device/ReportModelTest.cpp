// The report layouts, typed field access and its errors, the report catalogue and the flash checksum.
#include "device/Calibration.h"
#include "device/ReportCatalogue.h"
#include "device/USBException.h"
#include "platform/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace zemora {
namespace {

// One expected input layout: the report id, the report's total byte length, and the byte offset of
// one field id within it.
struct Layout {
    int id;
    int length;
    int field;
    int offset;
};

TEST(ReportModel, InputReportsHaveTheirLengthsAndOffsets)
{
    const Layout cases[] = {
        {1, 9, 105, 5},   {1, 9, 107, 8},   {2, 12, 110, 4},  {2, 12, 113, 10}, {3, 3, 114, 1},
        {4, 17, 202, 1},  {13, 3, 115, 1},  {14, 3, 115, 1},  {15, 2, 116, 1},  {17, 22, 120, 6},
        {17, 22, 121, 8}, {17, 22, 129, 20}, {18, 2, 130, 1}, {32, 3, 131, 1},  {33, 3, 132, 1},
        {34, 3, 133, 1},  {35, 3, 134, 1},  {48, 2, 135, 1},  {49, 2, 136, 1},  {50, 5, 140, 4},
    };
    for (const Layout& c : cases) {
        auto report = makeIntputReportReportFromID(c.id);
        ASSERT_TRUE(report) << c.id;
        EXPECT_EQ(report->length(), c.length) << c.id;
        ASSERT_NE(report->fieldInfo(c.field), nullptr) << c.id;
        EXPECT_EQ(report->fieldInfo(c.field)->offset, c.offset) << c.id << "/" << c.field;
        // Field 100 holds the report id in each report in the table, so reading it returns the id
        // the report was made from.
        EXPECT_EQ(report->get_cubyte(100), c.id);
    }
}

TEST(ReportModel, OutputReportsAndCalibrationBlockLayout)
{
    EXPECT_EQ(makeResetRequest()->length(), 1);
    EXPECT_EQ(makeReportRequest(2)->length(), 2);
    EXPECT_EQ(makeFlashRequest(0)->length(), 22);
    EXPECT_EQ(makeFlashRequest(0)->fieldInfo(212)->offset, 21);
    EXPECT_EQ(makeConnectRequest(20)->length(), 2);
    EXPECT_EQ(makeOutputLevelRequest(1, 2)->length(), 5);
    EXPECT_EQ(makeSensorSettingRequest(3)->length(), 3);
    CalFormat block;
    // The calibration block is 512 bytes, with field 314 starting two bytes before its end; it has
    // no report-id field 100.
    EXPECT_EQ(block.length(), 512);
    EXPECT_EQ(block.fieldInfo(312)->offset, 492);
    EXPECT_EQ(block.fieldInfo(314)->offset, 510);
    EXPECT_FALSE(block.hasField(100));
}

TEST(ReportModel, FieldsAreLittleEndianAndSigned)
{
    auto xy = makeIntputReportReportFromID(report::kXy);
    xy->set_cshort(120, -4242);
    // -4242 is 0xEF6E in 16 bits. Field 120 sits at offset 6, so the low byte 0x6E comes first at
    // index 6 and 0xEF follows at index 7.
    EXPECT_EQ(xy->buffer()[6], 0x6E);
    EXPECT_EQ(xy->buffer()[7], 0xEF);
    EXPECT_EQ(xy->get_cshort(120), -4242);
    auto level = makeOutputLevelRequest(0xABCD, 1000);
    // The output-level request stores the level little-endian in bytes 1 and 2.
    EXPECT_EQ(level->buffer()[1], 0xCD);
    EXPECT_EQ(level->buffer()[2], 0xAB);
    CalFormat block;
    block.set_cfloat(305, 30.5f);
    block.set_clong(312, -123456);
    EXPECT_FLOAT_EQ(block.get_cfloat(305), 30.5f);
    EXPECT_EQ(block.get_clong(312), -123456);
}

TEST(ReportModel, AccessErrorsNameTheFieldAndTypes)
{
    auto flash = makeFlashRequest(0);
    const uint8_t eight[8] = {};
    try {
        flash->set_cubyte(202, eight, 8);
        FAIL() << "8 bytes into a 16-byte field";
    } catch (const IncorrectReportFieldDataType& e) {
        // The message gives the requested type and count (1[8]) against the field's declared ones
        // (1[16]).
        EXPECT_EQ(e.message(), "set_cubyte(); Trying to access field (id=202) as a (datatype=1[8]) but type is:1[16]");
    }

    auto lever = makeIntputReportReportFromID(report::kLever);
    // Access must also match the declared signedness: field 131 reads as an unsigned short, and
    // reading it as a signed short throws.
    EXPECT_THROW(lever->get_cshort(131), IncorrectReportFieldDataType);
    EXPECT_NO_THROW(lever->get_cushort(131));
    try {
        lever->get_cushort(999);
        FAIL() << "missing field";
    } catch (const UnknownReportField& e) {
        EXPECT_EQ(e.message(), "Report (ID=32); missing field with id=999");
    }
    CalFormat block;
    try {
        block.get_cubyte(100);
        FAIL() << "calibration block has no field 100";
    } catch (const UnknownReportField& e) {
        EXPECT_EQ(e.message(), "Report (ID=00); missing field with id=100");
    }
    try {
        lever->set_cushort(777, 1);
        FAIL() << "unknown field on write";
    } catch (const UnknownReportField& e) {
        EXPECT_EQ(e.message(), "_writeMapKeyType(); invalid field (name=777,type=2)");
    }
    EXPECT_THROW(lever->set_cshort(131, 1), IncorrectReportFieldDataType);
    // An EDataType value outside the known set is rejected when the field is added.
    EXPECT_THROW(lever->addField(static_cast<EDataType>(7), 500, 1), UnknownReportDataType);
    // All of them belong to the one family the connection run catches.
    EXPECT_THROW(lever->get_cfloat(131), USBException);
}

TEST(ReportModel, DuplicateFieldKeepsFirstEntryButAdvancesLength)
{
    InputReport report(99);
    // Length advances by each field's size, 1 + 2 + 1 = 4, even though the second field 5 is left
    // out of the lookup, which keeps the CUSHORT entry.
    report.addField(CUBYTE, 100, 1);
    report.addField(CUSHORT, 5, 1);
    report.addField(CUBYTE, 5, 1);
    EXPECT_EQ(report.length(), 4);
    EXPECT_EQ(report.fieldInfo(5)->type, CUSHORT);
}

TEST(ReportModel, CatalogueAndTypeNumbers)
{
    // Type numbers 101..114 map to report ids; 100 and 115 lie outside that table and throw
    // RequirementFailure.
    const int types[][2] = {{101, 2},  {102, 3},  {103, 13}, {104, 14}, {105, 15}, {106, 17}, {107, 18},
                            {108, 32}, {109, 33}, {110, 34}, {111, 35}, {112, 48}, {113, 49}, {114, 50}};
    for (const auto& t : types)
        EXPECT_EQ(getIDFromType(t[0]), t[1]);
    try {
        getIDFromType(100);
        FAIL();
    } catch (const RequirementFailure& e) {
        EXPECT_STREQ(e.what(), "ERROR: Unknown type [100] in getIDFromType()");
    }
    EXPECT_THROW(getIDFromType(115), RequirementFailure);

    const auto& templates = inputReportTemplates();
    // There are sixteen input templates, ordered by id from 1 to 50. Id 5 has no template, so
    // lookup gives null and creation also logs the unknown id.
    ASSERT_EQ(templates.size(), 16u);
    EXPECT_EQ(templates.front()->reportId(), 1);
    EXPECT_EQ(templates.back()->reportId(), 50);
    EXPECT_EQ(findInputTemplate(4)->length(), 17);
    EXPECT_EQ(findInputTemplate(5), nullptr);

    LogCapture capture;
    EXPECT_EQ(makeIntputReportReportFromID(5), nullptr);
    EXPECT_TRUE(capture.contains("makeIntputReportReportFromID([UnknownID:5]"));
}

TEST(ReportModel, FlashChecksumIsCcittFalse)
{
    const char* check = "123456789";
    // Matches the CRC-16/CCITT-FALSE check value for "123456789"; an empty input leaves the
    // initial value 0xFFFF unchanged.
    EXPECT_EQ(flashCrc(reinterpret_cast<const uint8_t*>(check), 9), 0x29B1);
    EXPECT_EQ(flashCrc(nullptr, 0), 0xFFFF);
}

TEST(ReportModel, FlashReadRequestBytes)
{
    auto request = makeFlashReadRequest(0x3A00);
    const uint8_t* b = request->buffer();
    // Bytes 0 and 1 are fixed values. The address 0x3A00 follows little-endian in bytes 2..3, and
    // bytes 4..19 stay zero.
    EXPECT_EQ(b[0], 131);
    EXPECT_EQ(b[1], 8);
    EXPECT_EQ(b[2], 0x00);
    EXPECT_EQ(b[3], 0x3A);
    for (int i = 4; i < 20; ++i)
        EXPECT_EQ(b[i], 0) << i;
    // The checksum covers bytes 1..19, skipping byte 0, and is stored high byte first, unlike the
    // little-endian fields.
    const uint16_t crc = flashCrc(b + 1, 19);
    EXPECT_EQ(b[20], crc >> 8);
    EXPECT_EQ(b[21], crc & 0xff);
    // Any change to the covered bytes changes the checksum.
    EXPECT_NE(makeFlashReadRequest(0x3A10)->buffer()[20] << 8 | makeFlashReadRequest(0x3A10)->buffer()[21], crc);
}

TEST(Calibration, DecodesTheBlockAndJudgesItsValidity)
{
    CalFormat block;
    block.set_cubyte(300, 3);
    block.set_cfloat(301, 0.5f);
    block.set_cfloat(302, 0.6f);
    block.set_cfloat(303, 0.7f);
    block.set_cfloat(304, 0.8f);
    block.set_cfloat(305, 12.0f);
    block.set_cubyte(306, 40);
    block.set_cshort(307, 900);
    block.set_cshort(308, 500);
    block.set_cshort(309, 100);
    block.set_clong(312, 77);
    // Decoding copies the block's fields into the record, for example left from field 304, bottom
    // (100) from 309 and field312 from 312. sensorSetting stays 0 because nothing was written for
    // it.
    const CalibrationRecord cal = decodeCalibration(block);
    EXPECT_EQ(cal.ver, 3);
    EXPECT_FLOAT_EQ(cal.left, 0.8f);
    EXPECT_EQ(cal.bottom, 100);
    EXPECT_EQ(cal.field312, 77);
    EXPECT_EQ(cal.sensorSetting, 0);
    EXPECT_TRUE(isCalibrationUsable(cal));

    struct Case {
        const char* what;
        void (*spoil)(CalibrationRecord&);
    };
    // Each case breaks one condition of a usable record: a version of 0 or 255, a non-finite
    // float, a value so large that a step derived from it overflows, or a centre that is not
    // strictly between bottom and top with top above bottom.
    const Case spoiled[] = {
        {"version 0", [](CalibrationRecord& c) { c.ver = 0; }},
        {"version 255", [](CalibrationRecord& c) { c.ver = 255; }},
        {"NaN in", [](CalibrationRecord& c) { c.in = std::nanf(""); }},
        {"infinite right", [](CalibrationRecord& c) { c.right = HUGE_VALF; }},
        {"scale that overflows a step", [](CalibrationRecord& c) { c.left = 3e38f; }},
        {"NaN angle", [](CalibrationRecord& c) { c.angle = std::nanf(""); }},
        {"centre equals bottom", [](CalibrationRecord& c) { c.center = c.bottom; }},
        {"centre equals top", [](CalibrationRecord& c) { c.center = c.top; }},
        {"range reversed", [](CalibrationRecord& c) { std::swap(c.top, c.bottom); }},
    };
    for (const Case& c : spoiled) {
        CalibrationRecord copy = cal;
        c.spoil(copy);
        EXPECT_FALSE(isCalibrationUsable(copy)) << c.what;
    }
    CalibrationRecord erased = cal;
    // A version of 255 on its own is enough for isVersionCalibrated to reject the record.
    erased.ver = 255;
    EXPECT_FALSE(isVersionCalibrated(erased));
}

} // namespace
} // namespace zemora
