// Signatures of definition files: ECDSA over P-192 with SHA-256, the nonce derived deterministically from the
// private key and the digest (RFC 6979), written as "SIG:" followed by r and s in base 31 (see
// docs/signature-format.md).
#pragma once

#include <string>

namespace zemora {

// 16 groups of five base-31 digits (r then s, 40 digits each) joined by 15 hyphens.
constexpr size_t kSignatureTextLength = 95;

// The compiled-in verification key, 50 hexadecimal digits of a compressed P-192 point.
const std::string& builtInVerificationKey();

// The 24-byte digest that is signed: the first 24 bytes of SHA-256(upper-hex SHA-256(body) + ":XML").
std::string definitionDigest(const std::string& body);

// The signature text on a signature line: the digits after the first "SIG:" with the hyphens between them; ""
// without one.
std::string signatureTextOfLine(const std::string& line);

// Splits a file's bytes into its first line (without the line feed) and the signed body after it; false when the
// file has no line feed.
bool splitSignedFile(const std::string& bytes, std::string& firstLine, std::string& body);

// Standard ECDSA verification of r and s from the signature text against the digest of the body.
bool verifySignedText(const std::string& body, const std::string& signatureText);
bool verifySignedText(const std::string& body, const std::string& signatureText, const std::string& publicKeyHex);

// Reads the file whole and verifies its first line's signature against the rest, with the built-in key.
bool verifyFileSignature(const std::string& path);

// Signing, for the content tools. Keys are hexadecimal text; false with a message on a bad key.
bool signDigest(const std::string& digest, const std::string& privateKeyHex, std::string& r, std::string& s,
                std::string& error);
bool signText(const std::string& body, const std::string& privateKeyHex, std::string& signatureText,
              std::string& error);
bool publicKeyFromPrivate(const std::string& privateKeyHex, std::string& publicKeyHex, std::string& error);

// Adds a signature line in front of a file's bytes, or replaces the existing one (a first line holding "SIG:").
bool signDefinitionBytes(const std::string& bytes, const std::string& privateKeyHex, std::string& signedBytes,
                         std::string& error);

// Reads a key file: "#" lines are comments; the first other line holds the hexadecimal key.
bool readKeyFile(const std::string& path, std::string& keyHex, std::string& error);

}  // namespace zemora
