/*
 * Signs and verifies definition files with ECDSA on the P-192 curve through OpenSSL BIGNUM and
 * EC_POINT calls. Both directions hash the body with definitionDigest. Verification reads a file,
 * splits off its first line, takes the base-31 text after "SIG:" and checks r and s against the
 * built-in compressed public key. Signing runs signDefinitionBytes, signText, then signDigest,
 * with NonceGenerator supplying the nonces, and writes each 24-byte value back as 40 base-31
 * digits in hyphenated groups. Each OpenSSL object is owned by a unique_ptr whose deleter frees
 * it.
 */
#include "content/Signature.h"

#include "content/DefinitionLoader.h"

#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/obj_mac.h>
#include <openssl/sha.h>

#include <cstring>
#include <memory>

#ifndef ZEMORA_VERIFICATION_KEY
#error "ZEMORA_VERIFICATION_KEY must name the compiled-in public key (set by the build)"
#endif

namespace zemora {

namespace {

// 31 symbols, one per digit value 0 to 30, matching kBase; a character's index is its value.
const char kAlphabet[] = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
constexpr int kBase = 31;
// 40 base-31 digits hold about 40 × 4.95 = 198 bits, enough for any value below the 192-bit group
// order.
constexpr int kDigitsPerValue = 40;
constexpr int kGroupLength = 5;
// P-192 coordinates, scalars and the signed digest are all 192 bits, which is 24 bytes.
constexpr size_t kCoordinateBytes = 24;

struct BnDeleter {
    void operator()(BIGNUM* b) const { BN_clear_free(b); }
};
struct CtxDeleter {
    void operator()(BN_CTX* c) const { BN_CTX_free(c); }
};
struct GroupDeleter {
    void operator()(EC_GROUP* g) const { EC_GROUP_free(g); }
};
struct PointDeleter {
    void operator()(EC_POINT* p) const { EC_POINT_free(p); }
};
using Bn = std::unique_ptr<BIGNUM, BnDeleter>;
using Ctx = std::unique_ptr<BN_CTX, CtxDeleter>;
using Group = std::unique_ptr<EC_GROUP, GroupDeleter>;
using Point = std::unique_ptr<EC_POINT, PointDeleter>;

Bn newBn() { return Bn(BN_new()); }

int digitValue(char c)
{
    const char* p = std::strchr(kAlphabet, c);
    // strchr also matches the terminating null, so '\0' is excluded explicitly. Any character
    // outside the alphabet, lowercase letters included, gives -1.
    return (c != '\0' && p) ? static_cast<int>(p - kAlphabet) : -1;
}

std::string sha256(const std::string& data)
{
    unsigned char out[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), out);
    return std::string(reinterpret_cast<const char*>(out), sizeof out);
}

std::string upperHex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // Two uppercase digits per byte, high nibble first: byte 0x3A becomes "3A". definitionDigest
    // hashes this text, so its case decides every digest.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool hexToBytes(const std::string& hex, std::string& bytes)
{
    // Either case is accepted. An odd length or any non-hex character returns false.
    if (hex.size() % 2 != 0)
        return false;
    bytes.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned int v = 0;
        for (size_t j = i; j < i + 2; ++j) {
            const char c = hex[j];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<unsigned>(c - 'A' + 10);
            else
                return false;
        }
        bytes += static_cast<char>(v);
    }
    return true;
}

Bn bnFromBytes(const std::string& bytes)
{
    return Bn(BN_bin2bn(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                        nullptr));
}

// Fixed-width big-endian bytes of a value below the group order.
std::string bnToBytes(const BIGNUM* value)
{
    unsigned char out[kCoordinateBytes];
    // Left-pads with zero bytes to 24: the value 5 becomes 23 zero bytes and then 0x05.
    BN_bn2binpad(value, out, sizeof out);
    return std::string(reinterpret_cast<const char*>(out), sizeof out);
}

