// An update's picture: fetched once over https (loopback http only from a loopback update
// server, as in these tests), size-capped, and decoded as PNG or JPEG only.

#include "update_check_fixture.h"

#include <QBuffer>
#include <QImage>

namespace kelvaronde::update::test {
namespace {

class UpdatePicture : public UpdateCheckFixture {
protected:
    static QByteArray Encoded(const char* format) {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, format)) << format;
        return bytes;
    }
    // Fetches u's picture and waits for it.
    static QImage Fetch(Zelk::UpdateInformation& u) {
        std::optional<QImage> got;
        u.FetchImage([&](const QImage& image) { got = image; });
        EXPECT_TRUE(WaitUntil([&] { return got.has_value(); }));
        return got.value_or(QImage());
    }
    // A record as the checker hands it over after fetching from the test's loopback server.
    Zelk::UpdateInformation& FromLoopback(Zelk::UpdateInformation& u) const {
        u.UpdateHostAddress = server.Url(QString::fromLatin1(kPacketPath));
        return u;
    }
};

TEST_F(UpdatePicture, OnlyPngAndJpegAreDecoded) {
    const struct {
        const char* what;
        CannedReply reply;
        bool picture;
    } cases[] = {
        {"png", CannedReply::Body(Encoded("PNG")), true},
        {"jpeg", CannedReply::Body(Encoded("JPEG")), true},
        {"bmp", CannedReply::Body(Encoded("BMP")), false},
        {"html page", CannedReply::Body("<html><body>moved</body></html>"), false},
        {"png behind a 404", CannedReply::Body(Encoded("PNG"), 404), false},
        {"over 5 MiB", CannedReply::Body(Encoded("PNG") + QByteArray(5 << 20, '\0')), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.Reply(QStringLiteral("/p"), c.reply);
        Zelk::UpdateInformation u;
        FromLoopback(u).ImageURL = server.Url(QStringLiteral("/p")).toString();
        const QImage image = Fetch(u);
        EXPECT_EQ(!image.isNull(), c.picture);
        EXPECT_EQ(!u.Image().isNull(), c.picture);
        if (c.picture) {
            EXPECT_EQ(image.size(), QSize(8, 6));
        }
    }
}

TEST_F(UpdatePicture, FetchedOnceAndAgainOnlyAfterAFailure) {
    server.Reply(QStringLiteral("/p"), CannedReply::Body("not a picture"));
    Zelk::UpdateInformation u;
    FromLoopback(u).ImageURL = QStringLiteral("  ") + server.Url(QStringLiteral("/p")).toString() + QStringLiteral(" ");
    EXPECT_TRUE(Fetch(u).isNull());
    server.Reply(QStringLiteral("/p"), CannedReply::Body(Encoded("PNG")));
    EXPECT_FALSE(Fetch(u).isNull());
    EXPECT_FALSE(Fetch(u).isNull());
    EXPECT_EQ(server.RequestCount(QStringLiteral("/p")), 2);
}

TEST_F(UpdatePicture, NoAddressOrAnUnsafeOneFetchesNothing) {
    for (const char* address : {"", "   ", "http://pictures.example/p.png", "file:///etc/passwd", "ftp://127.0.0.1/p"}) {
        Zelk::UpdateInformation u;
        FromLoopback(u).ImageURL = QString::fromLatin1(address);
        bool called = false;
        u.FetchImage([&](const QImage& image) {
            called = true;
            EXPECT_TRUE(image.isNull());
        });
        EXPECT_TRUE(called) << address << ": answered at once";
    }
    EXPECT_TRUE(server.Requests().isEmpty());
}

// Plain http pictures only when the update data itself came from a loopback server: signed
// data from the real server must not make every user's program call a port on their own
// machine.
TEST_F(UpdatePicture, PlainHttpOnlyFromALoopbackUpdateServer) {
    server.Reply(QStringLiteral("/p"), CannedReply::Body(Encoded("PNG")));
    const struct {
        const char* host;
        bool fetched;
    } cases[] = {
        {"https://updates.example.org/update/v4/UpdateInformation.json", false},
        {"https://127.0.0.2.example.org/", false},
        {"", false},
        {"http://127.0.0.1:8080/update/v4/UpdateInformation.json", true},
        {"http://localhost:8080/", true},
        {"http://[::1]:8080/", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        const int before = server.RequestCount(QStringLiteral("/p"));
        Zelk::UpdateInformation u;
        u.UpdateHostAddress = QUrl(QString::fromLatin1(c.host));
        u.ImageURL = server.Url(QStringLiteral("/p")).toString();
        EXPECT_EQ(!Fetch(u).isNull(), c.fetched);
        EXPECT_EQ(server.RequestCount(QStringLiteral("/p")) - before, c.fetched ? 1 : 0);
    }
}

// The checker marks the records it hands over with the address it fetched them from.
TEST_F(UpdatePicture, TheCheckerNamesTheUpdateHostOfItsRecords) {
    Serve(CannedReply::Body(SignedPacket(UpdateData({UpdateElement("4.5")}))));
    std::vector<std::shared_ptr<Zelk::UpdateInformation>> handed;
    window->keep = &handed;
    EXPECT_EQ(Run(Checker()).result, ResultType::UpdateAvailable);
    ASSERT_FALSE(handed.empty());
    for (const auto& u : handed) EXPECT_EQ(u->UpdateHostAddress, server.Url(QString::fromLatin1(kPacketPath)));
}

TEST_F(UpdatePicture, ARecordThatGoesDropsItsFetch) {
    server.Reply(QStringLiteral("/p"), CannedReply::Body(Encoded("PNG")).Held());
    bool called = false;
    {
        Zelk::UpdateInformation u;
        FromLoopback(u).ImageURL = server.Url(QStringLiteral("/p")).toString();
        u.FetchImage([&](const QImage&) { called = true; });
        ASSERT_TRUE(WaitUntil([&] { return server.RequestCount(QStringLiteral("/p")) == 1; }));
    }
    server.ReleaseHeld();  // the picture comes after its record went
    kelvaronde::test::RunEventsFor(150);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace kelvaronde::update::test
