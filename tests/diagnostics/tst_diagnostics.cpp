#include "core/storedpassword.h"
#include "engine/connectiontimeline.h"
#include "engine/diagnosticsarchive.h"
#include "support/testmain.h"
#include "support/windowrig.h"
#include "ui/diagnosticsdialog.h"

#include <csignal>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

namespace {

const QByteArray Password = "hunter2/Pass word+";
const QByteArray Token = "tok3n-Ab/Cd+Ef==";
const QByteArray ManagementPassword = "0123456789abcdef";
const QByteArray MirrorPassword = "mirr0r:s3cret&x";
const QByteArray Key = "-----BEGIN PRIVATE KEY-----\nMIIEvQIBADANBgkqhkiG9w0BAQEFAASC\n"
                       "-----END PRIVATE KEY-----";
const QByteArray Home = "/home/dana-test";
const QByteArray UserAddress = "8.8.4.4";
const QByteArray ServerAddress = "9.9.9.9";

QList<QByteArray> formsOf(const QByteArray &secret)
{
    return {secret, QUrl::toPercentEncoding(QString::fromUtf8(secret)), secret.toBase64()};
}

// Every secret in every form, the home folder and both addresses, for any file or report.
QByteArray planted()
{
    QByteArray text = "[07.12.2026 02:00:00] plain line\n";
    for (const QByteArray &secret : {Password, Token, ManagementPassword, MirrorPassword, Key})
        for (const QByteArray &form : formsOf(secret))
            text += "[07.12.2026 02:00:01] x=" + form + " " + Home + "/x " + UserAddress + " "
                + ServerAddress + "\n";
    return text;
}

void write(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Every member of a ZIP archive as Python's zipfile reads it, joined; empty if it cannot.
QByteArray unzipped(const QString &path)
{
    QProcess python;
    python.start("python3",
                 {"-c",
                  "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\n"
                  "assert z.testzip() is None\n"
                  "sys.stdout.buffer.write(b''.join(z.read(n) for n in z.namelist()))",
                  path});
    return python.waitForFinished(30000) && python.exitCode() == 0 ? python.readAllStandardOutput()
                                                                   : QByteArray();
}

} // namespace

class TestDiagnostics : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString data() const { return m_dir.filePath("data"); }

    DiagnosticsSources sources() const
    {
        DiagnosticsSources s {data(),
                              m_dir.path(),
                              QString::fromUtf8(Home),
                              QString::fromUtf8(Token),
                              {},
                              {QString::fromUtf8(ServerAddress)},
                              nullptr};
        s.runCommand = [](const SystemCommand &) { return planted(); };
        return s;
    }

private slots:
    void initTestCase()
    {
        const QString login = "dana@example.test";
        QSettings ini(data() + "/settings.ini", QSettings::IniFormat);
        ini.setValue("Login", login);
        ini.setValue(
            "Password",
            StoredPassword::encryptPassword(Password, StoredPassword::keyByteForLogin(login)));
        ini.setValue("Planted", QString::fromUtf8(planted()));
        ini.sync();
        write(data() + "/temp/openvpn_pswd.data", ManagementPassword);
        write(data() + "/temp/ss_config.json", "{\"password\": \"" + MirrorPassword + "\"}");
        write(data() + "/temp/openvpn_config.ovpn",
              "remote 9.9.9.9 1194\n<key>\n" + Key + "\n</key>\n" + planted());
        for (const char *name :
             {"logs/kestrunevpn_log.txt", "logs/openvpn_log.txt", "temp/netlock_selftest.txt"})
            write(data() + "/" + name, planted());
    }

    void secretsNeverReachTheArchive_data()
    {
        QTest::addColumn<QByteArray>("secret");
        QTest::newRow("account password") << Password;
        QTest::newRow("service token") << Token;
        QTest::newRow("management password") << ManagementPassword;
        QTest::newRow("mirror password") << MirrorPassword;
        QTest::newRow("private key") << QByteArray("MIIEvQIBADANBgkqhkiG9w0BAQEFAASC");
        QTest::newRow("home folder") << Home;
        QTest::newRow("the user's public address") << UserAddress;
    }
    void secretsNeverReachTheArchive()
    {
        QFETCH(QByteArray, secret);
        const QString path = m_dir.filePath("secrets.zip");
        QCOMPARE(writeDiagnosticsArchive(path, DiagnosticsBundle::collect(sources()).files(true)),
                 QString());
        const QByteArray all = unzipped(path);
        QVERIFY2(all.contains(ServerAddress), "the archive did not open or lost the server");
        for (const QByteArray &form : formsOf(secret))
            QVERIFY2(!all.contains(form), form.constData());
    }

    void addressesAreShownWhenTheUserAsks()
    {
        const QVector<DiagnosticsFile> files = DiagnosticsBundle::collect(sources()).files(false);
        QVERIFY(files.first().content.contains(UserAddress));
    }

