/*
 * Takes an order from its first checks to the written bank file. The keeper composes the content
 * and shows it to a callback before writing; a question still open leaves that callback as an
 * exception, is put to the user, and the attempt starts over. Between attempts run() keeps the
 * texts already answered yes and the bytes they were asked about, so that an answer counts only
 * for the content it was given on.
 */
#include "output/WriteBankFile.h"

#include "db/EngineFailure.h"
#include "folder/OutputTarget.h"
#include "history/HistoryStore.h"
#include "output/DiskFileKeeper.h"
#include "transfers/FileReleaseStore.h"
#include "output/ResendDays.h"
#include "output/ResendRule.h"
#include "output/RunReview.h"
#include "output/reviewTexts.h"
#include "output/diskTexts.h"
#include "platform/Failure.h"
#include "platform/JoinPath.h"
#include "platform/Questions.h"
#include "platform/SharedTexts.h"
#include "transfers/FileEntryStore.h"
#include "transfers/texts.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <optional>

namespace {

const QString kAgain = QStringLiteral("again");
const QString kOverwrite = QStringLiteral("overwrite");
const QString kReviewed = QStringLiteral("reviewed");

// A question found while the files were held: they are let go before it
// is asked. The refusal is what the batch tool prints when it is no.
struct Unanswered {
    Question question;
    QString refusal;
};

} // namespace

// Both parts are needed: the same name together with a folder is an ordinary file in that folder.
bool BankFileOrder::toCallersStream() const
{
    return folder.isEmpty() && DiskFileKeeper::isCallersStream(name);
}

QString BankFileOrder::target() const
{
    // The stream's name is passed on bare, since joined to a path it would no longer be the name
    // the keeper's test looks for.
    return toCallersStream() ? name : joinPath(folder, name);
}

WriteBankFile::WriteBankFile(const QSqlDatabase& db, QString strConn, QString programFolder, const Clock& clock)
    : m_db(db), m_strConn(std::move(strConn)), m_programFolder(std::move(programFolder)), m_clock(clock)
{
}

void WriteBankFile::checkChoice(const QStringList& filenos)
{
    if (filenos.isEmpty())
        throw ChoiceRefused(DiskTexts::kNoFileSelected);
}

// Only composes: the target is not looked at and no question is asked.
DiskFileResult WriteBankFile::planned(DiskFileSource source, const QStringList& filenos) const
{
    return DiskFileWriter(m_db).compose(source, filenos);
}

void WriteBankFile::checkOrder(const BankFileOrder& order) const
{
    // The empty choice is refused first, so the loop below has at least one file to look up.
    checkChoice(order.filenos);
    if (!order.toCallersStream()) {
        if (order.folder.trimmed().isEmpty() || !QFileInfo(order.folder).isDir())
            throw ChoiceRefused(DiskTexts::kPathNotFound);
        OutputTarget::check(order.target(), m_programFolder);
    }
    // Copying a QSqlDatabase gives another handle on the same connection, not a new connection.
    QSqlDatabase db = m_db;
    for (const QString& fileno : order.filenos) {
        // The number is looked up in the table the order names; the same number in the other table
        // does not count.
        const bool found = order.source == DiskFileSource::Current ? FileEntryStore(db).hasFile(fileno)
                                                                   : HistoryStore(db).hasFile(fileno);
        if (!found)
            throw Failure(TransferTexts::NoSuchFileNumbered.arg(fileno));
    }
    // Before anyone is asked anything; checked again with the files held.
    FileReleaseStore(db).refuseUnreleased(order.filenos);
}

// The order here is the order of asking: the resend, the review, then the overwrite, as run()
// stops at the first one not yet answered. The whole list is built again on each attempt.
QList<WriteBankFile::Asked> WriteBankFile::questionsFor(const BankFileOrder& order,
                                                       const DiskFileResult& composed) const
{
    QList<Asked> questions;
    const QString sha256 =
        QString::fromLatin1(QCryptographicHash::hash(composed.content, QCryptographicHash::Sha256).toHex());
    const ResendRule rule(m_db, m_clock, ResendDays::of(m_db));
    // The records are taken from the composed bytes, so the rule judges what would be written
    // rather than a second reading of the tables.
    if (const auto finding = rule.finding(order.source, order.filenos, sha256, sentRecordsOf(composed.content)))
        questions << Asked{{kAgain, *finding + DiskTexts::kAskAgain, SharedTexts::questionTitle},
                           DiskTexts::kAgainRefused.arg(*finding)};
    if (const QList<ReviewRemark> remarks = RunReview(m_db).remarks(order.source, order.filenos, composed.total);
        !remarks.isEmpty()) {
        const QString list = RunReview::text(remarks);
        questions << Asked{{kReviewed, list + ReviewTexts::kAskReviewed, SharedTexts::questionTitle},
                           ReviewTexts::kReviewRefused.arg(list)};
    }
    // Read with the files held: a file put there meanwhile is asked about.
    if (!order.toCallersStream() && QFileInfo(order.target()).isFile())
        questions << Asked{{kOverwrite, DiskTexts::kOverwrite, SharedTexts::questionTitle}, DiskTexts::kOverwrite};
    return questions;
}

// Each pass returns, throws, or adds one answered text. With a resend finding and an existing
// target, the first pass stops at the resend, the second finds it answered and stops at the
// overwrite, and the third writes.
DiskFileResult WriteBankFile::run(const BankFileOrder& order, Questions& questions) const
{
    checkOrder(order);
    const DiskFileKeeper keeper(m_db, m_strConn, m_programFolder, m_clock);
    QStringList answered;  // the texts of the questions answered yes
    // Empty until a first question is found, so the first pass has nothing to compare with.
    std::optional<QByteArray> askedAbout;
    for (;;) {
        // A question asked again (another clerk's file found meanwhile) is one override.
        QStringList overrides = questions.overrides();
        // Read anew on each pass, so that a yes given since the last one is passed to the keeper
        // too.
        overrides.removeDuplicates();
        try {
            return keeper.composeAndWrite(
                order.source, order.filenos, order.target(),
                [&](const DiskFileResult& composed) {
                    // Comes before the questions: once the content has changed, the earlier
                    // answers were about other bytes, and the run ends instead of using them.
                    if (askedAbout && composed.content != *askedAbout)
                        throw Collision();
                    for (const Asked& asked : questionsFor(order, composed)) {
                        // Compared by text, not by key: if the finding now names another day or
                        // more records, the old yes does not cover it and it is asked again.
                        if (!answered.contains(asked.question.text)) {
                            askedAbout = composed.content;
                            // Throwing is what ends the keeper's step; returning normally from the
                            // callback would let the write go ahead.
                            throw Unanswered{asked.question, asked.refusal};
                        }
                    }
                },
                overrides);
        } catch (const Unanswered& unanswered) {
            // By now composeAndWrite() has been unwound, so waiting for the answer here keeps no
            // other clerk from the files.
            if (!questions.confirm(unanswered.question))
                throw Declined(unanswered.refusal);
            answered << unanswered.question.text;
        }
    }
}
