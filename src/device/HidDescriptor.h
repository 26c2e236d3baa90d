#pragma once
// Reads a HID report descriptor into the capabilities the transport needs: report byte lengths (each
// including the report-ID byte, as the host always sends and receives one) and the top-level usage. The
// descriptor comes from the device, so the parser treats it as hostile: bounded stack, bounded sizes, and
// a clear error instead of a guess.
#include <cstdint>
#include <string>
#include <vector>

namespace zemora {

struct HidCapabilities {
    uint16_t usage = 0;
    uint16_t usagePage = 0;
    uint16_t inputReportByteLength = 0;
    uint16_t outputReportByteLength = 0;
    uint16_t featureReportByteLength = 0;
    uint16_t numberLinkCollectionNodes = 0;
    uint16_t numberInputButtonCaps = 0;
    uint16_t numberInputValueCaps = 0;
    uint16_t numberInputDataIndices = 0;
    uint16_t numberOutputButtonCaps = 0;
    uint16_t numberOutputValueCaps = 0;
    uint16_t numberOutputDataIndices = 0;
    uint16_t numberFeatureButtonCaps = 0;
    uint16_t numberFeatureValueCaps = 0;
    uint16_t numberFeatureDataIndices = 0;
};

// True and the capabilities, or false and a one-line reason.
bool parseReportDescriptor(const uint8_t* data, size_t size, HidCapabilities& caps, std::string& error);

// A vendor-defined descriptor with one fixed-size report of 8-bit fields per ID; lengths exclude the ID byte.
struct DescribedReport {
    int id;
    int dataBytes;
};
std::vector<uint8_t> buildVendorDescriptor(const std::vector<DescribedReport>& inputs,
                                           const std::vector<DescribedReport>& outputs);

} // namespace zemora
