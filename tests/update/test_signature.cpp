// The packet signature: RSA PKCS#1 v1.5 with SHA-1 over the exact bytes, under a hex DER public
// key of 584 or 588 digits in either case; and the hex decoding.

#include "update/signature.h"
#include "update_keys.h"

#include <gtest/gtest.h>

namespace kelvaronde::update {
namespace {

using test::OtherKey;
using test::ServerKey;

// Both test keys pass the check. The lower-cased key passes too, so letter case does not matter. A
// key cut to 586 digits fails, as do 588 non-hex letters and empty text.
TEST(PacketSignature, KeysHaveTheExpectedForm) {
    EXPECT_EQ(ServerKey().publicKeyHex.size(), 588);
    EXPECT_EQ(OtherKey().publicKeyHex.size(), 584);
    EXPECT_TRUE(IsPublicKeyText(ServerKey().publicKeyHex));
    EXPECT_TRUE(IsPublicKeyText(OtherKey().publicKeyHex.toLower()));
    // Two digits short of 588 leaves 586, which is not an accepted length, so this fails on length
    // alone even though every digit is hex.
    EXPECT_FALSE(IsPublicKeyText(ServerKey().publicKeyHex.left(586)));
    EXPECT_FALSE(IsPublicKeyText(QString(588, QLatin1Char('g'))));
    EXPECT_FALSE(IsPublicKeyText(QString()));
    // The hex key derived from the PEM private key must equal the stored hex exactly, letter case
    // included. Text that is not a key gives no value at all, rather than an empty string.
    EXPECT_EQ(PublicKeyHexOf(ServerKey().privateKeyPem), ServerKey().publicKeyHex);
    EXPECT_FALSE(PublicKeyHexOf("not a key").has_value());
}

TEST(PacketSignature, VerifiesOnlyTheExactBytesUnderTheRightKey) {
    const QByteArray data = QByteArrayLiteral("[{\"Version\": \"4.5\"}]\n");
    const QByteArray signature = SignPacketData(data, ServerKey().privateKeyPem).value();
    // An RSA signature is as long as the key's modulus, so 256 bytes means the server key has a
    // 2048-bit modulus.
    EXPECT_EQ(signature.size(), 256);

    const QString key = ServerKey().publicKeyHex;
    EXPECT_TRUE(VerifyPacketSignature(data, signature, key));
    EXPECT_TRUE(VerifyPacketSignature(data, signature, key.toLower()));

    QByteArray flipped = signature;
    // Flipping the lowest bit of a single byte is the smallest possible change to the signature.
    flipped[10] = static_cast<char>(flipped[10] ^ 1);
    const struct {
        const char* what;
        QByteArray data;
        QByteArray signature;
        QString key;
    } refused[] = {
        {"final line break lost", data.chopped(1), signature, key},
        {"final line break gained", data + '\n', signature, key},
        {"one byte changed", QByteArray(data).replace("4.5", "4.6"), signature, key},
        {"signature changed", data, flipped, key},
        {"signature cut", data, signature.left(255), key},
        {"no signature", data, QByteArray(), key},
        {"another key", data, signature, OtherKey().publicKeyHex},
        {"malformed key", data, signature, QString(588, QLatin1Char('A'))},
        {"no key", data, signature, QString()},
    };
    // Each refused case changes exactly one of data, signature or key. The trace text names which
    // change was refused.
    for (const auto& r : refused) EXPECT_FALSE(VerifyPacketSignature(r.data, r.signature, r.key)) << r.what;

    // The other key signs and verifies its own data.
    const QByteArray other = SignPacketData(data, OtherKey().privateKeyPem).value();
    EXPECT_TRUE(VerifyPacketSignature(data, other, OtherKey().publicKeyHex));
    // The other key's signature must fail under the server key, the reverse of the "another key"
    // case above.
    EXPECT_FALSE(VerifyPacketSignature(data, other, key));
    // Zero bytes can be signed too.
    EXPECT_TRUE(VerifyPacketSignature({}, SignPacketData({}, ServerKey().privateKeyPem).value(), key));
}

TEST(PacketSignature, HexDecoding) {
    // Upper- and lower-case digits are both accepted. Each pair of digits becomes one byte, so
    // "00ffA0" gives 3 bytes.
    EXPECT_EQ(DecodeHex("00ffA0").value(), QByteArray("\x00\xff\xa0", 3));
    // Empty input decodes to an empty array, which is a value and not a failure.
    EXPECT_EQ(DecodeHex("").value(), QByteArray());
    // The refused inputs are an odd digit count, a non-hex digit, a blank before or after, and a
    // "0x" prefix.
    for (const char* bad : {"0", "0g", " 00", "00 ", "0x00"}) EXPECT_FALSE(DecodeHex(bad).has_value()) << bad;
}

}  // namespace
}  // namespace kelvaronde::update
