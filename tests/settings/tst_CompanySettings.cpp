/*
 * Runs CompanySettings against a small program folder that CompanyFixture builds, and checks the
 * stored result as well as what the object answers. The refusal tests share one pattern: take a
 * snapshot, make the call through failureOf, compare the message, then compare a second snapshot
 * with the first to show that nothing was half done. Some tests also run with a server behind the
 * folder, where a removal takes the company off the list instead of shifting files; they branch on
 * onServer() or skip when TestServer is requested. The snapshot has to come after the test's own
 * preparation, or that preparation would count as a change.
 */
#include "CompanyFixture.h"
#include "db/DatabaseCopy.h"
#include "FailureOf.h"
#include "folder/ProgramFolder.h"
#include "platform/Failure.h"
#include "settings/texts.h"

#include <QFile>
#include <QTest>

// Qt Test calls a slot ending in _data first and then runs the slot of the same name once for each
// row of its table. The fixture is a local of the test slot, so every row starts from a new folder
// and no row sees another's changes.
class tst_CompanySettings : public QObject {
    Q_OBJECT

private slots:
    void removeShiftsLaterCompaniesDown_data();
    void removeShiftsLaterCompaniesDown();
    void refusedRemovalChangesNothing_data();
    void refusedRemovalChangesNothing();
    void removeAfterTheOpenCompanyIsAllowed();
    void failingCopyDuringRemovalChangesNothing();
    void addCopiesTemplateThenRaisesCount();
    void addWithMissingTemplateChangesNothing();
    void addNeverReplacesACompanyTheCountHides();
    void addRefusesAnUnreadableRegistry_data();
    void addRefusesAnUnreadableRegistry();
    void brokenCountReadsAsOneAndIsRepaired_data();
    void brokenCountReadsAsOneAndIsRepaired();
    void detailsRoundTripAndUnstorableTextIsRefused();
    void textTheRegistryWouldChangeIsRefused_data();
    void textTheRegistryWouldChangeIsRefused();
    void companyOfDatabase_data();
    void companyOfDatabase();
};

void tst_CompanySettings::removeShiftsLaterCompaniesDown_data()
{
    QTest::addColumn<int>("removed");
    QTest::addColumn<QList<int>>("movedFrom");  // new index i holds old company movedFrom[i]
    // With companies 0, 1 and 2, removing 0 moves 1 to 0 and 2 to 1, hence {1, 2}.
    QTest::newRow("first") << 0 << QList<int>{1, 2};
    QTest::newRow("middle") << 1 << QList<int>{0, 2};
    QTest::newRow("last") << 2 << QList<int>{0, 1};
}

