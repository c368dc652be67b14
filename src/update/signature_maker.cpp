/*
 * Produces the keys, signatures and packets that signature.cpp checks, with the same RSA PKCS#1
 * v1.5 SHA-1 settings and the same upper-case hex form of the public key. ReadPrivateKey turns PEM
 * text into a key for PublicKeyHexOf and SignPacketData. GenerateRsaKeyPair makes a key and writes
 * both halves out through PrivatePem and PublicHex. MakeUpdatePacket then puts the signature in
 * front of the data, in the form the verifier reads.
 */
#include "update/signature_maker.h"

#include "update/openssl_handles.h"
#include "update/signature.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace kelvaronde::update {
namespace {

Pkey ReadPrivateKey(const QByteArray& pem) {
    // A read-only memory BIO over the PEM bytes; pem outlives it, since both end with this
    // function.
    Bio bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    if (!bio) return nullptr;
    // Errors from a failed read stay queued here; both callers clear them.
    Pkey key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    // A key of another type is dropped here, so callers treat it the same as no key at all.
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) return nullptr;
    return key;
}

std::optional<QString> PublicHex(EVP_PKEY* key) {
    unsigned char* der = nullptr;
    // With der null, i2d_PUBKEY allocates the output buffer itself, which is copied and then
    // released with OPENSSL_free.
    const int length = i2d_PUBKEY(key, &der);
    if (length <= 0) return std::nullopt;
    const QByteArray bytes(reinterpret_cast<const char*>(der), length);
    OPENSSL_free(der);
    // Upper case matches what MakeUpdatePacket writes; DecodeHex reads either case.
    return QString::fromLatin1(bytes.toHex().toUpper());
}

std::optional<QByteArray> PrivatePem(EVP_PKEY* key) {
    Bio bio(BIO_new(BIO_s_mem()));
    // With no cipher and no password, the PEM is written unencrypted.
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        return std::nullopt;
    }
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    // QByteArray copies the bytes, so the result stays valid after bio frees its memory.
    return QByteArray(data, static_cast<qsizetype>(length));
}

}  // namespace

std::optional<RsaKeyPair> GenerateRsaKeyPair(int bits, unsigned long exponent) {
    PkeyCtx ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_RSA, nullptr));
    std::unique_ptr<BIGNUM, decltype(&BN_free)> e(BN_new(), &BN_free);
    EVP_PKEY* raw = nullptr;
    // The steps run in order and stop at the first failure; e is freed by its own handle, because
    // the set1 call does not take it over.
    if (!ctx || !e || BN_set_word(e.get(), exponent) != 1 || EVP_PKEY_keygen_init(ctx.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_keygen_bits(ctx.get(), bits) != 1 ||
        EVP_PKEY_CTX_set1_rsa_keygen_pubexp(ctx.get(), e.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &raw) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    // Key generation hands raw over to the caller, so it goes into a handle at once.
    Pkey key(raw);
    auto pem = PrivatePem(key.get());
    auto hex = PublicHex(key.get());
    if (!pem || !hex) return std::nullopt;
    return RsaKeyPair{*pem, *hex};
}

std::optional<QString> PublicKeyHexOf(const QByteArray& privateKeyPem) {
    Pkey key = ReadPrivateKey(privateKeyPem);
    ERR_clear_error();
    if (!key) return std::nullopt;
    return PublicHex(key.get());
}

std::optional<QByteArray> SignPacketData(QByteArrayView data, const QByteArray& privateKeyPem) {
    Pkey key = ReadPrivateKey(privateKeyPem);
    MdCtx ctx(EVP_MD_CTX_new());
    EVP_PKEY_CTX* pctx = nullptr;  // owned by ctx
    size_t length = 0;
    // The first EVP_DigestSign, given no output buffer, only reports the largest length a
    // signature can have.
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), &pctx, EVP_sha1(), nullptr, key.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(data.data()),
                       static_cast<size_t>(data.size())) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    // Example: a 2048-bit key gives 256 bytes here.
    QByteArray signature(static_cast<qsizetype>(length), Qt::Uninitialized);
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(data.data()), static_cast<size_t>(data.size())) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    // The second call may write fewer bytes than the first reported, so the array is cut to the
    // length actually written.
    signature.truncate(static_cast<qsizetype>(length));
    return signature;
}

QByteArray MakeUpdatePacket(const QByteArray& data, const QByteArray& signature, const QByteArray& lineBreak) {
    // Example: a 256-byte signature gives "ZELK ", 512 hex digits, lineBreak, then data.
    return kPacketMarker.toByteArray() + signature.toHex().toUpper() + lineBreak + data;
}

}  // namespace kelvaronde::update
