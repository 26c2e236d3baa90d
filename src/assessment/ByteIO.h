// Little-endian byte writing and bounds-checked reading for the recording file. A reader never reads past the
// end of its range: every read reports failure instead, and a failed reader stays failed.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace zemora {

class ByteWriter {
public:
    void u8(uint8_t v) { mBytes.push_back(static_cast<char>(v)); }
    void u16(uint16_t v) { little(v, 2); }
    void u32(uint32_t v) { little(v, 4); }
    void f32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        little(bits, 4);
    }
    void f64(double v)
    {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        little(bits, 8);
    }
    // The bytes up to the first zero byte, then one zero byte.
    void string(const std::string& s)
    {
        mBytes.append(s.c_str());
        mBytes.push_back('\0');
    }
    void bytes(const std::string& b) { mBytes.append(b); }
    // Overwrites a u32 written earlier (a length known only afterwards).
    void patchU32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            mBytes[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
    }
    size_t size() const { return mBytes.size(); }
    const std::string& data() const { return mBytes; }
    std::string take() { return std::move(mBytes); }

private:
    void little(uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            mBytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }

    std::string mBytes;
};

class ByteReader {
public:
    ByteReader(const char* data, size_t size) : mData(data), mSize(size) {}

    bool u8(uint8_t& v) { return little(v); }
    bool u16(uint16_t& v) { return little(v); }
    bool u32(uint32_t& v) { return little(v); }
    bool i32(int32_t& v)
    {
        uint32_t u;
        if (!little(u))
            return false;
        std::memcpy(&v, &u, 4);
        return true;
    }
    bool f32(float& v)
    {
        uint32_t bits;
        if (!little(bits))
            return false;
        std::memcpy(&v, &bits, 4);
        return true;
    }
    bool f64(double& v)
    {
        uint64_t bits;
        if (!little(bits))
            return false;
        std::memcpy(&v, &bits, 8);
        return true;
    }
    // Bytes up to a zero byte within the range; fails when the range ends first.
    bool string(std::string& s)
    {
        if (!mOk)
            return false;
        const void* zero = std::memchr(mData + mPos, 0, mSize - mPos);
        if (!zero)
            return fail();
        const size_t n = static_cast<size_t>(static_cast<const char*>(zero) - (mData + mPos));
        s.assign(mData + mPos, n);
        mPos += n + 1;
        return true;
    }
    bool skip(size_t n)
    {
        if (!mOk || n > mSize - mPos)
            return fail();
        mPos += n;
        return true;
    }
    // A reader over the next n bytes; this reader moves past them. Fails (and gives an empty reader) when fewer
    // remain.
    ByteReader sub(size_t n)
    {
        if (!mOk || n > mSize - mPos) {
            fail();
            return ByteReader(mData, 0);
        }
        ByteReader r(mData + mPos, n);
        mPos += n;
        return r;
    }

    size_t position() const { return mPos; }
    size_t remaining() const { return mSize - mPos; }
    bool ok() const { return mOk; }
    bool atEnd() const { return mPos == mSize; }

private:
    template <class T>
    bool little(T& v)
    {
        if (!mOk || sizeof(T) > mSize - mPos)
            return fail();
        uint64_t value = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            value |= static_cast<uint64_t>(static_cast<unsigned char>(mData[mPos + i])) << (8 * i);
        v = static_cast<T>(value);
        mPos += sizeof(T);
        return true;
    }
    bool fail()
    {
        mOk = false;
        return false;
    }

    const char* mData;
    size_t mSize;
    size_t mPos = 0;
    bool mOk = true;
};

}  // namespace zemora
