#include "update/download_digest.h"

#include <QFile>

#include <openssl/evp.h>

#include <array>
#include <memory>
#include <vector>

namespace kelvaronde::update {

namespace {

constexpr qint64 kPieceBytes = 1'000'000;

struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

bool IsDigestText(const QString& text) {
    if (text.size() != 32) return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool hex = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!hex) return false;
    }
    return true;
}

}  // namespace

QString HashOfFile(const QString& path) {
    if (path.isEmpty()) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) return {};

    std::vector<char> piece(static_cast<std::size_t>(kPieceBytes));
    for (;;) {
        const qint64 got = file.read(piece.data(), kPieceBytes);
        if (got < 0) return {};
        if (got == 0) break;
        if (EVP_DigestUpdate(context.get(), piece.data(), static_cast<std::size_t>(got)) != 1) return {};
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1 || length != 16) return {};
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest.data()), static_cast<qsizetype>(length)).toHex());
}

bool DigestsMatch(const QString& computed, const QString& expected) {
    if (!IsDigestText(computed) || !IsDigestText(expected)) return false;
    return computed.compare(expected, Qt::CaseInsensitive) == 0;
}

}  // namespace kelvaronde::update