void tst_CompanySettings::removeShiftsLaterCompaniesDown()
{
    QFETCH(int, removed);
    QFETCH(QList<int>, movedFrom);
    // Built without an argument, the fixture holds three companies, so the valid numbers are 0 to
    // 2.
    CompanyFixture fixture;
    // A section beyond the count is no company and must not move in.
    if (!fixture.folder.onServer())
        CompanyRegistry(fixture.folder.path()).setCompanyValue(3, QStringLiteral("name"), QStringLiteral("舊資料"));
    const auto before = fixture.snapshot();
    // The removal writes a row of its own into one of the remaining databases, so contents are
    // compared with such rows left out; the rows themselves are checked separately below.
    const auto rowsBefore = fixture.contentsWithoutListChanges();
    // Read before the removal, so under the old number of the company that will hold the record.
    // Removing 0 gives movedFrom[0] = 1, removing 1 gives movedFrom[1] = 2, and removing 2 gives
    // movedFrom[1] = 1, as no company takes over number 2.
    const QStringList listChangesBefore = fixture.listChanges(movedFrom.at(removed == 2 ? 1 : removed));

    CompanySettings settings(fixture.folder.path());
    settings.remove(removed);

    // The stored count and the object's answer are compared separately, so a count changed in only
    // one of the two places is noticed.
    QCOMPARE(fixture.storedCount(), QStringLiteral("2"));
    QCOMPARE(settings.count(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(settings.details(i), fixture.companies.at(movedFrom.at(i)));
        QCOMPARE(fixture.contentsWithoutListChanges().value(CompanyRegistry::databaseFileName(i)),
                 rowsBefore.value(CompanyRegistry::databaseFileName(movedFrom.at(i))));
    }
    // The removal is told in the company that takes its number (the new
    // last one when the last went), once.
    const int recordedIn = removed == 2 ? 1 : removed;
    // Compares the whole list, so the older rows must have moved along with their company and
    // exactly one row may follow them. Removing 1 adds "company-removed", the number 1 and the
    // name company 1 had before; fixture.companies still holds the original order.
    QCOMPARE(fixture.listChanges(recordedIn),
             listChangesBefore
                 + QStringList{QStringLiteral("company-removed\t%1\t%2").arg(removed).arg(fixture.companies.at(removed).name)});
    // Two companies remain, so 1 - recordedIn is the other one: 0 for 1 and 1 for 0.
    QCOMPARE(fixture.listChanges(1 - recordedIn).filter(QStringLiteral("company-removed")), QStringList());
    if (fixture.folder.onServer()) {
        QCOMPARE(fixture.snapshot().size(), before.size() - 1);  // the removed company is gone from the list
        return;
    }
    // The last section in use stays with empty values; its database stays as it was.
    QCOMPARE(fixture.sectionLines(2), emptySection);
    QCOMPARE(fixture.folder.readBytes(CompanyRegistry::databaseFileName(2)),
             before.value(CompanyRegistry::databaseFileName(2)));
    QCOMPARE(fixture.snapshot().keys(), before.keys());  // no staged copy left behind
}

void tst_CompanySettings::refusedRemovalChangesNothing_data()
{
    QTest::addColumn<int>("companies");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("openCompany");  // -1: none
    QTest::addColumn<QString>("message");
    QTest::newRow("last remaining") << 1 << 0 << -1 << SettingsTexts::cannotRemove;
    QTest::newRow("the open one") << 3 << 1 << 1 << SettingsTexts::cannotRemoveOpen;
    QTest::newRow("open one is the last") << 3 << 2 << 2 << SettingsTexts::cannotRemoveOpen;
    // Numbers start at 0, so 3 is the first one outside three companies. The number asked for is
    // filled into the message first, the count second.
    QTest::newRow("beyond the count") << 3 << 3 << -1 << SettingsTexts::noSuchCompany.arg(3).arg(3);
    QTest::newRow("negative") << 3 << -1 << -1 << SettingsTexts::noSuchCompany.arg(-1).arg(3);
}

void tst_CompanySettings::refusedRemovalChangesNothing()
{
    QFETCH(int, companies);
    QFETCH(int, removed);
    QFETCH(int, openCompany);
    QFETCH(QString, message);
    CompanyFixture fixture(companies);
    const auto before = fixture.snapshot();
    CompanySettings settings(fixture.folder.path());

    // The table column is a plain int, so -1 stands for no open company and is turned into an
    // empty optional here.
    const auto open = openCompany < 0 ? std::nullopt : std::optional<int>(openCompany);
    QCOMPARE(failureOf([&] { settings.remove(removed, open); }), message);
    QCOMPARE(fixture.snapshot(), before);
}

void tst_CompanySettings::removeAfterTheOpenCompanyIsAllowed()
{
    CompanyFixture fixture;
    CompanySettings settings(fixture.folder.path());
    // Company 2 lies after the open company 1, so the open one keeps its number and its database.
    settings.remove(2, 1);
    QCOMPARE(settings.count(), 2);
}

void tst_CompanySettings::failingCopyDuringRemovalChangesNothing()
{
    // Removing the first of three copies 1 over 0, then 2 over 1; with file 2
    // missing the first copy must not be put in place either.
    if (TestServer::requested())
        QSKIP("a server removes a company without copying databases");
    CompanyFixture fixture;
    QVERIFY(QFile::remove(fixture.folder.databasePath(2)));
    // Taken after file 2 is deleted, so the missing file is part of the expected state.
    const auto before = fixture.snapshot();

    CompanySettings settings(fixture.folder.path());
    // Just the presence of a failure is checked here, not its text.
    QVERIFY(!failureOf([&] { settings.remove(0); }).isEmpty());
    QCOMPARE(fixture.snapshot(), before);
}

void tst_CompanySettings::addCopiesTemplateThenRaisesCount()
{
    CompanyFixture fixture(2);
    const QString templateRows = fixture.newCompanyContent();
    // A file left over beyond the count is replaced.
    if (!fixture.folder.onServer())
        DatabaseCopy::copy(fixture.folder.databasePath(0), fixture.folder.databasePath(2));

    CompanySettings settings(fixture.folder.path());
    // add returns the number of the new company, which equals the old count: with companies 0 and
    // 1 it is 2, and the stored count becomes 3.
    QCOMPARE(settings.add(), 2);
    QCOMPARE(fixture.storedCount(), QStringLiteral("3"));
    QCOMPARE(CompanyFixture::withoutListChanges(fixture.folder.databaseContent(CompanyRegistry::databaseFileName(2))),
             templateRows);
    // Added without details, the company has an empty name, so the row ends in a tab with nothing
    // after it.
    QCOMPARE(fixture.listChanges(2), QStringList{QStringLiteral("company-added\t2\t")});
    // Without details no section is written for the new company; its database and the raised count
    // are enough.
    QVERIFY(!fixture.registryText().contains(QStringLiteral("[cmp2]")));

    const CompanyDetails named{QStringLiteral("丁公司"), {}, {}, {}};
    QCOMPARE(settings.add(named), 3);
    QCOMPARE(settings.details(3), named);
    QCOMPARE(fixture.storedCount(), QStringLiteral("4"));
}

void tst_CompanySettings::addWithMissingTemplateChangesNothing()
{
    if (TestServer::requested())
        QSKIP("a server company is made without the folder's template");
    CompanyFixture fixture(2);
    const QString templatePath = fixture.folder.file(ProgramFolder::templateFileName());
    QVERIFY(QFile::remove(templatePath));
    const auto before = fixture.snapshot();

    CompanySettings settings(fixture.folder.path());
    // The message carries the full path of the template. The count must not have been raised by
    // the time the copy fails, or it would include a company without a database.
    QCOMPARE(failureOf([&] { settings.add(); }), SettingsTexts::missingTemplate.arg(templatePath));
    QCOMPARE(fixture.snapshot(), before);
}

void tst_CompanySettings::addNeverReplacesACompanyTheCountHides()
{
    if (TestServer::requested())
        QSKIP("a server's count is its list's rows: it hides no company");
    CompanyFixture fixture(2);
    // Lowers the count while the second company's name and database stay, so number 1, the next
    // one add would use, is still taken.
    CompanyRegistry(fixture.folder.path()).setCount(1);
    const auto before = fixture.snapshot();

    CompanySettings settings(fixture.folder.path());
    QCOMPARE(settings.count(), 1);
    // The refusal names both the database file and the company found there. A leftover file
    // without a company's entry is replaced instead, as addCopiesTemplateThenRaisesCount shows.
    QCOMPARE(failureOf([&] { settings.add(); }),
             SettingsTexts::hiddenCompany.arg(CompanyRegistry::databaseFileName(1), fixture.companies.at(1).name));
    QCOMPARE(fixture.snapshot(), before);
}

void tst_CompanySettings::addRefusesAnUnreadableRegistry_data()
{
    QTest::addColumn<QByteArray>("registry");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("CR line ends") << QByteArray("[var]\rcomps=2\r[cmp0]\rname=A\r[cmp1]\rname=B\r");
    // The length is given because every second byte of this text is zero: 17 units of two bytes
    // and the closing zero unit make 36. fromRawData does not copy, which works here because a
    // literal lives as long as the program.
    QTest::newRow("UTF-16") << QByteArray::fromRawData(reinterpret_cast<const char*>(u"\xfeff[var]\r\ncomps=2\r\n"), 36);
    // The explicit 16 keeps the zero bytes in; without it the array would end at the first of
    // them, after 8 bytes.
    QTest::newRow("garbage") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // A registry with no count line is refused by add, unlike a count line with a broken value,
    // which the next test reads as 1.
    QTest::newRow("no count") << QByteArray("[cmp0]\r\nname=A\r\n");
}

void tst_CompanySettings::addRefusesAnUnreadableRegistry()
{
    QFETCH(QByteArray, registry);
    if (TestServer::requested())
        QSKIP("a server folder's registry holds only the server's name");
    CompanyFixture fixture(2);
    QFile file(fixture.folder.file(CompanyRegistry::fileName()));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(registry);
    // Closing writes out what is still buffered, so the snapshot and add both see the whole
    // content.
    file.close();
    const auto before = fixture.snapshot();

    // The settings object is made inside the lambda, so a failure while constructing it would be
    // caught as well.
    const QString message = failureOf([&] { CompanySettings(fixture.folder.path()).add(); });
    QCOMPARE(message, SettingsTexts::registryUnreadable.arg(fixture.folder.file(CompanyRegistry::fileName())));
    QCOMPARE(fixture.snapshot(), before);  // every database byte for byte
}

void tst_CompanySettings::brokenCountReadsAsOneAndIsRepaired_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("lineAfterRepair");
    QTest::newRow("empty") << QString() << 1 << QStringLiteral("comps=1");
    QTest::newRow("not a number") << QStringLiteral("abc") << 1 << QStringLiteral("comps=1");
    QTest::newRow("zero") << QStringLiteral("0") << 1 << QStringLiteral("comps=1");
    QTest::newRow("negative") << QStringLiteral("-2") << 1 << QStringLiteral("comps=1");
    // 40000 is above 32767, the largest signed 16-bit number, and reads as 1 like the other broken
    // values.
    QTest::newRow("beyond 16 bits") << QStringLiteral("40000") << 1 << QStringLiteral("comps=1");
    // The leading blank does not stop " 2" from reading as 2, and the repair leaves a readable
    // line as it is, blank included.
    QTest::newRow("valid stays as written") << QStringLiteral(" 2") << 2 << QStringLiteral("comps= 2");
}