Group p192() { return Group(EC_GROUP_new_by_curve_name(NID_X9_62_prime192v1)); }

// Parses 40 base-31 digits from the signature text, skipping the group hyphens.
Bn decodeValue(const std::string& text)
{
    Bn v = newBn();
    BN_zero(v.get());
    // Horner's rule: digits d1 d2 give d1 × 31 + d2. Any character outside the alphabet returns
    // null.
    for (char c : text) {
        if (c == '-')
            continue;
        const int d = digitValue(c);
        if (d < 0 || !BN_mul_word(v.get(), kBase) || !BN_add_word(v.get(), static_cast<BN_ULONG>(d)))
            return nullptr;
    }
    return v;
}

std::string encodeValue(const BIGNUM* value)
{
    // Works on a copy because BN_div_word divides in place and returns the remainder. Remainders
    // fill the string from the right, and unused leading places keep kAlphabet[0], the zero digit,
    // so every value yields exactly 40 characters.
    Bn v(BN_dup(value));
    std::string digits(kDigitsPerValue, kAlphabet[0]);
    for (int i = kDigitsPerValue - 1; i >= 0; --i)
        digits[static_cast<size_t>(i)] = kAlphabet[BN_div_word(v.get(), kBase)];
    return digits;
}

// The signature text is 16 groups of five digits joined by hyphens.
bool wellFormedSignature(const std::string& text)
{
    if (text.size() != kSignatureTextLength)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // Positions where i % 6 == 5 (5, 11, ..., 89) must be hyphens and all others digits: 80
        // digits and 15 hyphens make 95.
        const bool hyphenPlace = (i % (kGroupLength + 1)) == kGroupLength;
        if (hyphenPlace ? text[i] != '-' : digitValue(text[i]) < 0)
            return false;
    }
    return true;
}

std::string joinGroups(const std::string& digits)
{
    std::string out;
    for (size_t i = 0; i < digits.size(); i += kGroupLength) {
        if (i > 0)
            out += '-';
        out += digits.substr(i, kGroupLength);
    }
    return out;
}

Point decodePublicKey(const EC_GROUP* group, const std::string& hex, BN_CTX* ctx)
{
    std::string bytes;
    // 50 hex digits are 25 bytes: a prefix byte and the 24-byte x coordinate. Only prefixes 2 and
    // 3, the compressed forms, pass; EC_POINT_oct2point then rejects an x with no point on the
    // curve.
    if (hex.size() != 2 * (kCoordinateBytes + 1) || !hexToBytes(hex, bytes) || (bytes[0] != 2 && bytes[0] != 3))
        return nullptr;
    Point q(EC_POINT_new(group));
    if (!EC_POINT_oct2point(group, q.get(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), ctx))
        return nullptr;
    return q;
}

// A private scalar in [1, n-1].
Bn decodePrivateKey(const EC_GROUP* group, const std::string& hex, std::string& error)
{
    std::string bytes;
    if (hex.size() != 2 * kCoordinateBytes || !hexToBytes(hex, bytes)) {
        error = "the private key must be 48 hexadecimal digits";
        return nullptr;
    }
    Bn d = bnFromBytes(bytes);
    if (BN_is_zero(d.get()) || BN_cmp(d.get(), EC_GROUP_get0_order(group)) >= 0) {
        error = "the private key is out of range";
        return nullptr;
    }
    return d;
}

std::string hmacSha256(const std::string& key, const std::string& data)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
         data.size(), out, &length);
    return std::string(reinterpret_cast<const char*>(out), length);
}

