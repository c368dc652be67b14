#pragma once
// Key pairs made when the tests run (never stored): one per exponent, made once per test program.

#include "update/signature_maker.h"

#include <gtest/gtest.h>

namespace kelvaronde::update::test {

// A 2048-bit key with the exponent 65537 (public key text of 588 hex digits).
inline const RsaKeyPair& ServerKey() {
    static const RsaKeyPair key = GenerateRsaKeyPair(2048, 65537).value();
    return key;
}
// Another 2048-bit key, with the exponent 3 (public key text of 584 hex digits).
inline const RsaKeyPair& OtherKey() {
    static const RsaKeyPair key = GenerateRsaKeyPair(2048, 3).value();
    return key;
}

// A packet of data signed with key, the signature line ended by lineBreak.
inline QByteArray SignedPacket(const QByteArray& data, const RsaKeyPair& key = ServerKey(),
                               const QByteArray& lineBreak = QByteArrayLiteral("\n")) {
    const auto signature = SignPacketData(data, key.privateKeyPem);
    EXPECT_TRUE(signature.has_value());
    return MakeUpdatePacket(data, signature.value_or(QByteArray()), lineBreak);
}

}  // namespace kelvaronde::update::test
