// Writing a bank file through the use case both front ends call: the
// resend rule over a payroll's ordinary month, the accounts the bank would
// refuse, an empty run, and the questions answered yes named in the audit.
#include "DiskFixture.h"
#include "FailureOf.h"

#include "db/AuditTrail.h"
#include "db/Connection.h"
#include "output/DiskFileLog.h"
#include "output/ResendDays.h"
#include "output/ResendRule.h"
#include "output/WriteBankFile.h"
#include "output/diskTexts.h"
#include "platform/Clock.h"
#include "platform/Questions.h"
#include "transfers/FileStateStore.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <utility>

namespace {

const QDateTime kPayday(QDate(2009, 10, 20), QTime(9, 0));

// Answers every question with the same word and remembers them. The
// review of a run against the last bank file is a question of its own,
// taken as confirmed here: these tests are about the resend rule.
class RecordedAnswers : public Questions {
public:
    explicit RecordedAnswers(bool yes = false) : m_yes(yes) {}
    QStringList flags;

protected:
    bool answer(const Question& question) override
    {
        if (question.flag == u"reviewed")
            return true;
        flags << question.flag;
        return m_yes;
    }

private:
    bool m_yes;
};

// The current files of the table below: a month's run, the same run copied
// (the next month's, or a mistaken second run), a bonus of other amounts.
const QString kRun = QStringLiteral("0910200001");
const QString kCopy = QStringLiteral("0910200002");
const QString kBonus = QStringLiteral("0910200003");
const QString kHistory = QStringLiteral("0910190001");

struct Payroll {
    TestProgramFolder folder;
    QTemporaryDir out;
    mutable Connection connection{folder.strConn()};

    Payroll()
    {
        folder.addEmployee(u"E01"_qs, u"王小明"_qs, u"1234567893"_qs);
        folder.addEmployee(u"E02"_qs, u"李大華"_qs, u"2345678900"_qs);
        for (const QString& fileno : {kRun, kCopy}) {
            folder.addEntry(fileno, u"00001"_qs, u"E01"_qs, 36500, u"薪資"_qs);
            folder.addEntry(fileno, u"00002"_qs, u"E02"_qs, 41000, u"薪資"_qs);
        }
        folder.addEntry(kBonus, u"00001"_qs, u"E01"_qs, 5000, u"薪資"_qs);
        folder.addEntry(kBonus, u"00002"_qs, u"E02"_qs, 6000, u"薪資"_qs);
        folder.addHistory({{.date = u"2009-10-19"_qs, .fileno = kHistory, .seqno = u"00001"_qs, .id = u"E01"_qs,
                            .name = u"王小明"_qs, .acno = u"1234567893"_qs, .amt = 36500, .memo = u"薪資"_qs,
                            .description = u"九月"_qs}});
    }

    DiskFileSource sourceOf(const QString& fileno) const
    {
        return fileno == kHistory ? DiskFileSource::History : DiskFileSource::Current;
    }

    // Writes the file's bank file on the day; what was written, if anything.
    std::optional<DiskFileResult> write(const QString& fileno, const QDateTime& when, Questions& questions,
                                        const QString& name = u"salary"_qs) const
    {
        const FixedClock clock(when);
        const WriteBankFile bankFile(connection.db(), folder.strConn(), folder.path(), clock);
        try {
            return bankFile.run({sourceOf(fileno), {fileno}, out.path(), name}, questions);
        } catch (const Declined&) {
            return std::nullopt;
        }
    }

    int written() const { return DiskFileLog(connection.db()).newestFirst().size(); }
};

} // namespace

