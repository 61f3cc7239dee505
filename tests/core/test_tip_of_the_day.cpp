/*
 * Tests for the tip-of-the-day feature. They check how TipsFile turns a file's bytes into tips,
 * which cases it treats as no file, and its fallback to the shipped tips. They also check the
 * frmTip window: where it opens, how Next Tip steps through tips, what each way of closing writes
 * to the "Show Tips at Startup" setting, that only one can be open, and that startup gets past an
 * unreadable tips file. Each test starts from a fresh program with the main window shown.
 * ScriptedWindows runs a callback on each modal frmTip in place of a user.
 */
#include "Fixtures.h"
#include "ScriptedWindows.h"
#include "WindowTestSupport.h"
#include "core/logic/ProgramFolder.h"
#include "core/logic/StartupSettings.h"
#include "core/logic/TipsFile.h"
#include "core/windows/ChildWindows.h"
#include "core/windows/StartupWindows.h"
#include "core/windows/frmMain.h"
#include "core/windows/frmTip.h"
#include "platform/settings/Settings.h"
#include "platform/widgets/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns the raw stored text, so tests can tell a written "0" from a "1" set beforehand.
QString storedFlag() {
    return Settings::value("Preferences", "Show Tips at Startup");
}

// Writes into the program folder, where an existing TIPOFDAY.TXT takes the place of the shipped
// tips (see whatCannotBeReadCountsAsMissing).
QString ownTipsFile(const QByteArray& contents) {
    return Fixtures::writeFile(ProgramFolder::filePath("TIPOFDAY.TXT"), contents);
}

} // namespace

class TestTipOfTheDay : public QObject {
    Q_OBJECT

    frmMain* m_main = nullptr;

private Q_SLOTS:
    void init() {
        TestSupport::freshProgram();
        m_main = TestSupport::showMainWindow();
    }
    void cleanup() { TestSupport::closeMainWindow(m_main); }

