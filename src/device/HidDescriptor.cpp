/*
 * Reads a HID report descriptor item by item to fill the capability counts, and builds a small
 * vendor-defined descriptor for given reports. The parser keeps the global state with its push/pop
 * stack and collects local usages until each main item consumes them. It also sums report bits per
 * report ID for the input, output and feature kinds. Any truncated, unbalanced or oversized input
 * ends parsing with an error message.
 */
#include "device/HidDescriptor.h"

#include <algorithm>
#include <map>

namespace zemora {

namespace {

// Push items allowed before a pop; a deeper push is an error.
constexpr int kMaxStack = 16;
// 4096 bytes, counted in bits as the totals are.
constexpr int64_t kMaxReportBits = 8 * 4096;

// Only the global items this parser uses; other global tags are read and ignored.
struct GlobalState {
    uint32_t usagePage = 0;
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint32_t reportId = 0;
};

// Per kind: bits summed per report ID (0 when the descriptor declares none), plus the capability
// counts.
struct MainKind {
    std::map<uint32_t, int64_t> bitsPerReport;
    uint32_t buttonCaps = 0, valueCaps = 0, dataIndices = 0;
};

// Bytes of the longest report rounded up, plus one byte for the report ID prefix. Report ID 1 with
// size 8 and count 63 is 504 bits, 63 bytes, length 64; a kind with no items gives 0.
uint16_t byteLength(const MainKind& kind)
{
    int64_t longest = 0;
    for (const auto& entry : kind.bitsPerReport)
        longest = std::max(longest, entry.second);
    return kind.bitsPerReport.empty() ? 0 : static_cast<uint16_t>((longest + 7) / 8 + 1);
}

// Counts are 32-bit but the fields are 16-bit, so they saturate at 0xffff instead of wrapping.
uint16_t clamp16(uint32_t v) { return static_cast<uint16_t>(std::min<uint32_t>(v, 0xffff)); }

} // namespace

bool parseReportDescriptor(const uint8_t* data, size_t size, HidCapabilities& caps, std::string& error)
{
    // Every call starts from zeroed capabilities.
    caps = HidCapabilities{};
    GlobalState global;
    std::vector<GlobalState> stack;
    std::vector<uint32_t> usages;
    uint32_t usageMin = 0, usageMax = 0;
    bool haveRange = false, topUsageSet = false;
    int depth = 0;
    uint32_t collections = 0;
    MainKind input, output, feature;

    size_t pos = 0;
    while (pos < size) {
        const uint8_t prefix = data[pos++];
        if (prefix == 0xFE) { // long item: size, tag, data; no defined meaning, skipped
            if (pos + 2 > size) {
                error = "truncated long item";
                return false;
            }
            // Skips the size byte, the tag byte and that many data bytes.
            pos += 2 + data[pos];
            if (pos > size) {
                error = "truncated long item";
                return false;
            }
            continue;
        }
        // The low two bits give the data size, with 3 meaning four bytes, read little-endian; bits
        // 2-3 give the type and the top four the tag. Prefix 0x26 has two data bytes, type 1
        // (global) and tag 2, so FF 00 reads as 255.
        const size_t itemSize = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (pos + itemSize > size) {
            error = "truncated item at offset " + std::to_string(pos - 1);
            return false;
        }
        uint32_t value = 0;
        for (size_t i = 0; i < itemSize; ++i)
            value |= static_cast<uint32_t>(data[pos + i]) << (8 * i);
        pos += itemSize;
        const int type = (prefix >> 2) & 3;
        const int tag = prefix >> 4;

        if (type == 1) { // global
            switch (tag) {
            case 0: global.usagePage = value; break;
            case 7: global.reportSize = value; break;
            case 8:
                // Report ID 0 is reserved by HID, and an ID must fit one byte.
                if (value == 0 || value > 255) {
                    error = "invalid report ID " + std::to_string(value);
                    return false;
                }
                global.reportId = value;
                break;
            case 9: global.reportCount = value; break;
            case 10:
                if (static_cast<int>(stack.size()) >= kMaxStack) {
                    error = "push stack overflow";
                    return false;
                }
                stack.push_back(global);
                break;
            case 11:
                if (stack.empty()) {
                    error = "pop without push";
                    return false;
                }
                global = stack.back();
                stack.pop_back();
                break;
            default: break;
            }
        } else if (type == 2) { // local
            // A four-byte usage carries its own page in the high half; shorter ones take the
            // current usage page. The list stops growing at 1024.
            if (tag == 0 && usages.size() < 1024)
                usages.push_back(itemSize == 4 ? value : (global.usagePage << 16) | value);
            else if (tag == 1) {
                usageMin = value;
                haveRange = true;
            } else if (tag == 2) {
                usageMax = value;
                haveRange = true;
            }
        } else if (type == 0) { // main
            MainKind* kind = tag == 8 ? &input : tag == 9 ? &output : tag == 11 ? &feature : nullptr;
            if (kind) {
                // The product is taken in 64 bits so no size and count can wrap, and both this
                // item and the running per-ID total are checked against the limit.
                const int64_t bits = static_cast<int64_t>(global.reportSize) * global.reportCount;
                int64_t& total = kind->bitsPerReport[global.reportId];
                total += bits;
                if (bits > kMaxReportBits || total > kMaxReportBits) {
                    error = "report larger than 4096 bytes";
                    return false;
                }
                const bool constant = value & 1;
                const bool variable = value & 2;
                if (!constant && global.reportCount > 0) {
                    // One-bit fields or the Button usage page count as buttons; anything else
                    // counts as a value.
                    const bool button = global.reportSize == 1 || (global.usagePage & 0xffff) == 0x09;
                    (button ? kind->buttonCaps : kind->valueCaps) += 1;
                    // A variable item has one index per field; an array spans its usage range when
                    // valid, otherwise its usage list, counting at least one.
                    if (variable)
                        kind->dataIndices += global.reportCount;
                    else if (haveRange && usageMax >= usageMin)
                        kind->dataIndices += std::min<uint32_t>(usageMax - usageMin + 1, 0xffff);
                    else
                        kind->dataIndices += static_cast<uint32_t>(std::max<size_t>(usages.size(), 1));
                }
            } else if (tag == 10) { // collection
                if (++depth > 64) {
                    error = "collections nested too deeply";
                    return false;
                }
                ++collections;
                // The first usage before the first top-level collection gives the usage and page;
                // later collections leave them unchanged.
                if (!topUsageSet && depth == 1) {
                    const uint32_t usage = usages.empty() ? 0 : usages.front();
                    caps.usage = static_cast<uint16_t>(usage & 0xffff);
                    caps.usagePage = static_cast<uint16_t>(usage >> 16);
                    topUsageSet = true;
                }
            } else if (tag == 12) {
                if (depth == 0) {
                    error = "end collection without collection";
                    return false;
                }
                --depth;
            }
            // Local items apply only to the next main item, so they are cleared after each one.
            usages.clear();
            haveRange = false;
            usageMin = usageMax = 0;
        }
    }
    if (depth != 0) {
        error = "unclosed collection";
        return false;
    }
    caps.inputReportByteLength = byteLength(input);
    caps.outputReportByteLength = byteLength(output);
    caps.featureReportByteLength = byteLength(feature);
    caps.numberLinkCollectionNodes = clamp16(collections);
    caps.numberInputButtonCaps = clamp16(input.buttonCaps);
    caps.numberInputValueCaps = clamp16(input.valueCaps);
    caps.numberInputDataIndices = clamp16(input.dataIndices);
    caps.numberOutputButtonCaps = clamp16(output.buttonCaps);
    caps.numberOutputValueCaps = clamp16(output.valueCaps);
    caps.numberOutputDataIndices = clamp16(output.dataIndices);
    caps.numberFeatureButtonCaps = clamp16(feature.buttonCaps);
    caps.numberFeatureValueCaps = clamp16(feature.valueCaps);
    caps.numberFeatureDataIndices = clamp16(feature.dataIndices);
    return true;
}

// Emits one vendor application collection of byte-sized fields with range 0 to 255. Each report
// then adds its report ID, usage 1, a count of dataBytes, and an Input or Output item.
std::vector<uint8_t> buildVendorDescriptor(const std::vector<DescribedReport>& inputs,
                                           const std::vector<DescribedReport>& outputs)
{
    std::vector<uint8_t> d = {0x06, 0x00, 0xFF, // usage page (vendor defined 0xFF00)
                              0x09, 0x01,       // usage 1
                              0xA1, 0x01,       // collection (application)
                              0x15, 0x00,       // logical minimum 0
                              0x26, 0xFF, 0x00, // logical maximum 255
                              0x75, 0x08};      // report size 8
    auto add = [&d](const DescribedReport& r, uint8_t mainItem) {
        // Main item data 0x02 marks the fields Data, Variable, Absolute.
        d.insert(d.end(), {0x85, static_cast<uint8_t>(r.id), 0x09, 0x01, 0x95, static_cast<uint8_t>(r.dataBytes),
                           mainItem, 0x02});
    };
    for (const DescribedReport& r : inputs)
        add(r, 0x81);
    for (const DescribedReport& r : outputs)
        add(r, 0x91);
    d.push_back(0xC0);
    return d;
}

} // namespace zemora
