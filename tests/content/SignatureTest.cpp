#include "ContentFixture.h"

#include <openssl/sha.h>

#include <set>

#include "content/DefinitionLoader.h"
#include "content/Signature.h"

#include <tinyxml.h>

using namespace zemora;
using namespace zemora::test;

namespace {

const std::string kBody = "<config>\n  <gui_opacity value=\"0.5\"/>\r\n</config>\n";

std::string signedText(const std::string& body)
{
    std::string text, error;
    EXPECT_TRUE(signText(body, signingKey(), text, error)) << error;
    return text;
}

}  // namespace

// RFC 6979 appendix A.2.4 (P-192, SHA-256, message "sample"): the nonce, and so r and s, must match exactly.
TEST(Signature, DeterministicNonceMatchesPublishedVector)
{
    unsigned char hash[32];
    SHA256(reinterpret_cast<const unsigned char*>("sample"), 6, hash);
    const std::string digest(reinterpret_cast<const char*>(hash), 24);
    std::string r, s, error;
    ASSERT_TRUE(signDigest(digest, "6FAB034934E4C0FC9AE67F5B5659A9D7D1FEFD187EE09FD4", r, s, error)) << error;
    EXPECT_EQ(r, "4B0B8CE98A92866A2820E20AA6B75B56382E0F9BFD5ECB55");
    EXPECT_EQ(s, "CCDB006926EA9565CBADC840829D8C384E06DE1F1E381B85");
}

TEST(Signature, DevelopmentKeysFormAPairWithTheBuiltInKey)
{
    std::string publicKey, error;
    ASSERT_TRUE(publicKeyFromPrivate(signingKey(), publicKey, error)) << error;
    EXPECT_EQ(publicKey, builtInVerificationKey());
}

TEST(Signature, SignedTextHasTheDocumentedShapeAndVerifies)
{
    const std::string text = signedText(kBody);
    ASSERT_EQ(text.size(), kSignatureTextLength);
    for (size_t i = 0; i < text.size(); ++i)
        EXPECT_EQ(text[i] == '-', i % 6 == 5) << "at " << i;
    EXPECT_TRUE(verifySignedText(kBody, text));
    EXPECT_EQ(signedText(kBody), text);  // deterministic
}

// Two bodies signed with one key use different nonces, so r differs: equal r values are what let an attacker
// solve for the private key.
TEST(Signature, DifferentBodiesGetDifferentNonces)
{
    std::set<std::string> rValues;
    for (int i = 0; i < 20; ++i)
        rValues.insert(signedText(kBody + std::to_string(i)).substr(0, 47));
    EXPECT_EQ(rValues.size(), 20u);
}

TEST(Signature, TamperedBodyFailsAtEveryByte)
{
    const std::string text = signedText(kBody);
    for (size_t i = 0; i < kBody.size(); ++i) {
        std::string tampered = kBody;
        tampered[i] = static_cast<char>(tampered[i] ^ 0x01);
        EXPECT_FALSE(verifySignedText(tampered, text)) << "byte " << i;
    }
    EXPECT_FALSE(verifySignedText(kBody + " ", text));
    EXPECT_FALSE(verifySignedText(kBody.substr(1), text));
}

TEST(Signature, MalformedSignatureTextsAreRejected)
{
    const std::string good = signedText(kBody);
    std::string swapped = good.substr(48) + "-" + good.substr(0, 47);
    std::string badDigit = good;
    badDigit[0] = '1';  // not in the alphabet
    std::string misplacedHyphen = good;
    std::swap(misplacedHyphen[5], misplacedHyphen[6]);
    std::string zeroR = std::string("22222-22222-22222-22222-22222-22222-22222-22222-") + good.substr(48);
    std::string overOrder = std::string("ZZZZZ-ZZZZZ-ZZZZZ-ZZZZZ-ZZZZZ-ZZZZZ-ZZZZZ-ZZZZZ-") + good.substr(48);
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"one digit short", good.substr(0, good.size() - 1)},
        {"one digit long", good + "2"},
        {"old 47-character form", good.substr(0, 47)},
        {"r and s swapped", swapped},
        {"digit outside the alphabet", badDigit},
        {"hyphen out of place", misplacedHyphen},
        {"r of zero", zeroR},
        {"r above the group order", overOrder},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(verifySignedText(kBody, c.text)) << c.what;
}

