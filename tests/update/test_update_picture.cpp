// An update's picture: fetched once over https (loopback http in tests), size-capped, and
// decoded as PNG or JPEG only.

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
        u.ImageURL = server.Url(QStringLiteral("/p")).toString();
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
    u.ImageURL = QStringLiteral("  ") + server.Url(QStringLiteral("/p")).toString() + QStringLiteral(" ");
    EXPECT_TRUE(Fetch(u).isNull());
    server.Reply(QStringLiteral("/p"), CannedReply::Body(Encoded("PNG")));
    EXPECT_FALSE(Fetch(u).isNull());
    EXPECT_FALSE(Fetch(u).isNull());
    EXPECT_EQ(server.RequestCount(QStringLiteral("/p")), 2);
}

TEST_F(UpdatePicture, NoAddressOrAnUnsafeOneFetchesNothing) {
    for (const char* address : {"", "   ", "http://pictures.example/p.png", "file:///etc/passwd", "ftp://127.0.0.1/p"}) {
        Zelk::UpdateInformation u;
        u.ImageURL = QString::fromLatin1(address);
        bool called = false;
        u.FetchImage([&](const QImage& image) {
            called = true;
            EXPECT_TRUE(image.isNull());
        });
        EXPECT_TRUE(called) << address << ": answered at once";
    }
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(UpdatePicture, ARecordThatGoesDropsItsFetch) {
    server.Reply(QStringLiteral("/p"), CannedReply::Body(Encoded("PNG")).Delay(50));
    bool called = false;
    {
        Zelk::UpdateInformation u;
        u.ImageURL = server.Url(QStringLiteral("/p")).toString();
        u.FetchImage([&](const QImage&) { called = true; });
    }
    kelvaronde::test::RunEventsFor(150);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace kelvaronde::update::test
