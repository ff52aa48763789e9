// Which folder the programs work in, and laying out the clerk's own.
#include "folder/CompanyRegistry.h"
#include "folder/ProgramFolder.h"
#include "platform/Application.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

class tst_ProgramFolder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application::setUp(); }

    void init()
    {
        qunsetenv("RAVARIVO_FOLDER");
        qputenv("XDG_DATA_HOME", m_home.path().toLocal8Bit());
    }

    void askedThenEnvironment()
    {
        qputenv("RAVARIVO_FOLDER", "/srv/pay");
        QCOMPARE(ProgramFolder::locate(QStringLiteral("/tmp/asked")), QStringLiteral("/tmp/asked"));
        QCOMPARE(ProgramFolder::locate(), QStringLiteral("/srv/pay"));
        QVERIFY(!QFileInfo::exists(m_home.filePath(QStringLiteral("ravarivo"))));
    }

    // An installed copy (no registry beside it) works in the clerk's own
    // folder, laid out the first time and left alone afterwards.
    void ownDataFolderLaidOutOnce()
    {
        const QString own = m_home.filePath(QStringLiteral("ravarivo"));
        QCOMPARE(ProgramFolder::locate(), own);
        for (const QString& name : {CompanyRegistry::fileName(), CompanyRegistry::databaseFileName(0),
                                    ProgramFolder::templateFileName()})
            QVERIFY2(QFileInfo::exists(own + u'/' + name), qPrintable(name));
        CompanyRegistry(own).setCompanyValue(0, QStringLiteral("name"), QStringLiteral("自己的公司"));
        QCOMPARE(ProgramFolder::locate(), own);
        QCOMPARE(CompanyRegistry(own).companyValue(0, QStringLiteral("name")), QStringLiteral("自己的公司"));
    }

    // An unpacked build keeps its folder beside the executable.
    void executableFolderWithARegistry()
    {
        const QString registry = QCoreApplication::applicationDirPath() + u'/' + CompanyRegistry::fileName();
        QVERIFY(!QFileInfo::exists(registry));
        QFile file(registry);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[var]\r\ncomps=1\r\n");
        file.close();
        const auto removeIt = qScopeGuard([&] { QFile::remove(registry); });
        QCOMPARE(ProgramFolder::locate(), QCoreApplication::applicationDirPath());
    }

private:
    QTemporaryDir m_home;
};

QTEST_GUILESS_MAIN(tst_ProgramFolder)
#include "tst_ProgramFolder.moc"
