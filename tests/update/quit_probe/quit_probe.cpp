// A program made of the application object and the updater that stops while the update
// check's requests are in the state its first argument names, against a loopback server that
// never answers the last request:
//
//   disposed        a request in flight handed to DisposeLater 300 ms after it was sent, and
//                   the stop in the same turn
//   check-attempt   "Try Again" after a failed attempt: the failed attempt's request handed
//                   over, the new one in flight, the stop in the same turn
//   finished-check  a check ends (404): its request handed over, the stop in the same turn
//   picture         an update picture arrives: its request handed over, the stop in the same
//                   turn, while a second picture request is in flight
//   closed-window-picture   the update window's picture request is in flight at the stop;
//                   the window is closed once the loop has stopped
//   closed-window-download  the update window's download is in flight at the stop; the window
//                   is closed once the loop has stopped
//
// The second argument says how it stops: "exec", the program's event loop quits (as Exit
// does); "events", the events stop being processed there and the application object goes (as
// at the end of a test). The program prints "loop stopped" then, and "ended" once the
// application object is gone; nothing should come between the two. In the closed-window cases it
// then prints "window gone" when the window (with its requests) was destroyed while the
// application object was whole, "window left" otherwise. The data folder is XDG_DATA_HOME.

#include "app/app.h"
#include "platform/message.h"
#include "platform/question.h"
#include "support/loopback_http_server.h"
#include "update/signature_maker.h"
#include "update/update_check_fetch.h"
#include "update/update_check_platform.h"
#include "update/update_check_start.h"
#include "update/update_check.h"
#include "update/update_info.h"
#include "update/update_window.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QImage>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

using namespace kelvaronde;
using kelvaronde::test::CannedReply;
using kelvaronde::test::LoopbackHttpServer;

