#pragma once
// The handset's reports: one factory per input and output report, the report-type numbers, the flash-request
// checksum and the catalogue of input-report templates that received bytes are checked against.
#include "device/HidReport.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zemora {

namespace report {
// Input report IDs (handset to host).
constexpr int kVersion = 1, kStatus = 2, kShortValue = 3, kFlashData = 4, kPrintNumber = 13, kPrintHex = 14,
              kPrintChar = 15, kXy = 17, kByteValue = 18, kLever = 32, kValue132 = 33, kValue133 = 34,
              kPressure = 35, kButtons = 48, kIo = 49, kFourByte = 50;
// Output report IDs (host to handset).
constexpr int kResetRequest = 129, kReportRequest = 130, kFlashRequest = 131, kConnectRequest = 132,
              kOutputLevelRequest = 147, kSensorSettingRequest = 148;
constexpr int kFlashReadCommand = 8;
} // namespace report

// A new input report for one of the sixteen input IDs, or nothing (logged) for any other ID.
std::unique_ptr<InputReport> makeIntputReportReportFromID(int id);

// Report type numbers 101 to 114 to input report IDs; any other type throws RequirementFailure.
int getIDFromType(int type);

// One template of every input report, in ID order; built once and never changed, so every thread may read it.
const std::vector<std::unique_ptr<InputReport>>& inputReportTemplates();
// The template with this ID, or nullptr.
const InputReport* findInputTemplate(int id);

std::unique_ptr<OutputReport> makeResetRequest();
std::unique_ptr<OutputReport> makeReportRequest(int wantedId);
std::unique_ptr<OutputReport> makeFlashRequest(uint16_t address, const uint8_t* block16 = nullptr);
std::unique_ptr<OutputReport> makeFlashReadRequest(uint16_t address);
std::unique_ptr<OutputReport> makeConnectRequest(uint8_t value);
std::unique_ptr<OutputReport> makeOutputLevelRequest(uint16_t level, uint16_t durationMs);
std::unique_ptr<OutputReport> makeSensorSettingRequest(uint16_t setting);
// An output report for a known output ID, with its fields laid out (used by the simulated handset to parse
// what the host sent), or nothing.
std::unique_ptr<OutputReport> makeOutputReportFromID(int id);

// CRC-16, polynomial 0x1021, initial 0xFFFF, MSB first, no reflection, no final XOR.
uint16_t flashCrc(const uint8_t* bytes, int count);
// The checksum a flash request must carry: over bytes 1 to length - 3.
uint16_t flashRequestCrc(const HidReport& request);

} // namespace zemora
