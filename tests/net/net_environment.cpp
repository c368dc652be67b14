// The one core application object of the network tests; the client needs an event loop.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>

#include <memory>

namespace {

class NetEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        mApp = std::make_unique<QCoreApplication>(mArgc, mArgv);
        // Qt's network layer complains when a reply is handled wrongly (failed twice, ...):
        // such a complaint fails the running test.
        mPrevious = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type != QtDebugMsg && text.startsWith(QStringLiteral("QNetworkReply")))
                ADD_FAILURE() << "Qt network warning: " << text.toStdString();
        });
    }
    void TearDown() override {
        qInstallMessageHandler(mPrevious);
        mApp.reset();
    }

private:
    int mArgc = 1;
    char mName[16] = "kelvaronde_net";
    char* mArgv[2] = {mName, nullptr};
    std::unique_ptr<QCoreApplication> mApp;
    QtMessageHandler mPrevious = nullptr;
};

[[maybe_unused]] ::testing::Environment* const kNetEnvironment =
    ::testing::AddGlobalTestEnvironment(new NetEnvironment);

}  // namespace
