// The update checker against a loopback server with a packet signed at test time: every reply
// it can meet, "Try Again" then success, the tests before any fetch, and the writability walk.

#include "update_check_fixture.h"

#include "update/updater_texts.h"

#include <QFile>

namespace kelvaronde::update::test {
namespace {

using kelvaronde::test::QuestionCapture;
namespace L = kelvaronde::update::ZelkLocale;

class UpdateCheck : public UpdateCheckFixture {};

const QByteArray kNewer = UpdateData({UpdateElement("4.5"), UpdateElement("4.4.16")});

// The packet's marker is four characters followed by a blank. Removing index 4 drops that blank,
// and replacing the first five bytes writes the marker in mixed case.
QByteArray WithoutSpace(QByteArray packet) { return packet.remove(4, 1); }
QByteArray LowerMarker(QByteArray packet) { return packet.replace(0, 5, "Zelk "); }

TEST_F(UpdateCheck, EachReplyEndsAsItShould) {
    const QByteArray packet = SignedPacket(kNewer);
    // In the cases, CR LF or a lone CR after the signature are both accepted. A 404 means no
    // update, whatever the body. A 500 fails with its status in the explanation. The cap case is
    // (1 << 20) + 1 = 1048577 bytes, one byte over 1 MiB. A signature line with no data fails as a
    // signature error.
    const struct {
        const char* what;
        CannedReply reply;
        ResultType result;
        QString error;  // explanation of the "Try Again" / "Later" question, or none
        // Only the Hold case sets a short time-out; every other case keeps the default of no
        // time-out.
        std::chrono::milliseconds timeout = kelvaronde::test::kNoTimeOut;
    } cases[] = {
        {"good packet", CannedReply::Body(packet), ResultType::UpdateAvailable, {}},
        {"CR LF after the signature", CannedReply::Body(SignedPacket(kNewer, ServerKey(), "\r\n")),
         ResultType::UpdateAvailable, {}},
        {"lone CR after the signature", CannedReply::Body(SignedPacket(kNewer, ServerKey(), "\r")),
         ResultType::UpdateAvailable, {}},
        {"404 with a good packet", CannedReply::Body(packet, 404), ResultType::NoUpdateAvailable, {}},
        {"nothing newer", CannedReply::Body(SignedPacket(UpdateData({UpdateElement("4.4.17b235")}))),
         ResultType::NoUpdateAvailable, {}},
        {"marker in lower case", CannedReply::Body(LowerMarker(packet)), ResultType::CheckFailed,
         L::kErrorIncorrectPacketMarker()},
        {"marker without its blank", CannedReply::Body(WithoutSpace(packet)), ResultType::CheckFailed,
         L::kErrorIncorrectPacketMarker()},
        {"no marker", CannedReply::Body(kNewer), ResultType::CheckFailed, L::kErrorIncorrectPacketMarker()},
        {"data changed after signing", CannedReply::Body(QByteArray(packet).replace("4.5", "4.6")),
         ResultType::CheckFailed, L::kErrorIncorrectPacketSignature()},
        {"final line break lost", CannedReply::Body(packet.chopped(1)), ResultType::CheckFailed,
         L::kErrorIncorrectPacketSignature()},
        {"signed with another key", CannedReply::Body(SignedPacket(kNewer, OtherKey())), ResultType::CheckFailed,
         L::kErrorIncorrectPacketSignature()},
        {"signature not hex", CannedReply::Body("ZELK zz\n" + kNewer), ResultType::CheckFailed,
         L::kErrorIncorrectPacketSignature()},
        {"empty body", CannedReply::Body({}), ResultType::CheckFailed, L::kErrorNoUpdateData()},
        {"500 with a good packet", CannedReply::Body(packet, 500), ResultType::CheckFailed,
         L::kErrorNoUpdateData() + "\nThe update server answered with status 500."},
        {"no answer within the time-out", CannedReply::Hold(), ResultType::CheckFailed,
         L::kErrorNoUpdateData() + "\n" + L::kTimedOutMessage(), kelvaronde::test::kShortTimeOut},
        {"connection closed", CannedReply::CloseWithoutReply(), ResultType::CheckFailed,
         L::kErrorNoUpdateData() + "\nError code 3 has occurred. The server closed the connection before its reply was complete."},
        {"over the cap", CannedReply::Body(QByteArray((1 << 20) + 1, 'x')), ResultType::CheckFailed,
         L::kErrorNoUpdateData() + "\nError code 6 has occurred. The reply is larger than the limit of 1 MiB."},
        {"malformed JSON, signed", CannedReply::Body(SignedPacket("[{\"Version\": ")), ResultType::CheckFailed,
         L::kErrorBadUpdateData()},
        {"not an array, signed", CannedReply::Body(SignedPacket("{}")), ResultType::CheckFailed,
         L::kErrorBadUpdateData()},
        {"packet of one line", CannedReply::Body(packet.left(packet.indexOf('\n'))), ResultType::CheckFailed,
         L::kErrorIncorrectPacketSignature()},
    };
    // The server reply, the recorded requests, the fake window and the time-out are reset for each
    // case, so no case sees another's state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Serve(c.reply);
        server.ClearRequests();
        *window = FakeUpdateWindow{};
        fetchTimeout = c.timeout;
        QuestionCapture questions({false});  // "Later" to any error
        const auto outcome = Run(Checker());

        EXPECT_EQ(outcome.result, c.result);
        // Qt sends a GET once more when the connection closed before any reply.
        if (c.reply.closeWithoutReply) {
            EXPECT_GE(Requests(), 1);
        } else {
            EXPECT_EQ(Requests(), 1);
        }
        if (c.error.isEmpty()) {
            EXPECT_EQ(questions.Count(), 0);
        } else {
            ASSERT_EQ(questions.Count(), 1);
            const auto& q = questions.Asked().front();
            EXPECT_EQ(q.message, L::kErrorOccurredMessage());
            // Explanations with a line break are compared in full. Single-line ones are checked
            // only as a prefix, because details may follow.
            if (c.error.contains('\n')) {
                EXPECT_EQ(q.explanation, c.error);
            } else {
                EXPECT_TRUE(q.explanation.startsWith(c.error)) << q.explanation.toStdString();
            }
            EXPECT_EQ(q.actionCaption, QStringLiteral("Try Again"));
            EXPECT_EQ(q.cancelCaption, QStringLiteral("Later"));
            EXPECT_TRUE(outcome.told);
            // The outcome message must begin with the first line of the expected explanation.
            EXPECT_TRUE(outcome.message.startsWith(c.error.section('\n', 0, 0)));
        }
        // The window is chosen only for an available update, and then it lists just 4.5.
        const bool offered = c.result == ResultType::UpdateAvailable;
        EXPECT_EQ(window->chosen, offered ? 1 : 0);
        if (offered) {
            EXPECT_EQ(window->versions, QStringList{QStringLiteral("4.5")});
            EXPECT_NE(window->checker, nullptr) << "the window holds the checker";
        }
    }
    // Across all cases, errors were reported through questions and never as plain messages.
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(UpdateCheck, TryAgainFetchesAnewAndCanSucceed) {
    Serve(CannedReply::Body({}));
    int asked = 0;
    // The hook answers "Try Again" and swaps the served reply while the question is open, so the
    // second fetch gets a good packet.
    const auto previous = platform::SetQuestionHook([&](const platform::Question& q) {
        ++asked;
        EXPECT_EQ(q.explanation, L::kErrorNoUpdateData());
        // The server mends itself before the user tries again.
        Serve(CannedReply::Body(SignedPacket(UpdateData({UpdateElement("4.6", "4.4.17")}))));
        return true;
    });
    const auto outcome = Run(Checker());
    // The previous hook is put back, so later tests are not answered by this one.
    platform::SetQuestionHook(previous);

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Requests(), 2);
    // The packet's element with a second version field leads to RequiredUpdateAvailable here.
    EXPECT_EQ(outcome.result, ResultType::RequiredUpdateAvailable);
    EXPECT_EQ(window->versions, QStringList{QStringLiteral("4.6")});
}

TEST_F(UpdateCheck, TryAgainAfterUnreadableDataFetchesAndVerifiesAgain) {
    Serve(CannedReply::Body(SignedPacket("not json")));
    // The answers are "Try Again", then "Later". This gives two questions and two fetches, and the
    // bad data is verified again on the second fetch.
    QuestionCapture questions({true, false});
    const auto outcome = Run(Checker());
    EXPECT_EQ(questions.Count(), 2);
    EXPECT_EQ(Requests(), 2);
    EXPECT_EQ(outcome.result, ResultType::CheckFailed);
    EXPECT_EQ(outcome.message, L::kErrorBadUpdateData());
}

TEST_F(UpdateCheck, WithoutInteractionNothingIsAskedOrShown) {
    const struct {
        CannedReply reply;
        ResultType result;
    } cases[] = {
        {CannedReply::Body({}), ResultType::CheckFailed},
        {CannedReply::Body(SignedPacket(kNewer)), ResultType::UpdateAvailable},
        {CannedReply::Body(SignedPacket(UpdateData({UpdateElement("4.5", "4.4.17")}))),
         ResultType::RequiredUpdateAvailable},
    };
    for (const auto& c : cases) {
        Serve(c.reply);
        auto checker = Checker();
        // With no interaction allowed, an error asks nothing and an update chooses no window, yet
        // the result is still set.
        checker->AllowedInteraction = 0;
        const auto outcome = Run(checker);  // an unexpected question fails the test
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_FALSE(outcome.told);
        EXPECT_EQ(window->chosen, 0);
    }
}

TEST_F(UpdateCheck, SkippedVersionsAreRemembered) {
    Serve(CannedReply::Body(SignedPacket(kNewer)));
    {
        auto checker = Checker();
        checker->IgnoreVersion(QStringLiteral("4.5"));
        EXPECT_EQ(Run(checker).result, ResultType::IgnoredUpdateAvailable);
        EXPECT_EQ(window->chosen, 0);
    }
    // The preferences file exists once the first checker is gone, and a new checker reads the
    // skipped version back from it.
    EXPECT_TRUE(QFile::exists(prefDir.filePath(QStringLiteral("Zelk_Preferences"))));
    auto again = Checker();
    EXPECT_EQ(again->IgnoredVersions(), QStringList{QStringLiteral("4.5")});
    // Turning off HonorIgnored makes the skipped 4.5 count as available again.
    again->HonorIgnored = false;
    EXPECT_EQ(Run(again).result, ResultType::UpdateAvailable);
}

// A skip that cannot be stored is told once per checker (one update window), not at every
// skip, and not by a checker that has no preferences folder at all.
TEST_F(UpdateCheck, ASkipThatCannotBeStoredIsToldOnce) {
    {
        // A checker created with an empty folder has nowhere to store skips, and it reports
        // nothing.
        auto quiet = UpdateChecker::Create(QString());
        quiet->IgnoreVersion(QStringLiteral("4.5"));
        EXPECT_TRUE(messages.Texts().isEmpty());
    }
    auto checker = Checker();
    // The folder goes after loading: no save can put the file there any more.
    ASSERT_TRUE(QDir(prefDir.path()).removeRecursively());
    checker->IgnoreVersion(QStringLiteral("4.5"));
    checker->IgnoreVersion(QStringLiteral("4.6"));
    // Three failed stores, the two skips and the reset, yield only one message.
    checker->ResetIgnored();
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts().front().startsWith(QStringLiteral("Kelvaronde cannot store the versions you skip")));
    EXPECT_TRUE(messages.Texts().front().contains(QStringLiteral("Zelk_Preferences")));
}