// Deterministic nonces of RFC 6979 section 3.2 with HMAC-SHA256; qlen is 192 bits, so the 24-byte digest is
// already bits2octets-sized once reduced modulo n.
class NonceGenerator {
public:
    // mOrder is borrowed: it points into the caller's EC_GROUP, which must outlive the generator.
    // K starts as 32 zero bytes and V as 32 bytes of 0x01. The seed is the 24-byte key followed by
    // the digest reduced modulo n and padded to 24 bytes.
    NonceGenerator(const BIGNUM* order, const std::string& privateBytes, const std::string& digestBytes)
        : mOrder(order), mV(32, '\x01'), mK(32, '\0')
    {
        Bn h = bnFromBytes(digestBytes);
        Ctx ctx(BN_CTX_new());
        BN_nnmod(h.get(), h.get(), order, ctx.get());
        const std::string seed = privateBytes + bnToBytes(h.get());
        mK = hmacSha256(mK, mV + '\0' + seed);
        mV = hmacSha256(mK, mV);
        mK = hmacSha256(mK, mV + '\x01' + seed);
        mV = hmacSha256(mK, mV);
    }

    Bn next()
    {
        // The first call uses the seeded state directly. Each later call, made when the caller
        // rejected the previous k, first updates K with V and 0x00 and refreshes V. A candidate is
        // the first 24 of V's 32 bytes, accepted only if 1 ≤ k < n.
        for (;;) {
            if (mStarted) {
                mK = hmacSha256(mK, mV + '\0');
                mV = hmacSha256(mK, mV);
            }
            mStarted = true;
            mV = hmacSha256(mK, mV);
            Bn k = bnFromBytes(mV.substr(0, kCoordinateBytes));
            if (!BN_is_zero(k.get()) && BN_cmp(k.get(), mOrder) < 0)
                return k;
        }
    }

private:
    const BIGNUM* mOrder;
    std::string mV;
    std::string mK;
    bool mStarted = false;
};

}  // namespace

const std::string& builtInVerificationKey()
{
    // Initialised once, on the first call, from the build's macro; later calls return the same
    // string.
    static const std::string key = ZEMORA_VERIFICATION_KEY;
    return key;
}

std::string definitionDigest(const std::string& body)
{
    // The body's SHA-256 becomes 64 uppercase hex characters, ":XML" is appended and the result
    // hashed again. The first 24 of its 32 bytes are kept, so the digest has 192 bits like the
    // order.
    const std::string h1 = upperHex(sha256(body));
    return sha256(h1 + ":XML").substr(0, kCoordinateBytes);
}

std::string signatureTextOfLine(const std::string& line)
{
    const size_t at = line.find("SIG:");
    if (at == std::string::npos)
        return "";
    // Digits, and hyphens between digits: a closing "-->" right after the last group is not part of it.
    size_t end = at + 4;
    // A hyphen counts only when a digit follows. In "SIG:<group>-->" the first '-' is followed by
    // '-', so the scan stops there. The length is not checked here; verification rejects anything
    // but 95 characters.
    while (end < line.size() && (digitValue(line[end]) >= 0 ||
                                 (line[end] == '-' && end + 1 < line.size() && digitValue(line[end + 1]) >= 0)))
        ++end;
    return line.substr(at + 4, end - at - 4);
}

bool splitSignedFile(const std::string& bytes, std::string& firstLine, std::string& body)
{
    // Only the first '\n' splits. A "\r\n" ending leaves '\r' in firstLine, where the signature
    // scan stops. The body, and so the digest, is every byte after the line feed.
    const size_t lineFeed = bytes.find('\n');
    if (lineFeed == std::string::npos)
        return false;
    firstLine = bytes.substr(0, lineFeed);
    body = bytes.substr(lineFeed + 1);
    return true;
}

bool verifySignedText(const std::string& body, const std::string& signatureText)
{
    return verifySignedText(body, signatureText, builtInVerificationKey());
}