void tst_CompanySettings::brokenCountReadsAsOneAndIsRepaired()
{
    QFETCH(QString, stored);
    QFETCH(int, count);
    QFETCH(QString, lineAfterRepair);
    if (TestServer::requested())
        QSKIP("a server's count is its list's rows, not a registry line");
    CompanyFixture fixture;
    // Written as raw text, since setCount takes a number and could not store "abc". The fixture
    // has three companies, so a count of 1 or 2 can come from this line alone.
    CompanyRegistry(fixture.folder.path()).write(QStringLiteral("var"), QStringLiteral("comps"), stored);

    CompanySettings settings(fixture.folder.path());
    QCOMPARE(settings.count(), count);
    QCOMPARE(settings.all().size(), count);
    settings.repairCount();
    // The line end is part of the search, so "comps=1" cannot match the start of a longer number
    // such as 10.
    QVERIFY(fixture.registryText().contains(lineAfterRepair + QStringLiteral("\r\n")));
}

void tst_CompanySettings::detailsRoundTripAndUnstorableTextIsRefused()
{
    CompanyFixture fixture(1);
    CompanySettings settings(fixture.folder.path());
    // Text that is hard to store: both kinds of line break, a real backslash, and a name whose
    // three characters each end in the backslash byte in Big5. The note ends in a line break,
    // which is kept, although an outer blank or tab is refused further down.
    const CompanyDetails multiLine{QStringLiteral("許功蓋"), QStringLiteral("第一行\r\n第二行\\尾"),
                                   QStringLiteral("02"), QStringLiteral("a\nb\n")};
    settings.setDetails(0, multiLine);
    // Read through a new object, so the answer comes from what was stored and not from anything
    // the first object may hold.
    QCOMPARE(CompanySettings(fixture.folder.path()).details(0), multiLine);

    const auto before = fixture.snapshot();
    const CompanyDetails unstorable{QStringLiteral("新公司"), {}, {}, QStringLiteral("笑😀")};
    // The message names just the character that cannot be stored, not the one before it. The emoji
    // takes two QString units and must come out whole.
    QCOMPARE(failureOf([&] { settings.setDetails(0, unstorable); }),
             SettingsTexts::unencodable.arg(QStringLiteral("😀")));
    QCOMPARE(failureOf([&] { settings.add(unstorable); }),
             SettingsTexts::unencodable.arg(QStringLiteral("😀")));
    QCOMPARE(fixture.snapshot(), before);
}

