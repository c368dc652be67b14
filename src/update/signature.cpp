/*
 * Checks an update packet's signature with libcrypto after validating the key text by hand.
 * IsPublicKeyText checks the key's form, DecodeHex turns it into DER bytes, and Verify parses and
 * uses those bytes. The exported wrapper also empties the library's error queue.
 */
#include "update/signature.h"

#include "update/openssl_handles.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace kelvaronde::update {
namespace {

// Gives a hex digit's value from 0 to 15, or -1 for any other character; callers use the sign to
// reject the input.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<QByteArray> DecodeHex(QByteArrayView hex) {
    // Only the length is checked here, so empty input gives an empty array rather than nothing;
    // example: 0aFf gives the bytes 0x0A and 0xFF.
    if (hex.size() % 2 != 0) return std::nullopt;
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        const int high = HexValue(hex[i]);
        const int low = HexValue(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.append(static_cast<char>(high * 16 + low));
    }
    return bytes;
}

bool IsPublicKeyText(const QString& key) {
    if (key.size() != 584 && key.size() != 588) return false;
    for (const QChar c : key) {
        // Characters above 0x7f are refused before the cast to char, so no non-ASCII character can
        // be truncated into a hex digit.
        if (c.unicode() > 0x7f || HexValue(static_cast<char>(c.unicode())) < 0) return false;
    }
    return true;
}

namespace {

bool Verify(QByteArrayView data, QByteArrayView signature, const QString& publicKeyHex) {
    // An empty signature is refused before any key is parsed.
    if (!IsPublicKeyText(publicKeyHex) || signature.isEmpty()) return false;
    const std::optional<QByteArray> der = DecodeHex(publicKeyHex.toLatin1());
    if (!der) return false;

    const auto* p = reinterpret_cast<const unsigned char*>(der->constData());
    // d2i_PUBKEY moves p past the bytes it read, which the next check compares with the end of the
    // buffer.
    Pkey key(d2i_PUBKEY(nullptr, &p, static_cast<long>(der->size())));
    // The whole text must be the key: nothing may follow the DER structure.
    if (!key || p != reinterpret_cast<const unsigned char*>(der->constData()) + der->size()) return false;
    // Only RSA keys are accepted, whatever other algorithm a valid DER structure might name.
    if (EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) return false;

    MdCtx ctx(EVP_MD_CTX_new());
    if (!ctx) return false;
    EVP_PKEY_CTX* pctx = nullptr;  // owned by ctx
    // pctx receives the key context that ctx owns; the padding can be set on it only after this
    // init.
    if (EVP_DigestVerifyInit(ctx.get(), &pctx, EVP_sha1(), nullptr, key.get()) != 1) return false;
    if (EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) != 1) return false;
    const int verified = EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                                          static_cast<size_t>(signature.size()),
                                          reinterpret_cast<const unsigned char*>(data.data()),
                                          static_cast<size_t>(data.size()));
    // EVP_DigestVerify gives 1 for a match, 0 for a mismatch and a negative value on error; only 1
    // counts as verified.
    return verified == 1;
}

}  // namespace

bool VerifyPacketSignature(QByteArrayView data, QByteArrayView signature, const QString& publicKeyHex) {
    const bool verified = Verify(data, signature, publicKeyHex);
    // A failed verification leaves its reasons queued; they are of no use to anyone after.
    ERR_clear_error();
    return verified;
}

}  // namespace kelvaronde::update
