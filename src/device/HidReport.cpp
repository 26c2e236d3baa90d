/*
 * Implements HidReport's typed field layout. addField reserves consecutive bytes of the fixed
 * buffer through _getAndUpdateBufferPos and records the type, count and offset under the field
 * key, so the order of addField calls fixes the byte layout. Setters and getters go through
 * checked, which finds the field by key and requires the exact type and element count before any
 * byte is touched. Multi-byte values are written and read byte by byte, little-endian, so the
 * layout does not depend on the host's byte order. CalFormat lays out its calibration fields the
 * same way, under report ID 0.
 */
#include "device/HidReport.h"

#include "device/DeviceLog.h"
#include "device/Format.h"
#include "device/USBException.h"

#include <cstring>

namespace zemora {

namespace {

// Gives the wire size of one element of each type. Any value outside the enum gives 0, which
// _getAndUpdateBufferPos turns into an exception.
int bytesPerElement(EDataType type)
{
    switch (type) {
    case CUBYTE:
    case CCHAR: return 1;
    case CUSHORT:
    case CSHORT: return 2;
    case CFLOAT:
    case CLONG: return 4;
    }
    return 0;
}

} // namespace

HidReport::HidReport(int reportId) : mReportId(reportId), mBuffer(kBufferSize, 0) {}

// Reserves count elements at the current end and returns where they start. For example, with
// mLength 3, a CUSHORT field with count 7 returns 3 and leaves mLength at 17.
int HidReport::_getAndUpdateBufferPos(EDataType type, int count)
{
    const int size = bytesPerElement(type);
    if (size == 0)
        throw UnknownReportDataType(
            "Unknown datatype enum - are EDataType and _getAndUpdateBufferPos() out of sync?");
    // The count must be positive and the field must end within the 512-byte buffer, so no later
    // offset can point past it.
    require(count > 0 && mLength + size * count <= kBufferSize, "addField(); field does not fit the report buffer");
    const int position = mLength;
    mLength += size * count;
    return position;
}

void HidReport::addField(EDataType type, int field, int count)
{
    const int offset = _getAndUpdateBufferPos(type, count);
    // emplace keeps the first entry for a key. A repeated key still uses up buffer bytes, but the
    // earlier type and offset stay in place.
    mFields.emplace(field, FieldInfo{type, count, offset});
}

const FieldInfo* HidReport::fieldInfo(int field) const
{
    auto it = mFields.find(field);
    // Returns null for an unknown key, where the accessors would throw.
    return it == mFields.end() ? nullptr : &it->second;
}

const FieldInfo& HidReport::_writeMapKeyType(int field, EDataType type) const
{
    auto it = mFields.find(field);
    if (it == mFields.end())
        throw UnknownReportField(
            formatText("_writeMapKeyType(); invalid field (name=%d,type=%d)", field, static_cast<int>(type)));
    if (it->second.type != type)
        throw IncorrectReportFieldDataType(
            "_writeMapKeyType(); mismatched types in set_c*(), are you trying to change type?", field,
            it->second.type, 1, type, 1);
    return it->second;
}

const FieldInfo& HidReport::_readMapKeyName(int field) const
{
    auto it = mFields.find(field);
    if (it == mFields.end()) {
        const std::string text =
            formatText("Report (ID=%02d); missing field with id=%d", field == 100 ? 0 : mReportId, field);
        // A missing field is logged with severity 2 and also thrown.
        deviceLogError(2, 0, formatText("_readMapKeyName(); %s", text.c_str()));
        throw UnknownReportField(text);
    }
    return it->second;
}

// Every accessor passes through here. Setters look the field up with the type check and getters
// without it; then both require the stored type and count to equal the accessor's. So set_cubyte
// with 16 bytes only works on a field added with count 16.
const FieldInfo& HidReport::checked(const char* accessor, int field, EDataType type, int count, bool forWrite) const
{
    const FieldInfo& info = forWrite ? _writeMapKeyType(field, type) : _readMapKeyName(field);
    if (info.type != type || info.count != count)
        throw IncorrectReportFieldDataType(accessor, field, type, count, info.type, info.count);
    return info;
}

void HidReport::set_cubyte(int field, const uint8_t* bytes, int count)
{
    const FieldInfo& info = checked("set_cubyte()", field, CUBYTE, count, true);
    // After checked, count equals the field's count, so the copy stays inside the field.
    std::memcpy(&mBuffer[info.offset], bytes, static_cast<size_t>(count));
}

void HidReport::set_cubyte(int field, uint8_t value) { set_cubyte(field, &value, 1); }

void HidReport::set_cushort(int field, uint16_t value)
{
    const FieldInfo& info = checked("set_cushort()", field, CUSHORT, 1, true);
    // The low byte goes first: 0x1234 is stored as 0x34, then 0x12.
    mBuffer[info.offset] = static_cast<uint8_t>(value & 0xff);
    mBuffer[info.offset + 1] = static_cast<uint8_t>(value >> 8);
}

void HidReport::set_cshort(int field, int16_t value)
{
    const FieldInfo& info = checked("set_cshort()", field, CSHORT, 1, true);
    // Casting to unsigned keeps the two's-complement bits, so -2 is stored as 0xFE 0xFF.
    const auto bits = static_cast<uint16_t>(value);
    mBuffer[info.offset] = static_cast<uint8_t>(bits & 0xff);
    mBuffer[info.offset + 1] = static_cast<uint8_t>(bits >> 8);
}

void HidReport::set_cfloat(int field, float value)
{
    const FieldInfo& info = checked("set_cfloat()", field, CFLOAT, 1, true);
    uint32_t bits;
    // memcpy takes the float's bit pattern without an aliasing cast; the four bytes are then
    // stored least significant first.
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i)
        mBuffer[info.offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

void HidReport::set_clong(int field, int32_t value)
{
    const FieldInfo& info = checked("set_clong()", field, CLONG, 1, true);
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        mBuffer[info.offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

namespace {

// Builds the value from the last byte down, so p[0] ends up as the low byte; the bytes 0x34 0x12
// give 0x1234.
uint32_t readLittleEndian(const uint8_t* p, int bytes)
{
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

} // namespace

uint8_t HidReport::get_cubyte(int field) const
{
    return mBuffer[checked("get_cubyte()", field, CUBYTE, 1, false).offset];
}

void HidReport::get_cubyte(int field, uint8_t (&out)[16]) const
{
    // Only a CUBYTE field of exactly 16 elements passes, matching the fixed size of the output
    // array.
    const FieldInfo& info = checked("get_cubyte()", field, CUBYTE, 16, false);
    std::memcpy(out, &mBuffer[info.offset], 16);
}

char HidReport::get_cchar(int field) const
{
    return static_cast<char>(mBuffer[checked("get_cchar()", field, CCHAR, 1, false).offset]);
}

uint16_t HidReport::get_cushort(int field) const
{
    return static_cast<uint16_t>(readLittleEndian(&mBuffer[checked("get_cushort()", field, CUSHORT, 1, false).offset], 2));
}

int16_t HidReport::get_cshort(int field) const
{
    // Casting the 16-bit pattern back to int16_t restores the sign, so 0xFFFE reads as -2.
    return static_cast<int16_t>(readLittleEndian(&mBuffer[checked("get_cshort()", field, CSHORT, 1, false).offset], 2));
}

float HidReport::get_cfloat(int field) const
{
    const uint32_t bits = readLittleEndian(&mBuffer[checked("get_cfloat()", field, CFLOAT, 1, false).offset], 4);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

int32_t HidReport::get_clong(int field) const
{
    return static_cast<int32_t>(readLittleEndian(&mBuffer[checked("get_clong()", field, CLONG, 1, false).offset], 4));
}

void HidReport::copyFrom(const uint8_t* bytes, int count)
{
    // Copies min(count, length()) bytes, so a longer input is cut at the report's length. A zero
    // or negative count copies nothing, and bytes past n keep their earlier contents.
    const int n = count < mLength ? count : mLength;
    if (n > 0)
        std::memcpy(mBuffer.data(), bytes, static_cast<size_t>(n));
}

// Fields are laid out in order from offset 0: a byte, five floats, a byte, three shorts, 463
// bytes, a byte, a long, seven ushorts and a ushort. These add up to 1+20+1+6+463+1+4+14+2 = 512,
// exactly filling the buffer.
CalFormat::CalFormat() : HidReport(0)
{
    addField(CUBYTE, 300, 1);
    addField(CFLOAT, 301, 1);
    addField(CFLOAT, 302, 1);
    addField(CFLOAT, 303, 1);
    addField(CFLOAT, 304, 1);
    addField(CFLOAT, 305, 1);
    addField(CUBYTE, 306, 1);
    addField(CSHORT, 307, 1);
    addField(CSHORT, 308, 1);
    addField(CSHORT, 309, 1);
    addField(CUBYTE, 310, 463);
    addField(CUBYTE, 311, 1);
    addField(CLONG, 312, 1);
    addField(CUSHORT, 313, 7);
    addField(CUSHORT, 314, 1);
}

} // namespace zemora