TEST_F(UpdateCheck, RefusalsBeforeAnyFetch) {
    Serve(CannedReply::Body(SignedPacket(kNewer)));
    const struct {
        const char* what;
        std::function<void(UpdateChecker&)> arrange;
        ResultType result;
        QString message;
    } cases[] = {
        {"update window open", [this](UpdateChecker&) { window->open = true; },
         ResultType::UpdateWindowAlreadyOpen, {}},
        {"installer tools missing", [this](UpdateChecker&) { osSupported = false; },
         ResultType::UnsupportedOS, {}},
        {"no folder of its own",
         [this](UpdateChecker&) { QFile::remove(appDir.filePath(QString::fromLatin1(kSelfUpdateMarker))); },
         ResultType::ManagedBySystem, {}},
        {"no update address", [](UpdateChecker& c) { c.UpdateURL = QStringLiteral("  "); },
         ResultType::CheckFailed, QStringLiteral("The update URL is missing.")},
        {"plain http off loopback", [](UpdateChecker& c) { c.UpdateURL = QStringLiteral("http://updates.example/u.json"); },
         ResultType::CheckFailed, QStringLiteral("The update address is not an https address.")},
        {"no key", [](UpdateChecker& c) { c.ServerPublicRSAKey.clear(); },
         ResultType::CheckFailed, QStringLiteral("The update server's public key is not valid.")},
    };
    // The window, OS support and marker file are restored for each case, because single cases
    // break them. Every refusal returns before a request is sent, with nothing told to the user.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        *window = FakeUpdateWindow{};
        osSupported = true;
        ASSERT_TRUE(MakeFile(appDir.filePath(QString::fromLatin1(kSelfUpdateMarker))));
        server.ClearRequests();
        auto checker = Checker();
        c.arrange(*checker);
        const auto outcome = Run(checker);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(checker->Result(), c.result);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_FALSE(outcome.told);
        EXPECT_EQ(Requests(), 0) << "nothing is sent";
    }
}

