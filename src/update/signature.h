#pragma once
// Verifying the update packet's signature: RSA PKCS#1 v1.5 with the SHA-1 digest over the
// signed bytes exactly as received. The public key is hex text of a DER-encoded
// SubjectPublicKeyInfo of an RSA key (584 or 588 hex digits for a 2048-bit key), either case.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace kelvaronde::update {

// The first line of an update packet: this marker, then the signature in hex.
inline constexpr QByteArrayView kPacketMarker("ZELK ");

// Decodes hex text (either case). Returns nothing for an odd number of digits or any character
// that is not a hex digit (blanks included).
std::optional<QByteArray> DecodeHex(QByteArrayView hex);

// True when key is 584 or 588 hex digits (either case): the form of the public key setting.
bool IsPublicKeyText(const QString& key);

// True when signature is a valid RSA PKCS#1 v1.5 SHA-1 signature of data under the public
// key publicKeyHex. False for every failure (a malformed key, a key that is not RSA, a
// signature of the wrong length, a mismatch). Never throws.
bool VerifyPacketSignature(QByteArrayView data, QByteArrayView signature, const QString& publicKeyHex);

}  // namespace kelvaronde::update