void tst_CompanySettings::textTheRegistryWouldChangeIsRefused_data()
{
    QTest::addColumn<CompanyDetails>("details");
    QTest::addColumn<QString>("message");
    // Exactly 100 characters, the longest name accepted; the rows below add one more to reach 101.
    const QString longest(100, QChar(u'名'));
    QTest::newRow("quoted name") << CompanyDetails{QStringLiteral("\"quoted\""), {}, {}, {}}
                                 << SettingsTexts::quoted.arg(QStringLiteral("公司名稱"));
    QTest::newRow("single quotes in the note") << CompanyDetails{QStringLiteral("甲"), {}, {}, QStringLiteral("'x'")}
                                               << SettingsTexts::quoted.arg(QStringLiteral("備註"));
    QTest::newRow("outer blanks") << CompanyDetails{QStringLiteral("  spaced  "), {}, {}, {}}
                                  << SettingsTexts::outerBlanks.arg(QStringLiteral("公司名稱"));
    QTest::newRow("trailing tab in the address") << CompanyDetails{QStringLiteral("甲"), QStringLiteral("台北\t"), {}, {}}
                                                 << SettingsTexts::outerBlanks.arg(QStringLiteral("地址"));
    QTest::newRow("one past the limit") << CompanyDetails{longest + u'名', {}, {}, {}}
                                        << SettingsTexts::tooLong.arg(QStringLiteral("公司名稱")).arg(100).arg(101);
    QTest::newRow("43,000 characters") << CompanyDetails{QString(43000, QChar(u'x')), {}, {}, {}}
                                       << SettingsTexts::tooLong.arg(QStringLiteral("公司名稱")).arg(100).arg(43000);
    // Quotes inside a text are accepted, while a text enclosed in them is refused. The empty
    // message marks this row as one that must succeed.
    QTest::newRow("the limit itself, quotes inside") << CompanyDetails{longest, {}, {}, QStringLiteral("a \"b\" c")}
                                                     << QString();
}

