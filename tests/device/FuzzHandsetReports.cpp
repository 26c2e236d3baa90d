// Fuzzes what the handset sends: the first 512 bytes become a calibration block (so damaged calibrations
// are decoded too), the rest a stream of length-prefixed reports checked against their templates and
// decoded, exactly as the HID thread does; the whole input is also parsed as a report descriptor.
#include "device/DeviceLog.h"
#include "device/HandsetCallbacks.h"
#include "device/HandsetDecoder.h"
#include "device/HidDescriptor.h"
#include "device/ReportCatalogue.h"
#include "device/USBException.h"
#include "platform/Log.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

class CheckingCallbacks : public zemora::HandsetCallbacks {
public:
    void moved(float i, float r, float) override { check(std::isfinite(i) && std::isfinite(r)); }
    void buttonPressed(int b) override { check(b >= 1 && b <= 4); }
    void buttonReleased(int b) override { check(b >= 1 && b <= 4); }
    void pressure(float v) override { check(v >= 0 && v <= 65535 * zemora::HandsetDecoder::kPressureScale); }
    void lever(float v) override { check(v >= -1 && v <= 1); }
    void inserted(bool) override {}
    void errorLog(int, int, const std::string&) override {}
    void signal(int code, const std::string&) override { check(code == 1 || code == 2); }

private:
    static void check(bool ok)
    {
        if (!ok)
            std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zemora;
    setDebugOutputEnabled(false);
    HidCapabilities caps;
    std::string error;
    parseReportDescriptor(data, size, caps, error);

    CalFormat block;
    block.copyFrom(data, static_cast<int>(std::min<size_t>(size, 512)));
    DecodingState state;
    CheckingCallbacks callbacks;
    DeviceLog log;
    log.setCallbacks(&callbacks);
    DeviceLogScope scope(log);
    HandsetDecoder decoder(state, callbacks, log);
    decoder.setCalibration(decodeCalibration(block));

    size_t pos = std::min<size_t>(size, 512);
    while (pos < size) {
        const size_t declared = data[pos++];
        const size_t length = std::min(declared, size - pos);
        const uint8_t* bytes = data + pos;
        pos += length;
        if (length == 0)
            continue;
        const InputReport* pattern = findInputTemplate(bytes[0]);
        if (!pattern || static_cast<int>(length) < pattern->length())
            continue;
        auto report = makeIntputReportReportFromID(bytes[0]);
        report->copyFrom(bytes, pattern->length());
        try {
            switch (report->reportId()) {
            case report::kXy: decoder.onXy(*report); break;
            case report::kLever: decoder.onLever(*report); break;
            case report::kPressure: decoder.onPressure(*report); break;
            case report::kButtons: decoder.onButtons(*report); break;
            default: break;
            }
        } catch (const USBException&) {
            std::abort(); // the templates fit the decoders: a field error here is a bug
        }
    }
    return 0;
}