TEST(Signature, WrongKeyOrBadKeyTextFails)
{
    const std::string text = signedText(kBody);
    std::string otherPublic, error;
    ASSERT_TRUE(publicKeyFromPrivate("6FAB034934E4C0FC9AE67F5B5659A9D7D1FEFD187EE09FD4", otherPublic, error));
    EXPECT_FALSE(verifySignedText(kBody, text, otherPublic));
    EXPECT_FALSE(verifySignedText(kBody, text, "04" + builtInVerificationKey().substr(2)));
    EXPECT_FALSE(verifySignedText(kBody, text, builtInVerificationKey().substr(2)));
    std::string r, s;
    EXPECT_FALSE(signDigest(std::string(24, 'x'), "00", r, s, error));
    EXPECT_FALSE(signDigest(std::string(24, 'x'), std::string(48, '0'), r, s, error));
}

TEST(Signature, SignatureLineParsing)
{
    EXPECT_EQ(signatureTextOfLine("<!-- SIG:23456-789AB -->"), "23456-789AB");
    EXPECT_EQ(signatureTextOfLine("<!--SIG:23456-789AB-->"), "23456-789AB");
    EXPECT_EQ(signatureTextOfLine("SIG:23456-789AB-22222 -->"), "23456-789AB-22222");
    EXPECT_EQ(signatureTextOfLine("<!-- no signature -->"), "");
    EXPECT_EQ(signatureTextOfLine("SIG:abc SIG:222"), "");  // the first "SIG:" counts; lower case is no digit
    std::string line, body;
    EXPECT_FALSE(splitSignedFile("no line feed", line, body));
    ASSERT_TRUE(splitSignedFile("first\r\nsecond\n", line, body));
    EXPECT_EQ(line, "first\r");
    EXPECT_EQ(body, "second\n");
}

class SignedFileTest : public ContentTest {};

TEST_F(SignedFileTest, SignedFileVerifiesAndResigningReplacesTheLine)
{
    const std::string file = writeSigned("a.config", kBody);
    EXPECT_TRUE(verifyFileSignature(file));
    std::string bytes, again, error;
    ASSERT_TRUE(readFileBytes(file, bytes));
    ASSERT_TRUE(signDefinitionBytes(bytes, signingKey(), again, error));
    EXPECT_EQ(again, bytes);  // the old line is replaced, not stacked
}

TEST_F(SignedFileTest, SignatureLinesOfTheWrongLengthAreRejected)
{
    const std::string signature = signedText(kBody);
    const struct {
        const char* what;
        std::string line;
        bool valid;
    } cases[] = {
        {"as written", "<!-- SIG:" + signature + " -->", true},
        {"comment closed without a space", "<!--SIG:" + signature + "-->", true},
        {"an extra group", "<!-- SIG:" + signature + "-22222 -->", false},
        {"an extra digit", "<!-- SIG:" + signature + "2 -->", false},
        {"a group short", "<!-- SIG:" + signature.substr(0, 89) + " -->", false},
        {"a digit short", "<!-- SIG:" + signature.substr(1) + " -->", false},
        {"line ends early", "<!-- SIG:" + signature.substr(0, 60), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(verifyFileSignature(writeRaw("l.config", c.line + "\n" + kBody)), c.valid) << c.what;
}

TEST_F(SignedFileTest, FirstLineOutsideTheSignatureMayChange)
{
    std::string bytes;
    ASSERT_TRUE(readFileBytes(writeSigned("a.config", kBody), bytes));
    const std::string edited = "<!-- edited comment " + bytes.substr(5);
    EXPECT_TRUE(verifyFileSignature(writeRaw("b.config", edited)));
}

TEST_F(SignedFileTest, UnsignedTamperedAndMissingFilesFail)
{
    std::string bytes;
    ASSERT_TRUE(readFileBytes(writeSigned("a.config", kBody), bytes));
    std::string tampered = bytes;
    tampered[tampered.size() - 3] = 'X';
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"unsigned", writeRaw("unsigned.config", kBody)},
        {"no line feed", writeRaw("flat.config", "<config/>")},
        {"tampered", writeRaw("tampered.config", tampered)},
        {"CR LF converted", writeRaw("crlf.config", bytes.substr(0, bytes.find('\n')) + "\r\n" +
                                                       bytes.substr(bytes.find('\n') + 1) + "\r\n")},
        {"missing", path("missing.config")},
        {"folder", mFolder.str()},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(verifyFileSignature(c.path)) << c.what;
}

TEST_F(SignedFileTest, XmlDeclarationAfterTheSignatureLineParses)
{
    writeSigned("x.config", "<?xml version=\"1.0\"?>\n<config><a/></config>\n");
    TiXmlDocument document;
    const TiXmlElement* root = loadDefinition(document, true, mFolder.str(), "x.config", "config");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->FirstChildElement("a"), nullptr);
}