TEST_F(UpdateCheck, OneUnwritableItemDeepInsideRefusesAndStopsTheWalk) {
    Serve(CannedReply::Body(SignedPacket(kNewer)));
    ASSERT_TRUE(QDir(appDir.path()).mkpath(QStringLiteral("lib/plugins/deep")));
    ASSERT_TRUE(MakeFile(appDir.filePath(QStringLiteral("lib/plugins/deep/b.so"))));
    // The files are made as b, a, c, so creation order differs from name order. The test requires
    // b.so to be reached before c.so.
    ASSERT_TRUE(MakeFile(appDir.filePath(QStringLiteral("lib/plugins/deep/a.so"))));
    ASSERT_TRUE(MakeFile(appDir.filePath(QStringLiteral("lib/plugins/deep/c.so"))));
    refused = {QStringLiteral("b.so")};

    const auto outcome = Run(Checker());
    EXPECT_EQ(outcome.result, ResultType::NoWritePermission);
    // The message holds the full path of the refused item.
    EXPECT_EQ(outcome.message, appDir.filePath(QStringLiteral("lib/plugins/deep/b.so")));
    EXPECT_EQ(Requests(), 0);
    ASSERT_FALSE(visited.isEmpty());
    EXPECT_EQ(visited.back(), QStringLiteral("b.so"));
    EXPECT_FALSE(visited.contains(QStringLiteral("c.so"))) << "the walk stops at the first refusal";
}