void tst_CompanySettings::textTheRegistryWouldChangeIsRefused()
{
    QFETCH(CompanyDetails, details);
    QFETCH(QString, message);
    CompanyFixture fixture(1);
    CompanySettings settings(fixture.folder.path());
    const auto before = fixture.snapshot();
    // A row without a message must be stored and read back unchanged, and it ends here: check's
    // result is dereferenced below, which needs a refusal to be there.
    if (message.isEmpty()) {
        settings.setDetails(0, details);
        QCOMPARE(CompanySettings(fixture.folder.path()).details(0), details);
        return;
    }
    QCOMPARE(CompanySettings::check(details)->text, message);
    QCOMPARE(failureOf([&] { settings.setDetails(0, details); }), message);
    // add must refuse the same details before it makes a database or raises the count; the
    // snapshot below covers both calls.
    QCOMPARE(failureOf([&] { settings.add(details); }), message);
    QCOMPARE(fixture.snapshot(), before);
}

void tst_CompanySettings::companyOfDatabase_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("index");  // -1: none
    QTest::newRow("first") << QStringLiteral("ravarivo0.mdb") << 0;
    QTest::newRow("two digits") << QStringLiteral("ravarivo12.mdb") << 12;
    // Blanks around the name and the case of its letters do not matter, so this still finds
    // company 3.
    QTest::newRow("blanks and case") << QStringLiteral(" RAVARIVO3.MDB ") << 3;
    QTest::newRow("template") << QStringLiteral("template.mdb") << -1;
    QTest::newRow("no number") << QStringLiteral("ravarivo.mdb") << -1;
    QTest::newRow("sign") << QStringLiteral("ravarivo-1.mdb") << -1;
}

void tst_CompanySettings::companyOfDatabase()
{
    QFETCH(QString, fileName);
    QFETCH(int, index);
    // An empty result becomes -1, the table's mark for no company.
    QCOMPARE(CompanyRegistry::companyOfDatabase(fileName).value_or(-1), index);
}

// The guiless main starts a QCoreApplication, so these tests need no display. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_CompanySettings)
#include "tst_CompanySettings.moc"