    void addressClasses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("isPublic");
        QTest::newRow("global IPv4") << "8.8.8.8" << true;
        QTest::newRow("private IPv4") << "172.16.5.4" << false;
        QTest::newRow("shared IPv4 (carrier NAT)") << "100.64.1.1" << false;
        QTest::newRow("documentation IPv4") << "192.0.2.1" << false;
        QTest::newRow("global IPv6") << "2a00:1450:4001::1" << true;
        QTest::newRow("unique local IPv6") << "fd00::1" << false;
        QTest::newRow("documentation IPv6") << "2001:db8::1" << false;
        QTest::newRow("IPv4-mapped global") << "::ffff:8.8.8.8" << true;
    }
    void addressClasses()
    {
        QFETCH(QString, address);
        QTEST(DiagnosticsRedactor::isPublicAddress(address), "isPublic");
    }

    void aFiftyMegabyteLogIsCutToTheLimit()
    {
        QTemporaryDir dir;
        DiagnosticsSources s = sources();
        s.dataDir = dir.path();
        QByteArray lines;
        for (int i = 0; lines.size() < 3 * 1024 * 1024; ++i)
            lines += QByteArray::number(i).toHex().repeated(8) + "\n";
        for (const char *name : {"/logs/kestrunevpn_log.txt", "/logs/openvpn_log.txt"}) {
            QDir().mkpath(dir.path() + "/logs");
            QFile log(dir.path() + name);
            QVERIFY(log.open(QIODevice::WriteOnly));
            QVERIFY(log.resize(50 * 1024 * 1024 - lines.size())); // sparse: fast
            QVERIFY(log.seek(log.size()));
            log.write(lines);
        }
        const QVector<DiagnosticsFile> files = DiagnosticsBundle::collect(s).files(true);
        for (int i : {0, 1}) {
            QVERIFY(files[i].content.size() <= DiagnosticsBundle::LogLimit);
            QVERIFY(files[i].content.size() > DiagnosticsBundle::LogLimit - 200);
            QVERIFY(lines.endsWith(files[i].content) && lines.contains("\n" + files[i].content));
        }
        const QString path = dir.filePath("big.zip");
        QCOMPARE(writeDiagnosticsArchive(path, files), QString());
        QVERIFY(QFileInfo(path).size() <= DiagnosticsBundle::ArchiveLimit);
    }

    void timelineKeepsTheLastTenAttemptsWithTheirSteps()
    {
        QByteArray log = "[07.12.2026 01:00:00] [OpenVPN]: state changed to stopped\r\n";
        for (int i = 0; i < 12; ++i)
            log += QByteArray("[07.12.2026 01:0") + QByteArray::number(i % 10)
                + ":00] Server reply on [7]\r\n[07.12.2026 01:00:01] [9]: saved\r\n"
                  "[07.12.2026 01:00:02] [OpenVPN]: state changed to running\r\n"
                  "[07.12.2026 01:00:03] [8]: received\r\n[07.12.2026 01:00:04] Stopping VPN "
                  "connection\r\n[07.12.2026 01:00:05] unrelated\r\n";
        const QString timeline = connectionTimeline(log);
        QCOMPARE(timeline.count("Attempt "), 10);
        QCOMPARE(timeline.count("end: Stopping VPN connection"), 10);
        QCOMPARE(timeline.count("[OpenVPN]: state changed to stopped"), 0);
        QVERIFY(!timeline.contains("unrelated"));
    }

    void dialogListsTheFilesAndSavesAnArchive()
    {
        const QString path = m_dir.filePath("dialog.zip");
        DiagnosticsDialog dialog(sources(), [&](QWidget *, const QString &) { return path; });
        QSignalSpy ready(&dialog, SIGNAL(ready()));
        QVERIFY(ready.wait(20000));
        auto *list = dialog.findChild<QTreeWidget *>();
        QCOMPARE(list->topLevelItemCount(), 13);
        QVERIFY(!list->accessibleName().isEmpty());
        dialog.findChild<QCheckBox *>()->click();
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(unzipped(path).contains(UserAddress));
    }

    void theWindowOffersTheDialog()
    {
        WindowRig rig;
        rig.open();
        auto *button = rig.widget<QPushButton>("settingSaveDiagnosticsButton");
        QVERIFY(!button->accessibleName().isEmpty());
        button->click();
        auto *dialog = rig.window()->findChild<DiagnosticsDialog *>();
        QVERIFY(dialog);
        QSignalSpy ready(dialog, SIGNAL(ready()));
        QVERIFY(dialog->isReady() || ready.wait(20000));
        dialog->reject();
    }

    // The window holds the single-instance lock; the command line must not need it.
    void commandLineWorksWhileTheWindowRuns()
    {
        ProgramFolder folder;
        QVERIFY(!folder.installStandIn().isEmpty());
        const QString program = folder.installCopy(KESTRUNEVPN_PROGRAM, "kestrunevpn");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", m_dir.filePath("home"));
        const QString log = m_dir.filePath("home/kestrune/kestrunevpn/logs/kestrunevpn_log.txt");
        QProcess window, tool;
        window.setProcessEnvironment(env);
        window.start(program, QStringList());
        const auto created = [&] {
            QFile file(log);
            return file.open(QIODevice::ReadOnly) && file.readAll().contains("Main window created");
        };
        QTRY_VERIFY_WITH_TIMEOUT(created(), 20000);
        tool.setProcessEnvironment(env);
        tool.start(program, {"--diagnostics", m_dir.filePath("cli.zip")});
        QVERIFY(tool.waitForFinished(30000));
        ::kill(pid_t(window.processId()), SIGTERM);
        QVERIFY(window.waitForFinished(20000));
        QCOMPARE(tool.exitCode(), 0);
        QVERIFY(unzipped(m_dir.filePath("cli.zip")).contains("Application started"));
        QVERIFY(tool.readAllStandardOutput().contains("connection-timeline.txt"));
    }
};

KESTRUNE_TEST_MAIN(TestDiagnostics)
#include "tst_diagnostics.moc"