TEST_F(UpdateCheck, TheWalkNeverFollowsLinks) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(MakeFile(elsewhere.filePath(QStringLiteral("system.so"))));
    ASSERT_TRUE(QFile::link(elsewhere.path(), appDir.filePath(QStringLiteral("linked"))));
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("system.so")), appDir.filePath(QStringLiteral("l.so"))));
    // The link names themselves are refused, yet the walk passes. Links are therefore neither
    // entered nor passed to the writability check.
    refused = {QStringLiteral("system.so"), QStringLiteral("linked"), QStringLiteral("l.so")};

    QString refusedPath;
    EXPECT_TRUE(IsWriteableRecursive(appDir.path(), CurrentCheckEnvironment().isWritable, &refusedPath));
    EXPECT_FALSE(visited.contains(QStringLiteral("system.so")));
    // A missing path counts as not writable.
    EXPECT_FALSE(IsWriteableRecursive(appDir.filePath(QStringLiteral("missing")), CurrentCheckEnvironment().isWritable));
    refused = {QString(QFileInfo(appDir.path()).fileName())};
    // Refusing the top folder's own name fails the walk, and the refused path reported is the top
    // folder itself.
    EXPECT_FALSE(IsWriteableRecursive(appDir.path(), CurrentCheckEnvironment().isWritable, &refusedPath));
    EXPECT_EQ(refusedPath, appDir.path());
}

