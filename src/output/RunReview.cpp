/*
 * Compares a run with the last bank file and the recent closed runs, and words the differences.
 * The last file's records name no employee, so remarks() matches by account and uses up each
 * record it matches; what stays over is money this run no longer pays. text() then gathers the
 * remarks by kind. Amounts stay integers until a remark is made.
 */
#include "output/RunReview.h"

#include "output/ReviewPercent.h"
#include "output/RunReviewStore.h"
#include "output/reviewTexts.h"
#include "rules/Amount.h"

#include <QHash>
#include <algorithm>

namespace {

using Kind = ReviewRemark::Kind;

// Differs from before by more than percent of before.
bool differsBy(qint64 before, qint64 now, int percent)
{
    // Multiplied out to stay in whole numbers, and strict: at 30 percent, 1000 against 1300
    // compares 30000 with 30000 and passes, while 1301 gives 30100 and is named. A before of zero
    // or less never counts as differing.
    return before > 0 && std::abs(now - before) * 100 > qint64(percent) * before;
}

// The list must not be empty, or the even branch would read at index -1. It is taken by value, so
// sorting leaves the caller's order alone. An even count gives the mean of the middle two, cut to
// a whole number: 100 and 201 give 150.
qint64 median(QList<qint64> amounts)
{
    std::sort(amounts.begin(), amounts.end());
    const qsizetype middle = amounts.size() / 2;
    return amounts.size() % 2 ? amounts.at(middle) : (amounts.at(middle - 1) + amounts.at(middle)) / 2;
}

// What the newest closed runs tell of each employee: his account in the
// newest of them, his amounts, and who an account belonged to.
struct RecentRuns {
    QHash<QString, QString> accountOf;
    // One amount for each history row, so an employee with two entries in one run counts twice in
    // his median.
    QHash<QString, QList<qint64>> amountsOf;
    // Keyed by account, to put an id and a name to bank file records that carry neither.
    QHash<QString, Payee> holderOf;

    explicit RecentRuns(const QList<Payee>& rows)
    {
        for (const Payee& row : rows) {  // oldest run first: the newest is the one that stays
            accountOf.insert(row.id, row.account);
            amountsOf[row.id] << row.amount;
            holderOf.insert(row.account, row);
        }
    }
};

} // namespace

QList<ReviewRemark> RunReview::remarks(DiskFileSource source, const QStringList& filenos, qint64 total) const
{
    const RunReviewStore store(m_db);
    const auto last = store.lastBankFile();
    if (!last)
        return {};
    const int percent = ReviewPercent::of(m_db);
    const RecentRuns recent(store.recentHistory(kRunsForMedian));

    // The last bank file's records by account, each to be matched once.
    QMultiHash<QString, qint64> unmatched;
    // A multi-hash, because two records may share an account; a plain hash would keep just one and
    // lose the other's amount.
    for (const Payee& record : last->records)
        unmatched.insert(record.account, record.amount);
    auto takeLast = [&unmatched](const QString& account) -> std::optional<qint64> {
        const auto found = unmatched.find(account);
        if (found == unmatched.end())
            return std::nullopt;
        const qint64 amount = *found;
        // Erasing makes a second payee on the same account take the next record, or none, instead
        // of matching this one again.
        unmatched.erase(found);
        return amount;
    };

    QList<ReviewRemark> remarks;
    for (const Payee& payee : store.payees(source, filenos)) {
        std::optional<qint64> before = takeLast(payee.account);
        if (!before) {
            const QString earlier = recent.accountOf.value(payee.id);
            // The assignment inside the condition takes the record under the old account. If he
            // was paid on A and is now on B, A's record is used up here, so A is not reported as
            // gone and its amount is still compared below. When the last file had no record for A
            // either, he is named as new.
            if (!earlier.isEmpty() && earlier != payee.account && (before = takeLast(earlier)))
                remarks << ReviewRemark{Kind::AccountChanged, payee.id, payee.name, earlier, payee.account};
            else
                remarks << ReviewRemark{Kind::NewEmployee, payee.id, payee.name, QString(), formatAmount(payee.amount)};
        }
        if (before && differsBy(*before, payee.amount, percent))
            remarks << ReviewRemark{Kind::AmountChanged, payee.id, payee.name, formatAmount(*before),
                                    formatAmount(payee.amount)};
        // Does not depend on a match in the last file, so someone named as new is still held
        // against his own history. With a median of 1000, 3000 passes and 3001 is named.
        if (const QList<qint64> amounts = recent.amountsOf.value(payee.id); !amounts.isEmpty()) {
            const qint64 usual = median(amounts);
            if (usual > 0 && payee.amount > kMedianTimes * usual)
                remarks << ReviewRemark{Kind::AboveMedian, payee.id, payee.name, formatAmount(usual),
                                        formatAmount(payee.amount)};
        }
    }
    for (auto gone = unmatched.cbegin(); gone != unmatched.cend(); ++gone) {
        // History is asked before the employee table, which knows only the present account. If
        // neither knows the account, the account itself stands in for the id and the name stays
        // empty.
        const auto holder = recent.holderOf.contains(gone.key()) ? std::optional(recent.holderOf.value(gone.key()))
                                                                 : store.employeeWithAccount(gone.key());
        remarks << ReviewRemark{Kind::GoneEmployee, holder ? holder->id : gone.key(), holder ? holder->name : QString(),
                                formatAmount(gone.value()), QString()};
    }
    if (differsBy(last->total, total, percent))
        remarks << ReviewRemark{Kind::TotalChanged, QString(), QString(), formatAmount(last->total),
                                formatAmount(total)};
    return remarks;
}

QString RunReview::text(const QList<ReviewRemark>& remarks)
{
    using namespace ReviewTexts;
    // The order of this list is the order of the groups in the text; a kind left out of it would
    // never be shown.
    static const QList<std::pair<Kind, QString>> groups{
        {Kind::NewEmployee, kNewEmployees},     {Kind::GoneEmployee, kGoneEmployees},
        {Kind::AccountChanged, kAccountsChanged}, {Kind::AmountChanged, kAmountsChanged},
        {Kind::AboveMedian, kAboveMedian},      {Kind::TotalChanged, kTotalChanged}};
    QStringList lines{kHeading};
    for (const auto& [kind, heading] : groups) {
        QList<ReviewRemark> ofKind;
        std::copy_if(remarks.begin(), remarks.end(), std::back_inserter(ofKind),
                     [kind](const ReviewRemark& remark) { return remark.kind == kind; });
        if (ofKind.isEmpty())
            continue;
        // The heading counts the whole group, even when fewer lines follow.
        lines << heading.arg(ofKind.size());
        for (qsizetype i = 0; i < ofKind.size() && i < kLinesPerGroup; ++i) {
            const ReviewRemark& r = ofKind.at(i);
            // An empty side means there is just one figure to show: a new employee has no before,
            // a gone one no now.
            const QString figures = r.before.isEmpty() ? r.now
                                    : r.now.isEmpty()  ? r.before
                                                       : kBeforeNow.arg(r.before, r.now);
            // The remark on the total names no employee, so it gets the line without id and name.
            lines << (r.id.isEmpty() ? kFiguresOnly.arg(figures) : kLine.arg(r.id, r.name, figures));
        }
        if (ofKind.size() > kLinesPerGroup)
            lines << kMore.arg(ofKind.size() - kLinesPerGroup);
    }
    return lines.join(u'\n');
}