    void tipsOfAFile_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QStringList>("tips");
        QTest::newRow("empty") << QByteArray() << QStringList();
        QTest::newRow("one line, no line end") << QByteArray("Only") << QStringList{"Only"};
        // A final line end adds no entry, but each blank line between or after tips stays as an
        // empty tip, giving four tips here.
        QTest::newRow("CR LF, blank lines")
            << QByteArray("a\r\n\r\nb\r\n\r\n") << QStringList{"a", "", "b", ""};
        QTest::newRow("LF, last line without end") << QByteArray("a\nb") << QStringList{"a", "b"};
        QTest::newRow("CR alone") << QByteArray("a\rb\r") << QStringList{"a", "b"};
        // The byte-order mark is dropped and not shown as part of the first tip.
        QTest::newRow("UTF-8 with its mark")
            << QByteArray("\xef\xbb\xbf\xc3\xa9t\xc3\xa9 \xe2\x82\xac\n") << QStringList{"été €"};
        // Without a mark, bytes that are not valid UTF-8 are read as Windows-1252, where 0x80 is
        // the euro sign and 0x93/0x94 are curly quotes.
        QTest::newRow("Windows-1252")
            << QByteArray("Caf\xe9 \x80 5 \x93quoted\x94\r\n") << QStringList{"Café € 5 “quoted”"};
        // The length of 10 is given because the data holds zero bytes, which would otherwise end
        // the literal at the first one.
        QTest::newRow("UTF-16 with its mark") << QByteArray("\xff\xfe"
                                                            "a\0\r\0\n\0\xe9\0",
                                                            10)
                                              << QStringList{"a", "é"};
        QByteArray many;
        QStringList manyTips;
        for (int i = 1; i <= 100000; ++i) {
            many += "Tip " + QByteArray::number(i) + "\r\n";
            manyTips << QStringLiteral("Tip %1").arg(i);
        }
        QTest::newRow("100,000 lines") << many << manyTips;
    }
    void tipsOfAFile() {
        QFETCH(QByteArray, contents);
        QFETCH(QStringList, tips);
        // A readable but empty file gives an empty list and not nullopt; only unreadable names
        // give nullopt.
        QCOMPARE(TipsFile::read(ownTipsFile(contents)), std::optional<QStringList>(tips));
    }

    void whatCannotBeReadCountsAsMissing() {
        const QString folder = TestSupport::newFolder();
        const QString pipe = folder + "/pipe.txt"; // would wait for a writer for ever
        // A FIFO with no writer would block an ordinary open, so read must give up on it rather
        // than wait.
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // An empty name, a missing file, a directory and the FIFO must each count as missing.
        for (const QString& name : {QString(), folder + "/none.txt", folder, pipe})
            QCOMPARE(TipsFile::read(name), std::nullopt);
        if (geteuid() != 0) { // root reads any file
            const QString locked = Fixtures::writeFile(folder + "/locked.txt", "tip\n");
            // Clearing every permission bit makes the file unreadable to anyone but root.
            QFile::setPermissions(locked, {});
            QCOMPARE(TipsFile::read(locked), std::nullopt);
        }

        // The shipped tips stand in for a file of the user's own.
        QCOMPARE(TipsFile::path(), ":/TIPOFDAY.TXT");
        const std::optional<QStringList> shipped = TipsFile::read(TipsFile::path());
        // The shipped resource must hold at least 20 tips and no blank ones.
        QVERIFY(shipped && shipped->size() >= 20 && !shipped->contains(""));
        ownTipsFile("Mine\n");
        QCOMPARE(TipsFile::path(), ProgramFolder::filePath("TIPOFDAY.TXT"));
    }

    void aTipAtRandomAndAnotherOnNextTip() {
        ownTipsFile("One\r\n\r\nThree\r\n");
        ScriptedWindows windows;
        QSet<QString> seen;
        windows.answer<frmTip>([&](frmTip& tip) {
            // The tip window sits 1500 by 700 twips from the main window's top-left corner.
            const QPoint offset(Twips::toPixels(1500), Twips::toPixels(700));
            QCOMPARE(tip.pos(), m_main->pos() + offset);
            // With three tips, 200 clicks must reach each one for the set comparison below to
            // hold.
            for (int i = 0; i < 200; ++i) {
                // currentTip is one-based, hence the minus one when indexing tips.
                QCOMPARE(tip.lblTipText->text(), tip.tips().at(tip.currentTip() - 1));
                seen << tip.lblTipText->text();
                tip.cmdNextTip->click();
            }
        });
        frmTip::showModal();
        QCOMPARE(seen, QSet<QString>({"One", "", "Three"})); // a blank line is a blank tip

        // An empty file shows no tip and no message, Next Tip or not.
        ownTipsFile("");
        windows.answer<frmTip>([](frmTip& tip) {
            tip.cmdNextTip->click();
            QCOMPARE(tip.lblTipText->text(), "");
        });
        frmTip::showModal();
        // No scripted answer is left waiting, so the tip window did open for the empty file.
        QCOMPARE(windows.pending(), 0);
    }

    void everyCloseStoresTheBox() {
        ScriptedWindows windows;
        windows.answer<frmTip>([](frmTip& tip) {
            tip.chkLoadTipsAtStartup->setChecked(true);
            tip.cmdOK->click();
        });
        frmTip::showModal();
        QCOMPARE(storedFlag(), "1");
        // After a ticked box writes "1", tipsWanted reports false.
        QVERIFY(!StartupSettings::tipsWanted());

        // Opened again, the box is unticked: the close box, Esc and Exit each turn the tip on.
        const QList<std::function<void(frmTip&)>> closes{[](frmTip& tip) { tip.close(); },
                                                         [](frmTip& tip) {
                                                             QTest::keyClick(&tip, Qt::Key_Escape);
                                                         }};
        for (const auto& close : closes) {
            // The flag is reset to "1" first, so reading "0" afterwards proves this close wrote
            // it.
            Settings::setValue("Preferences", "Show Tips at Startup", "1");
            windows.answer<frmTip>([&](frmTip& tip) {
                QVERIFY(!tip.chkLoadTipsAtStartup->isChecked());
                close(tip);
                QVERIFY(!tip.isVisible());
            });
            frmTip::showModal();
            QCOMPARE(storedFlag(), "0");
        }
        Settings::setValue("Preferences", "Show Tips at Startup", "1");
        frmTip::showModeless();
        // Exiting the program with the modeless tip still open must unload it and write the
        // unticked box.
        ExitProgram();
        QVERIFY(!frmTip::loaded());
        QCOMPARE(storedFlag(), "0");
    }

    void oneTipAtATime() {
        frmTip::showModeless();
        frmTip* open = frmTip::loaded();
        ScriptedWindows windows;
        frmTip::showModal();
        frmTip::showModeless();
        // With one tip window already open, neither call opens a modal window or a second
        // instance.
        QVERIFY(windows.shown().isEmpty());
        QCOMPARE(m_main->findChildren<frmTip*>().size(), 1);
        QCOMPARE(frmTip::loaded(), open);
        open->close();
        QVERIFY(!frmTip::loaded());
    }

    void anUnreadableFileStopsNoStartUp() {
        TestSupport::closeMainWindow(m_main);
        // A directory at the tips path exists but cannot be read as a file.
        QDir().mkpath(ProgramFolder::filePath("TIPOFDAY.TXT"));
        registerStartupWindows();
        ScriptedWindows windows;
        QString shown;
        windows.answer<frmTip>([&](frmTip& tip) { shown = tip.lblTipText->text(); });
        m_main = new frmMain;
        m_main->MDIForm_Load();
        // The tip window shows this fixed text in place of a tip when the file cannot be read.
        QCOMPARE(shown,
                 "That the TIPOFDAY.TXT file was not found? \r\n\r\nCreate a text file named "
                 "TIPOFDAY.TXT using NotePad with 1 tip per line. Then place it in the "
                 "same directory as the application. ");
        // Startup still goes on to open its two child windows.
        QCOMPARE(openChildWindows().size(), 2);
        // Clears the startup dialogs that registerStartupWindows set, so later tests do not
        // inherit them.
        startupDialogs() = StartupDialogs();
    }
};

VELLAGON_WINDOW_TEST_MAIN(TestTipOfTheDay)
#include "test_tip_of_the_day.moc"