bool verifySignedText(const std::string& body, const std::string& signatureText, const std::string& publicKeyHex)
{
    if (!wellFormedSignature(signatureText))
        return false;
    const size_t half = kSignatureTextLength / 2;  // r's 47 characters, the hyphen between, s's 47
    Bn r = decodeValue(signatureText.substr(0, half));
    Bn s = decodeValue(signatureText.substr(half + 1));
    Group group = p192();
    Ctx ctx(BN_CTX_new());
    if (!r || !s || !group || !ctx)
        return false;
    const BIGNUM* n = EC_GROUP_get0_order(group.get());
    // 40 base-31 digits can encode values above n, so r and s are held to [1, n-1] before any
    // arithmetic.
    if (BN_is_zero(r.get()) || BN_is_zero(s.get()) || BN_cmp(r.get(), n) >= 0 || BN_cmp(s.get(), n) >= 0)
        return false;
    Point q = decodePublicKey(group.get(), publicKeyHex, ctx.get());
    if (!q)
        return false;

    // e is the whole 24-byte digest as an integer, as in signDigest. With w = s⁻¹, u1 = e·w and u2
    // = r·w mod n, the point u1·G + u2·Q must not be infinity, and its x reduced mod n must equal
    // r.
    Bn e = bnFromBytes(definitionDigest(body));
    Bn w = newBn(), u1 = newBn(), u2 = newBn(), x = newBn();
    Point sum(EC_POINT_new(group.get()));
    if (!BN_mod_inverse(w.get(), s.get(), n, ctx.get()) || !BN_mod_mul(u1.get(), e.get(), w.get(), n, ctx.get()) ||
        !BN_mod_mul(u2.get(), r.get(), w.get(), n, ctx.get()) ||
        !EC_POINT_mul(group.get(), sum.get(), u1.get(), q.get(), u2.get(), ctx.get()) ||
        EC_POINT_is_at_infinity(group.get(), sum.get()) ||
        !EC_POINT_get_affine_coordinates(group.get(), sum.get(), x.get(), nullptr, ctx.get()) ||
        !BN_nnmod(x.get(), x.get(), n, ctx.get()))
        return false;
    return BN_cmp(x.get(), r.get()) == 0;
}

bool verifyFileSignature(const std::string& path)
{
    std::string bytes, line, body;
    // A read failure or a file without a line feed counts as unverified. A first line without
    // "SIG:" gives "", which fails the 95-character check.
    if (!readFileBytes(path, bytes) || !splitSignedFile(bytes, line, body))
        return false;
    return verifySignedText(body, signatureTextOfLine(line));
}

bool signDigest(const std::string& digest, const std::string& privateKeyHex, std::string& rHex, std::string& sHex,
                std::string& error)
{
    Group group = p192();
    Ctx ctx(BN_CTX_new());
    Bn d = decodePrivateKey(group.get(), privateKeyHex, error);
    if (!d)
        return false;
    const BIGNUM* n = EC_GROUP_get0_order(group.get());
    Bn e = bnFromBytes(digest);
    // The nonce depends only on the key and the digest, so the same body signed with the same key
    // gives the same signature.
    NonceGenerator nonces(n, bnToBytes(d.get()), digest);
    Point point(EC_POINT_new(group.get()));
    Bn r = newBn(), s = newBn(), kInverse = newBn();
    // A zero r or s, which the verifier rejects, makes the loop draw the next nonce. An arithmetic
    // failure ends signing with a message. Each k is freed at the end of its iteration.
    for (;;) {
        Bn k = nonces.next();
        if (!EC_POINT_mul(group.get(), point.get(), k.get(), nullptr, nullptr, ctx.get()) ||
            !EC_POINT_get_affine_coordinates(group.get(), point.get(), r.get(), nullptr, ctx.get()) ||
            !BN_nnmod(r.get(), r.get(), n, ctx.get())) {
            error = "elliptic-curve arithmetic failed";
            return false;
        }
        if (BN_is_zero(r.get()))
            continue;
        // s = k^-1 (e + r d) mod n
        if (!BN_mod_mul(s.get(), r.get(), d.get(), n, ctx.get()) || !BN_mod_add(s.get(), s.get(), e.get(), n, ctx.get()) ||
            !BN_mod_inverse(kInverse.get(), k.get(), n, ctx.get()) ||
            !BN_mod_mul(s.get(), s.get(), kInverse.get(), n, ctx.get())) {
            error = "elliptic-curve arithmetic failed";
            return false;
        }
        if (!BN_is_zero(s.get()))
            break;
    }
    // Both values are padded to 24 bytes, giving 48 uppercase hex digits each.
    rHex = upperHex(bnToBytes(r.get()));
    sHex = upperHex(bnToBytes(s.get()));
    return true;
}