QByteArray Png() {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool gStopped = false;
// Whether the closed update window was destroyed while the application object was whole.
bool gWindowGone = false;
// What the scenario does once the loop has stopped, before the application object goes.
std::function<void()> gAtStop;

// Stops the program's loop, or the processing of events, at the end of this turn.
void QuitNow() {
    gStopped = true;
    QCoreApplication::exit(0);
}

// Sets up the scenario; false for an unknown one.
bool Arrange(const QString& scenario, app::App& app, LoopbackHttpServer& server, const QString& programFolder,
             std::vector<std::shared_ptr<void>>& keep) {
    if (scenario == QLatin1String("disposed")) {
        server.Reply(QStringLiteral("/never"), CannedReply::Hold());
        auto fetcher = std::make_shared<std::unique_ptr<update::Fetcher>>(update::MakeFetcher());
        update::FetchRequest request;
        request.url = server.Url(QStringLiteral("/never"));
        (*fetcher)->Get(request, [](const update::FetchReply&) { std::puts("the request was answered"); });
        QObject::connect(&server, &LoopbackHttpServer::requestArrived, &server, [fetcher] {
            QTimer::singleShot(300, [fetcher] {
                update::DisposeLater(std::move(*fetcher));
                QuitNow();
            });
        });
        return true;
    }
    if (scenario == QLatin1String("check-attempt") || scenario == QLatin1String("finished-check")) {
        const std::optional<update::RsaKeyPair> key = update::GenerateRsaKeyPair(2048, 65537);
        if (!key) return false;
        update::CheckEnvironment env;
        env.appFolder = [programFolder] { return programFolder; };
        update::SetCheckEnvironment(env);
        update::InstallUpdateCheck(app, update::UpdateServerSettings{server.Base(), key->publicKeyHex});
        if (scenario == QLatin1String("finished-check")) {
            server.Reply(QString::fromLatin1(update::kUpdatePacketPath), CannedReply::Status(404));
            // "Up to date" is told when the check has ended and handed its request over.
            platform::SetMessageHook([](const QString&) { QuitNow(); });
        } else {
            server.Reply(QString::fromLatin1(update::kUpdatePacketPath), CannedReply::Status(500));
            // The second attempt is never answered; "Try Again" quits in the same turn.
            platform::SetQuestionHook([&server](const platform::Question&) {
                server.Reply(QString::fromLatin1(update::kUpdatePacketPath), CannedReply::Hold());
                QuitNow();
                return true;
            });
        }
        app.CheckForUpdate();
        return true;
    }
    if (scenario == QLatin1String("picture")) {
        server.Reply(QStringLiteral("/picture.png"), CannedReply::Body(Png()));
        server.Reply(QStringLiteral("/never.png"), CannedReply::Hold());
        for (const char* path : {"/never.png", "/picture.png"}) {
            auto record = std::make_shared<update::Zelk::UpdateInformation>();
            record->UpdateHostAddress = server.Url(QString::fromLatin1(update::kUpdatePacketPath));
            record->ImageURL = server.Url(QString::fromLatin1(path)).toString();
            // The picture's request is handed over before this runs.
            record->FetchImage([](const QImage&) { QuitNow(); });
            keep.push_back(record);
        }
        return true;
    }
    if (scenario == QLatin1String("closed-window-picture") || scenario == QLatin1String("closed-window-download")) {
        const bool download = scenario == QLatin1String("closed-window-download");
        const QString held = download ? QStringLiteral("/never.zip") : QStringLiteral("/never.png");
        server.Reply(held, CannedReply::Hold());
        update::CheckEnvironment env;
        env.appFolder = [programFolder] { return programFolder; };
        update::SetCheckEnvironment(env);
        const QString archive = server.Url(download ? held : QStringLiteral("/archive.zip")).toString();
        const QJsonObject binary{{"URL", archive}, {"Hash", QString(32, u'0')}, {"ExecutableName", "kelvaronde"}};
        QJsonObject data{{"Version", "9.0"}, {"AppName", "Kelvaronde"}, {"LinuxBinary", binary},
                         {"WindowsBinary", binary}, {"MacBinary", binary}};
        if (!download) data.insert(QStringLiteral("ImageURL"), server.Url(held).toString());
        auto record = std::make_shared<update::Zelk::UpdateInformation>(data);
        record->UpdateHostAddress = server.Url(QString::fromLatin1(update::kUpdatePacketPath));
        update::ZelkUpdateWindow* window = update::ZelkUpdateWindowInstance();
        QObject::connect(window, &QObject::destroyed, [] { gWindowGone = QCoreApplication::instance() != nullptr; });
        window->ChooseUpdate(update::Zelk::UpdateChecker::Create(programFolder), {record});
        if (download) window->btnOK()->click();
        const QPointer<update::ZelkUpdateWindow> open(window);
        gAtStop = [open] {
            if (open) open->close();
        };
        QObject::connect(&server, &LoopbackHttpServer::requestArrived, &server, &QuitNow);
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    const QString scenario = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool exec = argc > 2 && qstrcmp(argv[2], "exec") == 0;
    // Outlives the application object, so that its end finds the last request unanswered; it
    // goes once "ended" is told.
    std::unique_ptr<LoopbackHttpServer> server;
    {
        app::App app(argc, argv);
        app.Event_Open();
        QTemporaryDir programFolder;  // with the self-update marker, as an updatable install has
        QFile marker(programFolder.filePath(QString::fromLatin1(update::kSelfUpdateMarker)));
        if (!marker.open(QIODevice::WriteOnly)) return 3;
        marker.close();
        server = std::make_unique<LoopbackHttpServer>();
        std::vector<std::shared_ptr<void>> keep;
        if (!Arrange(scenario, app, *server, programFolder.path(), keep)) {
            std::fprintf(stderr, "unknown scenario\n");
            return 2;
        }
        if (exec) {
            app.exec();
        } else {
            QDeadlineTimer deadline(20000);
            while (!gStopped && !deadline.hasExpired()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
            }
        }
        if (gAtStop) gAtStop();
        std::puts(gStopped ? "loop stopped" : "never stopped");
        std::fflush(stdout);
    }
    std::puts("ended");
    if (scenario.startsWith(QLatin1String("closed-window"))) std::puts(gWindowGone ? "window gone" : "window left");
    std::fflush(stdout);
    server.reset();
    return 0;
}
