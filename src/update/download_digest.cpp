/*
 * Computes a file's MD5 digest with OpenSSL's EVP interface and compares digest texts. HashOfFile
 * streams the file through one digest context, in pieces. DigestsMatch checks the form of both
 * texts before it compares them.
 */
#include "update/download_digest.h"

#include "update/openssl_handles.h"
#include "update/signature.h"

#include <QFile>

#include <openssl/evp.h>

#include <array>
#include <memory>
#include <vector>

namespace kelvaronde::update {

namespace {

constexpr qint64 kPieceBytes = 1'000'000;

// True for 32 hex digits, either case (a character outside Latin-1 becomes '?', no digit).
bool IsDigestText(const QString& text) { return text.size() == 32 && DecodeHex(text.toLatin1()).has_value(); }

}  // namespace

QString HashOfFile(const QString& path) {
    if (path.isEmpty()) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const MdCtx context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) return {};

    // One buffer, reused for every piece, so memory stays at one piece whatever the file's size.
    std::vector<char> piece(static_cast<std::size_t>(kPieceBytes));
    for (;;) {
        const qint64 got = file.read(piece.data(), kPieceBytes);
        // A read error gives the empty text, not the digest of the part read so far.
        if (got < 0) return {};
        if (got == 0) break;
        if (EVP_DigestUpdate(context.get(), piece.data(), static_cast<std::size_t>(got)) != 1) return {};
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    // MD5 gives 16 bytes; toHex turns them into 32 lower-case digits.
    if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1 || length != 16) return {};
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest.data()), static_cast<qsizetype>(length)).toHex());
}

bool DigestsMatch(const QString& computed, const QString& expected) {
    // The form check comes first, so two empty or malformed texts never count as equal. Case is
    // then ignored: "AB12…" matches "ab12…".
    if (!IsDigestText(computed) || !IsDigestText(expected)) return false;
    return computed.compare(expected, Qt::CaseInsensitive) == 0;
}

}  // namespace kelvaronde::update