bool signText(const std::string& body, const std::string& privateKeyHex, std::string& signatureText,
              std::string& error)
{
    std::string rHex, sHex, rBytes, sBytes;
    if (!signDigest(definitionDigest(body), privateKeyHex, rHex, sHex, error))
        return false;
    // r and s come back as hex and are turned into bytes, then BIGNUMs, for the base-31 encoding:
    // 80 digits joined into 16 groups.
    hexToBytes(rHex, rBytes);
    hexToBytes(sHex, sBytes);
    signatureText = joinGroups(encodeValue(bnFromBytes(rBytes).get()) + encodeValue(bnFromBytes(sBytes).get()));
    return true;
}

bool publicKeyFromPrivate(const std::string& privateKeyHex, std::string& publicKeyHex, std::string& error)
{
    Group group = p192();
    Ctx ctx(BN_CTX_new());
    Bn d = decodePrivateKey(group.get(), privateKeyHex, error);
    if (!d)
        return false;
    Point q(EC_POINT_new(group.get()));
    unsigned char out[kCoordinateBytes + 1];
    // Q = d·G is serialised compressed: one prefix byte plus the 24-byte x, 25 bytes or 50 hex
    // digits, the form decodePublicKey accepts. Any other length counts as failure.
    if (!EC_POINT_mul(group.get(), q.get(), d.get(), nullptr, nullptr, ctx.get()) ||
        EC_POINT_point2oct(group.get(), q.get(), POINT_CONVERSION_COMPRESSED, out, sizeof out, ctx.get()) !=
            sizeof out) {
        error = "elliptic-curve arithmetic failed";
        return false;
    }
    publicKeyHex = upperHex(std::string(reinterpret_cast<const char*>(out), sizeof out));
    return true;
}

bool signDefinitionBytes(const std::string& bytes, const std::string& privateKeyHex, std::string& signedBytes,
                         std::string& error)
{
    std::string line, body;
    // When the first line holds "SIG:", the rest is the body and the old line is replaced.
    // Otherwise, including input without a line feed, the whole input is the body and a new line
    // goes in front. The space written after the digits stops the signature scan.
    if (!splitSignedFile(bytes, line, body) || line.find("SIG:") == std::string::npos)
        body = bytes;
    std::string signature;
    if (!signText(body, privateKeyHex, signature, error))
        return false;
    signedBytes = "<!-- SIG:" + signature + " -->\n" + body;
    return true;
}

bool readKeyFile(const std::string& path, std::string& keyHex, std::string& error)
{
    std::string bytes;
    if (!readFileBytes(path, bytes)) {
        error = "cannot read the key file";
        return false;
    }
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string key;
        // Spaces, tabs and carriage returns are removed anywhere in the line, so "AB CD" reads as
        // "ABCD". The key is not validated here; decodePrivateKey checks it when signing or
        // deriving the public key.
        for (size_t i = start; i < end; ++i)
            if (bytes[i] != ' ' && bytes[i] != '\t' && bytes[i] != '\r')
                key += bytes[i];
        start = end + 1;
        // Lines that are empty or start with "#" after blank removal are skipped, and the first
        // other line is returned.
        if (key.empty() || key[0] == '#')
            continue;
        keyHex = key;
        return true;
    }
    error = "the key file holds no key";
    return false;
}

}  // namespace zemora
