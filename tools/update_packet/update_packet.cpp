// update_packet: makes the signed update packet that the update server serves, and the key pair
// that signs it. The private key stays with whoever signs; the program carries the public key.
//
//   update_packet keygen PRIVATE_KEY.pem      new 2048-bit RSA key (file made readable by its
//                                             owner only); prints the public key as hex
//   update_packet public-key PRIVATE_KEY.pem  prints the public key of a private key as hex
//   update_packet sign PRIVATE_KEY.pem UPDATES.json PACKET
//                                             checks UPDATES.json (a JSON array of updates),
//                                             signs its bytes exactly as they are and writes
//                                             "ZELK <signature hex>\n" followed by those bytes
//   update_packet verify PUBLIC_KEY_HEX PACKET  checks a packet's marker and signature
//
// Exit code 0 on success, 1 on failure (with a message on standard error), 2 on bad usage.

#include "net/http_client.h"
#include "update/signature.h"
#include "update/signature_maker.h"
#include "update/update_check.h"
#include "update/update_info.h"
#include "update/update_selection.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QString>

#include <cstdio>
#include <exception>

namespace {

using namespace kelvaronde::update;

constexpr qint64 kMaxInput = kelvaronde::net::kLookupReplyCap;  // the program refuses longer packets

int Fail(const QString& message) {
    std::fprintf(stderr, "update_packet: %s\n", qUtf8Printable(message));
    return 1;
}

bool Read(const QString& path, QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    bytes = f.read(kMaxInput + 1);
    return true;
}

bool Write(const QString& path, const QByteArray& bytes, bool ownerOnly) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (ownerOnly) f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return f.write(bytes) == bytes.size() && f.commit();
}

int KeyGen(const QString& keyPath) {
    if (QFile::exists(keyPath)) return Fail(QStringLiteral("%1 exists; it is not replaced").arg(keyPath));
    const auto pair = GenerateRsaKeyPair(2048);
    if (!pair) return Fail(QStringLiteral("key generation failed"));
    if (!Write(keyPath, pair->privateKeyPem, true)) return Fail(QStringLiteral("cannot write %1").arg(keyPath));
    std::printf("%s\n", qPrintable(pair->publicKeyHex));
    return 0;
}

int PublicKey(const QString& keyPath) {
    QByteArray pem;
    if (!Read(keyPath, pem)) return Fail(QStringLiteral("cannot read %1").arg(keyPath));
    const auto hex = PublicKeyHexOf(pem);
    if (!hex) return Fail(QStringLiteral("%1 holds no private RSA key").arg(keyPath));
    std::printf("%s\n", qPrintable(*hex));
    return 0;
}

// Checks the update data as the program will read it; prints a line per update.
bool CheckUpdates(const QByteArray& data) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray()) {
        Fail(QStringLiteral("the update data is not a JSON array: %1").arg(error.errorString()));
        return false;
    }
    bool ok = true;
    for (const QJsonValue& element : doc.array()) {
        try {
            if (!element.isObject()) throw std::runtime_error("an element is not an object");
            Zelk::UpdateInformation u(element.toObject());
            if (!u.IsValid()) {
                Fail(QStringLiteral("update %1: %2").arg(u.Version, u.InvalidReason()));
                ok = false;
                continue;
            }
            QStringList systems;
            for (const auto p : {Zelk::Platform::Linux, Zelk::Platform::Windows, Zelk::Platform::Mac}) {
                if (u.BinaryFor(p) != nullptr) systems.append(Zelk::PlatformEntryName(p));
            }
            std::printf("update %s: %s\n", qUtf8Printable(u.Version), qUtf8Printable(systems.join(QStringLiteral(", "))));
        } catch (const std::exception& e) {
            Fail(QStringLiteral("unreadable update: %1").arg(QString::fromUtf8(e.what())));
            ok = false;
        }
    }
    return ok;
}

int Sign(const QString& keyPath, const QString& dataPath, const QString& packetPath) {
    QByteArray pem;
    QByteArray data;
    if (!Read(keyPath, pem)) return Fail(QStringLiteral("cannot read %1").arg(keyPath));
    if (!Read(dataPath, data)) return Fail(QStringLiteral("cannot read %1").arg(dataPath));
    if (data.size() > kMaxInput - 600) return Fail(QStringLiteral("the update data is too large for the program"));
    if (!CheckUpdates(data)) return 1;
    const auto signature = SignPacketData(data, pem);
    if (!signature) return Fail(QStringLiteral("%1 holds no private RSA key").arg(keyPath));
    if (!Write(packetPath, MakeUpdatePacket(data, *signature), false)) {
        return Fail(QStringLiteral("cannot write %1").arg(packetPath));
    }
    return 0;
}

int Verify(const QString& publicKey, const QString& packetPath) {
    QByteArray packet;
    if (!Read(packetPath, packet)) return Fail(QStringLiteral("cannot read %1").arg(packetPath));
    if (!IsPublicKeyText(publicKey)) return Fail(QStringLiteral("the public key must be 584 or 588 hex digits"));
    QByteArray first;
    QByteArray data;
    Zelk::UpdateChecker::SeparatePacket(packet, first, data);
    if (!first.startsWith(kPacketMarker)) return Fail(QStringLiteral("the packet's marker is wrong"));
    const auto signature = DecodeHex(QByteArrayView(first).sliced(kPacketMarker.size()));
    if (!signature || !VerifyPacketSignature(data, *signature, publicKey)) {
        return Fail(QStringLiteral("the packet's signature does not verify"));
    }
    return CheckUpdates(data) ? 0 : 1;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: update_packet keygen PRIVATE_KEY.pem\n"
                 "       update_packet public-key PRIVATE_KEY.pem\n"
                 "       update_packet sign PRIVATE_KEY.pem UPDATES.json PACKET\n"
                 "       update_packet verify PUBLIC_KEY_HEX PACKET\n");
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));
    if (args.size() == 2 && args[0] == QLatin1String("keygen")) return KeyGen(args[1]);
    if (args.size() == 2 && args[0] == QLatin1String("public-key")) return PublicKey(args[1]);
    if (args.size() == 4 && args[0] == QLatin1String("sign")) return Sign(args[1], args[2], args[3]);
    if (args.size() == 3 && args[0] == QLatin1String("verify")) return Verify(args[1], args[2]);
    return Usage();
}
