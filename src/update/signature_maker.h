#pragma once
// Making signed update packets: the other half of signature.h, for the packet tool and the
// tests (which make their own key pair when they run). The program itself never signs.

#include <QByteArray>
#include <QString>

#include <optional>

namespace kelvaronde::update {

struct RsaKeyPair {
    QByteArray privateKeyPem;  // PKCS#8 PEM
    QString publicKeyHex;      // DER SubjectPublicKeyInfo as upper-case hex
};

// A fresh RSA key pair of that many bits and that public exponent; nothing when key generation
// fails. (A 2048-bit key's public key text has 588 hex digits with the exponent 65537 and 584
// with the exponent 3.)
std::optional<RsaKeyPair> GenerateRsaKeyPair(int bits = 2048, unsigned long exponent = 65537);

// The public key (upper-case hex of its DER SubjectPublicKeyInfo) of a PEM private RSA key;
// nothing when the text is no private RSA key.
std::optional<QString> PublicKeyHexOf(const QByteArray& privateKeyPem);

// The RSA PKCS#1 v1.5 SHA-1 signature of data with a PEM private RSA key; nothing on failure.
std::optional<QByteArray> SignPacketData(QByteArrayView data, const QByteArray& privateKeyPem);

// The update packet: "ZELK ", the signature in upper-case hex, lineBreak, then data unchanged.
QByteArray MakeUpdatePacket(const QByteArray& data, const QByteArray& signature,
                            const QByteArray& lineBreak = QByteArrayLiteral("\n"));

}  // namespace kelvaronde::update