class tst_WriteBankFile : public QObject {
    Q_OBJECT

private slots:
    // The first bank file is written on payday; the second, days later,
    // is asked about (and declined) or passes unasked.
    void resendRule_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("daysLater");
        QTest::addColumn<bool>("asked");
        QTest::newRow("monthly run unchanged, 28 days") << kRun << kCopy << 28 << false;
        QTest::newRow("monthly run unchanged, 31 days") << kRun << kCopy << 31 << false;
        QTest::newRow("semi-monthly run unchanged, 14 days") << kRun << kCopy << 14 << false;
        QTest::newRow("semi-monthly run unchanged, 16 days") << kRun << kCopy << 16 << false;
        QTest::newRow("weekly run unchanged, 7 days") << kRun << kCopy << 7 << false;
        QTest::newRow("the same run again, the same day") << kRun << kRun << 0 << true;
        QTest::newRow("the same run again, 5 days later") << kRun << kRun << 5 << true;
        QTest::newRow("the same run again, 60 days later") << kRun << kRun << 60 << true;
        QTest::newRow("a new run, same content, 3 days later") << kRun << kCopy << 3 << true;
        QTest::newRow("a new run, same content, 6 days later") << kRun << kCopy << 6 << true;
        QTest::newRow("a sent history file, 60 days later") << kHistory << kHistory << 60 << true;
        QTest::newRow("a bonus to the same accounts, 3 days later") << kRun << kBonus << 3 << false;
    }

    void resendRule()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, daysLater);
        QFETCH(bool, asked);
        const Payroll payroll;
        RecordedAnswers none;
        QVERIFY(payroll.write(first, kPayday, none));
        QCOMPARE(none.flags, QStringList());

        RecordedAnswers no;
        const auto again = payroll.write(second, kPayday.addDays(daysLater), no, u"second"_qs);
        QCOMPARE(no.flags, asked ? QStringList{u"again"_qs} : QStringList());
        QCOMPARE(again.has_value(), !asked);
        QCOMPARE(payroll.written(), asked ? 1 : 2);
        QCOMPARE(QFileInfo::exists(payroll.out.filePath(u"second"_qs)), !asked);
    }

    // The window is the company's: a longer one asks about a run a shorter
    // one lets pass.
    void theWindowIsACompanySetting()
    {
        const Payroll payroll;
        RecordedAnswers none;
        QVERIFY(payroll.write(kRun, kPayday, none));
        QCOMPARE(failureOf([&] { ResendDays::set(payroll.connection.db(), 0); }),
                 DiskTexts::kResendDaysRefused.arg(ResendDays::kLeast).arg(ResendDays::kMost));
        ResendDays::set(payroll.connection.db(), 20);
        RecordedAnswers no;
        QVERIFY(!payroll.write(kCopy, kPayday.addDays(15), no, u"second"_qs));
        QCOMPARE(no.flags, QStringList{u"again"_qs});
    }

    // Yes to each question writes, and the audit row names the questions.
    void answeredQuestionsAreNamedInTheAudit()
    {
        const Payroll payroll;
        RecordedAnswers none;
        QVERIFY(payroll.write(kRun, kPayday, none));
        RecordedAnswers yes(true);
        QVERIFY(payroll.write(kRun, kPayday.addDays(1), yes));
        QCOMPARE(yes.flags, (QStringList{u"again"_qs, u"overwrite"_qs}));
        QCOMPARE(yes.overrides(), (QStringList{u"again"_qs, u"overwrite"_qs}));
        const QList<AuditRow> rows = AuditTrail(payroll.connection.db()).rows();
        QCOMPARE(rows.constLast().action, AuditAction::BankFileWritten);
        QCOMPARE(rows.constLast().detail,
                 payroll.out.filePath(u"salary"_qs) + DiskTexts::kOverridden.arg(u"again,overwrite"_qs));
        QCOMPARE(rows.at(rows.size() - 2).detail, payroll.out.filePath(u"salary"_qs));
    }

    // While the clerk is asked whether to overwrite, another clerk pays the
    // same money: the clerk is asked about that before anything is written.
    void aPaymentMadeWhileAskedIsAskedAbout()
    {
        struct OtherClerkMeanwhile : Questions {
            std::function<void()> meanwhile;
            QStringList flags;
            bool answer(const Question& question) override
            {
                flags << question.flag;
                if (meanwhile)
                    std::exchange(meanwhile, {})();
                return question.flag == u"overwrite";
            }
        };
        const Payroll payroll;
        writeBytes(payroll.out.filePath(u"salary"_qs), "old");
        OtherClerkMeanwhile answers;
        answers.meanwhile = [&] {
            RecordedAnswers none;
            QVERIFY(payroll.write(kCopy, kPayday, none, u"other"_qs));
        };
        QVERIFY(!payroll.write(kRun, kPayday, answers));
        QCOMPARE(answers.flags, (QStringList{u"overwrite"_qs, u"again"_qs}));
        QCOMPARE(payroll.written(), 1);
        QCOMPARE(fileBytes(payroll.out.filePath(u"salary"_qs)), QByteArray("old"));
    }

    // Every account the bank would refuse refuses the whole bank file,
    // naming the employee; nothing is written, recorded or marked.
    void unpayableAccounts_data()
    {
        QTest::addColumn<QString>("account");
        QTest::newRow("blank") << QString();
        QTest::newRow("9 digits") << u"123456789"_qs;
        QTest::newRow("a spreadsheet's number") << u"1.23457E+0"_qs;
        QTest::newRow("a letter") << u"12345X7890"_qs;
        QTest::newRow("check digit fails") << u"1234567890"_qs;
    }

    void unpayableAccounts()
    {
        QFETCH(QString, account);
        const Payroll payroll;
        payroll.folder.exec(u"UPDATE employee SET em_acno = ? WHERE em_id = 'E02'"_qs, {account});
        RecordedAnswers none;
        const FixedClock clock(kPayday);
        const WriteBankFile bankFile(payroll.connection.db(), payroll.folder.strConn(), payroll.folder.path(), clock);
        QCOMPARE(failureOf([&] { bankFile.run({DiskFileSource::Current, {kRun}, payroll.out.path(), u"salary"_qs}, none); }),
                 DiskTexts::kBadAccounts.arg(DiskTexts::kBadAccountLine.arg(u"E02"_qs, u"李大華"_qs, account)));
        QCOMPARE(none.flags, QStringList());
        QCOMPARE(payroll.written(), 0);
        QVERIFY(!QFileInfo::exists(payroll.out.filePath(u"salary"_qs)));
        QVERIFY(!FileStateStore(payroll.connection.db()).of(FileSource::Current, kRun).isWritten());
    }

    // An employee gone from the list leaves his entries without an account.
    void aRemovedEmployeeIsNamedByNumber()
    {
        const Payroll payroll;
        payroll.folder.exec(u"DELETE FROM employee WHERE em_id = 'E01'"_qs);
        const WriteBankFile bankFile(payroll.connection.db(), payroll.folder.strConn(), payroll.folder.path(),
                                     Clock::system());
        RecordedAnswers none;
        QCOMPARE(failureOf([&] { bankFile.run({DiskFileSource::Current, {kRun}, payroll.out.path(), u"s"_qs}, none); }),
                 DiskTexts::kBadAccounts.arg(DiskTexts::kBadAccountLine.arg(u"E01"_qs, QString(), QString())));
    }

    void anEmptyRunIsRefusedAndNotMarked()
    {
        const Payroll payroll;
        payroll.folder.exec(u"UPDATE mfile SET mf_amt = 0 WHERE mf_fileno = ?"_qs, {kRun});
        const WriteBankFile bankFile(payroll.connection.db(), payroll.folder.strConn(), payroll.folder.path(),
                                     Clock::system());
        RecordedAnswers none;
        QCOMPARE(failureOf([&] { bankFile.run({DiskFileSource::Current, {kRun}, payroll.out.path(), u"s"_qs}, none); }),
                 DiskTexts::kNothingToPay);
        QCOMPARE(payroll.written(), 0);
        QVERIFY(!QFileInfo::exists(payroll.out.filePath(u"s"_qs)));
        QVERIFY(!FileStateStore(payroll.connection.db()).of(FileSource::Current, kRun).isWritten());
    }
};

QTEST_GUILESS_MAIN(tst_WriteBankFile)
#include "tst_WriteBankFile.moc"
