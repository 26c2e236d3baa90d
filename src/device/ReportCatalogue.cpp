/*
 * Builds the report objects for each report ID the handset uses. Every report starts with field
 * 100, a byte preset to its ID, so all other fields begin at offset 1 and the buffer already leads
 * with the ID byte. makeIntputReportReportFromID gives the input layouts, the make*Request
 * functions give filled-in output reports, and inputReportTemplates keeps one prebuilt input
 * report per ID for lookups. Flash read requests carry a CRC from flashCrc over their body.
 */
#include "device/ReportCatalogue.h"

#include "device/DeviceLog.h"
#include "device/Format.h"
#include "device/USBException.h"

#include <initializer_list>

namespace zemora {

namespace {

struct FieldSpec {
    EDataType type;
    int field;
    int count;
};

template <class Report>
std::unique_ptr<Report> build(int id, std::initializer_list<FieldSpec> fields)
{
    auto report = std::make_unique<Report>(id);
    // Field 100 is added first so that it sits at offset 0.
    report->addField(CUBYTE, 100, 1);
    for (const FieldSpec& f : fields)
        report->addField(f.type, f.field, f.count);
    // The cast keeps only the low 8 bits of id.
    report->set_cubyte(100, static_cast<uint8_t>(id));
    return report;
}

} // namespace

std::unique_ptr<InputReport> makeIntputReportReportFromID(int id)
{
    using namespace report;
    // A field key may appear under several IDs with different types: 115 is CSHORT for
    // kPrintNumber but CUSHORT for kPrintHex, so the right getter depends on the report ID.
    switch (id) {
    case kVersion:
        return build<InputReport>(id, {{CUBYTE, 101, 1}, {CUBYTE, 102, 1}, {CUBYTE, 103, 1}, {CUBYTE, 104, 1},
                                       {CUSHORT, 105, 1}, {CUBYTE, 106, 1}, {CUBYTE, 107, 1}});
    case kStatus:
        return build<InputReport>(id, {{CUBYTE, 108, 1}, {CUSHORT, 109, 1}, {CUSHORT, 110, 1}, {CUSHORT, 111, 1},
                                       {CSHORT, 112, 1}, {CSHORT, 113, 1}});
    case kShortValue: return build<InputReport>(id, {{CSHORT, 114, 1}});
    case kFlashData: return build<InputReport>(id, {{CUBYTE, 202, 16}});
    case kPrintNumber: return build<InputReport>(id, {{CSHORT, 115, 1}});
    case kPrintHex: return build<InputReport>(id, {{CUSHORT, 115, 1}});
    case kPrintChar: return build<InputReport>(id, {{CCHAR, 116, 1}});
    case kXy:
        return build<InputReport>(id, {{CSHORT, 117, 1}, {CSHORT, 118, 1}, {CUBYTE, 119, 1}, {CSHORT, 120, 1},
                                       {CUBYTE, 121, 1}, {CUBYTE, 122, 1}, {CUBYTE, 123, 1}, {CUBYTE, 124, 1},
                                       {CUSHORT, 125, 1}, {CUSHORT, 126, 1}, {CSHORT, 127, 1}, {CSHORT, 128, 1},
                                       {CSHORT, 129, 1}});
    case kByteValue: return build<InputReport>(id, {{CUBYTE, 130, 1}});
    case kLever: return build<InputReport>(id, {{CUSHORT, 131, 1}});
    case kValue132: return build<InputReport>(id, {{CUSHORT, 132, 1}});
    case kValue133: return build<InputReport>(id, {{CUSHORT, 133, 1}});
    case kPressure: return build<InputReport>(id, {{CUSHORT, 134, 1}});
    case kButtons: return build<InputReport>(id, {{CUBYTE, 135, 1}});
    case kIo: return build<InputReport>(id, {{CUBYTE, 136, 1}});
    case kFourByte:
        return build<InputReport>(id, {{CUBYTE, 137, 1}, {CUBYTE, 138, 1}, {CUBYTE, 139, 1}, {CUBYTE, 140, 1}});
    default:
        // An unknown ID is logged and gives null, which callers have to check.
        deviceLogError(2, 0, formatText("makeIntputReportReportFromID([UnknownID:%d]", id));
        return nullptr;
    }
}

int getIDFromType(int type)
{
    // Maps types 101 to 114 in order onto the 14 IDs; for example, type 103 gives kIds[2] = 13.
    // Any other type throws.
    static const int kIds[] = {2, 3, 13, 14, 15, 17, 18, 32, 33, 34, 35, 48, 49, 50};
    if (type < 101 || type > 114)
        throw RequirementFailure(formatText("ERROR: Unknown type [%d] in getIDFromType()", type));
    return kIds[type - 101];
}

const std::vector<std::unique_ptr<InputReport>>& inputReportTemplates()
{
    // A static local is initialized once, even with concurrent first calls, so the templates are
    // built on first use and then shared.
    static const std::vector<std::unique_ptr<InputReport>> templates = [] {
        std::vector<std::unique_ptr<InputReport>> all;
        for (int id : {1, 2, 3, 4, 13, 14, 15, 17, 18, 32, 33, 34, 35, 48, 49, 50})
            all.push_back(makeIntputReportReportFromID(id));
        return all;
    }();
    return templates;
}

const InputReport* findInputTemplate(int id)
{
    // A linear search over the templates; it returns null when no template has the ID.
    for (const auto& t : inputReportTemplates())
        if (t->reportId() == id)
            return t.get();
    return nullptr;
}

std::unique_ptr<OutputReport> makeResetRequest() { return build<OutputReport>(report::kResetRequest, {}); }

std::unique_ptr<OutputReport> makeReportRequest(int wantedId)
{
    auto r = build<OutputReport>(report::kReportRequest, {{CUBYTE, 200, 1}});
    r->set_cubyte(200, static_cast<uint8_t>(wantedId));
    return r;
}

std::unique_ptr<OutputReport> makeFlashRequest(uint16_t address, const uint8_t* block16)
{
    auto r = build<OutputReport>(report::kFlashRequest,
                                 {{CUBYTE, 210, 1}, {CUSHORT, 201, 1}, {CUBYTE, 202, 16}, {CUBYTE, 211, 1},
                                  {CUBYTE, 212, 1}});
    // Every flash request built here carries kFlashReadCommand in field 210.
    r->set_cubyte(210, static_cast<uint8_t>(report::kFlashReadCommand));
    r->set_cushort(201, address);
    // A null block leaves the 16 data bytes at the zeros of the fresh buffer.
    if (block16)
        r->set_cubyte(202, block16, 16);
    return r;
}

std::unique_ptr<OutputReport> makeFlashReadRequest(uint16_t address)
{
    const uint8_t zeros[16] = {};
    auto r = makeFlashRequest(address, zeros);
    // The CRC is computed only after the command, address and data are set, then stored high byte
    // first in 211 and 212.
    const uint16_t crc = flashRequestCrc(*r);
    r->set_cubyte(211, static_cast<uint8_t>(crc >> 8));
    r->set_cubyte(212, static_cast<uint8_t>(crc & 0xff));
    return r;
}

std::unique_ptr<OutputReport> makeConnectRequest(uint8_t value)
{
    auto r = build<OutputReport>(report::kConnectRequest, {{CUBYTE, 203, 1}});
    r->set_cubyte(203, value);
    return r;
}

std::unique_ptr<OutputReport> makeOutputLevelRequest(uint16_t level, uint16_t durationMs)
{
    auto r = build<OutputReport>(report::kOutputLevelRequest, {{CUSHORT, 205, 1}, {CUSHORT, 206, 1}});
    r->set_cushort(205, level);
    r->set_cushort(206, durationMs);
    return r;
}

std::unique_ptr<OutputReport> makeSensorSettingRequest(uint16_t setting)
{
    auto r = build<OutputReport>(report::kSensorSettingRequest, {{CUSHORT, 207, 1}});
    r->set_cushort(207, setting);
    return r;
}

// Returns a request with default values for a known output ID, and null for any other ID.
std::unique_ptr<OutputReport> makeOutputReportFromID(int id)
{
    switch (id) {
    case report::kResetRequest: return makeResetRequest();
    case report::kReportRequest: return makeReportRequest(0);
    case report::kFlashRequest: return makeFlashRequest(0);
    case report::kConnectRequest: return makeConnectRequest(0);
    case report::kOutputLevelRequest: return makeOutputLevelRequest(0, 0);
    case report::kSensorSettingRequest: return makeSensorSettingRequest(0);
    default: return nullptr;
    }
}

// Computes CRC-16 with polynomial 0x1021 and initial value 0xFFFF, most significant bit first and
// with no final XOR (the CRC-16/CCITT-FALSE form).
uint16_t flashCrc(const uint8_t* bytes, int count)
{
    uint16_t crc = 0xFFFF;
    for (int i = 0; i < count; ++i) {
        crc ^= static_cast<uint16_t>(bytes[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

// A flash request holds the ID at offset 0, the command at 1, the address at 2..3, the data at
// 4..19 and the CRC at 20..21, 22 bytes in all. Starting at offset 1 with length 22 - 3 = 19
// covers offsets 1..19, everything except the ID and the CRC.
uint16_t flashRequestCrc(const HidReport& request) { return flashCrc(request.buffer() + 1, request.length() - 3); }

} // namespace zemora
