#pragma once
// One HID report in memory: a keyed set of typed fields laid over a 512-byte buffer. Fields are packed in the
// order they are added, little-endian, from offset 0; the length is the number of bytes the fields use, which
// is also the report's size on the wire. Every accessor checks the field's type and count and throws the
// device exceptions on a mismatch, so a decoding error can never read past a field.
#include <cstdint>
#include <map>
#include <vector>

namespace zemora {

enum EDataType {
    CUBYTE = 1,
    CUSHORT = 2,
    CSHORT = 3,
    CCHAR = 4,
    CFLOAT = 5,
    CLONG = 6,
};

struct FieldInfo {
    EDataType type;
    int count;
    int offset; // of the first byte inside the buffer
};

class HidReport {
public:
    static constexpr int kBufferSize = 512;

    explicit HidReport(int reportId);
    virtual ~HidReport() = default;

    void addField(EDataType type, int field, int count);

    void set_cubyte(int field, const uint8_t* bytes, int count);
    void set_cubyte(int field, uint8_t value);
    void set_cushort(int field, uint16_t value);
    void set_cshort(int field, int16_t value);
    void set_cfloat(int field, float value);
    void set_clong(int field, int32_t value);

    uint8_t get_cubyte(int field) const;
    void get_cubyte(int field, uint8_t (&out)[16]) const;
    char get_cchar(int field) const;
    uint16_t get_cushort(int field) const;
    int16_t get_cshort(int field) const;
    float get_cfloat(int field) const;
    int32_t get_clong(int field) const;

    int reportId() const { return mReportId; }
    int length() const { return mLength; }
    const uint8_t* buffer() const { return mBuffer.data(); }
    uint8_t* buffer() { return mBuffer.data(); }
    bool hasField(int field) const { return mFields.count(field) != 0; }
    const FieldInfo* fieldInfo(int field) const;

    // Copies up to length() bytes; the rest of the report keeps its zeros.
    void copyFrom(const uint8_t* bytes, int count);

private:
    int _getAndUpdateBufferPos(EDataType type, int count);
    // The field for a setter; throws when absent or of another type.
    const FieldInfo& _writeMapKeyType(int field, EDataType type) const;
    // The field for a getter; logs and throws when absent.
    const FieldInfo& _readMapKeyName(int field) const;
    const FieldInfo& checked(const char* accessor, int field, EDataType type, int count, bool forWrite) const;

    int mReportId;
    std::map<int, FieldInfo> mFields;
    std::vector<uint8_t> mBuffer;
    int mLength = 0;
};

class InputReport : public HidReport {
public:
    using HidReport::HidReport;
};

class OutputReport : public HidReport {
public:
    using HidReport::HidReport;
};

// The 512-byte calibration block of the handset's flash; not a wire report, so it has no field 100.
class CalFormat : public HidReport {
public:
    CalFormat();
};

} // namespace zemora