TEST_F(UpdateCheck, ASecondExecuteWhileOneRunsIsIgnored) {
    // The held reply keeps the first request pending, so the second Execute arrives while the
    // checker is still running.
    Serve(CannedReply::Body(SignedPacket(kNewer)).Held());
    auto checker = Checker();
    int ends = 0;
    checker->Execute([&](const UpdateChecker::Outcome&) { ++ends; });
    EXPECT_TRUE(checker->IsRunning());
    checker->Execute([&](const UpdateChecker::Outcome&) { ++ends; });
    ASSERT_TRUE(WaitUntil([&] { return Requests() == 1; }));
    server.ReleaseHeld();
    ASSERT_TRUE(WaitUntil([&] { return !checker->IsRunning(); }));
    // Running events a little longer gives any late second callback the chance to arrive before
    // the count is checked.
    kelvaronde::test::RunEventsFor(50);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Requests(), 1);
    EXPECT_EQ(checker->Result(), ResultType::UpdateAvailable);
}

TEST_F(UpdateCheck, DryRunOffersEveryVersionWithoutFetching) {
    auto checker = Checker();
    // A dry run offers every listed version, including 4.4.17b235, which a real check treats as
    // nothing newer. No request is made.
    checker->TestUpdate(UpdateData({UpdateElement("4.0", "1.0"), UpdateElement("4.4.17b235")}));
    EXPECT_TRUE(checker->DryRun());
    EXPECT_EQ(checker->Result(), ResultType::RequiredUpdateAvailable);
    EXPECT_EQ(window->versions, (QStringList{QStringLiteral("4.0"), QStringLiteral("4.4.17b235")}));
    EXPECT_EQ(Requests(), 0);

    // "Try Again" after unreadable data reads the same text again.
    QuestionCapture questions({true, false});
    // "[1]" is an array whose element is not an object, so it is bad data. "Try Again" reads the
    // same text, and the second question is answered "Later".
    checker->TestUpdate("[1]");
    EXPECT_EQ(questions.Count(), 2);
    EXPECT_EQ(checker->Result(), ResultType::CheckFailed);

    // A real check clears the dry run once it passes its first tests.
    Serve(CannedReply::Status(404));
    // The 404 counts as no update, and the dry run is cleared by this real check.
    EXPECT_EQ(Run(checker).result, ResultType::NoUpdateAvailable);
    EXPECT_FALSE(checker->DryRun());
}

// The first line break ends the first part, whether it is LF, CR LF or a lone CR. Only that one
// break is removed, so any further CR or CR LF stays in the data. Without a break, the whole
// packet is the first part and the data is empty.
TEST_F(UpdateCheck, PacketSeparation) {
    const struct {
        QByteArray packet, first, data;
    } cases[] = {
        {"ZELK ab\ndata\n", "ZELK ab", "data\n"},
        {"ZELK ab\r\ndata", "ZELK ab", "data"},
        {"ZELK ab\r\n\r\ndata", "ZELK ab", "\r\ndata"},
        {"ZELK ab\rdata", "ZELK ab", "data"},
        {"ZELK ab\n\rdata", "ZELK ab", "\rdata"},
        {"ZELK ab", "ZELK ab", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        QByteArray first, data;
        UpdateChecker::SeparatePacket(c.packet, first, data);
        EXPECT_EQ(first, c.first) << c.packet.toStdString();
        EXPECT_EQ(data, c.data) << c.packet.toStdString();
    }
}

}  // namespace
}  // namespace kelvaronde::update::test
